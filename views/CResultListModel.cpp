/*
 * Presents a CResultRows as a flat table whose columns come from ListColumns, reading each cell
 * from its row's result only when asked. SetRows registers the model as the rows' observer, and
 * both SetRows and the destructor unregister it. Insert and remove notifications map one to one
 * onto Qt's begin/end pairs, so the rows must send each about-to call before changing and the
 * matching done call after. A reorder is bracketed the same way: between its two calls, the
 * persistent indexes are remembered by result pointer and then moved to their results' new rows.
 */
#include "views/CResultListModel.h"

#include <unordered_map>

#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CSearchResult.h"

CResultListModel::CResultListModel(bool funcList, QObject* parent)
    : QAbstractTableModel(parent), m_columns(ListColumns(funcList)) {}

CResultListModel::~CResultListModel() {
  if (m_rows) m_rows->SetObserver(nullptr);
}

void CResultListModel::SetRows(CResultRows* rows) {
  beginResetModel();
  // The old rows are detached before the new ones are taken, all inside the reset, so the old rows
  // stop calling into this model.
  if (m_rows) m_rows->SetObserver(nullptr);
  m_rows = rows;
  if (m_rows) m_rows->SetObserver(this);
  endResetModel();
}

CSearchResult* CResultListModel::ResultAt(int row) const {
  if (!m_rows || row < 0 || row >= m_rows->GetCount()) return nullptr;
  return m_rows->GetAt(row);
}

int CResultListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !m_rows ? 0 : m_rows->GetCount();
}

int CResultListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CResultListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const CSearchResult* result = ResultAt(index.row());
  if (!result) return {};
  if (role == Qt::DisplayRole) {
    const ListColumn& column = Column(index.column());
    const std::string& text = ResultField(*result, column.field);
    // Line-text columns pass through PrepareLineText before conversion; other fields are converted
    // as stored.
    return column.lineText ? ToQString(PrepareLineText(text)) : ToQString(text);
  }
  if (role == Qt::DecorationRole && index.column() == 0 && !m_rowIcon.isNull()) return m_rowIcon;
  // The whole path of a file cell, which the list may show shortened.
  if (role == Qt::ToolTipRole && Column(index.column()).field == kFileField)
    return ToQString(ResultField(*result, kFileField));
  return {};
}

QVariant CResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return ToQString(LoadString(Column(section).titleId));
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags CResultListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

void CResultListModel::RowsAboutToBeInserted(int first, int last) { beginInsertRows({}, first, last); }

void CResultListModel::RowsInserted() { endInsertRows(); }

void CResultListModel::RowsAboutToBeRemoved(int first, int last) { beginRemoveRows({}, first, last); }

void CResultListModel::RowsRemoved() { endRemoveRows(); }

void CResultListModel::RowsAboutToBeReordered() {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Selections and the current row follow their results to their new rows.
  m_persistent = persistentIndexList();
  m_persistentResults.clear();
  m_persistentResults.reserve(static_cast<std::size_t>(m_persistent.size()));
  // Each persistent index is paired with its row's result pointer, which RowsReordered then looks
  // up in the new order.
  for (const QModelIndex& index : m_persistent) m_persistentResults.push_back(ResultAt(index.row()));
}

void CResultListModel::RowsReordered() {
  std::unordered_map<const CSearchResult*, int> newRow;
  newRow.reserve(m_persistentResults.size());
  // Every remembered result starts at -1, so a result no longer found maps its indexes to an
  // invalid index. Example: indexes on rows 2 and 5 whose results now sit at rows 0 and 7 move to
  // rows 0 and 7 and keep their columns.
  for (const CSearchResult* result : m_persistentResults) newRow.emplace(result, -1);
  if (!newRow.empty()) {
    for (int row = 0, n = rowCount(); row < n; ++row)
      if (auto it = newRow.find(ResultAt(row)); it != newRow.end()) it->second = row;
  }
  QModelIndexList moved;
  moved.reserve(m_persistent.size());
  for (qsizetype i = 0; i < m_persistent.size(); ++i) {
    int row = newRow[m_persistentResults[static_cast<std::size_t>(i)]];
    moved.append(row < 0 ? QModelIndex() : index(row, m_persistent[i].column()));
  }
  changePersistentIndexList(m_persistent, moved);
  m_persistent.clear();
  m_persistentResults.clear();
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
