#pragma once
// The plain-text fast path: when every match of every keyword contains a
// literal byte string and stays on one line, only the lines that contain one
// of those literals need the scan; the lines between them are passed over
// with their line breaks counted.
//
// A keyword that ignores case has for its literal the longest run of its
// single-byte characters, whose letters the finder takes in either case.
// With wildcards, the longest "?"-free run of any piece is the literal.
// A match of a keyword that ignores width need not hold the keyword's
// bytes: when some keyword does, every keyword gives all the spellings of
// one run of its characters (WidthForms), found together by a
// MultiLiteralFinder.
#include <cstddef>
#include <cstdint>

#include "engine/ConditionTable.h"
#include "engine/match/DelimiterTable.h"
#include "engine/match/MultiLiteralFinder.h"

class LiteralPrefilter {
 public:
  static constexpr std::uint32_t kMaxLiterals = 8;  // beyond that, one pass each costs more than it saves

  // False when the table does not allow it: an item that is no keyword, a
  // keyword without a literal, too many keywords, or CR or LF not ending
  // words (then a line start would not reset the word state).
  bool Prepare(const ConditionTable& table, const DelimiterTable& delimiters);

  // One more literal (its bytes stay the caller's), its ASCII letters in
  // either case with foldCase; false when there is no room or it is empty.
  bool Add(const unsigned char* bytes, std::uint32_t length, bool foldCase = false);
  std::uint32_t Count() const { return m_count; }
  // Offset of the first place at or after from where some literal starts,
  // or length when there is none (text holds length bytes).
  std::uint32_t Find(const unsigned char* text, std::uint32_t from, std::uint32_t length) const;
  // The scan of one text: the offset of some byte of the first line at or
  // after from (a line start) that holds a literal, or length. The calls
  // for one text share a cursor.
  using Cursor = MultiLiteralFinder::Cursor;
  std::uint32_t FindLine(const unsigned char* text, std::uint32_t from, std::uint32_t length, Cursor& cursor) const {
    return m_forms.Ready() ? m_forms.Find(text, from, length, cursor) : Find(text, from, length);
  }
  // Whether the spellings of width-folded keywords are what is searched for.
  bool FindsSpellings() const { return m_forms.Ready(); }
  // Whether some literal stands at pos among the n bytes of hay.
  bool MatchesAt(const unsigned char* hay, std::size_t n, std::size_t pos) const;
  // Tests: the 16-byte steps only, even where 32-byte ones would run.
  static void UseNarrowVectorsOnly(bool narrow);
  const unsigned char* Bytes(std::uint32_t i) const { return m_literals[i].bytes; }
  std::uint32_t Length(std::uint32_t i) const { return m_literals[i].length; }

 private:
  struct Literal {
    const unsigned char* bytes;  // in the table's piece text
    std::uint32_t length;
    bool foldCase;
  };
  bool PrepareSpellings(const ConditionTable& table);

  Literal m_literals[kMaxLiterals] = {};
  std::uint32_t m_count = 0;
  MultiLiteralFinder m_forms;
};

// Line breaks among the n bytes at p, which start at a line start and end
// at one (after a whole break). A CR LF or LF CR pair counts once. CR and LF
// are never the second byte of a character under either rule, so the bytes
// alone tell the breaks, whatever lead bytes stand before them; and at a line
// start the scan's word counters stand at zero, so the lines between
// candidates need no rounds at all. LF, CR LF and lone CR texts all go 16
// bytes a step.
std::uint32_t CountLineBreaks(const unsigned char* p, std::uint32_t n);
