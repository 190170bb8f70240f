// The fast paths of the keyword scan (word lookup, start-byte candidates,
// quiet runs, the literal prefilter) against the plain loop that steps every
// condition at every character: mode, delimiter set and keywords with their
// options from the input, the rest of the input as the text (zero bytes
// included). The rows must be the same bytes.
//
// Keyword bytes come mostly from a small alphabet of word bytes, so that
// keywords meet the words of the text; a byte of 0x80 or more stands for
// itself, which brings in CP932 lead and trail bytes.
#include <string>

#include "engine/CompiledConditions.h"
#include "engine/ResultCode.h"
#include "engine/ResultSink.h"
#include "engine/SearchPlan.h"
#include "engine/Searcher.h"
#include "engine/ZorbSearch.h"
#include "fuzz/FuzzSupport.h"
#include "platform/StopToken.h"

namespace {

constexpr char kAlphabet[] = "abfoABFO_1 ?*\\/(\r\n";

char KeywordByte(std::uint8_t b) {
  if (b >= 0x80) return static_cast<char>(b);
  return kAlphabet[b % (sizeof kAlphabet - 1)];
}

// Keeps each record's fields as its output line would hold them.
class TextSink : public ResultSink {
 public:
  std::string rows;
  int Results(const HitRecord* records, std::uint32_t count, const unsigned char*) override {
    for (const HitRecord* r = records; r != records + count; ++r)
      rows += std::to_string(r->line) + "," + r->word + "," + r->className + "," + r->function + "," +
              std::to_string(r->stepCount) + "," + std::to_string(r->lineCount) + "," + r->lineText + "\n";
    return kZorbOk;
  }
};

struct Outcome {
  int rc;
  std::uint32_t hits;
  std::string rows;
};

Outcome Run(bool fast, const CompiledConditions& conditions, const std::string& text) {
  Searcher searcher(conditions);
  searcher.SetFastPaths(fast);
  TextSink sink;
  std::uint32_t hits = 0;
  const int rc = searcher.Search(reinterpret_cast<const unsigned char*>(text.c_str()),
                                 static_cast<std::uint32_t>(text.size()), platform::StopToken::Create(), sink, &hits);
  return {rc, hits, sink.rows};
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
  const std::string text(in.Rest());  // the text's terminating zero is its c_str's
  SearchPlan plan;
  if (ParseSearchStrings(mode, keywords.c_str(), options.c_str(), delimiters, plan) != kZorbOk) return 0;
  CompiledConditions conditions;
  if (conditions.Compile(plan) != kZorbOk) return 0;

  const Outcome fast = Run(true, conditions, text);
  const Outcome plain = Run(false, conditions, text);
  fuzz::Check(fast.rc == plain.rc, "result codes differ");
  fuzz::Check(fast.hits == plain.hits, "hit counts differ", fast.rows + "\n----\n" + plain.rows);
  fuzz::Check(fast.rows == plain.rows, "rows differ", fast.rows + "\n----\n" + plain.rows);
  return 0;
}
