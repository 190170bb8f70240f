#pragma once
// The external-editor setting: the command line the lists and the text
// windows hand a file to ({file}, {line}, {column} are put in).
#include <QDialog>

class QLineEdit;

class CEditorSettingDlg : public QDialog {
 public:
  enum : unsigned { IDD = 142, IDC_COMMAND = 1101 };

  CEditorSettingDlg(const QString& command, QWidget* parent = nullptr);

  QString m_command;  // after OK

  void accept() override;

 private:
  QLineEdit* m_edit;
};
