#include "setup/BrowseForFolder.h"

#include <QDir>
#include <QFileDialog>

bool BrowseForFolder(QWidget* owner, const std::string& root, const std::string& title, const std::string& initial,
                     std::string* result) {
  QFileDialog dialog(owner, QString::fromStdString(title));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QString start = QString::fromStdString(initial);
  if (!root.empty()) {
    dialog.setDirectory(QString::fromStdString(root));
    // Folders above the root are out of reach.
    QString base = QDir(QString::fromStdString(root)).absolutePath();
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, base](const QString& dir) {
      if (!QDir(dir).absolutePath().startsWith(base)) dialog.setDirectory(base);
    });
  }
  // A folder that does not exist yet opens at the nearest one that does.
  QDir dir(start);
  while (!start.isEmpty() && !dir.exists() && dir.cdUp()) {
  }
  if (!start.isEmpty() && dir.exists()) dialog.setDirectory(dir.absolutePath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  QString chosen = QDir(dialog.selectedFiles().front()).absolutePath();
  if (!QDir(chosen).exists()) return false;
  *result = chosen.toStdString();
  return true;
}
