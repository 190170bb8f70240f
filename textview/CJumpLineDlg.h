#pragma once
// Jump to a line: a line number from 1 to 99999999, or the last line.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

class CJumpLineDlg : public QDialog {
 public:
  CJumpLineDlg(int line, QWidget* parent);

  int m_nLine;
  bool m_bLastLine = false;

  void accept() override;

 private:
  void LastLineToggled(bool on);

  QLabel* m_label;
  QLineEdit* m_number;
  QCheckBox* m_last;
};
