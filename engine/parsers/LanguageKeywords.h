#pragma once
// The words a function-definition header can never be named after, per language.
#include <array>
#include <cstdint>
#include <string_view>

// What a keyword does to the header being recognised.
enum KeywordKind : std::uint8_t {
  kKeywordNotAName = 0,     // never a function name: the candidate is dropped
  kKeywordNoDefinition = 1, // dropped, and the next "(" or "{" starts no definition
  kKeywordAggregate = 2,    // the next "(" or "{" starts no definition; the candidate stays
};

struct LanguageKeyword {
  KeywordKind kind;
  char word[15];  // at most 14 characters
};

struct KeywordTable {
  const LanguageKeyword* entries;
  std::uint32_t count;  // at most 32
  // Bit i set: entries[i] starts with that (ASCII) byte. Most tokens are
  // ruled out by their first byte without a look at any entry.
  std::array<std::uint32_t, 128> byFirstByte;
};

// The table of the language digit of a mode string ("1" C/C++, "3" Java), or
// nullptr for languages without one.
const KeywordTable* KeywordTableFor(char language);

// Kind of the keyword equal to the whole token (case-sensitive), or -1.
int LookupKeyword(const KeywordTable* table, const char* token, std::uint32_t length);

// Whether the token is a Visual Basic reserved word (any case): a word the
// language never lets name a procedure, so "Sub" before one declares nothing
// (a Type member "sUB As Long").
bool IsVbReservedWord(const char* token, std::uint32_t length);

// Whether a C/C++ word may follow a function's parameter list with
// parentheses of its own ("noexcept(...)", "__acquires(lock)",
// "BOOST_NOEXCEPT_IF(...)"): the parentheses then name no function.
bool FollowsParameterList(const char* token, std::uint32_t length);

// An empty macro written between a function's name and its "(" to keep a
// function-like macro of the same name from expanding ("min BOOST_PREVENT_MACRO_SUBSTITUTION (").
// Checked at every "(", so kept inline.
inline bool StandsBetweenNameAndParameters(const char* token, std::uint32_t length) {
  return std::string_view(token, length) == "BOOST_PREVENT_MACRO_SUBSTITUTION";
}
