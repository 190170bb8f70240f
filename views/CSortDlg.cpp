#include "views/CSortDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "framework/AfxIds.h"
#include "framework/DialogUnits.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "views/CSearchListView.h"

namespace {

enum : unsigned {
  IDD_SORT = 111,
  IDC_MOVE_RIGHT = 1001,
  IDC_MOVE_LEFT = 1003,
  IDC_COLUMN_LIST = 1031,
  IDC_KEY_LIST = 1034,
  IDC_ASCENDING = 1038,
  IDC_DESCENDING = 1040,
};

constexpr int kRecordRole = Qt::UserRole;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A list entry stays at its index, or the last one when it was last.
void SelectNear(QListWidget* list, int row) {
  if (list->count() == 0) return;
  list->setCurrentRow(std::min(row, list->count() - 1));
}

}  // namespace

CSortDlg::CSortDlg(const CSearchListView& view, const std::vector<SortKey>& keys, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QString::number(IDD_SORT));
  setWindowTitle(U("並べ替え"));
  CDialogUnits du(font());
  setFixedSize(du.Size(234, 101));

  m_ok = new QPushButton(ToQString(LoadString(ids::ButtonOk)), this);
  du.Place(m_ok, IDOK_CONTROL, 180, 7, 46, 15);
  m_ok->setDefault(true);
  auto* cancel = new QPushButton(ToQString(LoadString(ids::ButtonCancel)), this);
  du.Place(cancel, IDCANCEL_CONTROL, 180, 29, 46, 16);
  auto* columnsLabel = new QLabel(U("列(&C):"), this);
  du.Place(columnsLabel, 0, 7, 7, 62, 9);
  m_columns = new QListWidget(this);
  du.Place(m_columns, IDC_COLUMN_LIST, 7, 17, 65, 75);
  columnsLabel->setBuddy(m_columns);
  auto* keysLabel = new QLabel(U("ｷｰになる列(&K):"), this);
  du.Place(keysLabel, 0, 101, 8, 62, 9);
  m_keys = new QListWidget(this);
  du.Place(m_keys, IDC_KEY_LIST, 101, 18, 65, 75);
  keysLabel->setBuddy(m_keys);
  m_right = new QPushButton(U("&>"), this);
  du.Place(m_right, IDC_MOVE_RIGHT, 79, 33, 15, 13);
  m_left = new QPushButton(U("&<"), this);
  du.Place(m_left, IDC_MOVE_LEFT, 79, 59, 15, 13);
  m_ascending = new QRadioButton(U("昇順(&A)"), this);
  du.Place(m_ascending, IDC_ASCENDING, 180, 57, 33, 11);
  m_descending = new QRadioButton(U("降順(&D)"), this);
  du.Place(m_descending, IDC_DESCENDING, 180, 73, 33, 11);
  // The resource's widths suit its own font; a label must never be cut, so
  // the radio buttons (and if need be the dialog) grow to their text.
  for (QRadioButton* b : {m_ascending, m_descending}) b->resize(std::max(b->width(), b->sizeHint().width()), b->height());
  const int right = std::max(m_ascending->geometry().right(), m_descending->geometry().right());
  if (right + du.Size(7, 0).width() > width()) setFixedWidth(right + du.Size(7, 0).width());
  for (QPushButton* b : {m_right, m_left, cancel}) b->setAutoDefault(false);

  // Columns that are not keys, in column order; then copies of the keys.
  for (int c = 0; c < view.ColumnCount(); ++c) {
    bool isKey = false;
    for (const SortKey& key : keys) isKey = isKey || key.nColumn == c;
    if (isKey) continue;
    m_records.push_back({c, 0, view.ColumnTitle(c)});
    AddItem(m_columns, m_columns->count(), static_cast<int>(m_records.size()) - 1);
  }
  for (const SortKey& key : keys) {
    m_records.push_back(key);
    AddItem(m_keys, m_keys->count(), static_cast<int>(m_records.size()) - 1);
  }
  if (m_columns->count() > 0) m_columns->setCurrentRow(0);
  if (m_keys->count() > 0) {
    m_keys->setCurrentRow(0);
    ShowDirection();
  } else {
    ClearDirection();
  }
  UpdateButtons();

  connect(m_right, &QPushButton::clicked, this, [this] { MoveRight(); });
  connect(m_columns, &QListWidget::itemDoubleClicked, this, [this] { MoveRight(); });
  connect(m_left, &QPushButton::clicked, this, [this] { MoveLeft(); });
  connect(m_keys, &QListWidget::itemDoubleClicked, this, [this] { MoveLeft(); });
  connect(m_keys, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) ShowDirection();
  });
  connect(m_ascending, &QRadioButton::clicked, this, [this] { StoreDirection(); });
  connect(m_descending, &QRadioButton::clicked, this, [this] { StoreDirection(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

QListWidgetItem* CSortDlg::AddItem(QListWidget* list, int row, int record) {
  auto* item = new QListWidgetItem(ToQString(m_records[static_cast<std::size_t>(record)].strTitle));
  item->setData(kRecordRole, record);
  list->insertItem(row, item);
  return item;
}

SortKey& CSortDlg::Record(const QListWidgetItem* item) {
  return m_records[static_cast<std::size_t>(item->data(kRecordRole).toInt())];
}

void CSortDlg::MoveRight() {
  const int row = m_columns->currentRow();
  QListWidgetItem* item = row < 0 ? nullptr : m_columns->item(row);
  if (!item || !item->isSelected()) return;
  const int record = item->data(kRecordRole).toInt();
  delete m_columns->takeItem(row);
  m_keys->setCurrentItem(AddItem(m_keys, m_keys->count(), record));
  ShowDirection();
  SelectNear(m_columns, row);
  UpdateButtons();
}

void CSortDlg::MoveLeft() {
  const int row = m_keys->currentRow();
  QListWidgetItem* item = row < 0 ? nullptr : m_keys->item(row);
  if (!item || !item->isSelected()) return;
  const int record = item->data(kRecordRole).toInt();
  const int column = m_records[static_cast<std::size_t>(record)].nColumn;
  int at = 0;
  while (at < m_columns->count() && Record(m_columns->item(at)).nColumn <= column) ++at;
  delete m_keys->takeItem(row);
  m_columns->setCurrentItem(AddItem(m_columns, at, record));
  if (m_keys->count() > 0) {
    SelectNear(m_keys, row);
    ShowDirection();
  } else {
    ClearDirection();
  }
  UpdateButtons();
}

void CSortDlg::ShowDirection() {
  const QListWidgetItem* item = m_keys->currentItem();
  if (!item) return;
  const bool descending = Record(item).bDescending != 0;
  m_ascending->setEnabled(true);
  m_descending->setEnabled(true);
  (descending ? m_descending : m_ascending)->setChecked(true);
}

void CSortDlg::StoreDirection() {
  const QListWidgetItem* item = m_keys->currentItem();
  if (!item) return;
  if (m_ascending->isChecked()) {
    Record(item).bDescending = 0;
  } else if (m_descending->isChecked()) {
    Record(item).bDescending = 1;
  }
}

void CSortDlg::ClearDirection() {
  for (QRadioButton* b : {m_ascending, m_descending}) {
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
    b->setEnabled(false);
  }
}

void CSortDlg::UpdateButtons() {
  m_right->setEnabled(m_columns->count() > 0);
  m_left->setEnabled(m_keys->count() > 0);
  m_ok->setEnabled(m_keys->count() > 0);
}

void CSortDlg::accept() {
  m_result.clear();
  for (int i = 0; i < m_keys->count(); ++i) m_result.push_back(Record(m_keys->item(i)));
  QDialog::accept();
}
