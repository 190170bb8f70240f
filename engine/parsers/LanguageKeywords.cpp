/*
 * Classifies tokens against fixed word lists: keyword tables for C/C++ and Java, Visual Basic
 * reserved words, and C/C++ words that may carry parentheses after a parameter list. MakeTable
 * builds each keyword table at compile time. It indexes every entry by its first byte in a 32-bit
 * mask, so LookupKeyword compares only the entries that share the token's first byte.
 * KeywordTableFor picks a table from a language digit, and a null table makes every lookup return
 * -1. The other two checks are linear scans.
 */
#include "engine/parsers/LanguageKeywords.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace {

// An entry's index is its bit in byFirstByte, so the table holds at most 32 entries. Reordering
// entries changes only which bit an entry takes.
constexpr LanguageKeyword kCppKeywords[] = {
    {kKeywordNotAName, "if"},          {kKeywordNotAName, "while"},
    {kKeywordNotAName, "for"},         {kKeywordNotAName, "switch"},
    {kKeywordNotAName, "catch"},       {kKeywordNotAName, "__catch"},
    {kKeywordNotAName, "CATCH"},       {kKeywordNotAName, "except"},
    {kKeywordNotAName, "__except"},    {kKeywordNotAName, "CATCH_ALL"},
    {kKeywordNotAName, "THROW"},       {kKeywordNotAName, "THROW_LAST"},
    {kKeywordNotAName, "AND_CATCH"},   {kKeywordNoDefinition, "case"},
    {kKeywordNoDefinition, "do"},      {kKeywordNoDefinition, "return"},
    {kKeywordNoDefinition, "operator"}, {kKeywordNoDefinition, "class"},
    {kKeywordNoDefinition, "else"},    {kKeywordNoDefinition, "="},
    {kKeywordNoDefinition, "throw"},   {kKeywordNoDefinition, "try"},
    {kKeywordNoDefinition, "__try"},   {kKeywordNoDefinition, "TRY"},
    {kKeywordNoDefinition, "finally"}, {kKeywordNoDefinition, "__finally"},
    {kKeywordNotAName, "extern"},     {kKeywordNoDefinition, "namespace"},
    {kKeywordAggregate, "struct"},
    {kKeywordAggregate, "enum"},       {kKeywordAggregate, "union"},
};

// Java has no "class" entry here; its class name is taken by the class capture.
constexpr LanguageKeyword kJavaKeywords[] = {
    {kKeywordNotAName, "if"},               {kKeywordNotAName, "while"},
    {kKeywordNotAName, "for"},              {kKeywordNotAName, "switch"},
    {kKeywordNotAName, "catch"},            {kKeywordNotAName, "synchronized"},
    {kKeywordNoDefinition, "do"},           {kKeywordNoDefinition, "else"},
    {kKeywordNoDefinition, "try"},          {kKeywordNoDefinition, "finally"},
    {kKeywordNoDefinition, "interface"},    {kKeywordNoDefinition, "coclass"},
    {kKeywordNoDefinition, "dispinterface"}, {kKeywordNoDefinition, "library"},
    {kKeywordNoDefinition, "module"},       {kKeywordNoDefinition, "new"},
    {kKeywordAggregate, "struct"},
    {kKeywordAggregate, "enum"},            {kKeywordAggregate, "union"},
};

// Both counts stay within the 32 bits that MakeTable's static_assert allows.
static_assert(sizeof kCppKeywords / sizeof kCppKeywords[0] == 31);
static_assert(sizeof kJavaKeywords / sizeof kJavaKeywords[0] == 19);

// Reserved words of Visual Basic, lower case.
constexpr const char* kVbReservedWords[] = {
    "addressof", "and",      "as",        "boolean",    "byref",   "byte",     "byval",
    "call",      "case",     "const",     "currency",   "declare", "dim",      "do",
    "double",    "each",     "else",      "elseif",     "end",     "enum",     "eqv",
    "erase",     "event",    "exit",      "false",      "for",     "friend",   "function",
    "get",       "global",   "gosub",     "goto",       "if",      "imp",      "implements",
    "in",        "integer",  "is",        "let",        "like",    "long",     "loop",
    "lset",      "me",       "mod",       "new",        "next",    "not",      "nothing",
    "object",    "on",       "optional",  "or",         "paramarray", "preserve", "private",
    "property",  "public",   "raiseevent", "redim",     "rem",     "resume",   "return",
    "rset",      "select",   "set",       "single",     "static",  "step",     "stop",
    "sub",       "then",     "to",        "true",       "type",    "typeof",   "until",
    "variant",   "wend",     "while",     "with",       "withevents", "xor",
};

// Words with parentheses of their own after a parameter list: exception
// specifications, attributes, constraints, trailing return types and the
// Linux lock annotations.
constexpr std::string_view kAfterParameterWords[] = {
    "noexcept",      "throw",       "__attribute__", "__attribute", "__acquires", "__releases",
    "__must_hold",   "__cond_lock", "requires",      "decltype",    "alignas",    "__declspec",
    "asm",           "__asm__",     "__asm",         "_Pragma",     "__pragma",
};

// For example, "for" (index 2) and "finally" (index 24) both start with 'f', so byFirstByte['f']
// becomes 0x01000004.
template <std::uint32_t N>
constexpr KeywordTable MakeTable(const LanguageKeyword (&entries)[N]) {
  static_assert(N <= 32);
  KeywordTable table{entries, N, {}};
  for (std::uint32_t i = 0; i < N; ++i) {
    const auto first = static_cast<unsigned char>(entries[i].word[0]);
    // Every word starts with an ASCII byte, so this check only guards against a non-ASCII first
    // byte.
    if (first < table.byFirstByte.size()) table.byFirstByte[first] |= std::uint32_t{1} << i;
  }
  return table;
}

constexpr KeywordTable kCppTable = MakeTable(kCppKeywords);
constexpr KeywordTable kJavaTable = MakeTable(kJavaKeywords);

}  // namespace

// Any other digit gets nullptr, which LookupKeyword answers with -1.
const KeywordTable* KeywordTableFor(char language) {
  if (language == '1') return &kCppTable;
  if (language == '3') return &kJavaTable;
  return nullptr;
}

int LookupKeyword(const KeywordTable* table, const char* token, std::uint32_t length) {
  // A length of 15 or more cannot match any word of at most 14 characters. The check also keeps
  // k.word[length] inside the 15-byte array.
  if (!table || length == 0 || length >= sizeof table->entries[0].word) return -1;
  const auto first = static_cast<unsigned char>(token[0]);
  // Bytes of 128 and above, such as lead bytes, start no keyword.
  if (first >= table->byFirstByte.size()) return -1;
  // Each pass takes the lowest set bit as an entry index and then clears it. Tracing "for" with
  // length 3: the bits are 0x01000004, index 2 gives word[3] == '\0' and equal bytes, so the
  // result is kKeywordNotAName (0).
  for (std::uint32_t bits = table->byFirstByte[first]; bits != 0; bits &= bits - 1) {
    const LanguageKeyword& k = table->entries[std::countr_zero(bits)];
    // A word no longer than the token that ends where it does: equal when
    // its bytes are.
    if (k.word[length] == '\0' && std::memcmp(k.word, token, length) == 0) return k.kind;
  }
  return -1;
}

bool IsVbReservedWord(const char* token, std::uint32_t length) {
  // No reserved word is longer than 15 characters, and the check keeps the copy inside lower[16].
  if (length == 0 || length > 15) return false;
  char lower[16];
  for (std::uint32_t i = 0; i < length; ++i) {
    const char ch = token[i];
    // Only ASCII capitals are folded, so "SUB" and "sUB" both match "sub".
    lower[i] = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  }
  for (const char* word : kVbReservedWords)
    if (std::strlen(word) == length && std::memcmp(word, lower, length) == 0) return true;
  return false;
}

// The fixed words must equal the whole token, case-sensitively. The "NOEXCEPT" test matches any
// token that contains it, in capitals only.
bool FollowsParameterList(const char* token, std::uint32_t length) {
  const std::string_view word(token, length);
  for (std::string_view w : kAfterParameterWords)
    if (word == w) return true;
  // Macros that state what a function throws: BOOST_NOEXCEPT_IF(...), BOOST_MATH_NOEXCEPT(T).
  return word.find("NOEXCEPT") != std::string_view::npos;
}
