#include "model/DisplayedItems.h"

#include <algorithm>

std::atomic<int> g_nDisplayedItems{0};

namespace {
std::atomic<int> g_nDisplayedItemLimit{kDefaultDisplayedItemLimit};
}  // namespace

int DisplayedItemLimit() { return g_nDisplayedItemLimit.load(); }

int SetDisplayedItemLimit(int limit) {
  limit = std::clamp(limit, kMinDisplayedItemLimit, kMaxDisplayedItemLimit);
  g_nDisplayedItemLimit = limit;
  return limit;
}
