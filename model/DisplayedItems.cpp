/*
 * Holds the process-wide displayed-item count and the two user-set limits as atomics. Each limit
 * is clamped to its range when set, and the limit message is built from the current value.
 */
#include "model/DisplayedItems.h"

#include <algorithm>

#include "framework/StringTable.h"

std::atomic<int> g_nDisplayedItems{0};

namespace {
std::atomic<int> g_nDisplayedItemLimit{kDefaultDisplayedItemLimit};
std::atomic<int> g_nTreeItemLimit{kDefaultTreeItemLimit};
}  // namespace

int DisplayedItemLimit() { return g_nDisplayedItemLimit.load(); }

int SetDisplayedItemLimit(int limit) {
  // Input out of range is clamped rather than refused: 0 becomes 10000, and 10,000,000 becomes
  // 5,000,000.
  limit = std::clamp(limit, kMinDisplayedItemLimit, kMaxDisplayedItemLimit);
  g_nDisplayedItemLimit = limit;
  return limit;
}

int TreeItemLimit() { return g_nTreeItemLimit.load(); }

int SetTreeItemLimit(int limit) {
  limit = std::clamp(limit, kMinTreeItemLimit, kMaxTreeItemLimit);
  g_nTreeItemLimit = limit;
  return limit;
}

std::string DisplayLimitMessage(int otherRows) {
  std::string text = FormatString(ids::DisplayLimitRows, {std::to_string(DisplayedItemLimit())});
  // The second line is added only when otherRows is positive.
  if (otherRows > 0) text += "\n" + FormatString(ids::DisplayLimitOthers, {std::to_string(otherRows)});
  return text;
}
