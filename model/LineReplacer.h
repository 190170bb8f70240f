#pragma once
// Replaces several strings in one file's text the way the multi-replace walk
// does with "replace all": line by line, each occurrence found by the
// engine's step-wise find from the column behind the last replacement, so a
// replacement that holds its own search string is not found again. The file
// keeps its encoding, its line ends and every byte outside the replaced spans.
//
// One replacer at a time: it holds the engine's prepared conditions from
// Prepare until it is destroyed. Qt-free.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"

struct ReplaceRule {
  std::string find;         // CP932
  std::string replacement;  // CP932
  std::string options = "00010000";  // the engine's option string: whole words, case-sensitive
};

class LineReplacer {
 public:
  LineReplacer() = default;
  LineReplacer(const LineReplacer&) = delete;
  LineReplacer& operator=(const LineReplacer&) = delete;
  ~LineReplacer();

  // Prepares the engine with the rules in order (the earlier rule wins when
  // two matches end on the same character). An engine result code: -1002
  // also for no rule, an empty search string, a NUL in a search string (the
  // engine would read it only up to there), or a CR or LF in a search string
  // or a replacement (a replacement never changes the lines).
  int Prepare(const std::vector<ReplaceRule>& rules);

  // The engine's form of a character that has no CP932 form, in a UTF-8 or
  // UTF-16 file: two bytes that appear in none of the search strings, so no
  // search string can match it unless a wildcard stands for it (the file
  // holds some character there). Empty when the search strings hold every
  // byte that could serve.
  static std::string Placeholder(const std::vector<std::string>& finds);

  struct Outcome {
    platform::FileEncoding encoding;
    std::string bytes;           // the new file; the old bytes when nothing was replaced
    std::uint32_t replaced = 0;  // occurrences
    // The rule whose replacement the file's encoding cannot hold (a byte that
    // is no character in UTF-8 or UTF-16) and that matched: nothing was
    // replaced in the file. -1 none.
    int refusedRule = -1;
  };
  // Replaces every occurrence in a whole file's bytes, read in the encoding
  // the choice gives them. An engine result code (0 success).
  int Replace(std::string_view bytes, platform::EncodingChoice choice, Outcome& out) const;

 private:
  // The next hit in a line's CP932 form from a column; the engine reads the
  // form up to `length` (its first zero byte). 0 with *found false at the
  // end, or an engine error.
  int FindNext(const std::string& form, std::size_t length, std::size_t column, bool* found, std::size_t* start,
               std::size_t* end, std::size_t* rule) const;
  // Replaces in one line of a CP932 file (its bytes are what the engine sees).
  int ReplaceInBytes(std::string& line, std::uint32_t* count) const;
  // Replaces in one decoded line of a file in another encoding: one CP932
  // form per line, its columns mapped to the text in one forward walk.
  int ReplaceInText(std::u16string& line, platform::Encoding encoding, std::uint32_t* count,
                    int* refusedRule) const;
  int ReplaceCp932(std::string_view bytes, Outcome& out) const;
  int ReplaceDecoded(std::string_view bytes, Outcome& out) const;

  std::vector<std::string> m_replacements;        // CP932
  std::vector<std::u16string> m_decodedReplacements;
  std::string m_placeholder;
  bool m_prepared = false;
};
