/*
 * Builds the editable exclude-mask combo box and its label, fills it from the history, and reads
 * the typed text back as CP932 without trailing blanks.
 */
#include "dialogs/CExcludeMaskBox.h"

#include <QLabel>
#include <QLineEdit>

#include "dialogs/TrimRight.h"
#include "framework/DialogUnits.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"

namespace {
constexpr int kMaxText = 260;
constexpr int kLabelX = 7, kLabelWidth = 54;
}  // namespace

CExcludeMaskBox::CExcludeMaskBox(QWidget* parent, const CDialogUnits& du, int x, int y, int cx)
    : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  // Same 260-character limit as the dialogs' folder and mask fields.
  lineEdit()->setMaxLength(kMaxText);
  du.Place(this, IDC_EXCLUDE_MASK, x, y, cx, 13);
  // The label is longer than the other labels of its column: two lines.
  m_label = du.Label(parent, ToQString(LoadString(ids::ExcludeMaskLabel)), kLabelX, y - 2, kLabelWidth, 17,
                     Qt::AlignRight | Qt::AlignVCenter);
  m_label->setBuddy(this);
  setToolTip(ToQString(LoadString(ids::ExcludeMaskTip)));
}

void CExcludeMaskBox::Fill(const std::vector<std::string>& history, const std::string& current) {
  // Adding to an empty box makes the first entry current and puts its text in the edit, so current
  // is set last to win.
  clear();
  for (const std::string& masks : history) addItem(ToQString(masks));
  setEditText(ToQString(current));
}

bool CExcludeMaskBox::Masks(std::string& masks) const {
  bool complete = true;
  // complete turns false when a character has no CP932 form; the converted text is still trimmed
  // and returned in masks.
  masks = FromQString(currentText(), &complete);
  TrimRight(masks);
  return complete;
}
