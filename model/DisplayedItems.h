#pragma once
// The number of rows and tree items shown in all result views together, and
// its limit. In the window every change is made on the user-interface thread
// (a search's rows are inserted there by its progress dialog); where no
// window shows a document, its rows are added on the command's own thread,
// so the count is atomic.
#include <atomic>

inline constexpr int kDisplayedItemLimit = 100000;
extern std::atomic<int> g_nDisplayedItems;
