#include "index/PostingList.h"

#include <algorithm>

void PostingList::Append(std::uint32_t id) {
  std::uint32_t gap = m_any ? id - m_last : id;
  m_last = id;
  m_any = true;
  while (gap >= 0x80) {
    m_bytes.push_back(static_cast<char>((gap & 0x7F) | 0x80));
    gap >>= 7;
  }
  m_bytes.push_back(static_cast<char>(gap));
}

void PostingList::Clear() {
  m_bytes.clear();
  m_last = 0;
  m_any = false;
}

bool PostingList::Decode(const void* bytes, std::size_t length, std::vector<std::uint32_t>& ids) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  const unsigned char* end = p + length;
  std::uint64_t last = 0;
  bool first = true;
  while (p < end) {
    std::uint64_t gap = 0;
    unsigned shift = 0;
    for (;;) {
      if (p == end || shift > 28) return false;
      const unsigned char b = *p++;
      gap |= std::uint64_t{b & 0x7Fu} << shift;
      if (!(b & 0x80)) break;
      shift += 7;
    }
    const std::uint64_t id = first ? gap : last + gap;
    if (id > 0xFFFFFFFFu || (!first && gap == 0)) return false;
    ids.push_back(static_cast<std::uint32_t>(id));
    last = id;
    first = false;
  }
  return true;
}

void PostingList::Intersect(std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::size_t out = 0, j = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    while (j < b.size() && b[j] < a[i]) ++j;
    if (j == b.size()) break;
    if (b[j] == a[i]) a[out++] = a[i];
  }
  a.resize(out);
}
