#include "index/PostingList.h"

#include <algorithm>

void PostingList::Append(std::uint32_t id) {
  std::uint32_t gap = m_any ? id - m_last : id;
  if (!m_any) m_first = id;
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

namespace {

constexpr char kGaps = 0, kBitmap = 1;

void PutVarint(std::string& out, std::uint32_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

}  // namespace

std::string PostingList::Pack() const {
  const std::uint64_t span = std::uint64_t{m_last} - m_first + 1;
  const std::uint64_t bitmapBytes = (span + 7) / 8 + 5;
  std::string out;
  if (!m_any || bitmapBytes >= m_bytes.size()) {
    out.reserve(m_bytes.size() + 1);
    out.push_back(kGaps);
    out += m_bytes;
    return out;
  }
  std::vector<std::uint32_t> ids;
  DecodeGaps(reinterpret_cast<const unsigned char*>(m_bytes.data()),
             reinterpret_cast<const unsigned char*>(m_bytes.data()) + m_bytes.size(), ids);
  out.push_back(kBitmap);
  PutVarint(out, m_first);
  const std::size_t head = out.size();
  out.resize(head + (span + 7) / 8, '\0');
  for (std::uint32_t id : ids) {
    const std::uint64_t bit = id - m_first;
    out[head + bit / 8] = static_cast<char>(out[head + bit / 8] | (1 << (bit % 8)));
  }
  return out;
}

bool PostingList::Decode(const void* bytes, std::size_t length, std::vector<std::uint32_t>& ids) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  const unsigned char* end = p + length;
  if (length == 0) return false;
  if (*p == kGaps) return DecodeGaps(p + 1, end, ids);
  if (*p != kBitmap) return false;
  ++p;
  std::uint64_t first = 0;
  for (unsigned shift = 0;; shift += 7) {
    if (p == end || shift > 28) return false;
    const unsigned char b = *p++;
    first |= std::uint64_t{b & 0x7Fu} << shift;
    if (!(b & 0x80)) break;
  }
  if (first + std::uint64_t(end - p) * 8 > 0x100000000ull) return false;
  for (std::uint64_t i = 0; p + i < end; ++i) {
    unsigned byte = p[i];
    while (byte) {
      const unsigned bit = static_cast<unsigned>(__builtin_ctz(byte));
      ids.push_back(static_cast<std::uint32_t>(first + i * 8 + bit));
      byte &= byte - 1;
    }
  }
  return true;
}

bool PostingList::DecodeGaps(const unsigned char* p, const unsigned char* end, std::vector<std::uint32_t>& ids) {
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
