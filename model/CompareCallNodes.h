#pragma once
// The order of the call nodes under one function: call sites by file (ASCII
// case folded), then by line number as a number.
#include <string_view>

class CSearchResult;

// Byte-wise, with A-Z folded to a-z; <0, 0, >0.
int CompareAsciiNoCase(std::string_view a, std::string_view b);

// <0 when a's call site comes first, 0 for the same file and line.
int CompareCallNodes(const CSearchResult& a, const CSearchResult& b);
