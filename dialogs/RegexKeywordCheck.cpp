/*
 * Test-compiles a regular-expression keyword before the search runs and reports a failure in a
 * warning box.
 */
#include "dialogs/RegexKeywordCheck.h"

#include <string>

#include "engine/match/RegexPattern.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "model/CSearchCond.h"

bool AcceptRegexKeyword(const CSearchCond& condition) {
  // Only m_nRegex equal to 1 asks for a regular expression, and an empty keyword passes here
  // without being compiled.
  if (condition.m_nRegex != 1 || condition.m_strKeyword.empty()) return true;
  RegexPattern pattern;
  std::string message;
  std::uint32_t offset = 0;
  if (pattern.Compile(condition.m_strKeyword, condition.m_nIgnoreCase == 1, &message, &offset)) return true;
  // PCRE2's messages are ASCII, the same bytes in CP932.
  MessageBox(FormatString(ids::RegexInvalid, {condition.m_strKeyword, message, std::to_string(offset)}),
             MB_ICONEXCLAMATION);
  return false;
}
