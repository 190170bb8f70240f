#pragma once
// The folder browser of the search dialogs: file-system folders only.
#include <QString>
#include <string>

class QWidget;

// root: where the browser starts its tree (empty: anywhere). initialFolder is
// selected when it exists. Paths are the file system's. False on Cancel.
bool BrowseForFolder(QWidget* owner, const std::string& root, const QString& title,
                     const std::string& initialFolder, std::string& result);
