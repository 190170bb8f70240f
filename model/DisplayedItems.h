#pragma once
// The number of rows and tree items shown in all result views together, and
// its limit. Rows are added on the search thread while the user-interface
// thread waits in the progress dialog, so the count is atomic.
#include <atomic>

inline constexpr int kDisplayedItemLimit = 100000;
extern std::atomic<int> g_nDisplayedItems;
