#pragma once
#include "model/CSearchListDoc.h"

// A function search result (.fls); same layout as a keyword result.
class CFuncListDoc : public CSearchListDoc {
 public:
  DocKind GetDocKind() const override { return kDocKindFuncList; }
};
