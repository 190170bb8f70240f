#include "dialogs/CConditionRow.h"

#include "framework/QtText.h"
#include "framework/StringTable.h"

namespace {

unsigned char Fold(char c) {
  auto b = static_cast<unsigned char>(c);
  return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
}

int CompareFolded(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (Fold(a[i]) != Fold(b[i])) return Fold(a[i]) < Fold(b[i]) ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string KeywordOf(const QTreeWidgetItem& item) {
  auto* row = dynamic_cast<const CConditionRow*>(&item);
  return row && row->Condition() ? row->Condition()->m_strKeyword : FromQString(item.text(0));
}

}  // namespace

CConditionRow::CConditionRow(std::unique_ptr<CSearchCond> condition) : m_condition(std::move(condition)) {
  setFlags(flags() | Qt::ItemIsEditable);
  ShowKeyword();
}

void CConditionRow::SetCondition(std::unique_ptr<CSearchCond> condition) {
  m_condition = std::move(condition);
  ShowKeyword();
}

void CConditionRow::ShowKeyword() {
  if (!m_condition) return;
  setText(0, ToQString(m_condition->m_strKeyword));
  setText(1, OptionMarks(*m_condition));
}

QString CConditionRow::OptionMarks(const CSearchCond& c) {
  const std::pair<std::int32_t, unsigned> options[] = {
      {c.m_nWildcard, ids::OptionMarkWildcard},       {c.m_nWholeWord, ids::OptionMarkWholeWord},
      {c.m_nIgnoreCase, ids::OptionMarkIgnoreCase},   {c.m_nIgnoreWidth, ids::OptionMarkIgnoreWidth},
      {c.m_nSkipComments, ids::OptionMarkSkipComments}, {c.m_nRegex, ids::OptionMarkRegex},
  };
  QStringList marks;
  for (auto [value, id] : options)
    if (value == 1) marks << ToQString(LoadString(id));
  if (c.m_nOutputWord >= kOutputNextWord && c.m_nOutputWord <= kOutputSecondPreviousWord)
    marks << ToQString(LoadString(ids::OutputWordMarkNext + static_cast<unsigned>(c.m_nOutputWord - kOutputNextWord)));
  return marks.join(QLatin1Char(' '));
}

bool CConditionRow::operator<(const QTreeWidgetItem& other) const {
  return CompareFolded(KeywordOf(*this), KeywordOf(other)) < 0;
}
