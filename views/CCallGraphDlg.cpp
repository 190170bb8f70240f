/*
 * Builds a fixed-size dialog laid out in dialog units, with three radio buttons for the graph's
 * scope and a depth spin box that is enabled only while the callees choice is checked. The
 * constructor checks the narrowest scope that is enabled. accept copies the checked scope and the
 * depth into the public fields before closing.
 */
#include "views/CCallGraphDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "framework/AfxIds.h"
#include "framework/DialogUnits.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"

CCallGraphDlg::CCallGraphDlg(bool hasClass, bool hasFunction, QWidget* parent)
    : QDialog(parent), m_scope(hasFunction ? scopeCallees : hasClass ? scopeClass : scopeAll) {
  setObjectName(QString::number(IDD));
  setWindowTitle(ToQString(LoadString(ids::CallGraphTitle)));
  CDialogUnits du(font());
  setFixedSize(du.Size(220, 64));

  m_all = new QRadioButton(ToQString(LoadString(ids::CallGraphAll)), this);
  du.Place(m_all, IDC_ALL, 7, 7, 150, 10);
  m_class = new QRadioButton(ToQString(LoadString(ids::CallGraphClass)), this);
  du.Place(m_class, IDC_CLASS, 7, 20, 150, 10);
  m_callees = new QRadioButton(ToQString(LoadString(ids::CallGraphCallees)), this);
  du.Place(m_callees, IDC_CALLEES, 7, 33, 150, 10);
  auto* label = new QLabel(ToQString(LoadString(ids::CallGraphDepth)), this);
  du.Place(label, 0, 19, 47, 70, 8);
  m_depth = new QSpinBox(this);
  m_depth->setRange(1, kMaxDepth);
  m_depth->setValue(m_nDepth);
  du.Place(m_depth, IDC_DEPTH, 92, 45, 40, 13);
  label->setBuddy(m_depth);
  auto* ok = new QPushButton(ToQString(LoadString(ids::ButtonOk)), this);
  du.Place(ok, IDOK_CONTROL, 166, 7, 47, 14);
  ok->setDefault(true);
  auto* cancel = new QPushButton(ToQString(LoadString(ids::ButtonCancel)), this);
  du.Place(cancel, IDCANCEL_CONTROL, 166, 25, 47, 14);

  m_class->setEnabled(hasClass);
  m_callees->setEnabled(hasFunction);
  (m_scope == scopeCallees ? m_callees : m_scope == scopeClass ? m_class : m_all)->setChecked(true);
  // The initial state of the depth box; the toggled connection below keeps it in step afterwards.
  m_depth->setEnabled(m_callees->isChecked());
  connect(m_callees, &QRadioButton::toggled, m_depth, &QWidget::setEnabled);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CCallGraphDlg::accept() {
  m_scope = m_callees->isChecked() ? scopeCallees : m_class->isChecked() ? scopeClass : scopeAll;
  // Commits any text typed but not yet interpreted, so that value() matches what the box shows.
  m_depth->interpretText();
  m_nDepth = m_depth->value();
  QDialog::accept();
}
