#pragma once
#include "engine/ConditionItem.h"

// Keyword items first, in list order, then the selected parser's tokens.
class ConditionTable {
 public:
  ConditionTable() = default;
  ConditionTable(const ConditionTable&) = delete;
  ConditionTable& operator=(const ConditionTable&) = delete;
  ~ConditionTable() { Free(); }

  ConditionItem* Append() { return m_items.Append(); }
  bool Reserve(std::uint32_t n) { return m_items.Reserve(n); }
  // Appends a parser token: one piece (ASCII, so bytes are characters) with
  // the given flags. False when memory is out.
  bool AppendToken(std::uint32_t flags, const char* piece);
  // Sets piece text (copied); false when memory is out.
  static bool SetPiece(ConditionItem& item, std::uint32_t index, const char* text,
                       std::uint32_t length);
  void Free();
  // Makes this table a working copy of prototype: the same items in their
  // starting state, their piece texts borrowed from the prototype (which
  // must outlive the copy). False when memory is out.
  bool BorrowFrom(const ConditionTable& prototype);

  std::uint32_t Count() const { return m_items.Count(); }
  std::uint32_t Capacity() const { return m_items.Capacity(); }
  ConditionItem& operator[](std::uint32_t i) { return m_items[i]; }
  ConditionItem* begin() { return m_items.begin(); }
  ConditionItem* end() { return m_items.end(); }
  const ConditionItem& operator[](std::uint32_t i) const { return m_items[i]; }
  const ConditionItem* begin() const { return m_items.begin(); }
  const ConditionItem* end() const { return m_items.end(); }

 private:
  GrowArray<ConditionItem> m_items;
  bool m_borrowed = false;  // the piece texts belong to another table
};
