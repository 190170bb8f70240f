#pragma once
#include "views/CSearchListView.h"

// A function search result (.fls).
class CFuncListView : public CSearchListView {
 public:
  CFuncListView();
};
