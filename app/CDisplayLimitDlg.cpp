/*
 * Edits the two item limits in spin boxes restricted to the model's minimum and maximum, and shows
 * a memory estimate under the first that updates on every change. m_nLimit and m_nTreeLimit keep
 * the values passed in until OK replaces them.
 */
#include "app/CDisplayLimitDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "framework/AfxIds.h"
#include "framework/DialogUnits.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/DisplayedItems.h"

CDisplayLimitDlg::CDisplayLimitDlg(int limit, int treeLimit, QWidget* parent)
    : QDialog(parent), m_nLimit(limit), m_nTreeLimit(treeLimit) {
  setObjectName(QString::number(IDD));
  setWindowTitle(ToQString(LoadString(ids::DisplayLimitTitle)));
  CDialogUnits du(font());
  setFixedSize(du.Size(250, 86));

  auto* label = new QLabel(ToQString(LoadString(ids::DisplayLimitLabel)), this);
  du.Place(label, 0, 7, 9, 150, 8);
  m_limit = new QSpinBox(this);
  m_limit->setRange(kMinDisplayedItemLimit, kMaxDisplayedItemLimit);
  m_limit->setSingleStep(10000);
  m_limit->setGroupSeparatorShown(true);
  m_limit->setValue(limit);
  du.Place(m_limit, IDC_LIMIT, 160, 7, 80, 13);
  label->setBuddy(m_limit);
  m_memory = new QLabel(this);
  m_memory->setWordWrap(true);
  du.Place(m_memory, IDC_MEMORY, 7, 25, 236, 18);
  auto* treeLabel = new QLabel(ToQString(LoadString(ids::TreeLimitLabel)), this);
  du.Place(treeLabel, 0, 7, 48, 150, 8);
  m_treeLimit = new QSpinBox(this);
  m_treeLimit->setRange(kMinTreeItemLimit, kMaxTreeItemLimit);
  m_treeLimit->setSingleStep(1000);
  m_treeLimit->setGroupSeparatorShown(true);
  m_treeLimit->setValue(treeLimit);
  du.Place(m_treeLimit, IDC_TREE_LIMIT, 160, 46, 80, 13);
  treeLabel->setBuddy(m_treeLimit);
  auto* ok = new QPushButton(ToQString(LoadString(ids::ButtonOk)), this);
  du.Place(ok, IDOK_CONTROL, 139, 66, 50, 14);
  ok->setDefault(true);
  auto* cancel = new QPushButton(ToQString(LoadString(ids::ButtonCancel)), this);
  du.Place(cancel, IDCANCEL_CONTROL, 193, 66, 50, 14);

  // The same lambda fills in the note once for the starting value and again on every spin-box
  // change.
  auto showMemory = [this](int value) { m_memory->setText(ToQString(MemoryNote(value))); };
  showMemory(limit);
  connect(m_limit, &QSpinBox::valueChanged, this, showMemory);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string CDisplayLimitDlg::MemoryNote(int limit) {
  // The byte total is computed in long long, so a large limit times the row size cannot overflow
  // int. Adding half a megabyte (1<<19) before shifting by 20 rounds to the nearest MB; for
  // example, 100,000,000 bytes plus 524,288 shifted right by 20 gives 95.
  const long long megabytes = (static_cast<long long>(limit) * kDisplayedRowBytes + (1 << 19)) >> 20;
  return FormatString(ids::DisplayLimitMemory, {std::to_string(kDisplayedRowBytes), std::to_string(megabytes)});
}

void CDisplayLimitDlg::accept() {
  // interpretText commits text typed but not yet applied, so pressing OK straight after typing
  // still takes the typed number.
  m_limit->interpretText();
  m_nLimit = m_limit->value();
  m_treeLimit->interpretText();
  m_nTreeLimit = m_treeLimit->value();
  QDialog::accept();
}
