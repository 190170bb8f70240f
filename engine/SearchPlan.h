#pragma once
// What one search looks for, in typed form: the language of the texts, the
// kind of results, the keywords with their options and the word delimiters.
#include <cstdint>
#include <string>
#include <vector>

// The language digit of the mode: '0' plain text, '1' C/C++, '2' Visual
// Basic, '3' Java; any other character runs no parser.
enum class ResultKind : std::uint8_t { kKeywordHits, kFunctionList };

struct KeywordPlan {
  std::string text;          // CP932
  std::uint32_t options = 0;  // ConditionFlag bits: wildcard, skip comments, whole word, width, case; kFlagRegex
  std::uint32_t outputWord = 0;  // 0-4
};

// A keyword's options as the program states them.
struct KeywordOptionSet {
  bool wildcard = false;
  bool wholeWord = false;
  bool ignoreCase = false;
  bool ignoreWidth = false;
  bool skipComments = false;
  bool regex = false;  // the text is a regular expression (PCRE2)
  std::uint32_t outputWord = 0;  // 0-4; any other value reports the found word
};

// The plan of one keyword (text in CP932, not empty).
KeywordPlan MakeKeywordPlan(std::string text, const KeywordOptionSet& options);

struct SearchPlan {
  char language = '0';
  ResultKind results = ResultKind::kKeywordHits;  // plain text always gives keyword hits
  std::vector<KeywordPlan> keywords;              // read for keyword hits only
  std::string wordDelimiters;

  // The three mode characters the engine keeps (the third, "write a file",
  // belongs to the file front and is '0' here).
  void ModeChars(char out[3]) const;

  // Keyword hits in texts of a language ('0'-'3').
  static SearchPlan Keywords(char language, std::vector<KeywordPlan> keywords, std::string wordDelimiters);
  // The function definitions of a language's texts; no keywords.
  static SearchPlan Functions(char language, std::string wordDelimiters);
};

// Reads the search a mode string, keyword list and option list describe (the
// strings of the C-style entry points; lists split at CR/LF, empty tokens
// skipped). 0, or -1002 when there are fewer keywords than option strings.
int ParseSearchStrings(const char* mode, const char* keywords, const char* options,
                       const char* delimiters, SearchPlan& plan);
