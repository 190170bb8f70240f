#include "views/ListText.h"

#include "model/CSearchResult.h"
#include "model/CsvLine.h"
#include "views/ListColumns.h"

namespace {

constexpr int kFieldCount = 8;

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

}  // namespace

std::string RowsCopyText(const std::vector<const CSearchResult*>& rows) {
  std::string text;
  for (const CSearchResult* row : rows) {
    if (!text.empty()) text += "\r\n";
    for (int field = 1; field <= kFieldCount; ++field) {
      if (field > 1) text += '\t';
      text += QuoteCsvField(ResultField(*row, field), "\t");
    }
  }
  return text;
}

std::string RowsDragText(const std::vector<const CSearchResult*>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += rows[i]->m_strName;
  }
  return text;
}

bool NameMatches(std::string_view name, std::string_view find, bool matchCase) {
  if (name.size() != find.size()) return false;
  if (matchCase) return name == find;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (FoldAscii(name[i]) != FoldAscii(find[i])) return false;
  return true;
}

std::string CsvExportName(const std::string& title) {
  const std::size_t dot = title.rfind('.');
  if (dot == std::string::npos || dot == 0) return title;
  return title.substr(0, dot);
}
