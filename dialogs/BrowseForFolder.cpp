#include "dialogs/BrowseForFolder.h"

#include <QFileDialog>
#include <QUrl>

#include "framework/Prompts.h"
#include "framework/QtText.h"

bool BrowseForFolder(QWidget* owner, const std::string& root, const QString& title,
                     const std::string& initialFolder, std::string& result) {
  QFileDialog dialog(owner, title);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (!root.empty()) dialog.setSidebarUrls({QUrl::fromLocalFile(PathToQString(root))});
  if (!initialFolder.empty()) dialog.setDirectory(PathToQString(initialFolder));
  if (DoModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  std::string chosen = QStringToPath(dialog.selectedFiles().front());
  if (chosen.empty()) return false;
  result = chosen;
  return true;
}
