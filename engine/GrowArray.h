#pragma once
// A contiguous array of plain records that grows by 100 zeroed entries and
// reports allocation failure instead of throwing. Steps of 100 stay linear
// for long lists: past a few hundred KiB realloc moves the pages of the
// array instead of copying its bytes, so growing it geometrically gains
// nothing but unused memory.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <typename T>
class GrowArray {
  static_assert(std::is_trivially_copyable_v<T>, "records are plain data");

 public:
  static constexpr std::uint32_t kStep = 100;

  GrowArray() = default;
  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;
  ~GrowArray() { Free(); }

  // Appends a zeroed record; nullptr when memory is out.
  T* Append() {
    if (m_count == m_capacity) {
      std::uint32_t capacity = m_capacity + kStep;
      void* grown = std::realloc(m_items, sizeof(T) * capacity);
      if (!grown) return nullptr;
      m_items = static_cast<T*>(grown);
      std::memset(static_cast<void*>(m_items + m_capacity), 0, sizeof(T) * kStep);
      m_capacity = capacity;
    }
    return &m_items[m_count++];
  }

  // Room for at least n records in one allocation, still a whole number of
  // steps: a table of thousands of records is not grown a step at a time.
  bool Reserve(std::uint32_t n) {
    if (n <= m_capacity) return true;
    const std::uint32_t capacity = WholeSteps(n);
    void* grown = std::realloc(m_items, sizeof(T) * capacity);
    if (!grown) return false;
    m_items = static_cast<T*>(grown);
    std::memset(static_cast<void*>(m_items + m_capacity), 0, sizeof(T) * (capacity - m_capacity));
    m_capacity = capacity;
    return true;
  }

  // Empties the array but keeps its memory; the records are zeroed again.
  void Clear() {
    if (m_count) std::memset(static_cast<void*>(m_items), 0, sizeof(T) * m_count);  // never memset(nullptr)
    m_count = 0;
  }

  // Makes the array a copy of n records; false when memory is out.
  bool Assign(const T* from, std::uint32_t n) {
    if (n > m_capacity) {
      // Fresh memory: the copied records need no zeroing first, only the rest.
      const std::uint32_t capacity = WholeSteps(n);
      T* fresh = static_cast<T*>(std::malloc(sizeof(T) * capacity));
      if (!fresh) return false;
      std::free(m_items);
      m_items = fresh;
      m_capacity = capacity;
      std::memcpy(static_cast<void*>(m_items), from, sizeof(T) * n);
      std::memset(static_cast<void*>(m_items + n), 0, sizeof(T) * (capacity - n));
      m_count = n;
      return true;
    }
    Clear();
    if (n) std::memcpy(static_cast<void*>(m_items), from, sizeof(T) * n);
    m_count = n;
    return true;
  }

  void Free() {
    std::free(m_items);
    m_items = nullptr;
    m_count = m_capacity = 0;
  }

  T* begin() { return m_items; }
  T* end() { return m_items + m_count; }
  const T* begin() const { return m_items; }
  const T* end() const { return m_items + m_count; }
  T& operator[](std::uint32_t i) { return m_items[i]; }
  const T& operator[](std::uint32_t i) const { return m_items[i]; }
  std::uint32_t Count() const { return m_count; }
  std::uint32_t Capacity() const { return m_capacity; }
  T* Last() { return m_count ? &m_items[m_count - 1] : nullptr; }

 private:
  static std::uint32_t WholeSteps(std::uint32_t n) { return (n + kStep - 1) / kStep * kStep; }

  T* m_items = nullptr;
  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
};
