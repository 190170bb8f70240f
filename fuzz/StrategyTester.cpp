/*
 * Runs one compiled search through the Searcher once per strategy mask and renders the result
 * code, count, function records and hit records as text lines, so two runs compare by plain string
 * equality. Difference compiles the strings, takes the plain-loop run as the reference, then tries
 * each allowed strategy alone and finally all of them together, returning the first mismatch with
 * both renderings. AllowedMask reuses the same compile step to report which strategies the
 * conditions permit.
 */
#include "fuzz/StrategyTester.h"

#include <cstdio>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/ResultCode.h"
#include "engine/ResultSink.h"
#include "engine/ScanStrategy.h"
#include "engine/Searcher.h"
#include "engine/SearchPlan.h"
#include "platform/StopToken.h"

namespace strategytest {
namespace {

std::string Number(std::uint32_t n) { return std::to_string(n); }

class RecordSink : public ResultSink {
 public:
  std::string rows;
  // One line per hit with every field in a fixed order, so any field that differs changes the
  // string; byte fields go through Hex, so a line break inside them cannot split a record.
  int Results(const HitRecord* records, std::uint32_t count, const unsigned char*) override {
    for (const HitRecord* r = records; r != records + count; ++r)
      rows += "hit " + Number(r->line) + " [" + Hex(r->word) + "] [" + Hex(r->className) + "] [" +
              Hex(r->function) + "] [" + Hex(r->lineText) + "] " + Number(r->wordStart) + " " +
              Number(r->wordEnd) + " " + Number(r->hitWordStart) + " " + Number(r->lineCount) + " " +
              Number(r->stepCount) + " " + Number(r->matchStart) + " " + Number(r->matchEnd) + " " +
              Number(r->lineStart) + " " + Number(r->condition) + "\n";
    return kZorbOk;
  }
};

// False when the strings do not parse or the plan does not compile; the && skips Compile once
// parsing has failed.
bool Compile(const char* mode, const std::string& keywords, const std::string& options, bool pathDelimiters,
             CompiledConditions& conditions) {
  SearchPlan plan;
  return ParseSearchStrings(mode, keywords.c_str(), options.c_str(),
                            pathDelimiters ? kPathDelimiters : kGeneralDelimiters, plan) == kZorbOk &&
         conditions.Compile(plan) == kZorbOk;
}

}  // namespace

std::string Records(const CompiledConditions& conditions, const std::string& text, unsigned mask) {
  Searcher searcher(conditions);
  searcher.SetStrategies(mask);
  RecordSink sink;
  std::uint32_t count = 0;
  // The length is passed explicitly, so zero bytes inside the text are scanned as text rather than
  // ending it.
  const int rc = searcher.Search(reinterpret_cast<const unsigned char*>(text.c_str()),
                                 static_cast<std::uint32_t>(text.size()), platform::StopToken::Create(), sink, &count);
  // The result code and count head the output, so a strategy that fails or counts differently is
  // caught even when its records agree.
  std::string out = "rc " + std::to_string(rc) + " count " + Number(count) + "\n";
  const GrowArray<FunctionRecord>& functions = searcher.Functions();
  for (std::uint32_t i = 0; i < functions.Count(); ++i) {
    const FunctionRecord& f = functions[i];
    out += "function " + Number(f.startLine) + " " + Number(f.startLineMarker) + " " + Number(f.startLineEnd) +
           " " + Number(f.endLine) + " [" + Hex(f.name) + "] [" + Hex(f.className) + "] " +
           Number(f.startPosition) + " " + Number(f.endPosition) + " " + Number(f.stepCount) + "\n";
  }
  // Function records come before hit records on both sides, so the two renderings line up.
  return out + sink.rows;
}

std::string Difference(const std::string& text, const char* mode, const std::string& keywords,
                       const std::string& options, bool pathDelimiters) {
  CompiledConditions conditions;
  // Strings that describe no search give an empty result, which callers read as agreement.
  if (!Compile(mode, keywords, options, pathDelimiters, conditions)) return {};
  const std::string plain = Records(conditions, text, StrategyBit(ScanStrategy::kPlainLoop));
  auto differs = [&](const std::string& name, unsigned mask) -> std::string {
    const std::string records = Records(conditions, text, mask);
    if (records == plain) return {};
    return std::string("mode ") + mode + (pathDelimiters ? " path delimiters" : "") + "\ntext [" + Hex(text) +
           "]\nkeywords [" + Hex(keywords) + "]\noptions [" + options + "]\n---- " + name + "\n" + records +
           "---- plain loop\n" + plain;
  };
  // Starting at 1 leaves out the plain loop, the reference; strategies the conditions do not allow
  // are skipped rather than forced.
  for (unsigned i = 1; i < kStrategyCount; ++i) {
    const auto s = static_cast<ScanStrategy>(i);
    if (!conditions.Allows(s)) continue;
    // The first strategy that differs is reported alone; later strategies are not tried.
    if (std::string d = differs(StrategyName(s), StrategyBit(s)); !d.empty()) return d;
  }
  // Last, every strategy is offered at once, named after the one the conditions choose, to check
  // the combination a normal search uses.
  return differs(std::string("every strategy: ") + StrategyName(conditions.Strategy()), kAllStrategies);
}

unsigned AllowedMask(const char* mode, const std::string& keywords, const std::string& options,
                     bool pathDelimiters) {
  CompiledConditions conditions;
  if (!Compile(mode, keywords, options, pathDelimiters, conditions)) return 0;
  unsigned mask = 0;
  for (unsigned i = 1; i < kStrategyCount; ++i)
    if (conditions.Allows(static_cast<ScanStrategy>(i))) mask |= 1u << i;
  return mask;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  // Five bytes hold a backslash, two hex digits and the terminating zero.
  char buf[5];
  for (unsigned char c : bytes) {
    // Backslash is escaped too, so a literal backslash cannot pass for an escape. Example: byte
    // 0x0A becomes \0A and a backslash becomes \5C.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buf, sizeof buf, "\\%02X", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace strategytest
