/*
 * Manages the piece storage of condition items. Each item's block of text pointers, lengths and
 * delimiter flags grows on demand, and every piece text is a separately allocated copy. A working
 * table copies a prototype's items and borrows their texts, so Free releases piece texts only in a
 * table that owns them.
 */
#include "engine/ConditionTable.h"

#include <cstdlib>
#include <cstring>

namespace {

// Room for n pieces in the item's block, the pieces so far kept.
bool GrowPieces(ConditionItem& item, std::uint32_t n) {
  // One allocation holds n pointers, then n lengths, then n flag bytes; with 8-byte pointers, n =
  // 3 takes 24 + 12 + 3 = 39 bytes. calloc leaves new text slots null, which free accepts.
  const std::size_t bytes = n * (sizeof(char*) + sizeof(std::uint32_t) + sizeof(std::uint8_t));
  char* block = static_cast<char*>(std::calloc(1, bytes));
  if (!block) return false;
  auto* texts = reinterpret_cast<char**>(block);
  auto* lengths = reinterpret_cast<std::uint32_t*>(block + n * sizeof(char*));
  auto* delimiters = reinterpret_cast<std::uint8_t*>(block + n * (sizeof(char*) + sizeof(std::uint32_t)));
  for (std::uint32_t k = 0; k < item.pieceSlots; ++k) {
    texts[k] = item.pieceText[k];
    lengths[k] = item.pieceLength[k];
    delimiters[k] = item.pieceHasDelimiter[k];
  }
  // The old texts live on in the new block, so only the old block itself is freed.
  std::free(item.pieceText);
  item.pieceText = texts;
  item.pieceLength = lengths;
  item.pieceHasDelimiter = delimiters;
  item.pieceSlots = n;
  return true;
}

}  // namespace

bool ConditionTable::SetPiece(ConditionItem& item, std::uint32_t index, const char* text,
                              std::uint32_t length) {
  if (index >= kMaxPieces) return false;
  if (index >= item.pieceSlots && !GrowPieces(item, index + 1)) return false;
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy) return false;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  // Replacing a piece frees its old copy; a fresh slot holds null.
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
  // An owning table frees its own piece texts before it starts to borrow.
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
  for (ConditionItem& item : m_items) {
    for (std::uint32_t k = 0; k < item.pieceSlots; ++k) std::free(item.pieceText[k]);
    std::free(item.pieceText);
    item.pieceText = nullptr;
    item.pieceSlots = 0;
  }
  m_items.Free();
}
