/*
 * Lays out six three-state boxes in one column and keeps their values in the public m_n fields.
 * Load and Clear set the fields and Show pushes them to the boxes; Take pulls the box states back
 * and Read copies them into a condition. Enable applies the enabling rules from the file kind, the
 * regex value and the page's enabled flag, reading the boxes first so the rules see what is shown.
 */
#include "dialogs/CSearchOptionsPage.h"

#include <algorithm>

#include "dialogs/CThreeStateBox.h"
#include "framework/DialogUnits.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CSearchCond.h"

namespace {

CThreeStateBox* Box(QWidget* page, const CDialogUnits& du, unsigned id, const QString& text, int row) {
  auto* box = new CThreeStateBox(text, page);
  // Each row is 13 dialog units below the last, so row 5 starts at 70.
  du.Place(box, id, 6, 5 + 13 * row, 106, 9);
  // The resource width was measured with a narrower font; the page is as wide
  // as the tab's display area, so a longer text gets the room it needs.
  box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
  return box;
}

}  // namespace

CSearchOptionsPage::CSearchOptionsPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("112"));
  CDialogUnits du(font());
  resize(du.Size(118, 88));
  m_wildcard = Box(this, du, 1015, QString::fromUtf8("ﾜｲﾙﾄﾞｶｰﾄﾞ指定(&W)"), 0);
  m_wholeWord = Box(this, du, 1016, QString::fromUtf8("単語単位で検索(&R)"), 1);
  m_ignoreCase = Box(this, du, 1010, QString::fromUtf8("大文字／小文字を識別しない(&E)"), 2);
  m_ignoreWidth = Box(this, du, 1013, QString::fromUtf8("全角／半角を識別しない(&Z)"), 3);
  m_skipComments = Box(this, du, 1009, QString::fromUtf8("ｺﾒﾝﾄ行は検索しない(&C)"), 4);
  m_regex = Box(this, du, 1020, ToQString(LoadString(ids::RegexOption)), 5);
  connect(m_wildcard, &QCheckBox::clicked, this, [this] { Enable(true); });
  // Clicking the regex box reapplies the rules with the current enabled flag, so the width and
  // wildcard boxes follow its new state.
  connect(m_regex, &QCheckBox::clicked, this, [this] { Enable(m_bEnabled); });
  Show();
}

void CSearchOptionsPage::Show() {
  m_wildcard->SetValue(m_nWildcard);
  m_wholeWord->SetValue(m_nWholeWord);
  m_ignoreCase->SetValue(m_nIgnoreCase);
  m_ignoreWidth->SetValue(m_nIgnoreWidth);
  m_skipComments->SetValue(m_nSkipComments);
  m_regex->SetValue(m_nRegex);
}

void CSearchOptionsPage::Take() {
  m_nWildcard = m_wildcard->Value();
  m_nWholeWord = m_wholeWord->Value();
  m_nIgnoreCase = m_ignoreCase->Value();
  m_nIgnoreWidth = m_ignoreWidth->Value();
  m_nSkipComments = m_skipComments->Value();
  m_nRegex = m_regex->Value();
}

void CSearchOptionsPage::Clear() {
  m_nWildcard = m_nWholeWord = m_nIgnoreCase = m_nIgnoreWidth = m_nSkipComments = m_nRegex = 0;
  Show();
}

void CSearchOptionsPage::Load(const CSearchCond& c) {
  m_nWildcard = c.m_nWildcard;
  m_nWholeWord = c.m_nWholeWord;
  m_nIgnoreCase = c.m_nIgnoreCase;
  m_nIgnoreWidth = c.m_nIgnoreWidth;
  m_nSkipComments = c.m_nSkipComments;
  m_nRegex = c.m_nRegex;
  Show();
}

void CSearchOptionsPage::Read(CSearchCond& c) {
  // Take runs first so the fields hold what the boxes show before they are copied.
  Take();
  c.m_nWildcard = m_nWildcard;
  c.m_nWholeWord = m_nWholeWord;
  c.m_nIgnoreCase = m_nIgnoreCase;
  c.m_nIgnoreWidth = m_nIgnoreWidth;
  c.m_nSkipComments = m_nSkipComments;
  c.m_nRegex = m_nRegex;
  // A pattern has no width folding (nor wildcards): the boxes are off for it.
  if (m_nRegex == 1) {
    // Only a disabled box is forced to 0; a mixed regex value (2) leaves both options as read.
    if (!m_ignoreWidth->isEnabled()) c.m_nIgnoreWidth = 0;
    if (!m_wildcard->isEnabled()) c.m_nWildcard = 0;
  }
}

void CSearchOptionsPage::Enable(bool enable) {
  m_bEnabled = enable;
  Take();
  // Text files (kind 0) never skip comments, so the stored value is cleared and shown before the
  // box is disabled below.
  if (m_nFileKind == 0) m_nSkipComments = 0;
  // Only the box states change here; a mixed box keeps its three states.
  m_skipComments->SetValue(m_nSkipComments);
  for (QCheckBox* box : {static_cast<QCheckBox*>(m_wildcard), static_cast<QCheckBox*>(m_ignoreWidth),
                         static_cast<QCheckBox*>(m_ignoreCase), static_cast<QCheckBox*>(m_wholeWord)})
    box->setEnabled(enable);
  m_skipComments->setEnabled(enable && m_nFileKind != 0);
  m_regex->setEnabled(enable);
  // Width folding and wildcards cannot apply to a pattern.
  const bool pattern = m_nRegex == 1;
  m_ignoreWidth->setEnabled(enable && !pattern);
  m_wildcard->setEnabled(enable && !pattern);
  m_ignoreWidth->setToolTip(pattern ? ToQString(LoadString(ids::RegexNoWidthTip)) : QString());
}
