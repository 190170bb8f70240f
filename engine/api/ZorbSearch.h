#pragma once
// The search engine's C-style entry points. "Zorb" is the engine library's
// own prefix: the names it exports (ZorbSearchFile, ZorbFindNext, the stop
// flag "ZorbSearch STOP Events") keep it, so that a caller sees at a glance
// what crosses into the engine; the classes inside the engine carry plain
// role names. Byte strings are CP932; paths are the file system's own bytes.
// The mode and option strings are read by ParseMode and ParseOptionToken
// (ConditionBuilder.h). One engine operation at a time per process.
#include <cstddef>
#include <cstdint>

#include "engine/reading/TextSample.h"
#include "engine/ResultCode.h"
#include "platform/TextEncoding.h"

// The named stop flag these entry points poll; set it to stop a running
// ZorbSearchFile or ZorbSearchText. The program's own searches each have a
// stop token of their own instead.
inline constexpr const char kZorbStopEventName[] = "ZorbSearch STOP Events";

// Word delimiter sets the program passes: general searches and file-name tests.
extern const char kGeneralDelimiters[];  // 41 bytes
extern const char kPathDelimiters[];     // 16 bytes

// The file is searched in the encoding the choice gives it (ToSearchText).
int ZorbSearchFile(const char* path, const char* mode, const char* keywords, const char* options,
                   const char* outputPath, const char* delimiters, std::uint32_t* hitCount,
                   platform::EncodingChoice encoding = platform::EncodingChoice::Auto);
int ZorbSearchText(const char* text, const char* mode, const char* keywords, const char* options,
                   const char* outputPath, const char* delimiters, std::uint32_t* hitCount);
void ZorbGetVersion(int* major, int* minor, int* revision);

// 0 text, 1 binary, 2 cannot tell. The ratio of printable bytes is taken over
// the start of the file as the engine would search it: a UTF-8 or UTF-16 file
// (as the start shows it, or forced) through its CP932 form.
int IsTextFile(const char* path,
               platform::EncodingChoice encoding = platform::EncodingChoice::Auto);
// The same test on a start already read: TextSampleVerdict.

// Offset of the first of n bytes that belongs to the delimiter set, or n.
std::size_t DelimiterSpan(const unsigned char* bytes, std::size_t n, const char* set);
// Characters among n bytes, a double-byte character counting once.
std::size_t CharCount(const unsigned char* bytes, std::size_t n);
