/*
 * Builds three dialogs laid out in dialog units: New, which picks one of three search kinds; CSV
 * import, which chooses between a new document of some kind and adding to the active one; and an
 * About box. Both choosing dialogs use MakeKindList, whose items carry their kind number 0–2 as
 * Qt::UserRole data. The enabled state of the OK button is the gate that each accept() override
 * checks before it copies results into the public members. Every control is positioned by
 * CDialogUnits::Place with a control number, x, y, width and height.
 */
#include "app/AppDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/AppImages.h"
#include "framework/AfxIds.h"
#include "framework/DialogUnits.h"
#include "framework/QtText.h"
#include "framework/Resource.h"
#include "framework/StringTable.h"
#include "model/DocKind.h"

namespace {

// Every string-table text here goes through this helper, including the kind names and the
// descriptions.
QString Str(unsigned id) {
  // Multi-line texts are written with CR LF; a Qt text box wants LF.
  return ToQString(LoadString(id)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Texts of the dialog resources.
const char* const kChooseKind = "作成するﾌｧｲﾙの種類を選んで下さい。";

// The button is 50x14 dialog units and is parented to the dialog, so Qt deletes it with the
// dialog; the caller connects its signal.
QPushButton* Button(QDialog* dialog, const CDialogUnits& du, unsigned id, unsigned textId, int x, int y) {
  auto* button = new QPushButton(Str(textId), dialog);
  du.Place(button, id, x, y, 50, 14);
  return button;
}

// True only for the keyword-list and function-list kinds, which are the result lists a new search
// can draw on.
bool IsListKind(int kind) { return kind == kDocKindKeyList || kind == kDocKindFuncList; }

}  // namespace

// Builds a static icon grid that allows one selection at a time and starts with no current item
// and no selection, so each caller decides what is chosen first.
QListWidget* MakeKindList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setViewMode(QListView::IconMode);
  list->setIconSize(QSize(32, 32));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setMovement(QListView::Static);
  list->setResizeMode(QListView::Adjust);
  list->setWrapping(true);
  list->setWordWrap(true);
  // Each cell is as wide as the widest expected name plus 24 px, and as tall as the 32-px icon
  // plus two text lines plus 8 px, so a name that wraps onto two lines still fits.
  list->setGridSize(QSize(list->fontMetrics().horizontalAdvance(QStringLiteral("関数構造検索")) + 24,
                          32 + 2 * list->fontMetrics().height() + 8));
  // value(i) returns a null pixmap when the strip yields fewer than three pictures, so an item
  // then gets an empty icon instead of an out-of-range read.
  const QList<QPixmap> pictures = SplitImageStrip(KindImageStrip(), 32);
  for (int i = 0; i < 3; ++i) {
    // The names use the consecutive string ids IDS_KIND_NAME, +1 and +2, and the row index is
    // stored as the item's kind.
    auto* item = new QListWidgetItem(QIcon(pictures.value(i)), Str(IDS_KIND_NAME + i), list);
    item->setData(Qt::UserRole, i);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  list->setCurrentItem(nullptr);
  list->clearSelection();
  return list;
}

// The check box takes its initial state from includeSelection but stays disabled until
// OnSelectionChanged finds that the rules allow it.
CNewSearchDlg::CNewSearchDlg(int activeKind, int includeSelection, QWidget* parent)
    : QDialog(parent), m_nActiveKind(activeKind), m_bHadSelection(includeSelection != 0) {
  setObjectName(QString::number(IDD_NEW_SEARCH));
  setWindowTitle(QString::fromUtf8("新規作成"));
  CDialogUnits du(font());
  setFixedSize(du.Size(260, 190));

  auto* prompt = new QLabel(QString::fromUtf8(kChooseKind), this);
  du.Place(prompt, 0, 7, 7, 240, 10);
  m_list = MakeKindList(this);
  du.Place(m_list, IDC_KIND_LIST, 7, 19, 246, 54);
  m_include = new QCheckBox(QString::fromUtf8("選択した単語を検索条件に含める(&S)"), this);
  du.Place(m_include, IDC_INCLUDE_SELECTION, 7, 77, 240, 11);
  auto* group = new QGroupBox(this);
  du.Place(group, 0, 7, 90, 246, 74);
  m_description = new QPlainTextEdit(this);
  m_description->setReadOnly(true);
  du.Place(m_description, IDC_DESCRIPTION, 12, 95, 236, 64);
  m_ok = Button(this, du, IDOK_CONTROL, ids::ButtonOk, 146, 170);
  auto* cancel = Button(this, du, IDCANCEL_CONTROL, ids::ButtonCancel, 203, 170);
  m_ok->setDefault(true);

  m_include->setChecked(includeSelection != 0);
  m_include->setEnabled(false);
  m_description->setPlainText(Str(IDS_NEW_DESCRIPTION));

  connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OnDoubleClick(item); });
  // The keys start on the first icon, still unselected; Enter takes the
  // icon under the focus, and the dialog's OK follows when it may.
  m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  m_list->setFocus();
  // OK shows what Enter does: it takes the icon with the keys.
  connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
  // Runs once for the starting state: row 0 is current but unselected, so the general description
  // shows, the check box is off and OK is enabled.
  OnSelectionChanged();
  // When an item is activated while nothing is selected, the activated row gets selected; that
  // fires itemSelectionChanged, which refreshes the description, the check box and OK.
  connect(m_list, &QListWidget::activated, this, [this](const QModelIndex& index) {
    if (m_list->selectedItems().isEmpty() && index.isValid())
      m_list->setCurrentRow(index.row(), QItemSelectionModel::ClearAndSelect);
  });
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// With single selection at most one item is selected; without one, the current item is used, which
// can be null.
QListWidgetItem* CNewSearchDlg::ChosenItem() const {
  const QList<QListWidgetItem*> selected = m_list->selectedItems();
  return selected.isEmpty() ? m_list->currentItem() : selected.front();
}

// For example, with active kind 255 and row 2 selected, the description becomes
// IDS_NEW_DESCRIPTION+3, the check box is disabled, and OK is disabled because a function
// structure needs an active result list.
void CNewSearchDlg::OnSelectionChanged() {
  QListWidgetItem* chosen = ChosenItem();
  if (!chosen) {
    m_description->setPlainText(Str(IDS_NEW_DESCRIPTION));
    m_include->setEnabled(false);
    m_ok->setEnabled(false);
    return;
  }
  int i = chosen->data(Qt::UserRole).toInt();
  // The description is the selected icon's; the icon that only has the keys keeps the general text.
  m_description->setPlainText(Str(m_list->selectedItems().isEmpty() ? IDS_NEW_DESCRIPTION : IDS_NEW_DESCRIPTION + 1 + i));
  // Enabled only when the keyword item is actually selected, the active document is a result list,
  // and that list had selected rows when the dialog opened.
  m_include->setEnabled(!m_list->selectedItems().isEmpty() && i == 0 && IsListKind(m_nActiveKind) &&
                        m_bHadSelection);
  // A function structure is built from an active keyword or function result.
  m_ok->setEnabled(!(i == 2 && !IsListKind(m_nActiveKind)));
}

// A double-click on an item that did not end up selected is ignored; otherwise it accepts the
// dialog, or beeps if OK is disabled.
void CNewSearchDlg::OnDoubleClick(QListWidgetItem* item) {
  if (!item || !item->isSelected()) return;
  if (m_ok->isEnabled()) {
    accept();
  } else {
    QApplication::beep();
  }
}

// Checks the same conditions again because the default button or Enter can reach accept()
// directly. It records the check box state as it stands, whether or not the box is enabled.
void CNewSearchDlg::accept() {
  QListWidgetItem* chosen = ChosenItem();
  if (!chosen || !m_ok->isEnabled()) return;
  m_nKind = chosen->data(Qt::UserRole).toInt();
  m_nIncludeSelection = m_include->isChecked() ? 1 : 0;
  QDialog::accept();
}

// The radio buttons share the dialog as parent, so Qt keeps them mutually exclusive.
CCsvImportDlg::CCsvImportDlg(int activeKind, QWidget* parent) : QDialog(parent), m_nActiveKind(activeKind) {
  setObjectName(QString::number(IDD_CSV_IMPORT));
  setWindowTitle(QString::fromUtf8("CSVﾌｧｲﾙから読込"));
  CDialogUnits du(font());
  setFixedSize(du.Size(260, 128));

  m_createNew = new QRadioButton(QString::fromUtf8("新規作成する(&N)"), this);
  du.Place(m_createNew, IDC_CREATE_NEW, 7, 7, 200, 11);
  auto* prompt = new QLabel(QString::fromUtf8(kChooseKind), this);
  du.Place(prompt, 0, 19, 20, 230, 10);
  m_list = MakeKindList(this);
  du.Place(m_list, IDC_KIND_LIST, 19, 32, 234, 54);
  // An unknown kind, or none, leaves labelId at 0, and the %s in the label is then replaced by an
  // empty string.
  unsigned labelId = 0;
  switch (activeKind) {
    case kDocKindKeyList: labelId = IDS_LABEL_KEYLIST; break;
    case kDocKindFuncList: labelId = IDS_LABEL_FUNCLIST; break;
    case kDocKindFuncTree: labelId = IDS_LABEL_FUNCTREE; break;
    case kDocKindEditText: labelId = IDS_LABEL_TEXT; break;
    default: break;
  }
  QString label = QString::fromUtf8("ｱｸﾃｨﾌﾞされている %s へ追加する(&A)");
  label.replace(QStringLiteral("%s"), labelId ? Str(labelId) : QString());
  m_addToActive = new QRadioButton(label, this);
  du.Place(m_addToActive, IDC_ADD_TO_ACTIVE, 7, 92, 246, 11);
  m_ok = Button(this, du, IDOK_CONTROL, ids::ButtonOk, 146, 108);
  auto* cancel = Button(this, du, IDCANCEL_CONTROL, ids::ButtonCancel, 203, 108);
  m_ok->setDefault(true);

  // The dialog starts in new-document mode; UpdateControls then enables the list and keeps OK
  // disabled until a kind is selected.
  m_createNew->setChecked(true);
  // Nothing to add to without a result document.
  m_addToActive->setVisible(activeKind >= kDocKindKeyList && activeKind <= kDocKindFuncTree);
  UpdateControls();

  connect(m_createNew, &QRadioButton::toggled, this, [this] { UpdateControls(); });
  connect(m_addToActive, &QRadioButton::toggled, this, [this] { UpdateControls(); });
  connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
  // Works like the New dialog: a double-click on a selected item accepts the dialog when OK is
  // enabled and beeps otherwise.
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (!item || !item->isSelected()) return;
    if (m_ok->isEnabled()) {
      accept();
    } else {
      QApplication::beep();
    }
  });
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// In new mode the list is usable and OK needs a selected kind. In add mode the list is disabled
// and OK is always enabled.
void CCsvImportDlg::UpdateControls() {
  bool createNew = m_createNew->isChecked();
  m_list->setEnabled(createNew);
  m_ok->setEnabled(createNew ? !m_list->selectedItems().isEmpty() : true);
}

// The front() call relies on OK being enabled in new mode only while a kind is selected, which
// UpdateControls maintains on every selection and mode change. In add mode the stored kind is the
// active document's kind.
void CCsvImportDlg::accept() {
  if (!m_ok->isEnabled()) return;
  if (m_createNew->isChecked()) {
    m_mode = modeNew;
    m_nKind = m_list->selectedItems().front()->data(Qt::UserRole).toInt();
  } else {
    m_mode = modeAdd;
    m_nKind = m_nActiveKind;
  }
  QDialog::accept();
}

// Fixed-size About box with the program icon, two text lines and a group box of three notices.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QString::number(IDD_ABOUTBOX));
  setWindowTitle(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"));
  CDialogUnits du(font());
  setFixedSize(du.Size(250, 132));

  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  // Only the icon's position is converted from dialog units; its size stays 32x32 pixels to match
  // the pixmap.
  icon->setGeometry(du.X(10), du.Y(10), 32, 32);
  auto* version = new QLabel(QStringLiteral("Korvane Version 2.00"), this);
  du.Place(version, 0, 40, 10, 200, 10);
  auto* maker = new QLabel(QStringLiteral("Copyright (C) Brelmor. All rights reserved."), this);
  du.Place(maker, 0, 40, 23, 200, 10);
  auto* terms = new QGroupBox(QString::fromUtf8("ご使用にあたって"), this);
  du.Place(terms, 0, 7, 40, 236, 68);
  const char* const notices[] = {
      "本ｿﾌﾄｳｪｱは現状のまま提供され、いかなる保証もありません。",
      "本ｿﾌﾄｳｪｱの使用によって生じた損害について、作者は責任を負いません。",
      "置換を行う前に、対象のﾌｧｲﾙのﾊﾞｯｸｱｯﾌﾟを作成してください。",
  };
  // The three notices are stacked 18 units apart inside the group box; each is 17 units tall and
  // word-wrapped.
  for (int i = 0; i < 3; ++i) {
    auto* line = new QLabel(QString::fromUtf8(notices[i]), terms);
    line->setWordWrap(true);
    du.Place(line, 0, 6, 11 + i * 18, 224, 17);
  }
  auto* ok = Button(this, du, IDOK_CONTROL, ids::ButtonOk, 193, 114);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
