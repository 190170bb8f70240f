#pragma once
// The columns of the keyword and function lists: titles, widths, the result
// field each shows and how it sorts; and the text of the line-text cell.
#include <span>
#include <string>
#include <string_view>

class CSearchResult;

struct ListColumn {
  unsigned titleId;  // string table
  int width;         // pixels
  int field;         // result field 1-8
  bool number;       // sorts as a decimal number
  bool lineText;     // shown prepared (PrepareLineText)
};

std::span<const ListColumn> ListColumns(bool funcList);

// The field that holds the searched file's path.
constexpr int kFileField = 8;

// Field 1-8 of a result (CP932).
const std::string& ResultField(const CSearchResult& result, int field);

// The line text as a cell shows it: tabs as four spaces, and a text longer
// than 259 bytes cut to its first 256 followed by "...". Display only.
std::string PrepareLineText(std::string_view text);
