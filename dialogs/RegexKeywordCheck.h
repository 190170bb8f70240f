#pragma once
// Refusing a regular-expression keyword that does not compile where it is
// entered: PCRE2's message and the character where it stopped.
class CSearchCond;

// True when the condition is no regular expression or its pattern compiles;
// otherwise shows why and returns false.
bool AcceptRegexKeyword(const CSearchCond& condition);
