#pragma once
// The byte strings that every match of a keyword contains, whatever widths
// the text spells it in: all spellings of one run of its characters. Each
// character of the run may stand in the text half- or full-width, and a
// half-width katakana with its voiced mark as the one full-width voiced
// character, so a run of n characters has up to 5^n spellings; the run is
// chosen for the longest shortest spelling within kMaxForms.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ConditionItem.h"

class WidthForms {
 public:
  static constexpr std::uint32_t kMaxForms = 64;

  // The spellings of the item's best run (its pieces as the table holds
  // them: half-width where the item ignores width). Under ignore case the
  // single-byte letters stand in one case only, to be found in either; the
  // full-width letters come in both. Empty when no piece has a character
  // that must be there ("?" and stars only).
  static std::vector<std::string> Of(const ConditionItem& item);
};
