// The CSV readers (result lists, function trees, condition sets) over any
// bytes, and the line syntax itself: whatever is read writes back to bytes
// that read and write to themselves, and quoted fields split back whole.
#include <algorithm>
#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "model/CFuncTreeDoc.h"
#include "model/CKeyListDoc.h"
#include "model/ConditionSetCsv.h"
#include "model/CsvLine.h"
#include "model/DisplayedItems.h"

namespace {

// The lines of a file in byte order.
std::vector<std::string> SortedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.emplace_back(bytes, start, end - start);
    start = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A function tree writes its rows in the order of its hash map, which
// depends on the order they were added in where names collide: only the
// rows themselves must come back.
template <class Doc>
void DocumentCycle(bool anyOrder) {
  Doc doc;
  doc.ReadCsv(fuzz::ScratchPath(0));
  fuzz::Check(doc.WriteCsv(fuzz::ScratchPath(1)), "a read list does not write");
  Doc again;
  again.ReadCsv(fuzz::ScratchPath(1));
  fuzz::Check(again.WriteCsv(fuzz::ScratchPath(2)), "a reread list does not write");
  const std::string first = fuzz::ReadFile(fuzz::ScratchPath(1));
  const std::string second = fuzz::ReadFile(fuzz::ScratchPath(2));
  fuzz::Check(anyOrder ? SortedLines(first) == SortedLines(second) : first == second,
              "write, read, write changes the rows", first);
}

void ConditionCycle() {
  std::vector<std::unique_ptr<CSearchCond>> read, reread;
  ReadConditionSet(fuzz::ScratchPath(0), read);
  std::vector<const CSearchCond*> view;
  for (const auto& c : read) view.push_back(c.get());
  fuzz::Check(WriteConditionSet(fuzz::ScratchPath(1), view), "conditions do not write");
  ReadConditionSet(fuzz::ScratchPath(1), reread);
  fuzz::Check(reread.size() == read.size(), "conditions lost on rereading");
  view.clear();
  for (const auto& c : reread) view.push_back(c.get());
  fuzz::Check(WriteConditionSet(fuzz::ScratchPath(2), view), "reread conditions do not write");
  const std::string first = fuzz::ReadFile(fuzz::ScratchPath(1));
  fuzz::Check(first == fuzz::ReadFile(fuzz::ScratchPath(2)), "conditions change on rereading", first);
}

// Fields cut at zero bytes, quoted, joined and split again.
void LineCycle(std::string_view bytes, std::string_view separators) {
  std::vector<std::string> fields(1);
  for (char c : bytes) {
    if (c == 0) fields.emplace_back();
    else if (c != '\r' && c != '\n') fields.back() += c;
  }
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) line += separators[0];
    line += QuoteCsvField(fields[i], separators);
  }
  std::vector<std::string> split;
  SplitCsvLine(line, split, separators);
  fuzz::Check(split == fields, "quoted fields do not split back", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InstallQuietResponder();
  g_nDisplayedItems = 0;
  fuzz::Input in(data, size);
  const int kind = in.Byte() % 5;
  std::string_view rest = in.Rest();
  if (kind >= 3) {
    LineCycle(rest, kind == 3 ? "," : "\t");
    return 0;
  }
  fuzz::WriteFile(fuzz::ScratchPath(0), rest);
  if (kind == 0) DocumentCycle<CKeyListDoc>(false);
  if (kind == 1) DocumentCycle<CFuncTreeDoc>(true);
  if (kind == 2) ConditionCycle();
  fuzz::Check(g_nDisplayedItems == 0, "displayed-item count not given back");
  return 0;
}
