#pragma once
// The folder browser of the search dialogs: file-system folders only,
// starting at initial.
#include <QString>

class QWidget;

// False when cancelled; otherwise the chosen folder.
bool BrowseForFolder(QWidget* parent, const QString& title, const QString& initial, QString& chosen);
