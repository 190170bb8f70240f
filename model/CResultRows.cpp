#include "model/CResultRows.h"

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "model/DisplayedItems.h"

CResultRows::~CResultRows() {
  if (m_counted) g_nDisplayedItems -= GetCount();
}

void CResultRows::SetUnshown() {
  if (m_counted) g_nDisplayedItems -= GetCount();
  m_counted = false;
}

int CResultRows::InsertResult(std::unique_ptr<CSearchResult> result, int index) {
  if (!result) return -1;
  if (m_counted && g_nDisplayedItems >= kDisplayedItemLimit) {
    MessageBox(FormatString(ids::DisplayLimitRows, {std::to_string(kDisplayedItemLimit)}), MB_ICONEXCLAMATION);
    return -1;
  }
  if (index < 0 || index > GetCount()) index = GetCount();
  if (m_observer) m_observer->RowsAboutToBeInserted(index, index);
  m_rows.insert(m_rows.begin() + index, std::move(result));
  if (m_counted) ++g_nDisplayedItems;
  if (m_observer) m_observer->RowsInserted();
  return index;
}

bool CResultRows::InsertResults(std::vector<std::unique_ptr<CSearchResult>> results) {
  for (auto& result : results) {
    if (result && InsertResult(std::move(result)) < 0) return false;  // the rest go with results
  }
  return true;
}

std::vector<CSearchResult*> CResultRows::GetResults() const {
  std::vector<CSearchResult*> out;
  out.reserve(m_rows.size());
  for (const auto& row : m_rows)
    if (row) out.push_back(row.get());
  return out;
}

void CResultRows::RemoveResult(int row) {
  if (row < 0 || row >= GetCount()) return;
  if (m_observer) m_observer->RowsAboutToBeRemoved(row, row);
  m_rows.erase(m_rows.begin() + row);
  if (m_counted) --g_nDisplayedItems;
  if (m_observer) m_observer->RowsRemoved();
}

void CResultRows::RemoveAllResults() {
  if (m_rows.empty()) return;
  int count = GetCount();
  if (m_observer) m_observer->RowsAboutToBeRemoved(0, count - 1);
  m_rows.clear();
  if (m_counted) g_nDisplayedItems -= count;
  if (m_observer) m_observer->RowsRemoved();
}
