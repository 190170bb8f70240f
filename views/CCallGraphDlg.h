#pragma once
// What a call graph export draws: every function, the selected class or
// module, or the selected function's callees to a chosen depth.
#include <QDialog>

class QRadioButton;
class QSpinBox;

class CCallGraphDlg : public QDialog {
 public:
  enum : unsigned {
    IDD = 141,
    IDC_ALL = 1111,
    IDC_CLASS = 1112,
    IDC_CALLEES = 1113,
    IDC_DEPTH = 1114,
  };
  enum Scope { scopeAll, scopeClass, scopeCallees };
  static constexpr int kMaxDepth = 50;

  // hasClass: a class or function is selected; hasFunction: a function is.
  // The narrowest choice there is starts checked.
  CCallGraphDlg(bool hasClass, bool hasFunction, QWidget* parent = nullptr);

  Scope m_scope;       // after OK
  int m_nDepth = 3;    // after OK; the callees' depth

  void accept() override;

 private:
  QRadioButton* m_all;
  QRadioButton* m_class;
  QRadioButton* m_callees;
  QSpinBox* m_depth;
};
