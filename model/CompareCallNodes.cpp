/*
 * Comparisons that order a function structure. Call nodes compare by file, with ASCII case folded,
 * and then by line as a number. Class names compare folded first and by raw bytes only on a tie.
 */
#include "model/CompareCallNodes.h"

#include <algorithm>
#include <cstdlib>

#include "framework/StringTable.h"
#include "model/CSearchResult.h"

int CompareAsciiNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return x < y ? -1 : 1;
  }
  // When the common prefix is equal, the shorter string comes first: "ab" before "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareCallNodes(const CSearchResult& a, const CSearchResult& b) {
  if (int byFile = CompareAsciiNoCase(a.m_strFile, b.m_strFile)) return byFile;
  // The decimal value as far as it goes: "12x" is 12, no digits 0.
  const long x = std::atol(a.m_strLine.c_str()), y = std::atol(b.m_strLine.c_str());
  return x < y ? -1 : (x > y ? 1 : 0);
}

std::string ClassDisplayName(const std::string& cls) { return cls.empty() ? LoadString(ids::GlobalScope) : cls; }

bool ShownClassBefore(std::string_view a, std::string_view b) {
  const int c = CompareAsciiNoCase(a, b);
  // Names equal when folded, like "Foo" and "foo", fall back to raw bytes so that no two distinct
  // names tie: "Foo" comes first, as 'F' < 'f'.
  return c != 0 ? c < 0 : a < b;
}
