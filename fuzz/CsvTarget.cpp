// The CSV readers (result lists, function trees, condition sets) over any
// bytes, and the line syntax itself: whatever is read writes back to bytes
// that read and write to themselves, and quoted fields split back whole.
#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "model/CFuncTreeDoc.h"
#include "model/CKeyListDoc.h"
#include "model/ConditionSetCsv.h"
#include "model/CsvLine.h"
#include "model/DisplayedItems.h"

namespace {

template <class Doc>
void DocumentCycle() {
  Doc doc;
  doc.ReadCsv(fuzz::ScratchPath(0));
  fuzz::Check(doc.WriteCsv(fuzz::ScratchPath(1)), "a read list does not write");
  Doc again;
  again.ReadCsv(fuzz::ScratchPath(1));
  fuzz::Check(again.WriteCsv(fuzz::ScratchPath(2)), "a reread list does not write");
  const std::string first = fuzz::ReadFile(fuzz::ScratchPath(1));
  fuzz::Check(first == fuzz::ReadFile(fuzz::ScratchPath(2)), "write, read, write changes the bytes", first);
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
  if (kind == 0) DocumentCycle<CKeyListDoc>();
  if (kind == 1) DocumentCycle<CFuncTreeDoc>();
  if (kind == 2) ConditionCycle();
  fuzz::Check(g_nDisplayedItems == 0, "displayed-item count not given back");
  return 0;
}
