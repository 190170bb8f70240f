// One text read in blocks of a size the input chooses, read whole, and read
// whole and searched by the plain character-by-character loop: the three
// give the same result code and the same rows, whatever the encoding and
// wherever the blocks end (next to CR LF pairs, lead bytes, UTF-8 and
// UTF-16 sequences, and with a language parser inside a comment, a literal,
// a continued preprocessor line, a function header or body).
//
// First byte: the encoding (its value mod 5), bit 3 the path delimiter set,
// bits 4-5 the language (text, C/C++, Visual Basic, Java), bit 6 a function
// list instead of hits. Then the block size, the keywords, the text.
#include <string>
#include <vector>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/ParallelSearch.h"
#include "engine/reading/FileReader.h"
#include "engine/ResultCode.h"
#include "engine/ResultSink.h"
#include "engine/Searcher.h"
#include "engine/SearchPlan.h"
#include "fuzz/FuzzSupport.h"
#include "platform/StopToken.h"

namespace {

std::string Row(const HitRecord& r) {
  return std::to_string(r.line) + "|" + r.word + "|" + r.lineText + "|" + std::to_string(r.matchStart - r.lineStart) +
         "-" + std::to_string(r.matchEnd - r.lineStart) + "|" + std::to_string(r.condition) + "|" + r.className +
         "|" + r.function + "|" + std::to_string(r.lineCount) + "|" + std::to_string(r.stepCount);
}

struct Rows {
  int rc = -1;
  FileVerdict verdict = FileVerdict::Unreadable;
  std::vector<std::string> rows;
};

Rows Searched(const CompiledConditions& conditions, platform::EncodingChoice encoding, std::size_t blockBytes) {
  Rows out;
  ParallelSearch search(conditions, 1, platform::StopToken::Create(), encoding);
  if (blockBytes) search.SetBlockBytes(blockBytes);
  search.Run({fuzz::ScratchPath(0)}, [](std::size_t) { return true; }, [&](std::size_t, FileOutcome& o) {
    out.rc = o.rc;
    out.verdict = o.verdict;
    for (const HitRecord& r : o.records) out.rows.push_back(Row(r));
    return true;
  });
  return out;
}

class RowSink : public ResultSink {
 public:
  explicit RowSink(std::vector<std::string>& rows) : m_rows(rows) {}
  int Results(const HitRecord* records, std::uint32_t count, const unsigned char*) override {
    for (std::uint32_t i = 0; i < count; ++i) m_rows.push_back(Row(records[i]));
    return kZorbOk;
  }

 private:
  std::vector<std::string>& m_rows;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t setup = in.Byte();
  static const platform::EncodingChoice kChoices[] = {
      platform::EncodingChoice::Auto, platform::EncodingChoice::Cp932, platform::EncodingChoice::Utf8,
      platform::EncodingChoice::Utf16Le, platform::EncodingChoice::Utf16Be};
  const platform::EncodingChoice encoding = kChoices[setup % 5];
  const bool pathDelimiters = setup & 8;
  const int language = (setup >> 4) & 3;
  const char mode[4] = {static_cast<char>('0' + language), language && (setup & 64) ? '1' : '0', '1', 0};
  const std::size_t blockBytes = 1 + in.Byte() % 96;
  std::string keywords, options;
  for (int k = 1 + in.Byte() % 4; k > 0; --k) {
    const std::uint8_t optionByte = in.Byte();
    std::string_view keyword = in.Take(in.Byte() % 16);
    if (!options.empty()) {
      keywords += '\n';
      options += '\n';
    }
    for (char c : keyword) keywords += c == 0 ? 'x' : c;
    options += fuzz::OptionToken(optionByte);
  }
  const std::string_view text = in.Rest();

  SearchPlan plan;
  if (ParseSearchStrings(mode, keywords.c_str(), options.c_str(),
                         pathDelimiters ? kPathDelimiters : kGeneralDelimiters, plan) != kZorbOk)
    return 0;
  CompiledConditions conditions;
  if (conditions.Compile(plan) != kZorbOk) return 0;
  // With a parser, regular expressions have the file read whole.
  if (mode[0] != '0' && !ParallelSearch::SearchesInBlocks(conditions)) return 0;
  fuzz::Check(ParallelSearch::SearchesInBlocks(conditions), "a search not read in blocks");
  fuzz::WriteFile(fuzz::ScratchPath(0), text);

  const Rows whole = Searched(conditions, encoding, 0);
  const Rows blocks = Searched(conditions, encoding, blockBytes);
  fuzz::Check(whole.rc == kZorbOk, "the whole text not read", std::to_string(whole.rc));
  fuzz::Check(blocks.rc == whole.rc && blocks.verdict == whole.verdict, "blocks and whole end differently",
              std::to_string(blocks.rc));
  fuzz::Check(blocks.rows == whole.rows, "blocks and whole give different rows",
              std::to_string(blocks.rows.size()) + " rows against " + std::to_string(whole.rows.size()));
  if (whole.verdict != FileVerdict::Text) return 0;

  FileReader reader(encoding);
  reader.SetPlaceholder(conditions.Placeholder());
  FileVerdict verdict = FileVerdict::Unreadable;
  fuzz::Check(reader.Read(fuzz::ScratchPath(0).c_str(), &verdict) == kZorbOk && verdict == FileVerdict::Text,
              "the text not read again");
  Searcher plain(conditions);
  plain.SetFastPaths(false);
  std::vector<std::string> rows;
  RowSink sink(rows);
  fuzz::Check(plain.Search(reader.Bytes(), reader.Length(), platform::StopToken::Create(), sink) == kZorbOk,
              "the plain loop failed");
  fuzz::Check(rows == whole.rows, "the plain loop gives other rows",
              std::to_string(rows.size()) + " rows against " + std::to_string(whole.rows.size()));
  return 0;
}
