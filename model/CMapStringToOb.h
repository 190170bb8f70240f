#pragma once
// A string-keyed map of owned objects that iterates in the framework map's
// order, which the saved files and CSV exports follow: 17 hash buckets in
// ascending order, the most recently entered key first within a bucket.
// Keys are CP932 bytes compared byte for byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/CObject.h"

class CMapStringToOb : public CObject {
  DECLARE_SERIAL(CMapStringToOb)

 public:
  static constexpr std::uint32_t kHashTableSize = 17;

  struct Entry {
    std::string key;
    std::unique_ptr<CObject> value;
  };
  using Bucket = std::list<Entry>;

  // Walks the entries in map order. Adding or removing keys invalidates it.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = const Entry*;
    using reference = const Entry&;

    const_iterator() = default;
    reference operator*() const { return *m_it; }
    pointer operator->() const { return &*m_it; }
    const_iterator& operator++() {
      ++m_it;
      SkipEmpty();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const const_iterator& o) const {
      return m_bucket == o.m_bucket && (m_bucket == kHashTableSize || m_it == o.m_it);
    }

   private:
    friend class CMapStringToOb;
    const_iterator(const std::array<Bucket, kHashTableSize>* buckets, std::uint32_t bucket)
        : m_buckets(buckets), m_bucket(bucket) {
      if (m_bucket < kHashTableSize) m_it = (*m_buckets)[m_bucket].begin();
      SkipEmpty();
    }
    void SkipEmpty() {
      while (m_bucket < kHashTableSize && m_it == (*m_buckets)[m_bucket].end()) {
        if (++m_bucket < kHashTableSize) m_it = (*m_buckets)[m_bucket].begin();
      }
    }

    const std::array<Bucket, kHashTableSize>* m_buckets = nullptr;
    std::uint32_t m_bucket = kHashTableSize;
    Bucket::const_iterator m_it;
  };

  CMapStringToOb() = default;
  CMapStringToOb(const CMapStringToOb&) = delete;
  CMapStringToOb& operator=(const CMapStringToOb&) = delete;

  // h = h * 33 + c over the key's bytes taken as signed values, modulo 2^32.
  static std::uint32_t HashKey(std::string_view key);
  static std::uint32_t BucketOf(std::string_view key) { return HashKey(key) % kHashTableSize; }

  std::size_t GetCount() const { return m_index.size(); }
  bool IsEmpty() const { return m_index.empty(); }

  // The key's value, or nullptr when the key is absent.
  CObject* Lookup(std::string_view key) const;

  // Enters value under key and returns it. A new key becomes the first of its
  // bucket; a key already present keeps its place and its former value is
  // deleted.
  CObject* SetAt(std::string_view key, std::unique_ptr<CObject> value);
  // Removes the key and deletes its value; the other keys keep their order.
  // False when the key is absent.
  bool RemoveKey(std::string_view key);
  // Removes the key and hands its value to the caller (nullptr when absent).
  std::unique_ptr<CObject> Detach(std::string_view key);
  // Deletes every value and empties the map.
  void RemoveAll();
  void Swap(CMapStringToOb& other) noexcept;
  // Whether every value is of class cls or derived from it.
  bool ValuesAreKindOf(const CRuntimeClass* cls) const;

  const_iterator begin() const { return const_iterator(&m_buckets, 0); }
  const_iterator end() const { return const_iterator(); }

  // The framework's map layout: the archive count of the entries, then per
  // entry in map order the key as an archive string and the value as an
  // archive object. Loading adds the entries in file order; it refuses a key
  // read twice, a value that refers back to an earlier object (it would have
  // two owners) and maps nested deeper than any file of this program holds.
  // Empty (no-object) values are dropped.
  void Serialize(CArchive& ar) override;

 private:
  std::array<Bucket, kHashTableSize> m_buckets;
  // Views the keys held in the buckets' nodes, which never move.
  std::unordered_map<std::string_view, Bucket::iterator> m_index;
};

