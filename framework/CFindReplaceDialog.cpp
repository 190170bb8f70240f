/*
 * Builds the find or replace dialog in dialog units, with a layout that differs between the two
 * forms. Each button press stores its notification flag together with the current options in
 * m_notification and then calls the owning view's OnFindReplace. Closing by any route sends one
 * termination notice, after which the dialog deletes itself through WA_DeleteOnClose.
 */
#include "framework/CFindReplaceDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "framework/CView.h"
#include "framework/DialogUnits.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"

namespace {
QString Text(unsigned id) { return ToQString(LoadString(id)); }
}  // namespace

CFindReplaceDialog::CFindReplaceDialog(bool findOnly, const std::string& findWhat, const std::string& replaceWith,
                                       unsigned flags, CView* owner)
    : QDialog(owner ? owner->window() : nullptr), m_bFindOnly(findOnly), m_owner(owner) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(Text(findOnly ? ids::FindTitle : ids::ReplaceTitle));
  CDialogUnits du(font());
  // The replace form is 32 dialog units taller (94 against 62) to fit the replace field and its
  // two extra buttons.
  const int h = findOnly ? 62 : 94;
  setFixedSize(du.Size(260, h));

  auto* findLabel = new QLabel(Text(ids::FindWhat), this);
  du.Place(findLabel, 0, 6, 9, 70, 10);
  m_findWhat = new QLineEdit(ToQString(findWhat), this);
  du.Place(m_findWhat, IDC_FIND_WHAT, 78, 7, 118, 13);
  findLabel->setBuddy(m_findWhat);
  // y is the row of the check boxes and the direction group: 26 under the find field alone, 48
  // when the replace field sits between.
  int y = 26;
  if (!findOnly) {
    auto* replaceLabel = new QLabel(Text(ids::ReplaceWith), this);
    du.Place(replaceLabel, 0, 6, 27, 70, 10);
    m_replaceWith = new QLineEdit(ToQString(replaceWith), this);
    du.Place(m_replaceWith, IDC_REPLACE_WITH, 78, 26, 118, 13);
    replaceLabel->setBuddy(m_replaceWith);
    y = 48;
  }
  m_wholeWord = new QCheckBox(Text(ids::FindWholeWord), this);
  du.Place(m_wholeWord, IDC_WHOLE_WORD, 6, y, 120, 12);
  m_matchCase = new QCheckBox(Text(ids::FindMatchCase), this);
  du.Place(m_matchCase, IDC_MATCH_CASE, 6, y + 14, 130, 12);
  auto* direction = new QGroupBox(Text(ids::FindDirection), this);
  du.Place(direction, IDC_DIRECTION, 140, y - 4, 56, 30);
  m_up = new QRadioButton(Text(ids::FindUp), direction);
  du.Place(m_up, IDC_UP, 4, 12, 25, 12);
  m_down = new QRadioButton(Text(ids::FindDown), direction);
  du.Place(m_down, IDC_DOWN, 29, 12, 26, 12);

  m_findNext = new QPushButton(Text(ids::FindNextButton), this);
  du.Place(m_findNext, IDC_FIND_NEXT, 202, 5, 52, 14);
  m_findNext->setDefault(true);
  // by is the cancel button's top: 22 right under Find Next, or 56 below Replace and Replace All.
  int by = 22;
  if (!findOnly) {
    m_replace = new QPushButton(Text(ids::ReplaceButton), this);
    du.Place(m_replace, IDC_REPLACE, 202, 22, 52, 14);
    m_replaceAll = new QPushButton(Text(ids::ReplaceAllButton), this);
    du.Place(m_replaceAll, IDC_REPLACE_ALL, 202, 39, 52, 14);
    by = 56;
  }
  auto* cancel = new QPushButton(Text(ids::ButtonCancel), this);
  du.Place(cancel, IDC_FIND_CANCEL, 202, by, 52, 14);

  // The given flags seed the options; without FR_DOWN the Up button starts checked.
  m_wholeWord->setChecked(flags & FR_WHOLEWORD);
  m_matchCase->setChecked(flags & FR_MATCHCASE);
  (flags & FR_DOWN ? m_down : m_up)->setChecked(true);
  m_wholeWord->setVisible(!(flags & FR_HIDEWHOLEWORD));
  m_matchCase->setVisible(!(flags & FR_HIDEMATCHCASE));
  // The direction group shows only in the find-only form, and there only unless FR_HIDEUPDOWN is
  // set.
  direction->setVisible(!(flags & FR_HIDEUPDOWN) && findOnly);

  connect(m_findNext, &QPushButton::clicked, this, [this] { Notify(FR_FINDNEXT); });
  if (m_replace) connect(m_replace, &QPushButton::clicked, this, [this] { Notify(FR_REPLACE); });
  if (m_replaceAll) connect(m_replaceAll, &QPushButton::clicked, this, [this] { Notify(FR_REPLACEALL); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  connect(m_findWhat, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  UpdateButtons();
  // Typing replaces the text the dialog starts with.
  m_findWhat->selectAll();
  m_findWhat->setFocus();
}

std::string CFindReplaceDialog::GetFindString() const { return FromQString(m_findWhat->text()); }
std::string CFindReplaceDialog::GetReplaceString() const {
  return m_replaceWith ? FromQString(m_replaceWith->text()) : std::string();
}
bool CFindReplaceDialog::MatchCase() const { return m_matchCase->isChecked(); }
bool CFindReplaceDialog::MatchWholeWord() const { return m_wholeWord->isChecked(); }
bool CFindReplaceDialog::SearchDown() const { return m_down->isChecked(); }

void CFindReplaceDialog::UpdateButtons() {
  // Every action button needs a non-empty search text; this runs on each edit and once at
  // construction.
  bool any = !m_findWhat->text().isEmpty();
  m_findNext->setEnabled(any);
  if (m_replace) m_replace->setEnabled(any);
  if (m_replaceAll) m_replaceAll->setEnabled(any);
}

void CFindReplaceDialog::Notify(unsigned what) {
  // Options are taken as they stand at the press; e.g. Find Next while searching down with match
  // case gives 0x8|0x1|0x4 = 0xD.
  m_notification = what | (SearchDown() ? unsigned{FR_DOWN} : 0u) |
                   (MatchCase() ? unsigned{FR_MATCHCASE} : 0u) |
                   (MatchWholeWord() ? unsigned{FR_WHOLEWORD} : 0u);
  // The owner is held by QPointer, so a view destroyed before the dialog receives no call.
  if (m_owner) m_owner->OnFindReplace(*this);
}

void CFindReplaceDialog::PostClose() {
  // A zero-delay timer defers the close to the event loop, so a caller such as the owner's
  // OnFindReplace returns before the dialog closes and deletes itself.
  QTimer::singleShot(0, this, [this] { close(); });
}

// Escape and other rejections take the same close path, so they too send the termination notice.
void CFindReplaceDialog::reject() { close(); }

void CFindReplaceDialog::closeEvent(QCloseEvent* event) {
  // m_terminated keeps a second close event from notifying the owner twice.
  if (!m_terminated) {
    m_terminated = true;
    Notify(FR_DIALOGTERM);
  }
  // Not QDialog's handling: it rejects, which closes again, and a close
  // inside a close is refused, so the dialog would stay.
  event->accept();
}
