/*
 * Shows a non-native Qt dialog that picks directories only and returns the chosen folder's
 * absolute path, or false on cancel.
 */
#include "setup/BrowseForFolder.h"

#include <QDir>
#include <QFileDialog>

bool BrowseForFolder(QWidget* owner, const std::string& title, const std::string& initial, std::string* result) {
  QFileDialog dialog(owner, QString::fromStdString(title));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QString start = QString::fromStdString(initial);
  // A folder that does not exist yet opens at the nearest one that does.
  QDir dir(start);
  while (!start.isEmpty() && !dir.exists() && dir.cdUp()) {
  }
  // An empty initial leaves the dialog at its own default folder.
  if (!start.isEmpty() && dir.exists()) dialog.setDirectory(dir.absolutePath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  QString chosen = QDir(dialog.selectedFiles().front()).absolutePath();
  // The choice is checked again, so a folder that no longer exists returns false.
  if (!QDir(chosen).exists()) return false;
  *result = chosen.toStdString();
  return true;
}
