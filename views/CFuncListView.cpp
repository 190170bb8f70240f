/*
 * Only constructs a CSearchListView with true as its argument.
 */
#include "views/CFuncListView.h"

CFuncListView::CFuncListView() : CSearchListView(true) {}
