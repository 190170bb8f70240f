/*
 * Builds and reads function-structure CSV lines from the eight shared result columns, with the
 * other-module flag appended as a ninth, unquoted decimal field.
 */
#include "model/FuncTreeCsv.h"

#include "model/CsvLine.h"
#include "model/ResultCsv.h"

std::string FuncTreeCsvLine(const CSearchResult& result) {
  std::string line;
  for (const std::string& column : ResultCsvColumns(result)) {
    line += column;
    line += ',';
  }
  line += std::to_string(result.m_bOtherModule);
  return line;
}

std::unique_ptr<CSearchResult> FuncTreeResultFromCsvFields(const std::vector<std::string>& fields) {
  if (fields.size() < kFuncTreeCsvColumns) return nullptr;
  auto result = ResultFromCsvFields(fields);
  // The size check above already passed nine fields, so ResultFromCsvFields cannot return null
  // here.
  result->m_bOtherModule = ParseDecimal(fields[kFuncTreeCsvColumns - 1]);
  return result;
}
