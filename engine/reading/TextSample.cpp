#include "engine/reading/TextSample.h"

#include <emmintrin.h>

#include <string>
#include <string_view>

#include "platform/LeadByte.h"
#include "platform/TextEncoding.h"

namespace {

// 0 text (92 % or more printable), 1 binary; empty gives no ratio: binary.
int PrintableVerdict(const unsigned char* buf, std::size_t got) {
  if (got == 0) return 1;
  std::size_t printable = 0;
  const __m128i space = _mm_set1_epi8(0x20);
  for (std::size_t i = 0; i < got;) {
    if (i + 16 <= got) {
      // Sixteen ASCII bytes at once: all printable but the control bytes
      // other than tab, CR and LF.
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + i));
      if (_mm_movemask_epi8(v) == 0) {
        const __m128i control = _mm_andnot_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
            _mm_cmplt_epi8(v, space));
        printable += 16 - static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(control))));
        i += 16;
        continue;
      }
    }
    unsigned char c = buf[i];
    if (platform::IsLeadByte(c)) {
      const std::size_t n = platform::CountedCharLength(buf + i, got - i);
      if (n == 2) printable += 2;
      i += n;
      continue;
    }
    if (c == '\t' || c == '\n' || c == '\r' || c >= 0x20) ++printable;  // 0x20-0x80, 0xA0-0xDF
    ++i;
  }
  int percent = static_cast<int>(static_cast<double>(printable) / static_cast<double>(got) * 100.0);
  return percent < 92 ? 1 : 0;
}

}  // namespace

int TextSampleVerdict(const unsigned char* sample, std::size_t got, platform::EncodingChoice encoding) {
  const std::string_view bytes(reinterpret_cast<const char*>(sample), got);
  const platform::FileEncoding found =
      platform::TextEncoding::Resolve(bytes, encoding, /*cut=*/got == kTextSampleBytes);
  if (found.encoding != platform::Encoding::Cp932) {
    // Half of UTF-16 ASCII is zero bytes, and UTF-8 puts line feeds after
    // bytes that read as CP932 lead bytes: what counts is the text the engine
    // sees. A mark alone is an empty text: binary, as an empty file.
    std::string form = platform::TextEncoding::ToCp932(bytes, found);
    return PrintableVerdict(reinterpret_cast<const unsigned char*>(form.data()), form.size());
  }
  return PrintableVerdict(sample, got);
}
