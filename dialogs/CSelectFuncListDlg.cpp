/*
 * Shows a dialog listing the open documents of every template whose doc name is "FuncList", and
 * returns the chosen one in m_pChosen. The controls are built in the constructor, but the list is
 * filled only on the first show, so m_strActiveTitle must be set before then to appear. Each combo
 * entry carries its document pointer as a quintptr, which accept turns back into the pointer.
 */
#include "dialogs/CSelectFuncListDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "framework/AfxIds.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CWaitCursor.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/DialogUnits.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"

CSelectFuncListDlg::CSelectFuncListDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QString::number(IDD));
  setWindowTitle(QString::fromUtf8("関数一覧の選択"));
  CDialogUnits du(font());
  setFixedSize(du.Size(198, 125));

  auto* intro = new QLabel(QString::fromUtf8("関数検索結果と関数一覧を元に関数構造を作成します。"), this);
  intro->setWordWrap(true);
  du.Place(intro, 0, 7, 7, 126, 18);
  auto* activeLabel = new QLabel(QString::fromUtf8("ｱｸﾃｨﾌﾞされている関数検索結果"), this);
  du.Place(activeLabel, 0, 7, 34, 96, 8);
  m_activeTitle = new QLabel(this);
  du.Place(m_activeTitle, IDC_ACTIVE_TITLE, 7, 48, 72, 8);
  auto* choose = new QLabel(QString::fromUtf8("関数構造の元となる関数一覧を選択して下さい。"), this);
  du.Place(choose, 0, 7, 71, 151, 8);
  auto* listLabel = new QLabel(QString::fromUtf8("開いている関数一覧(&L) :"), this);
  du.Place(listLabel, 0, 7, 89, 72, 8);
  m_lists = new QComboBox(this);
  du.Place(m_lists, IDC_FUNC_LISTS, 7, 102, 91, 13);
  listLabel->setBuddy(m_lists);
  m_ok = new QPushButton(ToQString(LoadString(ids::ButtonOk)), this);
  du.Place(m_ok, IDOK_CONTROL, 145, 7, 46, 15);
  m_ok->setDefault(true);
  auto* cancel = new QPushButton(ToQString(LoadString(ids::ButtonCancel)), this);
  du.Place(cancel, IDCANCEL_CONTROL, 145, 29, 46, 16);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CSelectFuncListDlg::showEvent(QShowEvent* event) {
  // The flag keeps a later show, after the dialog was hidden, from filling the list a second time.
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CSelectFuncListDlg::OnInitDialog() {
  CWaitCursor wait;
  // The open documents of the "FuncList" template, sorted by title.
  std::vector<CDocument*> lists;
  if (CWinApp* app = AfxGetApp()) {
    for (const auto& t : app->GetDocTemplates()) {
      std::string name;
      t->GetDocString(name, CDocTemplate::docName);
      // Documents are appended template by template; the sort below orders them across all
      // templates.
      if (name == "FuncList") lists.insert(lists.end(), t->GetDocuments().begin(), t->GetDocuments().end());
    }
  }
  // Titles are compared without case; the stable sort keeps titles that differ only in case in the
  // order they were gathered.
  std::stable_sort(lists.begin(), lists.end(), [](const CDocument* a, const CDocument* b) {
    return ToQString(a->GetTitle()).compare(ToQString(b->GetTitle()), Qt::CaseInsensitive) < 0;
  });
  for (CDocument* doc : lists)
    m_lists->addItem(ToQString(doc->GetTitle()), QVariant::fromValue(reinterpret_cast<quintptr>(doc)));
  m_activeTitle->setText(ToQString(m_strActiveTitle));
  // With no list open, OK stays disabled and nothing is selected.
  if (m_lists->count() == 0) {
    m_ok->setEnabled(false);
  } else {
    m_lists->setCurrentIndex(0);
  }
}

void CSelectFuncListDlg::accept() {
  const int index = m_lists->currentIndex();
  // Without a selection the dialog stays open and m_pChosen is left as it was.
  if (index < 0) return;
  m_pChosen = reinterpret_cast<CDocument*>(m_lists->itemData(index).value<quintptr>());
  QDialog::accept();
}
