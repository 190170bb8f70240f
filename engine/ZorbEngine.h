#pragma once
// The engine's state as one object; the entry points use one process-wide
// instance of it.
#include <cstdint>

#include "engine/ConditionTable.h"
#include "engine/ScanState.h"
#include "platform/TextEncoding.h"

class ZorbEngine {
 public:
  ZorbEngine() { m_state.Reset(); }
  ZorbEngine(const ZorbEngine&) = delete;
  ZorbEngine& operator=(const ZorbEngine&) = delete;
  ~ZorbEngine() { Release(); }

  int SearchFile(const char* path, const char* mode, const char* keywords, const char* options,
                 const char* outputPath, const char* delimiters, std::uint32_t* hitCount,
                 platform::EncodingChoice encoding);
  int SearchText(const char* text, const char* mode, const char* keywords, const char* options,
                 const char* outputPath, const char* delimiters, std::uint32_t* hitCount);

  static ZorbEngine& Instance();

 private:
  // Steps after the text is in m_buffer: conditions, scan, results.
  int Search(const char* mode, const char* keywords, const char* options, const char* outputPath,
             const char* delimiters, std::uint32_t* hitCount);
  void Release();

  ScanState m_state;
  ConditionTable m_conditions;
  char* m_buffer = nullptr;  // the text and one terminating zero
};
