/*
 * Finds, with Hyperscan, where any of a set of literals ends in a text. Build compiles the
 * literals into one block-mode database and stamps it with a fresh serial. Find scans the text one
 * stretch at a time into the caller's cursor, which holds the sorted last-byte offsets of the
 * stretch scanned last and hands them out in order. Each thread keeps one scratch space, allocated
 * again whenever it meets a database whose serial it was not last allocated for.
 */
#include "engine/match/MultiLiteralFinder.h"

#include <hs.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Gives each successful Build a distinct serial, across all finders and threads.
std::atomic<std::uint64_t> g_serials{0};

// Each thread's scratch space, grown for the databases it scans.
struct ThreadScratch {
  hs_scratch_t* scratch = nullptr;
  // Serial of the database the scratch was last allocated for; 0 matches none, since serials start
  // at 1.
  std::uint64_t sizedFor = 0;
  ~ThreadScratch() {
    if (scratch) hs_free_scratch(scratch);
  }
};
thread_local ThreadScratch t_scratch;

// A stretch of this many bytes or more, to its next line start, per scan.
constexpr std::uint32_t kStretch = 256 * 1024;

// Records the match's last byte (to is one past it), relative to the stretch; returning 0 lets the
// scan report every match.
int OnMatch(unsigned int, unsigned long long, unsigned long long to, unsigned int, void* context) {
  static_cast<std::vector<std::uint32_t>*>(context)->push_back(static_cast<std::uint32_t>(to - 1));
  return 0;
}

}  // namespace

MultiLiteralFinder::~MultiLiteralFinder() {
  if (m_database) hs_free_database(m_database);
}

// Literal i gets id i and is caseless when caseless[i]; an empty list, a size mismatch or an empty
// literal leaves no database.
bool MultiLiteralFinder::Build(const std::vector<std::string>& literals, const std::vector<bool>& caseless) {
  if (m_database) hs_free_database(m_database);
  m_database = nullptr;
  if (literals.empty() || literals.size() != caseless.size()) return false;
  std::vector<const char*> texts;
  std::vector<std::size_t> lengths;
  std::vector<unsigned> flags, ids;
  for (std::size_t i = 0; i < literals.size(); ++i) {
    if (literals[i].empty()) return false;
    texts.push_back(literals[i].data());
    lengths.push_back(literals[i].size());
    flags.push_back(caseless[i] ? HS_FLAG_CASELESS : 0u);
    ids.push_back(static_cast<unsigned>(i));
  }
  hs_compile_error_t* error = nullptr;
  if (hs_compile_lit_multi(texts.data(), flags.data(), ids.data(), lengths.data(),
                           static_cast<unsigned>(texts.size()), HS_MODE_BLOCK, nullptr, &m_database,
                           &error) != HS_SUCCESS) {
    hs_free_compile_error(error);
    m_database = nullptr;
    return false;
  }
  m_serial = ++g_serials;
  return true;
}

std::uint32_t MultiLiteralFinder::Find(const unsigned char* text, std::uint32_t from, std::uint32_t length,
                                       Cursor& cursor) const {
  // A from past everything scanned starts the cursor afresh there; an earlier from reuses the
  // offsets already found.
  if (from >= cursor.scannedTo) {
    cursor.lasts.clear();
    cursor.next = 0;
    cursor.scannedTo = from;
  }
  for (;;) {
    while (cursor.next < cursor.lasts.size() && cursor.lasts[cursor.next] < from) ++cursor.next;
    if (cursor.next < cursor.lasts.size()) return cursor.lasts[cursor.next];
    if (cursor.scannedTo >= length) return length;
    // The next stretch ends at a line start, so no literal is cut in two.
    const std::uint32_t start = cursor.scannedTo;
    std::uint32_t end = length;
    // Example: 300000 bytes left gives end = start + 262144, then end moves on until the byte
    // before it is CR or LF, or end reaches length.
    if (length - start > kStretch) {
      end = start + kStretch;
      while (end < length && text[end - 1] != '\n' && text[end - 1] != '\r') ++end;
    }
    cursor.lasts.clear();
    cursor.next = 0;
    cursor.scannedTo = end;
    if (t_scratch.sizedFor != m_serial) {
      // Without scratch, the stretch's start is returned as a candidate.
      if (hs_alloc_scratch(m_database, &t_scratch.scratch) != HS_SUCCESS) return start;
      t_scratch.sizedFor = m_serial;
    }
    // A failed scan leaves the stretch to the rounds: a candidate at its start.
    if (hs_scan(m_database, reinterpret_cast<const char*>(text + start), end - start, 0, t_scratch.scratch,
                OnMatch, &cursor.lasts) != HS_SUCCESS) {
      // Rewinding scannedTo makes the next call scan this stretch again.
      cursor.scannedTo = start;
      return std::max(start, from);
    }
    for (std::uint32_t& last : cursor.lasts) last += start;
    // Sorted so the skip at the top of the loop stops at the first offset at or after from.
    std::sort(cursor.lasts.begin(), cursor.lasts.end());
  }
}
