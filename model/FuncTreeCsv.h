#pragma once
// The nine columns of function-structure CSV lines: the eight result
// columns, then the other-module flag in decimal, never quoted.
#include <memory>
#include <string>
#include <vector>

#include "model/CSearchResult.h"

inline constexpr std::size_t kFuncTreeCsvColumns = 9;

// One entry's line without its line end.
std::string FuncTreeCsvLine(const CSearchResult& result);

// A result from fields 1-9 (further fields ignored); nullptr with fewer than 9.
std::unique_ptr<CSearchResult> FuncTreeResultFromCsvFields(const std::vector<std::string>& fields);
