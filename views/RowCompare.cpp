#include "views/RowCompare.h"

#include "model/CSearchResult.h"
#include "model/CsvLine.h"
#include "views/ListColumns.h"

namespace {

int FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int CompareNumber(const std::string& a, const std::string& b) {
  long long d = static_cast<long long>(ParseDecimal(a)) - ParseDecimal(b);
  return d < 0 ? -1 : d > 0 ? 1 : 0;
}

int CompareRows(bool funcList, const CSearchResult& a, const CSearchResult& b, const std::vector<SortKey>& keys) {
  const auto columns = ListColumns(funcList);
  for (const SortKey& key : keys) {
    if (key.nColumn < 0 || static_cast<std::size_t>(key.nColumn) >= columns.size()) continue;
    const ListColumn& column = columns[static_cast<std::size_t>(key.nColumn)];
    const CSearchResult& first = key.bDescending ? b : a;
    const CSearchResult& second = key.bDescending ? a : b;
    const std::string& x = ResultField(first, column.field);
    const std::string& y = ResultField(second, column.field);
    int d = column.number ? CompareNumber(x, y) : CompareFoldedText(x, y);
    if (d != 0) return d;
  }
  return 0;
}

}  // namespace

int CompareFoldedText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int d = FoldAscii(static_cast<unsigned char>(a[i])) - FoldAscii(static_cast<unsigned char>(b[i]));
    if (d != 0) return d;
  }
  // The shorter text ends first, as at a terminating zero.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -FoldAscii(static_cast<unsigned char>(b[n]))
                             : FoldAscii(static_cast<unsigned char>(a[n]));
}

int CompareKeyRows(const CSearchResult& a, const CSearchResult& b, const std::vector<SortKey>& keys) {
  return CompareRows(false, a, b, keys);
}

int CompareFuncRows(const CSearchResult& a, const CSearchResult& b, const std::vector<SortKey>& keys) {
  return CompareRows(true, a, b, keys);
}
