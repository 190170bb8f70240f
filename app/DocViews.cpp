#include "app/DocViews.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/AppImages.h"
#include "app/Resource.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CSearchListDoc.h"

namespace {

void Fill(QWidget* view, QWidget* child) {
  auto* layout = new QVBoxLayout(view);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
}

const std::string& Field(const CSearchResult& r, int field) {
  switch (field) {
    case 1: return r.m_strName;
    case 2: return r.m_strLine;
    case 3: return r.m_strClass;
    case 4: return r.m_strFunction;
    case 5: return r.m_strLineCount;
    case 6: return r.m_strStepCount;
    case 7: return r.m_strText;
    default: return r.m_strFile;
  }
}

QIcon ItemPicture(int index) {
  static const QList<QPixmap> pictures = SplitImageStrip(ItemImageStrip(), 16);
  return QIcon(pictures.value(index));
}

}  // namespace

CSearchListView::CSearchListView(unsigned firstTitle, const std::vector<int>& fields)
    : m_list(new QTreeWidget(this)), m_fields(fields) {
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QStringList titles;
  for (std::size_t i = 0; i < fields.size(); ++i) titles << ToQString(LoadString(firstTitle + static_cast<unsigned>(i)));
  m_list->setHeaderLabels(titles);
  setFocusProxy(m_list);
  Fill(this, m_list);
}

CSearchListView::~CSearchListView() { OnDocumentClosing(); }

CResultRows* CSearchListView::Rows() const {
  auto* doc = dynamic_cast<CSearchListDoc*>(GetDocument());
  return doc ? &doc->Rows() : nullptr;
}

void CSearchListView::OnInitialUpdate() {
  if (CResultRows* rows = Rows()) rows->SetObserver(this);
  Refill();
}

void CSearchListView::OnDocumentClosing() {
  if (CResultRows* rows = Rows()) rows->SetObserver(nullptr);
}

int CSearchListView::GetSelectedCount() const { return static_cast<int>(m_list->selectedItems().size()); }

void CSearchListView::RowsInserted() {
  CResultRows* rows = Rows();
  if (rows && rows->GetCount() >= m_list->topLevelItemCount()) {
    AddRows(m_list->topLevelItemCount());
  } else {
    Refill();
  }
}

void CSearchListView::Refill() {
  m_list->clear();
  AddRows(0);
}

void CSearchListView::AddRows(int first) {
  CResultRows* rows = Rows();
  if (!rows) return;
  const int picture = dynamic_cast<CKeyListView*>(this) ? 3 : 2;
  QList<QTreeWidgetItem*> items;
  for (int i = first; i < rows->GetCount(); ++i) {
    auto* item = new QTreeWidgetItem;
    for (std::size_t c = 0; c < m_fields.size(); ++c) {
      QString text = ToQString(Field(*rows->GetAt(i), m_fields[c]));
      item->setText(static_cast<int>(c), text.replace(QLatin1Char('\t'), QStringLiteral("    ")));
    }
    item->setIcon(0, ItemPicture(picture));
    items.append(item);
  }
  m_list->addTopLevelItems(items);
}

CKeyListView::CKeyListView() : CSearchListView(IDS_KEYLIST_COLUMN, {1, 2, 3, 4, 7, 8}) {}

CFuncListView::CFuncListView() : CSearchListView(IDS_FUNCLIST_COLUMN, {1, 2, 3, 4, 5, 6, 7, 8}) {}
