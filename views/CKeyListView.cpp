#include "views/CKeyListView.h"

#include "app/Resource.h"

CKeyListView::CKeyListView() : CSearchListView(false) {
  // Multi-replace comes with its own dialogs; until then it stays disabled.
  OnUpdate(ID_MULTI_REPLACE, [](CCmdUI& ui) { ui.Enable(false); });
}
