// The C/C++ and Java parser's fast path against the plain loop: function
// lists and keyword searches (with their attribution to functions) over the
// input's text must give the same records, field by field.
//
// First byte: bit 0 Java, bit 1 keyword search, bit 2 the path delimiter
// set. Keyword searches take up to four keywords, each an option byte and a
// word from a list of names, punctuation and CP932 characters; the rest of
// the input is the text.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ParserCheck.h"

namespace {

const char* const kWords[] = {"f",  "g",  "main", "class", "if", "struct", "x",  "/",
                              "*",  "{",  "}",    "\"",    "'",  "#",      "::", "\x95\x5C",
                              "\x82\xA0", "a*b", "(",  "g?"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t modeByte = in.Byte();
  const char mode[4] = {(modeByte & 1) ? '3' : '1', (modeByte & 2) ? '0' : '1', '1', 0};
  std::string keywords, options;
  if (modeByte & 2) {
    for (int k = 1 + in.Byte() % 4; k > 0; --k) {
      const std::uint8_t optionByte = in.Byte();
      if (!options.empty()) {
        keywords += '\n';
        options += '\n';
      }
      keywords += kWords[in.Byte() % (sizeof kWords / sizeof kWords[0])];
      options += fuzz::OptionToken(optionByte);
    }
  }
  const std::string text(in.Rest());
  const std::string diff = parsercheck::Difference(text, mode, keywords, options, (modeByte & 4) != 0);
  fuzz::Check(diff.empty(), "the parser's fast path differs from the plain loop", diff);
  return 0;
}
