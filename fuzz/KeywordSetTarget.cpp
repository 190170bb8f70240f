// The fast paths of the keyword scan (word lookup, start-byte candidates,
// quiet runs, the literal prefilter) against the plain loop that steps every
// condition at every character: mode, delimiter set and keywords with their
// options from the input, the rest of the input as the text. The output
// files must be the same bytes.
//
// Keyword bytes come mostly from a small alphabet of word bytes, so that
// keywords meet the words of the text; a byte of 0x80 or more stands for
// itself, which brings in CP932 lead and trail bytes.
#include <string>

#include "engine/ResultCode.h"
#include "engine/ScanLoop.h"
#include "engine/ZorbSearch.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr char kAlphabet[] = "abfoABFO_1 ?*\\/(\r\n";

char KeywordByte(std::uint8_t b) {
  if (b >= 0x80) return static_cast<char>(b);
  return kAlphabet[b % (sizeof kAlphabet - 1)];
}

struct Outcome {
  int rc;
  std::uint32_t hits;
  std::string output;
};

Outcome Run(bool fast, const std::string& text, const char* mode, const std::string& keywords,
            const std::string& options, const char* delimiters) {
  SetQuietSkipping(fast);
  fuzz::WriteFile(fuzz::ScratchPath(1), "");
  std::uint32_t hits = 0;
  const int rc = ZorbSearchText(text.c_str(), mode, keywords.c_str(), options.c_str(), fuzz::ScratchPath(1).c_str(),
                                delimiters, &hits);
  SetQuietSkipping(true);
  return {rc, hits, fuzz::ReadFile(fuzz::ScratchPath(1))};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t modeByte = in.Byte();
  const char mode[4] = {static_cast<char>('0' + modeByte % 4), '0', '1', 0};
  const char* delimiters = (modeByte & 8) ? kPathDelimiters : kGeneralDelimiters;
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
  const std::string text(in.Rest());  // searched up to its first zero byte
  if (text.empty() || text[0] == 0) return 0;

  const Outcome fast = Run(true, text, mode, keywords, options, delimiters);
  const Outcome plain = Run(false, text, mode, keywords, options, delimiters);
  fuzz::Check(fast.rc == plain.rc, "result codes differ");
  fuzz::Check(fast.hits == plain.hits, "hit counts differ", fast.output + "\n----\n" + plain.output);
  fuzz::Check(fast.output == plain.output, "output files differ", fast.output + "\n----\n" + plain.output);
  return 0;
}
