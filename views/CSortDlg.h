#pragma once
// Dialog 111: the columns of a result list on the left, the sort keys (most
// significant first) on the right, moved across with the arrow buttons, and
// the direction of the selected key.
#include <QDialog>
#include <vector>

#include "model/SortKey.h"

class CSearchListView;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class CSortDlg : public QDialog {
 public:
  // keys: the document's current keys; the dialog works on copies.
  CSortDlg(const CSearchListView& view, const std::vector<SortKey>& keys, QWidget* parent = nullptr);

  // After OK: the new keys in list order.
  const std::vector<SortKey>& Keys() const { return m_result; }

  void accept() override;

 private:
  QListWidgetItem* AddItem(QListWidget* list, int row, int record);
  SortKey& Record(const QListWidgetItem* item);
  void MoveRight();
  void MoveLeft();
  void ShowDirection();
  void StoreDirection();
  void ClearDirection();
  void UpdateButtons();

  std::vector<SortKey> m_records;  // every entry of either list refers to one
  std::vector<SortKey> m_result;
  QListWidget* m_columns;
  QListWidget* m_keys;
  QPushButton* m_right;
  QPushButton* m_left;
  QRadioButton* m_ascending;
  QRadioButton* m_descending;
  QPushButton* m_ok;
};
