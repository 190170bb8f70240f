#include "fuzz/ParserCheck.h"

#include <cstdio>

#include "engine/CompiledConditions.h"
#include "engine/ResultCode.h"
#include "engine/ResultSink.h"
#include "engine/SearchPlan.h"
#include "engine/Searcher.h"
#include "engine/ZorbSearch.h"
#include "platform/StopToken.h"

namespace parsercheck {
namespace {

std::string Number(std::uint32_t n) { return std::to_string(n); }

class RecordSink : public ResultSink {
 public:
  std::string rows;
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

std::string Records(bool fast, const CompiledConditions& conditions, const std::string& text) {
  Searcher searcher(conditions);
  searcher.SetFastPaths(fast);
  RecordSink sink;
  std::uint32_t count = 0;
  const int rc = searcher.Search(reinterpret_cast<const unsigned char*>(text.c_str()),
                                 static_cast<std::uint32_t>(text.size()), platform::StopToken::Create(), sink, &count);
  std::string out = "rc " + std::to_string(rc) + " count " + Number(count) + "\n";
  const GrowArray<FunctionRecord>& functions = searcher.Functions();
  for (std::uint32_t i = 0; i < functions.Count(); ++i) {
    const FunctionRecord& f = functions[i];
    out += "function " + Number(f.startLine) + " " + Number(f.startLineMarker) + " " + Number(f.startLineEnd) +
           " " + Number(f.endLine) + " [" + Hex(f.name) + "] [" + Hex(f.className) + "] " +
           Number(f.startPosition) + " " + Number(f.endPosition) + " " + Number(f.stepCount) + "\n";
  }
  return out + sink.rows;
}

}  // namespace

std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[5];
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buf, sizeof buf, "\\%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string Difference(const std::string& text, const char* mode, const std::string& keywords,
                       const std::string& options, bool pathDelimiters) {
  SearchPlan plan;
  if (ParseSearchStrings(mode, keywords.c_str(), options.c_str(),
                         pathDelimiters ? kPathDelimiters : kGeneralDelimiters, plan) != kZorbOk)
    return {};
  CompiledConditions conditions;
  if (conditions.Compile(plan) != kZorbOk) return {};
  const std::string fast = Records(true, conditions, text);
  const std::string plain = Records(false, conditions, text);
  if (fast == plain) return {};
  return std::string("mode ") + mode + (pathDelimiters ? " path delimiters" : "") + "\ntext [" + Hex(text) +
         "]\nkeywords [" + Hex(keywords) + "]\noptions [" + options + "]\n---- fast\n" + fast +
         "---- plain\n" + plain;
}

}  // namespace parsercheck
