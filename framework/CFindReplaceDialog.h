#pragma once
// The modeless find or find-and-replace dialog. Its notifications (find next,
// replace, replace all, terminating) go to the view that owns it.
#include <QDialog>
#include <QPointer>
#include <QString>

class CView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

// Flags as the dialog reports and takes them.
enum : unsigned {
  FR_DOWN = 0x1,
  FR_WHOLEWORD = 0x2,
  FR_MATCHCASE = 0x4,
  FR_FINDNEXT = 0x8,
  FR_REPLACE = 0x10,
  FR_REPLACEALL = 0x20,
  FR_DIALOGTERM = 0x40,
  FR_HIDEUPDOWN = 0x4000,
  FR_HIDEMATCHCASE = 0x8000,
  FR_HIDEWHOLEWORD = 0x10000,
};

// Control numbers of the dialog.
enum : unsigned {
  IDC_FIND_WHAT = 1152,
  IDC_REPLACE_WITH = 1153,
  IDC_WHOLE_WORD = 1040,
  IDC_MATCH_CASE = 1041,
  IDC_DIRECTION = 1072,
  IDC_UP = 1056,
  IDC_DOWN = 1057,
  IDC_FIND_NEXT = 1,
  IDC_REPLACE = 1024,
  IDC_REPLACE_ALL = 1025,
  IDC_FIND_CANCEL = 2,
};

class CFindReplaceDialog : public QDialog {
 public:
  // Texts are CP932. The dialog deletes itself once it has told its owner
  // that it terminates.
  CFindReplaceDialog(bool findOnly, const std::string& findWhat, const std::string& replaceWith, unsigned flags,
                     CView* owner);

  std::string GetFindString() const;
  std::string GetReplaceString() const;
  bool MatchCase() const;
  bool MatchWholeWord() const;
  bool SearchDown() const;
  bool FindNext() const { return m_notification & FR_FINDNEXT; }
  bool ReplaceCurrent() const { return m_notification & FR_REPLACE; }
  bool ReplaceAll() const { return m_notification & FR_REPLACEALL; }
  bool IsTerminating() const { return m_notification & FR_DIALOGTERM; }
  bool IsFindOnly() const { return m_bFindOnly; }
  CView* Owner() const { return m_owner.data(); }

  // Asks the dialog to close later, as a posted close request.
  void PostClose();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Notify(unsigned what);
  void UpdateButtons();

  bool m_bFindOnly;
  QPointer<CView> m_owner;
  unsigned m_notification = 0;
  bool m_terminated = false;
  QLineEdit* m_findWhat;
  QLineEdit* m_replaceWith = nullptr;
  QCheckBox* m_wholeWord;
  QCheckBox* m_matchCase;
  QRadioButton* m_up;
  QRadioButton* m_down;
  QPushButton* m_findNext;
  QPushButton* m_replace = nullptr;
  QPushButton* m_replaceAll = nullptr;
};
