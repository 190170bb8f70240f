#pragma once
// The number of rows and tree items shown in all result views together, and
// its limit. In the window every change is made on the user-interface thread
// (a search's rows are inserted there by its progress dialog); where no
// window shows a document, its rows are added on the command's own thread,
// so the count is atomic.
#include <atomic>
#include <string>

inline constexpr int kDefaultDisplayedItemLimit = 100000;
// The limit a user may choose: a tree alone may hold 10,000 items.
inline constexpr int kMinDisplayedItemLimit = 10000;
inline constexpr int kMaxDisplayedItemLimit = 5000000;
// Heap bytes one shown row takes: bench/list_bench measured 547 on the
// 26,776 rows of three keywords over a kernel's net/ipv4 and 477 on a
// million made-up rows (the result, its texts, the list's share). Told to
// the user beside the setting.
inline constexpr int kDisplayedRowBytes = 550;

// The most items one function structure tree holds, and the range a user
// may choose for it.
inline constexpr int kDefaultTreeItemLimit = 10000;
inline constexpr int kMinTreeItemLimit = 1000;
inline constexpr int kMaxTreeItemLimit = kMaxDisplayedItemLimit;

extern std::atomic<int> g_nDisplayedItems;

// The limit in force; kDefaultDisplayedItemLimit until set.
int DisplayedItemLimit();
// Takes limit, brought into [kMinDisplayedItemLimit, kMaxDisplayedItemLimit];
// returns the value taken. Open lists keep their rows.
int SetDisplayedItemLimit(int limit);

// The tree limit in force; kDefaultTreeItemLimit until set.
int TreeItemLimit();
// Takes limit, brought into [kMinTreeItemLimit, kMaxTreeItemLimit]; returns
// the value taken. Trees already built keep their items.
int SetTreeItemLimit(int limit);

// Message 60082 for the limit in force; when other documents show rows,
// how many, so that a list cut short because of them says why.
std::string DisplayLimitMessage(int otherRows);
