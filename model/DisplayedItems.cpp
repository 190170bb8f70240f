#include "model/DisplayedItems.h"

std::atomic<int> g_nDisplayedItems{0};
