#pragma once
// One search string of the multi-replace and its replacement.
#include <string>

#include "framework/CObject.h"

class CReplaceCond : public CObject {
  DECLARE_SERIAL(CReplaceCond)

 public:
  CReplaceCond() = default;
  void Assign(const CReplaceCond& other);
  void Serialize(CArchive& ar) override;

  std::string m_strFind;     // CP932
  std::string m_strReplace;  // CP932
};
