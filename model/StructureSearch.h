#pragma once
// What a function structure search starts from: the keyword search for the
// names of a function list and the list's functions as a map.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// Line `number` (1-based) of the file at `path` (CP932) as the search read
// it; nullopt past the last line or when the file cannot be read.
using SourceLines = std::function<std::optional<std::string_view>(const std::string& path, std::uint32_t number)>;

// Whether a hit of a function name is a call in a source of the file kind
// (FileKind): in C/C++ and Java the name is followed by "(" (past blanks,
// line breaks and comments) and lies outside string and character literals;
// in C/C++ it does not follow "." or "->" (a struct member, not the
// function). Visual Basic calls need no parentheses: every hit is one there.
// Judged from the hit's line (at the match's columns, or else at any
// whole-word occurrence), and where the line ends after the name, from the
// lines after it that `lines` gives (none given: no call). A cut line is
// read whole from `lines`; where nothing tells (no text, the name or a "("
// beyond a cut line), the hit counts.
bool IsCallSite(const CSearchResult& hit, std::int32_t fileKind, const SourceLines& lines = {});
