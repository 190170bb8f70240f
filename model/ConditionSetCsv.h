#pragma once
// Condition-set files of the keyword dialog: one 7-column CSV line per
// condition (keyword, wildcard, whole word, ignore case, ignore width, skip
// comments, output word), in member order.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/CSearchCond.h"

// The line of one condition, without its line end.
std::string FormatConditionSetLine(const CSearchCond& condition);

// A condition from a split line; nullptr with fewer than 7 fields. Numbers are
// taken as they are, without a range check.
std::unique_ptr<CSearchCond> ConditionFromCsvFields(const std::vector<std::string>& fields);

// Writes the conditions (file-system path), CR LF after each line. A file that
// cannot be created or written is reported; false then.
bool WriteConditionSet(const std::string& path, std::span<const CSearchCond* const> conditions);

// Appends the file's conditions to out. A line without a keyword is skipped
// (it would match nothing) and the skipped lines are noted once. A file that
// cannot be opened is reported (out unchanged); running out of memory is
// reported and stops the reading with the conditions read so far kept. False
// after either.
bool ReadConditionSet(const std::string& path, std::vector<std::unique_ptr<CSearchCond>>& out);
