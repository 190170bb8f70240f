/*
 * Copies, merges and applies keyword conditions for a dialog that edits several at once, formats
 * their options for the engine and archives them. Each option is handled through the
 * member-pointer table. The regex flag travels in the wildcard field of the archive.
 */
#include "model/CSearchCond.h"

#include "framework/CArchive.h"

IMPLEMENT_SERIAL(CSearchCond, CObject, 1)

namespace {

// The five on/off options, for the rules that treat them alike.
constexpr std::int32_t CSearchCond::* kOptions[] = {
    &CSearchCond::m_nWildcard,   &CSearchCond::m_nWholeWord,    &CSearchCond::m_nIgnoreCase,
    &CSearchCond::m_nIgnoreWidth, &CSearchCond::m_nSkipComments, &CSearchCond::m_nRegex,
};

}  // namespace

void CSearchCond::Assign(const CSearchCond& other) {
  m_strKeyword = other.m_strKeyword;
  // The table includes m_nRegex, so Assign, Merge and Apply treat it like the other options.
  for (auto option : kOptions) this->*option = other.*option;
  m_nOutputWord = other.m_nOutputWord;
}

void CSearchCond::Merge(const CSearchCond& other) {
  // With ignore case 1 in this condition and 0 in the other, it becomes kMixed (2), and differing
  // keywords leave the keyword empty.
  if (m_strKeyword != other.m_strKeyword) m_strKeyword.clear();
  for (auto option : kOptions)
    if (this->*option != other.*option) this->*option = kMixed;
  if (m_nOutputWord != other.m_nOutputWord) m_nOutputWord = kMixedOutputWord;
}

void CSearchCond::Apply(const CSearchCond& edited) {
  // An empty keyword, kMixed or kMixedOutputWord leaves this condition's own value in place.
  if (!edited.m_strKeyword.empty()) m_strKeyword = edited.m_strKeyword;
  for (auto option : kOptions)
    if (edited.*option != kMixed) this->*option = edited.*option;
  if (edited.m_nOutputWord != kMixedOutputWord) m_nOutputWord = edited.m_nOutputWord;
}

std::string CSearchCond::GetOptionString() const {
  std::string s;
  for (std::int32_t v : {m_nOutputWord, m_nIgnoreCase, m_nIgnoreWidth, m_nWholeWord, m_nSkipComments, m_nWildcard})
    s += std::to_string(v);
  // For example, output word 1 with ignore case 1 gives "110000" then "00", so "11000000"; with
  // regex set the tail is "10".
  return s + (m_nRegex == 1 ? "10" : "00");
}

KeywordOptionSet CSearchCond::GetKeywordOptions() const {
  KeywordOptionSet o;
  o.wildcard = m_nWildcard == 1;
  o.wholeWord = m_nWholeWord == 1;
  o.ignoreCase = m_nIgnoreCase == 1;
  o.ignoreWidth = m_nIgnoreWidth == 1;
  o.skipComments = m_nSkipComments == 1;
  // A pattern has no wildcards and no width folding.
  o.regex = m_nRegex == 1;
  // A regex turns off wildcard and width folding even when they are set to 1.
  if (o.regex) o.wildcard = o.ignoreWidth = false;
  o.outputWord = m_nOutputWord >= 0 && m_nOutputWord <= 4 ? static_cast<std::uint32_t>(m_nOutputWord) : 0;
  return o;
}

void CSearchCond::Serialize(CArchive& ar) {
  ar.Exchange(m_strKeyword);
  // On storing, a regex writes 3 in place of the wildcard value. On loading, 3 sets m_nRegex and
  // clears the wildcard, and any other value is kept as the wildcard.
  std::int32_t wildcard = StoredWildcard();
  ar.Exchange(wildcard);
  if (!ar.IsStoring()) SetStoredWildcard(wildcard);
  ar.Exchange(m_nWholeWord);
  ar.Exchange(m_nIgnoreCase);
  ar.Exchange(m_nIgnoreWidth);
  ar.Exchange(m_nSkipComments);
  ar.Exchange(m_nOutputWord);
}

std::int32_t CSearchCond::StoredWildcard() const { return m_nRegex == 1 ? kStoredRegex : m_nWildcard; }

void CSearchCond::SetStoredWildcard(std::int32_t value) {
  m_nRegex = value == kStoredRegex ? 1 : 0;
  m_nWildcard = value == kStoredRegex ? 0 : value;
}
