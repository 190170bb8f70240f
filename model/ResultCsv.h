#pragma once
// The eight result columns of result-list and function-structure CSV lines.
#include <memory>
#include <string>
#include <vector>

#include "model/CSearchResult.h"

inline constexpr std::size_t kResultCsvColumns = 8;

// The eight fields in member order, each through QuoteCsvField with ",".
std::vector<std::string> ResultCsvColumns(const CSearchResult& result);

// A result from fields 1-8 (further fields ignored); nullptr with fewer than 8.
std::unique_ptr<CSearchResult> ResultFromCsvFields(const std::vector<std::string>& fields);
