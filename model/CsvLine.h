#pragma once
// The comma-separated line syntax shared by every CSV file, the engine's
// output and the text copied from result lists. Texts are CP932 bytes stepped
// by the counting rule: a trail byte never counts as a quote or a separator,
// and a quote or separator after a lone lead byte keeps its meaning.
#include <string>
#include <string_view>
#include <vector>

// The field unchanged, or, when it holds a separator or a double quote, with
// every double quote doubled and the whole in double quotes.
std::string QuoteCsvField(std::string_view field, std::string_view separators);

// Replaces fields with the line's fields; there is always at least one.
void SplitCsvLine(std::string_view line, std::vector<std::string>& fields, std::string_view separators);

// The C library's decimal conversion: leading white space and a sign are
// allowed, conversion stops at the first non-digit, no digits gives 0. Values
// beyond the int range are clamped.
int ParseDecimal(const std::string& text);
