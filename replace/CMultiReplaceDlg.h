#pragma once
// Dialog 107: which strings of a keyword result list a multi-replace
// replaces, and by what. One row per distinct found text; the user types a
// replacement (in the row's second column or in the field below the list)
// and ticks the rows to use.
//
// Use: construct with the result rows, exec(), and after OK read
// CheckedConditions() and Files(); both stay valid while the dialog lives.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "model/CReplaceCond.h"

class CCellEditListCtrl;
class CReplaceCondRow;
class CSearchResult;
class QLabel;
class QLineEdit;
class QPushButton;

class CMultiReplaceDlg : public QDialog {
 public:
  using Conditions = std::vector<std::unique_ptr<CReplaceCond>>;

  // results: the rows of the result list in list order. Only their found
  // text and file are read, and only here.
  CMultiReplaceDlg(QWidget* parent, const std::vector<CSearchResult*>& results);
  ~CMultiReplaceDlg() override;

  // After OK: copies of the checked rows' conditions in list order.
  const Conditions& CheckedConditions() const { return m_conditions; }
  // The files to walk (CP932 paths), each once, in order of first appearance.
  const std::vector<std::string>& Files() const { return m_files; }

  void accept() override;

  // The operations behind the controls, for the window and tests.
  void OnUpdate();
  void OnCellEdited(int row, int column, const QString& text);
  void SortByColumn(int column);

 private:
  void Fill(const std::vector<std::string>& finds);
  void OnSelectionChanged();
  // Gives the row a new replacement; a change ticks the row exactly when it
  // would replace the search string with something else.
  void SetReplacement(CReplaceCondRow& row, const std::string& text);
  CReplaceCondRow* Row(int index) const;
  CReplaceCondRow* SelectedRow() const;

  Conditions m_conditions;
  std::vector<std::string> m_files;
  bool m_ascending[2] = {true, true};

  CCellEditListCtrl* m_list;
  QLabel* m_count;
  QLineEdit* m_find;
  QLineEdit* m_replace;
  QPushButton* m_update;
};
