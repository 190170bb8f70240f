#pragma once
// Shows the unified diff of the replaced files before anything is written:
// read-only, in a fixed-width font, removed lines red and added lines green.
#include <QDialog>
#include <string>

class QPlainTextEdit;

class CDiffViewDlg : public QDialog {
 public:
  enum : unsigned { IDD = 160, IDC_DIFF = 1001 };

  // diff: UTF-8, as UnifiedDiff makes it.
  CDiffViewDlg(QWidget* parent, const std::string& diff);
  QString Text() const;

 private:
  QPlainTextEdit* m_text;
};
