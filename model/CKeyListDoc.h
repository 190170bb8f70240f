#pragma once
#include "model/CSearchListDoc.h"

// A keyword search result (.kls).
class CKeyListDoc : public CSearchListDoc {
 public:
  DocKind GetDocKind() const override { return kDocKindKeyList; }
};
