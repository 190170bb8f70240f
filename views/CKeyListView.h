#pragma once
#include "views/CSearchListView.h"

// A keyword search result (.kls). Multi-replace starts here once it exists.
class CKeyListView : public CSearchListView {
 public:
  CKeyListView();
};
