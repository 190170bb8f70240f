#pragma once
// Menus, accelerators and tool bars as numbered resources. Labels are written
// in UTF-8, as in the string table.
#include <vector>

struct MenuEntry {
  enum Kind { Popup, EndPopup, Item, Separator, RecentFiles, WindowList };
  Kind kind;
  unsigned id = 0;            // command (Item)
  const char* label = "";     // Popup, Item, RecentFiles
};

struct MenuResource {
  unsigned id;
  std::vector<MenuEntry> entries;
};

struct Accelerator {
  unsigned command;
  const char* keys;  // a key sequence in the portable text form, e.g. "Ctrl+N"
};
