#pragma once
// One keyword of a keyword search with its options.
#include <cstdint>
#include <string>

#include "engine/SearchPlan.h"
#include "framework/CObject.h"

// Which word a hit reports.
enum OutputWord : std::int32_t {
  kOutputFoundWord = 0,
  kOutputNextWord = 1,
  kOutputPreviousWord = 2,
  kOutputSecondNextWord = 3,
  kOutputSecondPreviousWord = 4,
};

class CSearchCond : public CObject {
  DECLARE_SERIAL(CSearchCond)

 public:
  // While the keyword dialog edits several conditions at once, an option of
  // value kMixed (output word kMixedOutputWord) means "each keeps its own".
  static constexpr std::int32_t kMixed = 2;
  static constexpr std::int32_t kMixedOutputWord = -1;

  CSearchCond() = default;

  void Assign(const CSearchCond& other);
  // Folds another condition of a selection into this one: values that differ
  // become mixed, the keyword empty.
  void Merge(const CSearchCond& other);
  // Takes over the edited condition's determinate values only.
  void Apply(const CSearchCond& edited);

  // The engine's per-keyword option string, "%d%d%d%d%d%d00" of output word,
  // ignore case, ignore width, whole word, skip comments, wildcard. Values
  // out of range are formatted as they are.
  std::string GetOptionString() const;
  // The same options typed, as the program's searches hand them to the
  // engine: an option is on when its value is 1 (as the option string reads
  // it); an output word out of range reports the found word.
  KeywordOptionSet GetKeywordOptions() const;

  void Serialize(CArchive& ar) override;

  // A regular-expression keyword is stored in the wildcard field as a value
  // that field never takes otherwise (0, 1), so that the saved layouts stay
  // as they are; a reader that does not know it sees no wildcard and looks
  // for the pattern's text as it stands.
  static constexpr std::int32_t kStoredRegex = 3;
  std::int32_t StoredWildcard() const;
  void SetStoredWildcard(std::int32_t value);

  // Saved in this order.
  std::string m_strKeyword;  // CP932
  std::int32_t m_nWildcard = 0;
  std::int32_t m_nWholeWord = 0;
  std::int32_t m_nIgnoreCase = 0;
  std::int32_t m_nIgnoreWidth = 0;
  std::int32_t m_nSkipComments = 0;
  std::int32_t m_nOutputWord = kOutputFoundWord;
  // Not saved on its own: see kStoredRegex.
  std::int32_t m_nRegex = 0;
};
