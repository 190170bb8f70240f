#pragma once
// What a search command reports to its progress display. The command fills
// the display's fields for it (the progress channel's own copy, in the
// window) and then asks for a refresh; the window's dialog is handed a copy
// of them on its own thread, so no two threads share one set of fields.
#include <cstdint>
#include <string>

struct ProgressFields {
  std::string m_strStatus;       // CP932
  std::string m_strCurrentFile;  // CP932
  std::string m_strDone;         // CP932
  std::uint32_t m_nStartTime = 0;
  std::uint32_t m_nNowTime = 0;
  std::uint32_t m_nTotalBytes = 0;
  std::uint32_t m_nDoneBytes = 0;
  std::int32_t m_bTiming = 0;
};
