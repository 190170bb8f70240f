/*
 * Gives a tree row ownership of a search condition and shows its keyword and option marks in the
 * two columns. Rows sort by keyword, with only ASCII letters folded.
 */
#include "dialogs/CConditionRow.h"

#include "framework/QtText.h"
#include "model/SearchSummary.h"

namespace {

// Lowers only A to Z; every other byte is returned as it is.
unsigned char Fold(char c) {
  auto b = static_cast<unsigned char>(c);
  return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
}

// Compares bytes after folding; when one string is a prefix of the other, the shorter sorts first,
// e.g. "ab" before "ABC" gives -1.
int CompareFolded(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (Fold(a[i]) != Fold(b[i])) return Fold(a[i]) < Fold(b[i]) ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// A row with no condition, such as a new row whose label is still being typed, and any other item
// sort by their shown text.
std::string KeywordOf(const QTreeWidgetItem& item) {
  auto* row = dynamic_cast<const CConditionRow*>(&item);
  return row && row->Condition() ? row->Condition()->m_strKeyword : FromQString(item.text(0));
}

}  // namespace

CConditionRow::CConditionRow(std::unique_ptr<CSearchCond> condition) : m_condition(std::move(condition)) {
  // Lets the keyword in column 0 be edited in place.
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

QString CConditionRow::OptionMarks(const CSearchCond& c) { return ToQString(::OptionMarks(c)); }

bool CConditionRow::operator<(const QTreeWidgetItem& other) const {
  return CompareFolded(KeywordOf(*this), KeywordOf(other)) < 0;
}
