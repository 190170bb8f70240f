#pragma once
// The files a search left out, each with its reason, in a list the user can
// read and copy as text.
#include <QDialog>
#include <vector>

#include "model/SkippedFile.h"

class QTreeWidget;

class CSkippedFilesDlg : public QDialog {
 public:
  CSkippedFilesDlg(const std::vector<SkippedFile>& files, QWidget* parent = nullptr);

  QTreeWidget* List() const { return m_list; }
  // One line per file: its path, a tab and the reason.
  QString CopyText() const;
  // The reason as the list shows it (CP932).
  static std::string ReasonText(SkipReason reason);

 private:
  QTreeWidget* m_list;
};
