#pragma once
#include <cstdint>
#include <cstdlib>

#include "engine/ConditionTable.h"

// Bytes on which no idle keyword item can change state. While every item
// waits at the start of a piece, such characters only move the counters,
// which lets the loop skip the item steps for them. For the other single
// bytes, only the items that can start on that byte need a step.
class QuietBytes {
 public:
  QuietBytes() = default;
  QuietBytes(const QuietBytes&) = delete;
  QuietBytes& operator=(const QuietBytes&) = delete;
  ~QuietBytes() {
    std::free(m_candidates);
    std::free(m_pairs);
  }

  // False when the items do not allow skipping (or memory is out).
  bool Prepare(const ConditionTable& table) { return Prepare(table, false); }
  // With keywordsOnly, parser items are left out of the tables (they run at
  // every character anyway) and only one-piece keywords are accepted.
  bool Prepare(const ConditionTable& table, bool keywordsOnly);

  bool single[256];
  bool lead;  // double-byte characters are quiet as well
  // A double-byte character (or a lone lead byte) with lead byte b is quiet.
  bool LeadQuiet(unsigned char b) const { return m_leadQuiet[b]; }

  // Indices of the items that may start on byte b, in table order.
  const std::uint32_t* begin(unsigned char b) const { return m_candidates + m_first[b]; }
  const std::uint32_t* end(unsigned char b) const { return m_candidates + m_first[b + 1]; }

  // False when no piece starting on byte b can go on with the byte after it:
  // every piece step there would fail its lookahead and change nothing.
  bool MayStart(unsigned char b, unsigned char next) const {
    for (std::uint32_t i = m_firstPair[b]; i < m_firstPair[b + 1]; ++i) {
      const SecondByte& sb = m_pairs[i];
      if (sb.any || next == sb.byte || next == sb.otherCase) return true;
    }
    return false;
  }

 private:
  struct SecondByte {
    bool any;                 // no cheap test: one-character piece, wide or "?" second character
    unsigned char byte;       // the piece's second byte
    unsigned char otherCase;  // its other-case letter with ignore case, else the same byte
  };
  void AddPairs(const ConditionItem& item, bool count, std::uint32_t* counts);

  bool m_leadQuiet[256] = {};
  std::uint32_t m_first[257] = {};
  std::uint32_t* m_candidates = nullptr;
  std::uint32_t m_firstPair[257] = {};
  SecondByte* m_pairs = nullptr;
};
