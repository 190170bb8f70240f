/*
 * Builds a posting list by appending ascending ids as LEB128 varint gaps, and turns it into a
 * stored form tagged by its first byte. The three forms are gaps, a bitmap from the first id, or
 * Rice codes of the gaps less one. Append keeps m_first, m_last and m_any so that Pack can size
 * the bitmap and Rice forms without a second pass. Pack decodes its own gaps back into ids to
 * measure the other forms, then writes the smallest. Decode dispatches on the tag byte and appends
 * ids, rejecting truncated or out-of-range input; Intersect merges two sorted vectors.
 */
#include "index/PostingList.h"

#include <algorithm>

void PostingList::Append(std::uint32_t id) {
  // The first id is kept whole and each later one as its difference from the one before, so ids
  // must ascend. Example: appending 5, 7, 300 stores 5, 2, 293, and 293 = 0x125 takes two bytes,
  // 0xA5 0x02.
  std::uint32_t gap = m_any ? id - m_last : id;
  if (!m_any) m_first = id;
  m_last = id;
  m_any = true;
  // Seven bits at a time, lowest first, with the high bit set on every byte but the last.
  while (gap >= 0x80) {
    m_bytes.push_back(static_cast<char>((gap & 0x7F) | 0x80));
    gap >>= 7;
  }
  m_bytes.push_back(static_cast<char>(gap));
}

// m_first is left as it was; the next Append sets it again because m_any is false.
void PostingList::Clear() {
  m_bytes.clear();
  m_last = 0;
  m_any = false;
}

namespace {

constexpr char kGaps = 0, kBitmap = 1, kRice = 2;

void PutVarint(std::string& out, std::uint32_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Bits of the gaps (each less one) in Rice codes of parameter k: the
// quotient in unary, then k low bits.
std::uint64_t RiceBits(const std::vector<std::uint32_t>& ids, unsigned k) {
  std::uint64_t bits = 0;
  for (std::size_t i = 1; i < ids.size(); ++i) bits += ((ids[i] - ids[i - 1] - 1) >> k) + 1 + k;
  return bits;
}

std::size_t VarintBytes(std::uint64_t v) {
  std::size_t n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : m_out(out) {}
  // Bits go into each byte lowest first; up to 7 pending bits plus 32 new ones fit the 64-bit
  // accumulator. value must have no bits at or above bits, or they would land in later positions.
  void Put(std::uint64_t value, unsigned bits) {  // bits <= 32
    m_acc |= value << m_used;
    m_used += bits;
    while (m_used >= 8) {
      m_out.push_back(static_cast<char>(m_acc & 0xFF));
      m_acc >>= 8;
      m_used -= 8;
    }
  }
  // Runs of 32 keep the final shift below 64; with n = 0 the last Put adds nothing.
  void Ones(std::uint64_t n) {
    for (; n >= 32; n -= 32) Put(0xFFFFFFFFu, 32);
    Put((std::uint64_t{1} << n) - 1, static_cast<unsigned>(n));
  }
  // The last partial byte is padded with zero bits.
  void Flush() {
    if (m_used) m_out.push_back(static_cast<char>(m_acc & 0xFF));
    m_acc = 0;
    m_used = 0;
  }

 private:
  std::string& m_out;
  std::uint64_t m_acc = 0;
  unsigned m_used = 0;
};

// At most five bytes are read (shift up to 28); a truncated varint fails.
bool GetVarint(const unsigned char*& p, const unsigned char* end, std::uint64_t* v) {
  std::uint64_t value = 0;
  for (unsigned shift = 0;; shift += 7) {
    if (p == end || shift > 28) return false;
    const unsigned char b = *p++;
    value |= std::uint64_t{b & 0x7Fu} << shift;
    if (!(b & 0x80)) break;
  }
  *v = value;
  return true;
}

}  // namespace

std::string PostingList::Pack() const {
  std::string out;
  // An empty list packs as the gaps tag alone, which decodes to no ids.
  if (!m_any) {
    out.push_back(kGaps);
    return out;
  }
  std::vector<std::uint32_t> ids;
  DecodeGaps(reinterpret_cast<const unsigned char*>(m_bytes.data()),
             reinterpret_cast<const unsigned char*>(m_bytes.data()) + m_bytes.size(), ids);
  // The smallest of three forms: varint gaps (one byte for most gaps of a
  // dense list), a bitmap (a gram most files hold), and Rice codes, which
  // spend about log2 of the mean gap and two bits more on each id: a third
  // less than varints for the many grams of one file in every copy of a
  // tree copied many times over.
  const std::uint64_t span = std::uint64_t{m_last} - m_first + 1;
  const std::uint64_t gapBytes = m_bytes.size();
  // One bit per id in [first, last] plus the first id as a varint. Example: ids 3 to 10 give a
  // span of 8, so 1 + 1 = 2 bytes.
  const std::uint64_t bitmapBytes = (span + 7) / 8 + VarintBytes(m_first);
  unsigned k = 0;
  std::uint64_t riceBits = RiceBits(ids, 0);
  if (ids.size() > 1) {
    // The mean of the gaps less one. Example: ids 0, 10, 20 give span 21 and 3 ids, so (21 - 3) /
    // 2 = 9.
    const std::uint64_t mean = (span - ids.size()) / (ids.size() - 1);
    unsigned guess = 0;
    while (guess < 31 && (std::uint64_t{2} << guess) <= mean) ++guess;
    // k is tried at guess - 1, guess and guess + 1 (2, 3 and 4 for a mean of 9). The first try is
    // always taken, so the k = 0 figure is replaced.
    for (unsigned t = guess > 0 ? guess - 1 : 0; t <= guess + 1 && t < 32; ++t) {
      const std::uint64_t bits = RiceBits(ids, t);
      if (t == (guess > 0 ? guess - 1 : 0) || bits < riceBits) {
        riceBits = bits;
        k = t;
      }
    }
  }
  const std::uint64_t riceBytes = 1 + VarintBytes(ids.size()) + VarintBytes(m_first) + (riceBits + 7) / 8;
  // On equal sizes gaps win, then the bitmap.
  if (gapBytes <= bitmapBytes && gapBytes <= riceBytes) {
    out.reserve(m_bytes.size() + 1);
    out.push_back(kGaps);
    out += m_bytes;
  } else if (bitmapBytes <= riceBytes) {
    out.push_back(kBitmap);
    PutVarint(out, m_first);
    const std::size_t head = out.size();
    // The bitmap starts zeroed; bit id - first is set, lowest bit of each byte first.
    out.resize(head + (span + 7) / 8, '\0');
    for (std::uint32_t id : ids) {
      const std::uint64_t bit = id - m_first;
      out[head + bit / 8] = static_cast<char>(out[head + bit / 8] | (1 << (bit % 8)));
    }
  } else {
    out.push_back(kRice);
    out.push_back(static_cast<char>(k));
    PutVarint(out, static_cast<std::uint32_t>(ids.size()));
    PutVarint(out, m_first);
    BitWriter bits(out);
    for (std::size_t i = 1; i < ids.size(); ++i) {
      // Ids strictly ascend, so a gap of 1 is coded as 0.
      const std::uint32_t gap = ids[i] - ids[i - 1] - 1;
      bits.Ones(gap >> k);
      bits.Put(0, 1);
      if (k) bits.Put(gap & ((std::uint64_t{1} << k) - 1), k);
    }
    bits.Flush();
  }
  return out;
}

bool PostingList::Decode(const void* bytes, std::size_t length, std::vector<std::uint32_t>& ids) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  const unsigned char* end = p + length;
  // Zero bytes are not a list: even an empty list carries its tag.
  if (length == 0) return false;
  if (*p == kGaps) return DecodeGaps(p + 1, end, ids);
  if (*p == kRice) return DecodeRice(p + 1, end, ids);
  if (*p != kBitmap) return false;
  ++p;
  std::uint64_t first = 0;
  for (unsigned shift = 0;; shift += 7) {
    if (p == end || shift > 28) return false;
    const unsigned char b = *p++;
    first |= std::uint64_t{b & 0x7Fu} << shift;
    if (!(b & 0x80)) break;
  }
  // Rejects a bitmap whose highest possible id, first + bits - 1, would not fit 32 bits.
  if (first + std::uint64_t(end - p) * 8 > 0x100000000ull) return false;
  for (std::uint64_t i = 0; p + i < end; ++i) {
    unsigned byte = p[i];
    while (byte) {
      // The lowest set bit comes out first and byte &= byte - 1 clears it, so ids are appended in
      // ascending order.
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
    // After the first value, a gap of zero would repeat an id, so it is rejected like an id past
    // 32 bits. Ids appended before a failure stay in ids.
    const std::uint64_t id = first ? gap : last + gap;
    if (id > 0xFFFFFFFFu || (!first && gap == 0)) return false;
    ids.push_back(static_cast<std::uint32_t>(id));
    last = id;
    first = false;
  }
  return true;
}

// Two-pointer merge: j only moves forward and matches are written over a's front, so a single pass
// serves both lists. It stops once b runs out.
void PostingList::Intersect(std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::size_t out = 0, j = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    while (j < b.size() && b[j] < a[i]) ++j;
    if (j == b.size()) break;
    if (b[j] == a[i]) a[out++] = a[i];
  }
  a.resize(out);
}

bool PostingList::DecodeRice(const unsigned char* p, const unsigned char* end, std::vector<std::uint32_t>& ids) {
  if (p == end) return false;
  const unsigned k = *p++;
  std::uint64_t count, id;
  // A Rice list holds at least one id, and the first id is read whole before the bit stream.
  if (k > 31 || !GetVarint(p, end, &count) || !GetVarint(p, end, &id) || count == 0 || id > 0xFFFFFFFFu)
    return false;
  // Each further id takes a bit at least.
  const std::uint64_t bitCount = std::uint64_t(end - p) * 8;
  // Bounds count by the bits left before anything is reserved.
  if (count - 1 > bitCount) return false;
  ids.reserve(ids.size() + static_cast<std::size_t>(count));
  ids.push_back(static_cast<std::uint32_t>(id));
  std::uint64_t bit = 0;
  // Reads n bits, lowest first, from the current bit, failing past the end.
  auto take = [&](unsigned n, std::uint64_t* v) {
    if (bit + n > bitCount) return false;
    std::uint64_t value = 0;
    for (unsigned i = 0; i < n; ++i, ++bit) value |= std::uint64_t{(p[bit >> 3] >> (bit & 7)) & 1u} << i;
    *v = value;
    return true;
  };
  for (std::uint64_t i = 1; i < count; ++i) {
    std::uint64_t q = 0;
    for (;;) {
      if (bit >= bitCount) return false;
      // Whole bytes of ones at a time where the quotient is long.
      if ((bit & 7) == 0 && p[bit >> 3] == 0xFF) {
        q += 8;
        bit += 8;
        continue;
      }
      if (!((p[bit >> 3] >> (bit & 7)) & 1u)) break;
      ++q;
      ++bit;
    }
    ++bit;  // the stop bit
    std::uint64_t low = 0;
    if (k && !take(k, &low)) return false;
    // Checked before the shift so that q << k cannot wrap.
    if (q > 0xFFFFFFFFu) return false;
    // Example, k = 2: bits 1, 1, 0 then low bits 1, 0 give q = 2 and low = 1, so the id grows by
    // (2 << 2) + 1 + 1 = 10.
    id += (q << k) + low + 1;
    if (id > 0xFFFFFFFFu) return false;
    ids.push_back(static_cast<std::uint32_t>(id));
  }
  // Only the padding of the last byte may follow.
  return (bitCount - bit) < 8;
}
