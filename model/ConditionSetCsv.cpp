/*
 * Turns search conditions into seven-column condition-set lines and back, and runs whole files
 * through the shared CSV reader and writer. Formatting and parsing both walk one member-pointer
 * table for the five numeric columns, so both directions keep one column order. The wildcard goes
 * through the condition's stored form in column 2.
 */
#include "model/ConditionSetCsv.h"

#include <new>

#include "framework/CTextFile.h"
#include "framework/FileError.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "model/CsvFile.h"
#include "model/CsvLine.h"

namespace {

constexpr std::size_t kConditionSetColumns = 7;

// Columns 3-7 (column 2 is the stored wildcard field).
constexpr std::int32_t CSearchCond::* kNumbers[] = {
    &CSearchCond::m_nWholeWord,    &CSearchCond::m_nIgnoreCase,
    &CSearchCond::m_nIgnoreWidth, &CSearchCond::m_nSkipComments, &CSearchCond::m_nOutputWord,
};

}  // namespace

std::string FormatConditionSetLine(const CSearchCond& condition) {
  std::string line = QuoteCsvField(condition.m_strKeyword, ",");
  line += ',';
  line += QuoteCsvField(std::to_string(condition.StoredWildcard()), ",");
  for (auto member : kNumbers) {
    line += ',';
    line += QuoteCsvField(std::to_string(condition.*member), ",");
  }
  return line;
}

std::unique_ptr<CSearchCond> ConditionFromCsvFields(const std::vector<std::string>& fields) {
  if (fields.size() < kConditionSetColumns) return nullptr;
  auto condition = std::make_unique<CSearchCond>();
  condition->m_strKeyword = fields[0];
  condition->SetStoredWildcard(ParseDecimal(fields[1]));
  // Entry i takes field i + 2, and the size check above ensures that fields 2-6 exist; fields past
  // the seventh are ignored.
  for (std::size_t i = 0; i < std::size(kNumbers); ++i) (*condition).*kNumbers[i] = ParseDecimal(fields[i + 2]);
  return condition;
}

bool WriteConditionSet(const std::string& path, std::span<const CSearchCond* const> conditions) {
  std::size_t next = 0;
  return WriteCsvFile(path, [&](std::string& line) {
    while (next < conditions.size() && !conditions[next]) ++next;
    if (next == conditions.size()) return false;
    line = FormatConditionSetLine(*conditions[next++]);
    return true;
  });
}

bool ReadConditionSet(const std::string& path, std::vector<std::unique_ptr<CSearchCond>>& out) {
  std::size_t empty = 0;
  const CsvRead read = ReadCsvFile(path, [&](std::vector<std::string>& fields) {
    auto condition = ConditionFromCsvFields(fields);
    // Only parsed conditions are tested, so a line with fewer than seven fields is dropped without
    // being counted among the empty ones.
    if (condition && condition->m_strKeyword.empty()) {
      ++empty;
    } else if (condition) {
      out.push_back(std::move(condition));
    }
    return true;
  });
  // One note covers all the skipped lines, and it is shown even when the read failed after them.
  if (empty > 0) MessageBox(FormatString(ids::EmptyKeywordsSkipped, {std::to_string(empty)}), MB_ICONINFORMATION);
  return read == CsvRead::Done;
}
