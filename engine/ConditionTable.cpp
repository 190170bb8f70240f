#include "engine/ConditionTable.h"

#include <cstdlib>
#include <cstring>

bool ConditionTable::SetPiece(ConditionItem& item, std::uint32_t index, const char* text,
                              std::uint32_t length) {
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy) return false;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  std::free(item.pieceText[index]);
  item.pieceText[index] = copy;
  item.pieceLength[index] = length;
  return true;
}

bool ConditionTable::AppendToken(std::uint32_t flags, const char* piece) {
  ConditionItem* item = Append();
  if (!item) return false;
  item->flags = flags;
  const auto length = static_cast<std::uint32_t>(std::strlen(piece));
  if (!SetPiece(*item, 0, piece, length)) return false;
  item->pieceCount = 1;
  item->currentPiece = 1;
  item->lastPieceChars = length;
  return true;
}

bool ConditionTable::BorrowFrom(const ConditionTable& prototype) {
  if (!m_borrowed) Free();
  m_borrowed = true;
  return m_items.Assign(prototype.m_items.begin(), prototype.Count());
}

void ConditionTable::Free() {
  if (m_borrowed) {
    m_items.Free();
    m_borrowed = false;
    return;
  }
  for (ConditionItem& item : m_items)
    for (char*& piece : item.pieceText) {
      std::free(piece);
      piece = nullptr;
    }
  m_items.Free();
}
