#pragma once
// The folder browser: file-system folders only, starting at initial. On OK
// the chosen folder's full path is stored in result and true returned.
#include <string>

class QWidget;

bool BrowseForFolder(QWidget* owner, const std::string& title, const std::string& initial, std::string* result);
