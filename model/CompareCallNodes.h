#pragma once
// The order of a function structure: classes by their shown name, and the
// call nodes under one function by call site, file (ASCII case folded) then
// line number as a number.
#include <string>
#include <string_view>

class CSearchResult;

// Byte-wise, with A-Z folded to a-z; <0, 0, >0.
int CompareAsciiNoCase(std::string_view a, std::string_view b);

// <0 when a's call site comes first, 0 for the same file and line.
int CompareCallNodes(const CSearchResult& a, const CSearchResult& b);

// The name a class is shown by (CP932): the global scope, the empty class,
// has a name of its own.
std::string ClassDisplayName(const std::string& cls);
// Whether the class shown as a comes before the one shown as b: ASCII case
// folded, then byte-wise.
bool ShownClassBefore(std::string_view a, std::string_view b);
