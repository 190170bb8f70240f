#pragma once
// The rows of a result list in display order. The rows own their results; a
// view only shows them. Every row counts in g_nDisplayedItems while it
// exists, and no row is added once the count has reached its limit.
//
// Rows are changed on the user-interface thread only, so the observer (a
// view's model) is always told on that thread. A search hands its rows over
// in batches, and a batch is announced once, not row by row.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "model/CSearchResult.h"

class CResultRows {
 public:
  // Told about every change, before and after it, on the user-interface thread.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void RowsAboutToBeInserted(int first, int last) = 0;
    virtual void RowsInserted() = 0;
    virtual void RowsAboutToBeRemoved(int first, int last) = 0;
    virtual void RowsRemoved() = 0;
    // The same rows in a new order.
    virtual void RowsAboutToBeReordered() = 0;
    virtual void RowsReordered() = 0;
  };

  CResultRows() = default;
  ~CResultRows();
  CResultRows(const CResultRows&) = delete;
  CResultRows& operator=(const CResultRows&) = delete;

  void SetObserver(Observer* observer) { m_observer = observer; }

  // Rows that no window shows (a command-line search writing a file) do
  // not count against the display limit.
  void SetUnshown();

  // Inserts before row index (-1 or past the end: after the last row) and
  // returns the new row's index. At the display limit shows message 60082,
  // deletes result and returns -1.
  int InsertResult(std::unique_ptr<CSearchResult> result, int index = -1);
  // Appends in order, skipping null entries, announced as one insertion. At
  // the first refusal (its message shown once) that result and all later ones
  // are deleted. True when all were added.
  bool InsertResults(std::vector<std::unique_ptr<CSearchResult>> results);

  // The results in display order; the rows keep them.
  std::vector<CSearchResult*> GetResults() const;
  int GetCount() const { return static_cast<int>(m_rows.size()); }
  CSearchResult* GetAt(int row) const { return m_rows[static_cast<std::size_t>(row)].get(); }

  // Deletes one row and its result.
  void RemoveResult(int row) { RemoveResults(row, row); }
  // Deletes rows first..last and their results.
  void RemoveResults(int first, int last);
  // Deletes every row and its result.
  void RemoveAllResults();

  // Whether a row was refused at the display limit since the list was last
  // empty, so that it does not hold all it was given; CutAt() is the limit
  // that refused it (0 when not cut).
  bool IsCut() const { return m_cutAt != 0; }
  int CutAt() const { return m_cutAt; }
  // The rows other documents showed when this list was cut.
  int OthersAtCut() const { return m_othersAtCut; }

  // Puts the rows in the order less gives; rows it calls equal keep their
  // order.
  void Sort(const std::function<bool(const CSearchResult&, const CSearchResult&)>& less);

 private:
  std::vector<std::unique_ptr<CSearchResult>> m_rows;
  Observer* m_observer = nullptr;
  bool m_counted = true;  // rows count in g_nDisplayedItems
  int OtherRows() const;

  std::atomic<int> m_cutAt{0};  // set on the search thread, read by the window
  std::atomic<int> m_othersAtCut{0};
};
