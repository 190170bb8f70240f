#pragma once
// Where a row's hit lies in its line when the row alone is known: a list
// read from a file keeps no columns, but it keeps the conditions, the
// reported word and the line's text.
#include <memory>
#include <vector>

#include "model/CSearchCond.h"
#include "model/CSearchResult.h"

struct HitColumns {
  int start = -1;  // first and last byte of the match in the line; -1: not found
  int end = -1;
};

// Searches the row's line text again for the conditions (as plain text: one
// line shows no comments) and takes the first match that reports the row's
// word, or else the first match at or after where that word stands.
HitColumns FindHitInLine(const std::vector<std::unique_ptr<CSearchCond>>& conditions, const CSearchResult& row);
