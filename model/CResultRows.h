#pragma once
// The rows of a result list in display order. The rows own their results; a
// view only shows them. Every row counts in g_nDisplayedItems while it
// exists, and no row is added once the count has reached its limit.
#include <memory>
#include <vector>

#include "model/CSearchResult.h"

class CResultRows {
 public:
  // Told about changes, on the thread that makes them.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void RowsAboutToBeInserted(int first, int last) = 0;
    virtual void RowsInserted() = 0;
    virtual void RowsAboutToBeRemoved(int first, int last) = 0;
    virtual void RowsRemoved() = 0;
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
  // Appends in order, skipping null entries. At the first refusal (its message
  // shown once) that result and all later ones are deleted. True when all
  // were added.
  bool InsertResults(std::vector<std::unique_ptr<CSearchResult>> results);

  // The results in display order; the rows keep them.
  std::vector<CSearchResult*> GetResults() const;
  int GetCount() const { return static_cast<int>(m_rows.size()); }
  CSearchResult* GetAt(int row) const { return m_rows[static_cast<std::size_t>(row)].get(); }

  // Deletes one row and its result.
  void RemoveResult(int row);
  // Deletes every row and its result.
  void RemoveAllResults();

 private:
  std::vector<std::unique_ptr<CSearchResult>> m_rows;
  Observer* m_observer = nullptr;
  bool m_counted = true;  // rows count in g_nDisplayedItems
};
