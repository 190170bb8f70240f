#pragma once
// Matching the regular-expression keywords of a search on one text at a time:
// one per searcher, with its own match data and UTF-8 form of the text.
#include <cstdint>
#include <vector>

#include "engine/match/DelimiterTable.h"
#include "engine/match/RegexKeywords.h"
#include "engine/reading/Utf8View.h"

struct ScanState;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
struct pcre2_real_jit_stack_8;

class RegexScan {
 public:
  RegexScan(const RegexKeywords& keywords, const DelimiterTable& delimiters);
  RegexScan(const RegexScan&) = delete;
  RegexScan& operator=(const RegexScan&) = delete;
  ~RegexScan();

  // Finds every keyword's matches in the text (firstOnly: the first of
  // each). 0, -1001, or -1002 when the matcher gives up on the text (its
  // backtracking limit).
  int Find(const unsigned char* text, std::uint32_t length, bool firstOnly);
  // Called by the scan for a watch item: a match with a character in a
  // comment is dropped.
  void Watch(const ScanState& state, std::uint32_t item);
  // Adds the matches' hits to the state's (the scan's hits get their plan
  // keyword indexes first), in the order of one scan: by the match's last
  // byte, then by keyword. firstOnly keeps only the first hit.
  int Record(ScanState& state, bool firstOnly);

 private:
  struct Match {
    std::uint32_t start;
    std::uint32_t end;  // last byte
    bool dropped;
  };
  int FindOne(std::uint32_t entry, bool firstOnly);
  bool MayMatch(const unsigned char* text, std::uint32_t length) const;
  bool WordBoundaries(std::uint32_t start, std::uint32_t end) const;

  const RegexKeywords& m_keywords;
  const DelimiterTable& m_delimiters;
  Utf8View m_view;
  const unsigned char* m_text = nullptr;
  std::uint32_t m_length = 0;
  std::vector<std::vector<Match>> m_found;  // per entry, in text order
  std::vector<std::uint32_t> m_cursor;      // per entry: the first match not yet passed by the scan
  pcre2_real_match_data_8* m_data = nullptr;
  pcre2_real_match_context_8* m_context = nullptr;
  pcre2_real_jit_stack_8* m_stack = nullptr;
};
