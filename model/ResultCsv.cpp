/*
 * Maps the eight CSV columns to CSearchResult members through one table of member pointers, so
 * writing and reading follow the same order.
 */
#include "model/ResultCsv.h"

#include "model/CsvLine.h"

namespace {

// Reordering this table changes both ResultCsvColumns and ResultFromCsvFields, so lines written
// before the change would read into the wrong members.
constexpr std::string CSearchResult::* kColumns[kResultCsvColumns] = {
    &CSearchResult::m_strName,      &CSearchResult::m_strLine,      &CSearchResult::m_strClass,
    &CSearchResult::m_strFunction,  &CSearchResult::m_strLineCount, &CSearchResult::m_strStepCount,
    &CSearchResult::m_strText,      &CSearchResult::m_strFile,
};

}  // namespace

std::vector<std::string> ResultCsvColumns(const CSearchResult& result) {
  std::vector<std::string> out;
  out.reserve(kResultCsvColumns);
  for (auto member : kColumns) out.push_back(QuoteCsvField(result.*member, ","));
  return out;
}

std::unique_ptr<CSearchResult> ResultFromCsvFields(const std::vector<std::string>& fields) {
  if (fields.size() < kResultCsvColumns) return nullptr;
  auto result = std::make_unique<CSearchResult>();
  // Fields are stored as given, with no unquoting here. Fields past the eighth are left for
  // callers, such as the ninth function-structure column.
  for (std::size_t i = 0; i < kResultCsvColumns; ++i) (*result).*kColumns[i] = fields[i];
  return result;
}
