/*
 * Asks Qt for an existing folder; an empty answer, as on cancel, returns false and leaves chosen
 * unchanged.
 */
#include "dialogs/BrowseForFolder.h"

#include <QFileDialog>

bool BrowseForFolder(QWidget* parent, const QString& title, const QString& initial, QString& chosen) {
  QString folder = QFileDialog::getExistingDirectory(parent, title, initial, QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return false;
  chosen = folder;
  return true;
}
