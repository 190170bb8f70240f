/*
 * Runs a whole search on one process-wide engine object. The text is read from a file, or copied
 * from a string, into a malloc'd buffer. Search then builds the delimiter sets, the mode and the
 * condition table in the shared ScanState, runs the scan loop and produces the results. Every
 * entry call begins and ends with Release, so no conditions, state or buffer outlive a call.
 * Because all calls share the one instance, they must not overlap.
 */
#include "engine/ZorbEngine.h"

#include <cstdlib>
#include <cstring>

#include "engine/ConditionBuilder.h"
#include "engine/LanguageKeywords.h"
#include "engine/ResultCode.h"
#include "engine/ResultOutput.h"
#include "engine/ScanLoop.h"
#include "engine/SearchEncoding.h"
#include "platform/BinaryFile.h"

namespace {

int ReadStatusCode(platform::ReadStatus status) {
  switch (status) {
    case platform::ReadStatus::Ok: return kZorbOk;
    case platform::ReadStatus::NoStatus: return kZorbFileMissing;
    case platform::ReadStatus::CannotOpen: return kZorbCannotOpen;
    case platform::ReadStatus::ShortRead: return kZorbReadFailed;
    case platform::ReadStatus::NoMemory:
    // A file too large for a buffer is reported the same way as a failed allocation.
    case platform::ReadStatus::TooLarge: return kZorbNoMemory;  // no buffer of that size
  }
  // Reached only for a status value outside the cases listed.
  return kZorbReadFailed;
}

}  // namespace

ZorbEngine& ZorbEngine::Instance() {
  // The instance is built on its first use, and its destructor calls Release at process exit.
  static ZorbEngine engine;
  return engine;
}

void ZorbEngine::Release() {
  m_conditions.Free();
  m_state.Reset();
  std::free(m_buffer);
  m_buffer = nullptr;
}

int ZorbEngine::SearchFile(const char* path, const char* mode, const char* keywords,
                           const char* options, const char* outputPath, const char* delimiters,
                           std::uint32_t* hitCount, platform::EncodingChoice encoding) {
  // Releasing first also frees a buffer left by an earlier call that returned before Search, such
  // as one whose read or conversion failed.
  Release();
  if (!path || !*path) return kZorbInvalidCall;
  std::uint32_t length = 0;
  int rc = ReadStatusCode(platform::BinaryFile::ReadAll(path, &m_buffer, &length));
  // The conversion may replace both the buffer and the length.
  if (rc == kZorbOk) rc = ToSearchText(&m_buffer, &length, encoding);
  if (rc != kZorbOk) return rc;
  m_state.text = reinterpret_cast<const unsigned char*>(m_buffer);
  m_state.length = length;
  return Search(mode, keywords, options, outputPath, delimiters, hitCount);
}

int ZorbEngine::SearchText(const char* text, const char* mode, const char* keywords,
                           const char* options, const char* outputPath, const char* delimiters,
                           std::uint32_t* hitCount) {
  Release();
  if (!text || !*text) return kZorbInvalidCall;
  std::size_t length = std::strlen(text);
  // A length of 0xFFFFFFFF or more does not fit the 32-bit length and is reported as no memory.
  if (length >= 0xFFFFFFFFu) return kZorbNoMemory;
  m_buffer = static_cast<char*>(std::malloc(length + 1));
  if (!m_buffer) return kZorbNoMemory;
  // length + 1 bytes are copied, so the terminating zero the scan runs into comes along.
  std::memcpy(m_buffer, text, length + 1);
  m_state.text = reinterpret_cast<const unsigned char*>(m_buffer);
  m_state.length = static_cast<std::uint32_t>(length);
  return Search(mode, keywords, options, outputPath, delimiters, hitCount);
}

int ZorbEngine::Search(const char* mode, const char* keywords, const char* options,
                       const char* outputPath, const char* delimiters, std::uint32_t* hitCount) {
  int rc = kZorbOk;
  // A null delimiter string still passes through the Release at the end.
  if (!delimiters) {
    rc = kZorbInvalidCall;
  } else {
    m_state.wordDelimiters.Build(delimiters);
    ParseMode(mode, m_state.mode);
    // Parser delimiter sets per language; the parsers read them.
    m_state.parserDelimiters.Build(m_state.mode[0] == '2' ? " \t\r\n(!#$%&" : " \t\r\n*");
    m_state.languageKeywords = KeywordTableFor(m_state.mode[0]);
    rc = BuildConditionTable(m_state, m_conditions, keywords, options);
    // A condition table that builds without error but holds no conditions is treated as an invalid
    // call.
    if (rc == kZorbOk && m_conditions.Count() == 0) rc = kZorbInvalidCall;
    if (rc == kZorbOk) rc = RunScanLoop(m_state, m_conditions);
    if (rc == kZorbOk) rc = ProduceResults(m_state, outputPath);
    if (rc == kZorbOk && hitCount) *hitCount = m_state.hits.Count();
  }
  // Runs on success and failure alike, so the buffer and the table never outlive the call.
  Release();
  return rc;
}
