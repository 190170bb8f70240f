#include "views/CSkippedFilesDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/QtText.h"
#include "framework/StringTable.h"

namespace {

constexpr int kPathColumn = 0;
constexpr int kReasonColumn = 1;

}  // namespace

std::string CSkippedFilesDlg::ReasonText(SkipReason reason) {
  switch (reason) {
    case SkipReason::NameHasNoCp932Form: return LoadString(ids::SkipNameHasNoCp932Form);
    case SkipReason::Unreadable: return LoadString(ids::SkipUnreadable);
    case SkipReason::NotText: return LoadString(ids::SkipNotText);
    case SkipReason::TooLarge: return LoadString(ids::SkipTooLarge);
    case SkipReason::BrokenLink: return LoadString(ids::SkipBrokenLink);
    case SkipReason::LinkLoop: return LoadString(ids::SkipLinkLoop);
    case SkipReason::NotRegular: return LoadString(ids::SkipNotRegular);
    case SkipReason::Changed: return LoadString(ids::SkipChanged);
    case SkipReason::TooLong: return LoadString(ids::SkipTooLong);
  }
  return std::string();
}

CSkippedFilesDlg::CSkippedFilesDlg(const std::vector<SkippedFile>& files, QWidget* parent)
    : QDialog(parent), m_list(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("SkippedFiles"));
  setWindowTitle(ToQString(LoadString(ids::SkippedTitle)));
  auto* heading = new QLabel(ToQString(FormatString(ids::SkippedHeading, {std::to_string(files.size())})), this);

  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setHeaderLabels({ToQString(LoadString(ids::SkippedFileColumn)), ToQString(LoadString(ids::SkippedReasonColumn))});
  m_list->setTextElideMode(Qt::ElideMiddle);
  for (const SkippedFile& file : files) {
    auto* item = new QTreeWidgetItem(m_list);
    // The name as the file system has it: it may have no CP932 form.
    const QString path = PathToQString(file.path);
    item->setText(kPathColumn, path);
    item->setToolTip(kPathColumn, path);
    item->setText(kReasonColumn, ToQString(ReasonText(file.reason)));
  }
  m_list->header()->setStretchLastSection(false);
  m_list->header()->setSectionResizeMode(kPathColumn, QHeaderView::Stretch);
  m_list->header()->setSectionResizeMode(kReasonColumn, QHeaderView::ResizeToContents);
  if (m_list->topLevelItemCount() > 0) m_list->setCurrentItem(m_list->topLevelItem(0));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* copy = buttons->addButton(ToQString(LoadString(ids::SkippedCopyButton)), QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("Copy"));
  QPushButton* close = buttons->addButton(ToQString(LoadString(ids::ButtonClose)), QDialogButtonBox::RejectRole);
  close->setDefault(true);
  connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(CopyText()); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(m_list);
  layout->addWidget(buttons);
  resize(640, 320);
}

QString CSkippedFilesDlg::CopyText() const {
  QString text;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = m_list->topLevelItem(i);
    text += item->text(kPathColumn) + QLatin1Char('\t') + item->text(kReasonColumn) + QLatin1Char('\n');
  }
  return text;
}
