#pragma once
// Whether the start of a file reads as text: the ratio of printable bytes over
// the text the engine would search.
#include <cstddef>

#include "platform/TextEncoding.h"

// The start of a file: its first min(size, kTextSampleBytes) bytes.
inline constexpr std::size_t kTextSampleBytes = 500;

// 0 text, 1 binary. A UTF-8 or UTF-16 start (as it shows itself, or forced)
// is judged through its CP932 form.
int TextSampleVerdict(const unsigned char* sample, std::size_t got,
                      platform::EncodingChoice encoding = platform::EncodingChoice::Auto);
