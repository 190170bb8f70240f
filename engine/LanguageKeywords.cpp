/*
 * Keeps one keyword table per language for the header detector, which looks up each token it has
 * just ended. KeywordTableFor maps a language code to its table. LookupKeyword returns the exact
 * match's kind, or -1 when there is no table or no match.
 */
#include "engine/LanguageKeywords.h"

#include <cstring>

namespace {

// In HeaderDetector, NotAName words clear the candidate, NoDefinition words also mark a keyword as
// seen, and Aggregate words start the struct, enum or union tracking.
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
    {kKeywordNoDefinition, "extern"},  {kKeywordAggregate, "struct"},
    {kKeywordAggregate, "enum"},       {kKeywordAggregate, "union"},
};

constexpr LanguageKeyword kJavaKeywords[] = {
    {kKeywordNotAName, "if"},               {kKeywordNotAName, "while"},
    {kKeywordNotAName, "for"},              {kKeywordNotAName, "switch"},
    {kKeywordNotAName, "catch"},            {kKeywordNotAName, "synchronized"},
    {kKeywordNoDefinition, "do"},           {kKeywordNoDefinition, "else"},
    {kKeywordNoDefinition, "try"},          {kKeywordNoDefinition, "finally"},
    {kKeywordNoDefinition, "interface"},    {kKeywordNoDefinition, "coclass"},
    {kKeywordNoDefinition, "dispinterface"}, {kKeywordNoDefinition, "library"},
    {kKeywordNoDefinition, "module"},       {kKeywordAggregate, "struct"},
    {kKeywordAggregate, "enum"},            {kKeywordAggregate, "union"},
};

// These fix the counts passed below, so adding an entry means changing both the array and its
// count.
static_assert(sizeof kCppKeywords / sizeof kCppKeywords[0] == 30);
static_assert(sizeof kJavaKeywords / sizeof kJavaKeywords[0] == 18);

constexpr KeywordTable kCppTable{kCppKeywords, 30};
constexpr KeywordTable kJavaTable{kJavaKeywords, 18};

}  // namespace

const KeywordTable* KeywordTableFor(char language) {
  if (language == '1') return &kCppTable;
  if (language == '3') return &kJavaTable;
  return nullptr;
}

int LookupKeyword(const KeywordTable* table, const char* token, std::uint32_t length) {
  // A token as long as the word field cannot fit there with its terminator, so it misses at once.
  if (!table || length == 0 || length >= sizeof table->entries[0].word) return -1;
  for (std::uint32_t i = 0; i < table->count; ++i) {
    const LanguageKeyword& k = table->entries[i];
    if (k.word[0] != token[0] || k.word[length] != '\0') continue;  // most tokens end here
    // For example, the token "for" (length 3) skips "if" on its first byte, then matches "for"
    // exactly and yields kKeywordNotAName.
    if (std::strlen(k.word) == length && std::memcmp(k.word, token, length) == 0) return k.kind;
  }
  return -1;
}
