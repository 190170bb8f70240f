#pragma once
// The index's promise checked on one text: a keyword that the engine finds
// in the text has every gram that the query planning asks of it among the
// text's grams (no false negatives), alone and among other keywords.
#include <string>
#include <vector>

// language '0'-'3'; keywords in CP932 with one option string each (the
// engine's option tokens). Empty when the promise holds, else what broke.
std::string IndexPlanProblem(char language, const std::vector<std::string>& keywords,
                             const std::vector<std::string>& options, const std::string& text);

// A byte string from a small alphabet of characters that fold into each
// other (letters of both cases and widths, katakana of both widths with the
// voiced marks, wildcards, line breaks, a stray lead byte); each input
// byte picks one.
std::string FoldingAlphabetText(const std::string& choices);
