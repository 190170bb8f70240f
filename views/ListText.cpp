#include "views/ListText.h"

#include "model/CSearchResult.h"
#include "model/CompareCallNodes.h"
#include "model/CsvLine.h"
#include "views/ListColumns.h"

namespace {

constexpr int kFieldCount = 8;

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
  return matchCase ? name == find : CompareAsciiNoCase(name, find) == 0;
}

std::string CsvExportName(const std::string& title) {
  const std::size_t dot = title.rfind('.');
  if (dot == std::string::npos || dot == 0) return title;
  return title.substr(0, dot);
}
