#pragma once
// The dialogs of the application's own commands: New (103), Read CSV (102)
// and About (100). Controls are named by their numbers.
#include <QDialog>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The list of the three search kinds with their 32x32 pictures (item data = kind).
QListWidget* MakeKindList(QWidget* parent);

class CNewSearchDlg : public QDialog {
 public:
  // activeKind: a DocKind, or 255 for none; includeSelection: 1 when the
  // active list view has selected rows (only for kinds 0 and 1).
  CNewSearchDlg(int activeKind, int includeSelection, QWidget* parent = nullptr);

  int m_nKind = -1;             // the chosen item, after OK
  int m_nIncludeSelection = 0;  // the check box, after OK

  void accept() override;

 private:
  void OnSelectionChanged();
  void OnDoubleClick(QListWidgetItem* item);
  // The selected icon, or else the one with the keys.
  QListWidgetItem* ChosenItem() const;

  int m_nActiveKind;
  bool m_bHadSelection;
  QListWidget* m_list;
  QCheckBox* m_include;
  QPlainTextEdit* m_description;
  QPushButton* m_ok;
};

class CCsvImportDlg : public QDialog {
 public:
  enum Mode { modeNew, modeAdd };
  // activeKind: a DocKind, or 255 for none.
  CCsvImportDlg(int activeKind, QWidget* parent = nullptr);

  Mode m_mode = modeNew;  // after OK
  int m_nKind = -1;       // after OK

  void accept() override;

 private:
  void UpdateControls();

  int m_nActiveKind;
  QRadioButton* m_createNew;
  QRadioButton* m_addToActive;
  QListWidget* m_list;
  QPushButton* m_ok;
};

class CAboutDlg : public QDialog {
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};
