/*
 * Builds a page with one drop-down filled from string ids OutputWordFound through
 * OutputWordSecondPrevious in id order, so an entry's index is the stored m_nOutputWord value.
 */
#include "dialogs/COutputWordPage.h"

#include <QComboBox>
#include <QLabel>

#include "framework/DialogUnits.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CSearchCond.h"

COutputWordPage::COutputWordPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("105"));
  CDialogUnits du(font());
  resize(du.Size(99, 57));
  auto* label = new QLabel(QString::fromUtf8("出力する単語(&P):"), this);
  du.Place(label, 1050, 5, 5, 70, 8);
  m_word = new QComboBox(this);
  du.Place(m_word, 1020, 5, 16, 89, 13);
  label->setBuddy(m_word);
  for (unsigned id = ids::OutputWordFound; id <= ids::OutputWordSecondPrevious; ++id)
    m_word->addItem(ToQString(LoadString(id)));
  Clear();
}

void COutputWordPage::Clear() { m_word->setCurrentIndex(0); }

void COutputWordPage::Load(const CSearchCond& c) {
  // An out-of-range value, such as -1 for mixed, leaves no entry selected, and OutputWord then
  // returns -1 for Read to store.
  m_word->setCurrentIndex(c.m_nOutputWord >= 0 && c.m_nOutputWord < m_word->count() ? c.m_nOutputWord : -1);
}

void COutputWordPage::Read(CSearchCond& c) const { c.m_nOutputWord = OutputWord(); }

int COutputWordPage::OutputWord() const { return m_word->currentIndex(); }
