#pragma once
#include "views/CSearchListView.h"

// A keyword search result (.kls). Its multi-replace command is the
// application's, which takes the rows of the active list.
class CKeyListView : public CSearchListView {
 public:
  CKeyListView();
};
