#pragma once
// Where a keyword piece matches, worked out for the rest of the text in one
// backward pass once stepping through partial matches has cost more than the
// text itself. Keeps keyword matching linear in the text for any piece: a
// long piece over a text that keeps almost matching it (a thousand "a" and a
// "b" over a page of "a") would otherwise be compared anew from every start.
#include <cstdint>
#include <vector>

struct ConditionItem;
struct ScanState;

class PieceStarts {
 public:
  // 0 when the item's current piece matches from state.position on (or the
  // text ends first), 1 when it does not: the answer of the plain walk.
  int Lookahead(const ScanState& state, const ConditionItem& item);
  void Clear() { m_tables.clear(); }
  // The next block of the same text: the tables describe bytes that are
  // gone, but the walks so far still count against the text's length.
  void NextBlock() {
    for (Table& t : m_tables) {
      t.starts.clear();
      t.matches.clear();
    }
  }
  // Tests: every lookahead from a piece start goes through the table.
  static void SetTablesAlways(bool always);

 private:
  struct Table {
    const ConditionItem* item;
    std::uint32_t piece;
    std::uint64_t walked;  // characters compared by plain walks
    std::uint32_t from;    // first position the bits describe; built when starts is not empty
    std::vector<std::uint64_t> starts;   // a character starts here
    std::vector<std::uint64_t> matches;  // the piece matches from here
  };
  Table& TableFor(const ConditionItem& item, std::uint32_t piece);
  static void Build(Table& t, const ScanState& state, const ConditionItem& item);

  std::vector<Table> m_tables;
};

// The plain walk: compares the current piece from item.offset on, character by
// character; -1 when it has not decided within limit characters. walked gets
// the characters compared.
int WalkPiece(const ScanState& state, const ConditionItem& item, std::uint32_t limit, std::uint32_t* walked);
