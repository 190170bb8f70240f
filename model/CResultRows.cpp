/*
 * Keeps g_nDisplayedItems in step with the rows of a counted list: insertions add to it, while
 * removals and the destructor subtract. SetUnshown takes the list out of the count. An insertion
 * refused at the limit records that limit and the other lists' rows for the cut marks, then shows
 * the message. The observer is told before and after each change.
 */
#include "model/CResultRows.h"

#include <algorithm>
#include <iterator>

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "model/DisplayedItems.h"

namespace {

void ReportDisplayLimit(int otherRows) { MessageBox(DisplayLimitMessage(otherRows), MB_ICONEXCLAMATION); }

}  // namespace

CResultRows::~CResultRows() {
  if (m_counted) g_nDisplayedItems -= GetCount();
}

void CResultRows::SetUnshown() {
  // Later inserts and removals skip the count, so a second call changes nothing.
  if (m_counted) g_nDisplayedItems -= GetCount();
  m_counted = false;
}

int CResultRows::InsertResult(std::unique_ptr<CSearchResult> result, int index) {
  if (!result) return -1;
  const int limit = DisplayedItemLimit();
  // The global count includes other documents' rows, so a list may be refused while it is itself
  // small.
  if (m_counted && g_nDisplayedItems >= limit) {
    m_cutAt = limit;
    m_othersAtCut = OtherRows();
    ReportDisplayLimit(m_othersAtCut);
    return -1;
  }
  // With 5 rows, index 9 or -1 becomes 5, an append.
  if (index < 0 || index > GetCount()) index = GetCount();
  if (m_observer) m_observer->RowsAboutToBeInserted(index, index);
  m_rows.insert(m_rows.begin() + index, std::move(result));
  if (m_counted) ++g_nDisplayedItems;
  if (m_observer) m_observer->RowsInserted();
  return index;
}

bool CResultRows::InsertResults(std::vector<std::unique_ptr<CSearchResult>> results) {
  std::erase(results, nullptr);
  if (results.empty()) return true;
  const int limit = DisplayedItemLimit();
  // With limit 1000 and 995 shown, room is 5. Of 8 results, 5 are added and 3 are deleted with
  // results on return. An unshown list takes all of them.
  const std::size_t room =
      m_counted ? static_cast<std::size_t>(std::max(0, limit - g_nDisplayedItems.load())) : results.size();
  const std::size_t fit = std::min(results.size(), room);
  if (fit > 0) {
    const int first = GetCount();
    // For example, 10 rows plus 5 added are announced as 10..14.
    if (m_observer) m_observer->RowsAboutToBeInserted(first, first + static_cast<int>(fit) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(results.begin()),
                  std::make_move_iterator(results.begin() + static_cast<std::ptrdiff_t>(fit)));
    if (m_counted) g_nDisplayedItems += static_cast<int>(fit);
    if (m_observer) m_observer->RowsInserted();
  }
  if (fit == results.size()) return true;
  m_cutAt = limit;
  m_othersAtCut = OtherRows();
  ReportDisplayLimit(m_othersAtCut);  // once; the rest go with results
  return false;
}

std::vector<CSearchResult*> CResultRows::GetResults() const {
  std::vector<CSearchResult*> out;
  out.reserve(m_rows.size());
  for (const auto& row : m_rows)
    if (row) out.push_back(row.get());
  return out;
}

void CResultRows::RemoveResults(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, GetCount() - 1);
  // On an empty list last is -1, so nothing is announced.
  if (first > last) return;
  if (m_observer) m_observer->RowsAboutToBeRemoved(first, last);
  m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
  if (m_counted) g_nDisplayedItems -= last - first + 1;
  if (m_rows.empty()) m_cutAt = m_othersAtCut = 0;  // a new fill starts whole
  if (m_observer) m_observer->RowsRemoved();
}

void CResultRows::RemoveAllResults() { RemoveResults(0, GetCount() - 1); }

void CResultRows::Sort(const std::function<bool(const CSearchResult&, const CSearchResult&)>& less) {
  if (m_observer) m_observer->RowsAboutToBeReordered();
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [&less](const auto& a, const auto& b) { return less(*a, *b); });
  if (m_observer) m_observer->RowsReordered();
}

int CResultRows::OtherRows() const {
  // The rows of all other counted lists, or 0 when this list does not count.
  return m_counted ? std::max(0, g_nDisplayedItems.load() - GetCount()) : 0;
}
