#pragma once
// A posting list: the ascending ids of the files that hold a gram. It grows
// as the gaps between them in LEB128 varints (most gaps fit a byte or two);
// stored, it is whichever is smallest of those varints, a bitmap (one bit
// per id from the first: a gram most files hold) and Rice codes of the
// gaps. The first byte says which.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PostingList {
 public:
  // Appends id (above the last one appended, or the list's first).
  void Append(std::uint32_t id);
  const std::string& Bytes() const { return m_bytes; }
  bool Empty() const { return m_bytes.empty(); }
  void Clear();

  // The stored form of the list.
  std::string Pack() const;
  // Appends the ids a stored list holds to ids; false when the bytes are
  // not such a list (nothing trustworthy was appended then).
  static bool Decode(const void* bytes, std::size_t length, std::vector<std::uint32_t>& ids);
  // The ids in both ascending lists, into a.
  static void Intersect(std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

 private:
  static bool DecodeGaps(const unsigned char* p, const unsigned char* end, std::vector<std::uint32_t>& ids);
  static bool DecodeRice(const unsigned char* p, const unsigned char* end, std::vector<std::uint32_t>& ids);

  std::string m_bytes;
  std::uint32_t m_first = 0;
  std::uint32_t m_last = 0;
  bool m_any = false;
};
