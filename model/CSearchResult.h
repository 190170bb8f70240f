#pragma once
// One result row: a keyword hit or a function definition. Numbers are kept as
// the text the engine or the CSV file gave.
#include <cstdint>
#include <string>

#include "framework/CObject.h"

class CSearchResult : public CObject {
  DECLARE_SERIAL(CSearchResult)

 public:
  CSearchResult() = default;
  void Assign(const CSearchResult& other);
  void Serialize(CArchive& ar) override;

  // Field numbers 1-8 in this order (file layout, CSV columns, views); CP932.
  std::string m_strName;       // 1 reported word, or function name
  std::string m_strLine;       // 2 line number, 1-based
  std::string m_strClass;      // 3 class or module
  std::string m_strFunction;   // 4 containing function
  std::string m_strLineCount;  // 5 lines of that function
  std::string m_strStepCount;  // 6 steps of that function
  std::string m_strText;       // 7 text of the line
  std::string m_strFile;       // 8 path of the searched file
  std::int32_t m_bOtherModule = 0;  // used by the function structure only
  // Where the keyword matched in the line (byte columns of its first and
  // last byte; -1 when not known). Held in memory only: no file keeps them.
  std::int32_t m_nMatchStart = -1;
  std::int32_t m_nMatchEnd = -1;
  // Index of the search's keyword that matched (-1: not known); memory only.
  std::int32_t m_nCondition = -1;
};
