/*
 * Implements the C-style search entry points on the compiled-condition path. The strings are
 * parsed into a SearchPlan and compiled. A Searcher then runs the search and sends its results
 * either to an output file or to a counter. Each call owns its own conditions and searcher, and
 * stops on a process-wide named flag. The file also supplies the version number and small text
 * helpers: delimiter spans, character counts, and a text-file verdict drawn from a file's first
 * bytes.
 */
#include "engine/api/ZorbSearch.h"

#include <cstring>
#include <new>

#include "engine/api/OutputFileSink.h"
#include "engine/CompiledConditions.h"
#include "engine/match/DelimiterTable.h"
#include "engine/reading/FileText.h"
#include "engine/Searcher.h"
#include "engine/SearchPlan.h"
#include "platform/BinaryFile.h"
#include "platform/LeadByte.h"
#include "platform/NamedFlag.h"

// Letters, digits, "_" and "@" are word characters; other ASCII punctuation is not.
const char kGeneralDelimiters[] =
    "\x09\x0A\x0D"
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
    "\x3A\x3B\x3C\x3D\x3E\x3F"
    "\x5B\x5C\x5D\x5E"
    "\x60"
    "\x7B\x7C\x7D\x7E\x7F"
    "\xA0\xA1\xA2\xA3\xA4\xA5";

// File-name tests: the space and the full stop are word characters here.
const char kPathDelimiters[] =
    "\x09\x0A\x0D\x5C\x22\x2A\x3F\x2C\x2F\x3A\x3B\x3C\x3E\x7C\x7F\xA0";

namespace {

// The steps after the conditions are compiled: search, and write the output
// file when the mode asks for it.
int SearchCompiled(const CompiledConditions& conditions, const unsigned char* text, std::uint32_t length,
                   const char* mode, const char* outputPath, std::uint32_t* hitCount) {
  // These entry points stop on the process-wide named flag; the program's
  // own searches each have a token of their own.
  platform::NamedFlag stop = platform::NamedFlag::OpenOrCreate(kZorbStopEventName);
  // If the named flag cannot be opened or created, the call returns no memory before any search
  // starts.
  if (!stop.IsValid()) return kZorbNoMemory;
  Searcher searcher(conditions);
  // Only a mode of at least three characters with '1' as its third character writes the file. A
  // shorter or null mode only counts hits.
  const bool write = mode && std::strlen(mode) >= 3 && mode[2] == '1';
  OutputFileSink file(outputPath);
  CountingSink count;
  std::uint32_t results = 0;
  // The cast gives both branches of the conditional the same type, ResultSink&.
  int rc = searcher.Search(text, length, stop.Token(), write ? static_cast<ResultSink&>(file) : count, &results);
  // On failure, *hitCount is left untouched.
  if (rc == kZorbOk && hitCount) *hitCount = results;
  return rc;
}

int Compile(const char* mode, const char* keywords, const char* options, const char* delimiters,
            CompiledConditions& conditions) {
  // A null delimiter string is rejected before parsing, but an empty one is accepted.
  if (!delimiters) return kZorbInvalidCall;
  SearchPlan plan;
  if (int rc = ParseSearchStrings(mode, keywords, options, delimiters, plan)) return rc;
  return conditions.Compile(plan);
}

}  // namespace

int ZorbSearchFile(const char* path, const char* mode, const char* keywords, const char* options,
                   const char* outputPath, const char* delimiters, std::uint32_t* hitCount,
                   platform::EncodingChoice encoding) {
  try {
    CompiledConditions conditions;
    if (int rc = Compile(mode, keywords, options, delimiters, conditions)) return rc;
    FileText text;
    // The file is read only after compiling, because reading needs the conditions' placeholder.
    if (int rc = ReadSearchFile(path, text, encoding, conditions.Placeholder())) return rc;
    return SearchCompiled(conditions, text.Bytes(), text.Length(), mode, outputPath, hitCount);
  } catch (const std::bad_alloc&) {
    // Catches an allocation failure from compiling, reading or searching.
    return kZorbNoMemory;
  }
}

int ZorbSearchText(const char* text, const char* mode, const char* keywords, const char* options,
                   const char* outputPath, const char* delimiters, std::uint32_t* hitCount) {
  if (!text || !*text) return kZorbInvalidCall;
  const std::size_t length = std::strlen(text);
  // The same 32-bit length limit as the other entry points: 0xFFFFFFFF or more is reported as no
  // memory.
  if (length >= 0xFFFFFFFFu) return kZorbNoMemory;
  try {
    CompiledConditions conditions;
    if (int rc = Compile(mode, keywords, options, delimiters, conditions)) return rc;
    // The text already ends in its zero: it is searched in place.
    return SearchCompiled(conditions, reinterpret_cast<const unsigned char*>(text),
                          static_cast<std::uint32_t>(length), mode, outputPath, hitCount);
  } catch (const std::bad_alloc&) {
    return kZorbNoMemory;
  }
}

// Each output pointer may be null and is then skipped.
void ZorbGetVersion(int* major, int* minor, int* revision) {
  if (major) *major = 0;
  if (minor) *minor = 1;
  if (revision) *revision = 0;
}

// Builds a fresh DelimiterTable from set on every call and returns its Span over the n bytes.
std::size_t DelimiterSpan(const unsigned char* bytes, std::size_t n, const char* set) {
  DelimiterTable table;
  table.Build(set);
  return table.Span(bytes, n);
}

// Forwards to CountChars.
std::size_t CharCount(const unsigned char* bytes, std::size_t n) { return CountChars(bytes, n); }

int IsTextFile(const char* path, platform::EncodingChoice encoding) {
  unsigned char buf[kTextSampleBytes];
  std::size_t got = 0;
  // Returns 2 for a null or empty path, and also when the prefix read fails. Otherwise
  // TextSampleVerdict judges at most kTextSampleBytes bytes.
  if (!path || !*path) return 2;
  if (platform::BinaryFile::ReadPrefix(path, kTextSampleBytes, buf, &got) != platform::ReadStatus::Ok)
    return 2;
  return TextSampleVerdict(buf, got, encoding);
}
