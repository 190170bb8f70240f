#pragma once
// One row of the keyword dialog's condition list: the keyword as its text,
// a mark for each option that is on beside it, and the condition it owns
// (none while a new row's label is being typed).
// Rows order by keyword bytes with ASCII letters folded.
#include <QTreeWidgetItem>
#include <memory>

#include "model/CSearchCond.h"

class CConditionRow : public QTreeWidgetItem {
 public:
  explicit CConditionRow(std::unique_ptr<CSearchCond> condition = nullptr);
  CSearchCond* Condition() const { return m_condition.get(); }
  void SetCondition(std::unique_ptr<CSearchCond> condition);
  // Shows the condition's keyword as the row's text and its options' marks.
  void ShowKeyword();
  // The marks of a condition's options, e.g. "大 全 →次".
  static QString OptionMarks(const CSearchCond& condition);
  bool operator<(const QTreeWidgetItem& other) const override;

 private:
  std::unique_ptr<CSearchCond> m_condition;
};
