#pragma once
// One row of the multi-replace condition list: the search string, its
// replacement and the check box that says whether it is used. The row owns
// its condition. Rows order, by the list's sort column, on the search or the
// replacement string with ASCII letters folded.
#include <QTreeWidgetItem>
#include <memory>

#include "model/CReplaceCond.h"

class CReplaceCondRow : public QTreeWidgetItem {
 public:
  explicit CReplaceCondRow(std::unique_ptr<CReplaceCond> condition);
  CReplaceCond& Condition() const { return *m_condition; }
  bool IsChecked() const { return checkState(0) == Qt::Checked; }
  void SetChecked(bool checked) { setCheckState(0, checked ? Qt::Checked : Qt::Unchecked); }
  // Shows the condition's two strings in the two columns.
  void ShowCondition();
  bool operator<(const QTreeWidgetItem& other) const override;

 private:
  std::unique_ptr<CReplaceCond> m_condition;
};
