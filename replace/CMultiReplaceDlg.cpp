/*
 * Builds the multi-replace condition dialog. The constructor lays out the controls in dialog
 * units, collects the found strings and their files from the result rows, and adds one unchecked
 * CReplaceCondRow per string with its replacement preset to the search text. The selected row is
 * mirrored into the find and replace fields below the list. The Update button and cell edits in
 * column 1 both go through SetReplacement, which keeps each row's text and check box in step.
 * accept copies the checked conditions and keeps the dialog open when none is checked.
 */
#include "replace/CMultiReplaceDlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "framework/CWaitCursor.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "replace/CReplaceCondRow.h"
#include "replace/MultiReplaceInput.h"
#include "views/CCellEditListCtrl.h"

namespace {

QString Str(unsigned id) { return ToQString(LoadString(id)); }

}  // namespace

CMultiReplaceDlg::CMultiReplaceDlg(QWidget* parent, const std::vector<CSearchResult*>& results)
    : QDialog(parent) {
  setObjectName(QStringLiteral("107"));
  setWindowTitle(QString::fromUtf8("ﾏﾙﾁ置換"));
  CDialogUnits du(font());
  setFixedSize(du.Size(329, 191));

  auto* listLabel = du.Label(this, QString::fromUtf8("置換条件(&L):"), 7, 7, 60, 8);
  m_count = new QLabel(this);
  m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  du.Place(m_count, 1045, 200, 7, 56, 8);
  du.Label(this, QString::fromUtf8("件"), 259, 7, 9, 8);
  m_list = new CCellEditListCtrl(this);
  du.Place(m_list, 1032, 7, 18, 261, 110);
  listLabel->setBuddy(m_list);
  du.Label(this, QString::fromUtf8("検索する文字列 :"), 7, 136, 70, 8);
  m_find = new QLineEdit(this);
  m_find->setReadOnly(true);
  du.Place(m_find, 1057, 80, 134, 188, 13);
  auto* replaceLabel = du.Label(this, QString::fromUtf8("置換する文字列(&R) :"), 7, 154, 70, 8);
  m_replace = new QLineEdit(this);
  du.Place(m_replace, 1058, 80, 152, 188, 13);
  replaceLabel->setBuddy(m_replace);
  m_update = du.Button(this, 1002, QString::fromUtf8("更新(&U)"), 226, 170, 42, 14);
  auto* ok = du.Button(this, 1, QString::fromUtf8("検索"), 276, 7, 46, 14);
  ok->setDefault(true);
  auto* cancel = du.Button(this, 2, Str(ids::ButtonCancel), 276, 25, 46, 14);

  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setAllColumnsShowFocus(true);
  m_list->setColumnCount(2);
  m_list->setHeaderLabels({Str(ids::ReplaceFindColumn), Str(ids::ReplaceWithColumn)});
  m_list->header()->setSectionsClickable(true);
  m_list->header()->setStretchLastSection(false);
  // Both columns share the list's inner width, with one pixel taken from each so that together
  // they stay inside the visible area.
  const int columnWidth = m_list->contentsRect().width() / 2 - 1;
  m_list->setColumnWidth(0, columnWidth);
  m_list->setColumnWidth(1, columnWidth);
  // Cell edits come back through this hook rather than through a signal. The lambda captures this,
  // which is why the destructor clears the hook.
  m_list->m_endLabelEdit = [this](int row, int column, const QString& text) { OnCellEdited(row, column, text); };

  connect(m_update, &QPushButton::clicked, this, [this] { OnUpdate(); });
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
  // A header click sorts by that column and flips the direction used for the next click on it.
  connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });

  // Collecting can read many results, so the wait cursor stays up for the rest of the constructor,
  // including the filling.
  CWaitCursor wait;
  MultiReplaceInput input = CollectMultiReplaceInput(results);
  m_files = std::move(input.m_files);
  Fill(input.m_finds);
}

CMultiReplaceDlg::~CMultiReplaceDlg() {
  // An edit still open ends while the list goes; nothing here listens then.
  m_list->m_endLabelEdit = nullptr;
}

void CMultiReplaceDlg::Fill(const std::vector<std::string>& finds) {
  for (const std::string& find : finds) {
    auto condition = std::make_unique<CReplaceCond>();
    // When the replacement equals the search string the row would change nothing, so it stays
    // unchecked until a different replacement is set.
    condition->m_strFind = find;
    condition->m_strReplace = find;
    m_list->addTopLevelItem(new CReplaceCondRow(std::move(condition)));
  }
  m_count->setText(QString::number(m_list->topLevelItemCount()));
  // Nothing is selected yet, so this empties the fields and disables the replace field and the
  // Update button.
  OnSelectionChanged();
}

CReplaceCondRow* CMultiReplaceDlg::Row(int index) const {
  // Fill adds every top-level item as a CReplaceCondRow, which is what makes the static cast hold;
  // an index out of range gives null.
  return static_cast<CReplaceCondRow*>(m_list->topLevelItem(index));
}

CReplaceCondRow* CMultiReplaceDlg::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
  return selected.isEmpty() ? nullptr : static_cast<CReplaceCondRow*>(selected.front());
}

void CMultiReplaceDlg::OnSelectionChanged() {
  const CReplaceCondRow* row = SelectedRow();
  m_find->setText(row ? ToQString(row->Condition().m_strFind) : QString());
  m_replace->setText(row ? ToQString(row->Condition().m_strReplace) : QString());
  m_replace->setEnabled(row != nullptr);
  m_update->setEnabled(row != nullptr);
}

void CMultiReplaceDlg::SetReplacement(CReplaceCondRow& row, const std::string& text) {
  CReplaceCond& condition = row.Condition();
  // Setting the same text again leaves the check box alone, so a row the user ticked or unticked
  // by hand keeps that choice. Example: find "abc" set to "xyz" becomes checked; set back to "abc"
  // it becomes unchecked.
  if (condition.m_strReplace == text) return;
  condition.m_strReplace = text;
  row.ShowCondition();
  row.SetChecked(condition.m_strFind != text);
}

void CMultiReplaceDlg::OnUpdate() {
  CReplaceCondRow* row = SelectedRow();
  if (!row) return;
  SetReplacement(*row, FromQString(m_replace->text()));
}

void CMultiReplaceDlg::OnCellEdited(int index, int column, const QString& text) {
  CReplaceCondRow* row = Row(index);
  // Only the replacement column changes a condition; an edit that ends in column 0 is dropped
  // here.
  if (!row || column != 1) return;
  SetReplacement(*row, FromQString(text));
  // The field below the list follows a cell edit only when the edited row is the selected one.
  if (row == SelectedRow()) m_replace->setText(ToQString(row->Condition().m_strReplace));
}

void CMultiReplaceDlg::SortByColumn(int column) {
  if (column < 0 || column > 1) return;
  // The first click on a column sorts it ascending, and each later click reverses the order.
  // Example: two clicks on column 0 sort A to Z, then Z to A.
  m_list->sortItems(column, m_ascending[column] ? Qt::AscendingOrder : Qt::DescendingOrder);
  m_ascending[column] = !m_ascending[column];
}

void CMultiReplaceDlg::accept() {
  Conditions checked;
  // The walk follows the list's current order, so sorting changes the order of CheckedConditions.
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
    if (!Row(i)->IsChecked()) continue;
    auto copy = std::make_unique<CReplaceCond>();
    // Copies of the conditions go into m_conditions, not the rows' own objects, so the result does
    // not hang on the list items.
    copy->Assign(Row(i)->Condition());
    checked.push_back(std::move(copy));
  }
  if (checked.empty()) {
    MessageBox(LoadString(ids::NoReplaceChecked), MB_OK);
    // The dialog stays open, with focus on the list so the user can tick a row.
    m_list->setFocus();
    return;
  }
  m_conditions = std::move(checked);
  QDialog::accept();
}
