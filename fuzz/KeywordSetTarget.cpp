// Every strategy of the keyword scan (word lookup, quiet runs, the literal
// finder, parser runs), each alone and all together, against the plain loop
// that steps every condition at every character (StrategyTester): mode,
// delimiter set and keywords with their options from the input, the rest of
// the input as the text (zero bytes included). Every record must be the same.
//
// Keyword bytes come mostly from a small alphabet of word bytes, so that
// keywords meet the words of the text; a byte of 0x80 or more stands for
// itself, which brings in CP932 lead and trail bytes.
#include <string>

#include "engine/api/ZorbSearch.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/StrategyTester.h"

namespace {

constexpr char kAlphabet[] = "abfoABFO_1 ?*\\/(\r\n";

char KeywordByte(std::uint8_t b) {
  if (b >= 0x80) return static_cast<char>(b);
  return kAlphabet[b % (sizeof kAlphabet - 1)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t modeByte = in.Byte();
  const char mode[4] = {static_cast<char>('0' + modeByte % 4), '0', '1', 0};
  std::string keywords, options;
  for (int k = 1 + in.Byte() % 8; k > 0; --k) {
    const std::uint8_t optionByte = in.Byte();
    std::string_view keyword = in.Take(1 + in.Byte() % 8);
    if (!options.empty()) {
      keywords += '\n';
      options += '\n';
    }
    for (char c : keyword) keywords += KeywordByte(static_cast<std::uint8_t>(c));
    options += fuzz::OptionToken(optionByte);
  }
  const std::string text(in.Rest());  // the text's terminating zero is its c_str's
  const std::string difference = strategytest::Difference(text, mode, keywords, options, (modeByte & 8) != 0);
  fuzz::Check(difference.empty(), "a strategy differs from the plain loop", difference);
  return 0;
}
