#include "dialogs/CSearchOptionsPage.h"

#include <algorithm>

#include "dialogs/CThreeStateBox.h"
#include "framework/DialogUnits.h"
#include "model/CSearchCond.h"

namespace {

CThreeStateBox* Box(QWidget* page, const CDialogUnits& du, unsigned id, const char* text, int row) {
  auto* box = new CThreeStateBox(QString::fromUtf8(text), page);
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
  resize(du.Size(118, 75));
  m_wildcard = Box(this, du, 1015, "ﾜｲﾙﾄﾞｶｰﾄﾞ指定(&W)", 0);
  m_wholeWord = Box(this, du, 1016, "単語単位で検索(&R)", 1);
  m_ignoreCase = Box(this, du, 1010, "大文字／小文字を識別しない(&E)", 2);
  m_ignoreWidth = Box(this, du, 1013, "全角／半角を識別しない(&Z)", 3);
  m_skipComments = Box(this, du, 1009, "ｺﾒﾝﾄ行は検索しない(&C)", 4);
  connect(m_wildcard, &QCheckBox::clicked, this, [this] { Enable(true); });
  Show();
}

void CSearchOptionsPage::Show() {
  m_wildcard->SetValue(m_nWildcard);
  m_wholeWord->SetValue(m_nWholeWord);
  m_ignoreCase->SetValue(m_nIgnoreCase);
  m_ignoreWidth->SetValue(m_nIgnoreWidth);
  m_skipComments->SetValue(m_nSkipComments);
}

void CSearchOptionsPage::Take() {
  m_nWildcard = m_wildcard->Value();
  m_nWholeWord = m_wholeWord->Value();
  m_nIgnoreCase = m_ignoreCase->Value();
  m_nIgnoreWidth = m_ignoreWidth->Value();
  m_nSkipComments = m_skipComments->Value();
}

void CSearchOptionsPage::Clear() {
  m_nWildcard = m_nWholeWord = m_nIgnoreCase = m_nIgnoreWidth = m_nSkipComments = 0;
  Show();
}

void CSearchOptionsPage::Load(const CSearchCond& c) {
  m_nWildcard = c.m_nWildcard;
  m_nWholeWord = c.m_nWholeWord;
  m_nIgnoreCase = c.m_nIgnoreCase;
  m_nIgnoreWidth = c.m_nIgnoreWidth;
  m_nSkipComments = c.m_nSkipComments;
  Show();
}

void CSearchOptionsPage::Read(CSearchCond& c) {
  Take();
  c.m_nWildcard = m_nWildcard;
  c.m_nWholeWord = m_nWholeWord;
  c.m_nIgnoreCase = m_nIgnoreCase;
  c.m_nIgnoreWidth = m_nIgnoreWidth;
  c.m_nSkipComments = m_nSkipComments;
}

void CSearchOptionsPage::Enable(bool enable) {
  m_bEnabled = enable;
  Take();
  if (m_nFileKind == 0) m_nSkipComments = 0;
  // Only the box states change here; a mixed box keeps its three states.
  m_skipComments->SetValue(m_nSkipComments);
  for (QCheckBox* box : {static_cast<QCheckBox*>(m_wildcard), static_cast<QCheckBox*>(m_ignoreWidth),
                         static_cast<QCheckBox*>(m_ignoreCase), static_cast<QCheckBox*>(m_wholeWord)})
    box->setEnabled(enable);
  m_skipComments->setEnabled(enable && m_nFileKind != 0);
}
