/*
 * Wraps a replace condition as a checkable two-column tree row and provides the comparison that
 * sorting the list uses.
 */
#include "replace/CReplaceCondRow.h"

#include "framework/QtText.h"
#include "model/CompareCallNodes.h"

CReplaceCondRow::CReplaceCondRow(std::unique_ptr<CReplaceCond> condition) : m_condition(std::move(condition)) {
  // Rows start unchecked, and the check box sits in column 0.
  setFlags(flags() | Qt::ItemIsUserCheckable);
  SetChecked(false);
  ShowCondition();
}

void CReplaceCondRow::ShowCondition() {
  setText(0, ToQString(m_condition->m_strFind));
  setText(1, ToQString(m_condition->m_strReplace));
}

bool CReplaceCondRow::operator<(const QTreeWidgetItem& other) const {
  const auto* row = dynamic_cast<const CReplaceCondRow*>(&other);
  // Against an item of another type, the default text comparison applies.
  if (!row) return QTreeWidgetItem::operator<(other);
  // Sort column 1 compares replacement strings. Any other case, including a row not in a tree,
  // compares search strings.
  const bool byReplacement = treeWidget() && treeWidget()->sortColumn() == 1;
  const CReplaceCond& a = Condition();
  const CReplaceCond& b = row->Condition();
  return byReplacement ? CompareAsciiNoCase(a.m_strReplace, b.m_strReplace) < 0
                       : CompareAsciiNoCase(a.m_strFind, b.m_strFind) < 0;
}
