#pragma once
// The orders of result rows: by the keys of a list, most significant first.
// Both return negative, 0 or positive; a key of a column the list does not
// have is skipped.
#include <string_view>
#include <vector>

#include "model/SortKey.h"

class CSearchResult;

int CompareKeyRows(const CSearchResult& a, const CSearchResult& b, const std::vector<SortKey>& keys);
int CompareFuncRows(const CSearchResult& a, const CSearchResult& b, const std::vector<SortKey>& keys);

// Byte-wise after folding A-Z to a-z only; the difference of the first
// differing bytes.
int CompareFoldedText(std::string_view a, std::string_view b);
