#pragma once
// Fields typed in the search dialogs lose their trailing blanks (spaces,
// tabs, line ends) before they are checked.
#include <string>

void TrimRight(std::string& s);
