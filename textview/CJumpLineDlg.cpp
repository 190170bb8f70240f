/*
 * Asks for a line to jump to, with the field prefilled with the caller's line and fully selected,
 * and a box that disables the number in favour of the last line. Controls are sized and placed in
 * dialog units worked out from the font. On OK, accept checks the number and keeps the dialog open
 * with a message unless it is a whole number in range. The caller reads m_nLine and m_bLastLine
 * after the dialog is accepted.
 */
#include "textview/CJumpLineDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "framework/AfxIds.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "framework/Resource.h"
#include "framework/StringTable.h"

namespace {
// Eight digits fit in an int, so the cast in accept cannot overflow.
constexpr long long kMaxLine = 99999999;
}

CJumpLineDlg::CJumpLineDlg(int line, QWidget* parent) : QDialog(parent), m_nLine(line) {
  setObjectName(QString::number(IDD_JUMP_LINE));
  setWindowTitle(QString::fromUtf8("指定行へｼﾞｬﾝﾌﾟ"));
  CDialogUnits du(font());
  // The size and every control rectangle are in dialog units, converted from the dialog's font.
  setFixedSize(du.Size(186, 62));

  m_label = new QLabel(QString::fromUtf8("行番号(&L):"), this);
  du.Place(m_label, IDC_LINE_LABEL, 7, 9, 44, 8);
  m_number = new QLineEdit(QString::number(line), this);
  du.Place(m_number, IDC_LINE_NUMBER, 54, 7, 66, 12);
  m_label->setBuddy(m_number);
  m_last = new QCheckBox(QString::fromUtf8("最終行へｼﾞｬﾝﾌﾟ(&E)"), this);
  du.Place(m_last, IDC_JUMP_LAST, 7, 27, 110, 10);
  auto* ok = new QPushButton(ToQString(LoadString(ids::ButtonOk)), this);
  du.Place(ok, IDOK_CONTROL, 129, 7, 50, 14);
  ok->setDefault(true);
  auto* cancel = new QPushButton(ToQString(LoadString(ids::ButtonCancel)), this);
  du.Place(cancel, IDCANCEL_CONTROL, 129, 24, 50, 14);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_last, &QCheckBox::toggled, this, [this](bool on) { LastLineToggled(on); });
  m_number->selectAll();
  m_number->setFocus();
}

void CJumpLineDlg::LastLineToggled(bool on) {
  m_bLastLine = on;
  m_label->setEnabled(!on);
  m_number->setEnabled(!on);
}

void CJumpLineDlg::accept() {
  // Read from the box itself, so the result holds even if the toggle handler never ran.
  m_bLastLine = m_last->isChecked();
  if (!m_bLastLine) {
    bool ok = false;
    // Surrounding spaces are trimmed. An empty field or text such as 12a fails to parse and gets
    // the parse message, not the range one.
    long long n = m_number->text().trimmed().toLongLong(&ok);
    unsigned problem = 0;
    if (!ok) {
      problem = ids::ParseInt;
    } else if (n < 1 || n > kMaxLine) {
      problem = ids::ParseIntRange;
    }
    if (problem) {
      MessageBox(FormatString(problem, {"1", std::to_string(kMaxLine)}), MB_OK);
      m_number->setFocus();
      m_number->selectAll();
      return;
    }
    // m_nLine changes only after a valid number, so a rejected entry leaves the caller's line in
    // place.
    m_nLine = static_cast<int>(n);
  }
  QDialog::accept();
}
