#pragma once
// The rows of a result document as a Qt table. The document owns the rows;
// the model reads a row only when the list asks for it and passes the
// document's notifications on (one per batch).
#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

#include "model/CResultRows.h"
#include "views/ListColumns.h"

class CResultListModel : public QAbstractTableModel, private CResultRows::Observer {
 public:
  CResultListModel(bool funcList, QObject* parent = nullptr);
  ~CResultListModel() override;

  // Starts showing rows (null: none). The model observes them until told
  // otherwise.
  void SetRows(CResultRows* rows);
  CResultRows* Rows() const { return m_rows; }
  CSearchResult* ResultAt(int row) const;
  const ListColumn& Column(int column) const { return m_columns[static_cast<std::size_t>(column)]; }
  // The picture in column 0 of every row.
  void SetRowIcon(const QIcon& icon) { m_rowIcon = icon; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void RowsAboutToBeInserted(int first, int last) override;
  void RowsInserted() override;
  void RowsAboutToBeRemoved(int first, int last) override;
  void RowsRemoved() override;
  void RowsAboutToBeReordered() override;
  void RowsReordered() override;

  std::span<const ListColumn> m_columns;
  CResultRows* m_rows = nullptr;
  QIcon m_rowIcon;
  // While the rows are reordered: the persistent indexes and their results.
  QModelIndexList m_persistent;
  std::vector<const CSearchResult*> m_persistentResults;
};
