#pragma once
// Small text and file helpers used across the program.
#include <cstdint>
#include <string>
#include <string_view>

// "999 ﾊﾞｲﾄ", "976.56 KB", "0.95 MB", "0.93 GB" (CP932): decimal thresholds,
// power-of-two divisors; negative counts take the byte form.
std::string FormatFileSize(std::int32_t bytes);

// The text after the last path separator, or the whole text without one.
std::string GetFileNamePart(std::string_view path);

// A copy of text with every character that occurs in charSet replaced by
// replacement. Both are CP932; a double-byte character is one character.
std::string ReplaceEachChar(std::string_view text, std::string_view charSet, std::string_view replacement);
