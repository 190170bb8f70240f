/*
 * A search list view built with its function-list flag false.
 */
#include "views/CKeyListView.h"

CKeyListView::CKeyListView() : CSearchListView(false) {}
