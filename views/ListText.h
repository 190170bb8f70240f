#pragma once
// Texts a result list makes from its rows (all CP932).
#include <string>
#include <string_view>
#include <vector>

class CSearchResult;

// Copy and cut: per row all eight fields, tab-separated and quoted where they
// hold a tab or a quote; CR LF between rows, none after the last.
std::string RowsCopyText(const std::vector<const CSearchResult*>& rows);

// Drag: field 1 of each row unquoted, CR LF between rows.
std::string RowsDragText(const std::vector<const CSearchResult*>& rows);

// Find next: the whole of field 1 against the find string; without matchCase
// only A-Z and a-z fold.
bool NameMatches(std::string_view name, std::string_view find, bool matchCase);

// The name a CSV export proposes: the title without the extension from its
// last dot, unless that dot is the first character.
std::string CsvExportName(const std::string& title);
