#pragma once
// What the command thread reports to its progress display. The thread writes
// the fields and then asks for a refresh, which returns only once the display
// has read them; so reading and writing never overlap.
#include <cstdint>
#include <string>

struct ProgressFields {
  std::string m_strStatus;       // CP932
  std::string m_strCurrentFile;  // CP932
  std::string m_strDone;         // CP932
  std::uint32_t m_nStartTime = 0;
  std::uint32_t m_nNowTime = 0;
  std::uint64_t m_nTotalBytes = 0;
  std::uint64_t m_nDoneBytes = 0;
  std::int32_t m_bTiming = 0;
};
