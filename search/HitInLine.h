#pragma once
// Where a row's hit lies in its line when the row alone is known: a list
// read from a file keeps no columns, but it keeps the conditions, the
// reported word and the line's text.
#include <memory>
#include <vector>

#include "model/CSearchCond.h"
#include "model/CSearchResult.h"

struct HitColumns {
  int start = -1;  // first and last byte of the match in the line; -1: not found
  int end = -1;
};

// Searches the row's line text again for the conditions (as plain text: one
// line shows no comments) and takes the first match that reports the row's
// word, or else the first match at or after where that word stands.
HitColumns FindHitInLine(const std::vector<std::unique_ptr<CSearchCond>>& conditions, const CSearchResult& row);

class CompiledConditions;

// The same for many rows of one list, the conditions compiled once (a list
// finds its rows' hits as they are shown).
class HitInLineFinder {
 public:
  explicit HitInLineFinder(const std::vector<std::unique_ptr<CSearchCond>>& conditions);
  ~HitInLineFinder();
  HitInLineFinder(const HitInLineFinder&) = delete;
  HitInLineFinder& operator=(const HitInLineFinder&) = delete;

  HitColumns Find(const CSearchResult& row) const;

 private:
  std::unique_ptr<CompiledConditions> m_compiled;  // null: the conditions do not compile
};
