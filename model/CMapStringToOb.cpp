/*
 * Keeps string keys and their owned objects in 17 bucket lists, each node's key viewed by an index
 * for lookups, and writes and reads them in the archive's map layout. The index is a
 * std::unordered_map from key view to list node. Every change to a bucket is paired with the same
 * change to the index, so that lookups, iteration and the count agree. Loading goes through SetAt,
 * and nesting depth is counted across the recursive loads of inner maps.
 */
#include "model/CMapStringToOb.h"

#include "framework/CArchive.h"

IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)

namespace {

// The outer map of a document, its inner maps and theirs. A file nesting
// deeper is not one of ours, and unbounded nesting would exhaust the stack.
constexpr int kMaxLoadDepth = 3;
// Counted per thread, so each thread's loads keep their own depth.
thread_local int t_loadDepth = 0;

class LoadDepthGuard {
 public:
  LoadDepthGuard() {
    if (t_loadDepth >= kMaxLoadDepth) throw CArchiveException(CArchiveException::badClass);
    ++t_loadDepth;
  }
  ~LoadDepthGuard() { --t_loadDepth; }
  LoadDepthGuard(const LoadDepthGuard&) = delete;
  LoadDepthGuard& operator=(const LoadDepthGuard&) = delete;
};

}  // namespace

std::uint32_t CMapStringToOb::HashKey(std::string_view key) {
  std::uint32_t h = 0;
  // The byte goes through signed char, so a byte of 0x80 or more adds a negative value, wrapped
  // modulo 2^32. For example "ab" gives 97, then 97 * 33 + 98 = 3299, and 3299 % 17 = 1, so bucket
  // 1.
  for (char c : key) h = h * 33 + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  return h;
}

CObject* CMapStringToOb::Lookup(std::string_view key) const {
  auto it = m_index.find(key);
  return it == m_index.end() ? nullptr : it->second->value.get();
}

CObject* CMapStringToOb::SetAt(std::string_view key, std::unique_ptr<CObject> value) {
  auto it = m_index.find(key);
  if (it != m_index.end()) {
    it->second->value = std::move(value);
    return it->second->value.get();
  }
  Bucket& bucket = m_buckets[BucketOf(key)];
  // List nodes never move, so the index may hold a view of this node's key.
  bucket.push_front(Entry{std::string(key), std::move(value)});
  try {
    m_index.emplace(bucket.front().key, bucket.begin());
  } catch (...) {
    // Keeps the bucket and the index in step when the index cannot take the entry.
    bucket.pop_front();
    throw;
  }
  return bucket.front().value.get();
}

std::unique_ptr<CObject> CMapStringToOb::Detach(std::string_view key) {
  auto it = m_index.find(key);
  if (it == m_index.end()) return nullptr;
  Bucket::iterator node = it->second;
  std::unique_ptr<CObject> value = std::move(node->value);
  // The index entry goes first, since its key views the string that erasing the node frees.
  m_index.erase(it);
  m_buckets[BucketOf(key)].erase(node);
  return value;
}

bool CMapStringToOb::RemoveKey(std::string_view key) {
  if (!m_index.contains(key)) return false;
  Detach(key);
  return true;
}

void CMapStringToOb::RemoveAll() {
  // The index is cleared before the nodes its keys view are freed.
  m_index.clear();
  for (Bucket& bucket : m_buckets) bucket.clear();
}

void CMapStringToOb::Swap(CMapStringToOb& other) noexcept {
  // std::list swap keeps the nodes and their iterators, so each swapped index still points into
  // its own buckets.
  m_buckets.swap(other.m_buckets);
  m_index.swap(other.m_index);
}

bool CMapStringToOb::ValuesAreKindOf(const CRuntimeClass* cls) const {
  for (const Entry& entry : *this)
    if (!entry.value || !entry.value->IsKindOf(cls)) return false;
  return true;
}

void CMapStringToOb::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(GetCount());
    for (const Entry& entry : *this) {
      ar.WriteString(entry.key);
      ar.WriteObject(entry.value.get());
    }
    return;
  }

  // A fourth nested load throws badClass; the destructor lowers the depth again even when the read
  // throws.
  LoadDepthGuard depth;
  for (std::uint32_t n = ar.ReadCount(); n > 0; --n) {
    std::string key = ar.ReadString();
    bool isNew = false;
    CObject* value = ar.ReadObject(CObject::GetThisClass(), &isNew);
    if (!value) continue;
    if (!isNew) throw CArchiveException(CArchiveException::badIndex);
    // Owned before the duplicate check, so the throw deletes the new object.
    std::unique_ptr<CObject> owned(value);
    // Not written by this program; replacing would free an object the archive still names.
    if (m_index.contains(key)) throw CArchiveException(CArchiveException::badIndex);
    SetAt(key, std::move(owned));
  }
}
