#pragma once
// What a function structure search starts from: the keyword search for the
// names of a function list and the list's functions as a map.
#include <memory>
#include <vector>

class CFuncMap;
class CSearchCond;
class CSearchListDoc;
class CSearchResult;

// Into keywords: one search condition (whole word, comment lines skipped) per
// distinct name of the list's rows, in row order; into funcMap: a copy of every
// row (a (class, name) already present is dropped). Rows may be null.
void PrepareStructureSearch(const std::vector<CSearchResult*>& functionRows, CSearchListDoc& keywords,
                            CFuncMap& funcMap);

// A copy of every row of a function list into funcMap.
void FillFuncMap(const std::vector<CSearchResult*>& functionRows, CFuncMap& funcMap);

// keywords takes the folder, subfolder flag, mask and language of list.
void CopySearchSettings(const CSearchListDoc& list, CSearchListDoc& keywords);
