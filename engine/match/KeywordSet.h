#pragma once
// The keywords of one search as a set, compiled once: for each character,
// which keyword items can change at all while they are not in the middle of
// a match. Everything it leaves out would compare, fail, or start a match
// that the whole-word rules end without a hit, and change nothing.
//
// A word literal is a whole-word keyword of one piece made of ASCII word
// bytes (no "?", no star at either end): it can only match
// a word equal to it (ASCII letters folded, and with width folding the
// full-width forms of ASCII bytes read as those bytes), at the word's first
// character.
// Such keywords are found by looking the word up in a hash, so the work per
// word does not grow with their number. Every other keyword is a candidate
// on the bytes its piece can start with.
#include <cstdint>
#include <vector>

#include "engine/ConditionTable.h"
#include "engine/match/DelimiterTable.h"

class KeywordSet {
 public:
  struct Range {
    const std::uint32_t* first = nullptr;
    const std::uint32_t* last = nullptr;
    bool empty() const { return first == last; }
  };

  // False when the table does not allow it: a keyword of more than one piece
  // or an empty one, or no word literal at all (the byte lists of the quiet
  // runs serve those). keywords: the keyword items that begin the table.
  bool Prepare(const ConditionTable& table, std::uint32_t keywords, const DelimiterTable& delimiters);

  std::uint32_t KeywordCount() const { return m_keywords; }
  std::uint32_t WordLiteralCount() const { return m_wordLiterals; }

  // Items, in table order, that may start on the single-byte character c (a
  // lone lead byte included), on a double-byte character, on the
  // terminating zero.
  Range Starting(unsigned char c) const { return {m_lists.data() + m_first[c], m_lists.data() + m_first[c + 1]}; }
  Range StartingDoubleByte() const { return Span(m_doubleByte); }
  Range StartingAtEnd() const { return Span(m_atEnd); }
  // No keyword starts on a double-byte character or a lone lead byte.
  bool DoubleByteQuiet() const { return m_doubleByte.empty() && m_atEnd.empty() && !m_widthWords; }
  // Some word literal folds full-width letters: a word may begin with one.
  bool WidthWords() const { return m_widthWords; }
  // Some word literal begins with byte c.
  bool StartsWord(unsigned char c) const { return m_startsWord[c]; }
  // The word literals equal to the word that begins at position, in table
  // order; empty when none. *wordEnd (when given): where the run of ASCII
  // word bytes from position ends.
  Range WordAt(const unsigned char* text, std::uint32_t position, std::uint32_t length,
               std::uint32_t* wordEnd = nullptr) const;

  // While no keyword is in the middle of a match: the first position at or
  // after position whose character may change a keyword. Stops on CR, LF,
  // lead bytes and the terminating zero, which the caller deals with.
  // wordStart: a word begins at position (the character before it was a
  // delimiter, or there was none).
  std::uint32_t NextDue(const unsigned char* text, std::uint32_t position, std::uint32_t length,
                        bool wordStart) const;

 private:
  static Range Span(const std::vector<std::uint32_t>& v) { return {v.data(), v.data() + v.size()}; }
  struct Slot {
    std::uint32_t hash;
    std::uint32_t key;     // offset into m_keys; the key's length is keyLength
    std::uint32_t keyLength;
    std::uint32_t first;   // items in m_wordItems
    std::uint32_t count;
  };
  const Slot* Find(const unsigned char* folded, std::uint32_t length, std::uint32_t hash) const;

  std::uint32_t m_keywords = 0;
  std::uint32_t m_wordLiterals = 0;
  std::uint32_t m_maxWord = 0;  // bytes of the longest word literal
  // Per byte: 0 quiet, 1 a round is due, 2 a delimiter after which a word literal may begin.
  std::uint8_t m_class[256] = {};
  bool m_startsWord[256] = {};
  bool m_wordByte[256] = {};   // ASCII, not a delimiter, not zero
  // The word bytes by low nibble: bit h set when the byte h << 4 | low is one.
  alignas(16) unsigned char m_wordRows[16] = {};
  bool m_delimiter[256] = {};
  bool m_widthWords = false;
  bool m_wordBytesQuiet = true;  // no ASCII word byte is due on its own
  // The full-width forms of ASCII word bytes (lead bytes 0x81 and 0x82),
  // by trail byte: the word byte folded as the keys are, or 0.
  unsigned char m_fullWidth[2][256] = {};
  std::uint32_t m_first[257] = {};
  std::vector<std::uint32_t> m_lists;
  std::vector<std::uint32_t> m_doubleByte;
  std::vector<std::uint32_t> m_atEnd;
  std::vector<Slot> m_slots;  // open addressing, a power of two in size
  // One bit per value of a hash's top bits, set for every word literal: a
  // small table that turns most words of a text away before the large one is
  // touched, which with thousands of keywords no longer fits in the cache.
  static constexpr unsigned kFilterBits = 18;
  std::vector<std::uint64_t> m_filter;
  bool MayHold(std::uint32_t hash) const {
    const std::uint32_t bit = hash >> (32 - kFilterBits);
    return (m_filter[bit >> 6] >> (bit & 63)) & 1;
  }
  std::vector<unsigned char> m_keys;
  std::vector<std::uint32_t> m_wordItems;
};
