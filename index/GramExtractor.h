#pragma once
// The distinct grams of a text's folded form. A gram is the run of whole
// folded units that starts at a unit and holds three bytes or more (at most
// four: two double-byte characters, or two letters and one), packed into a
// number. Grams that would hold a line break are left out: no match holds one.
#include <cstddef>
#include <cstdint>
#include <vector>

class GramExtractor {
 public:
  GramExtractor();

  // Adds the grams of a text (or of a piece that ends at a line start).
  void Add(const unsigned char* text, std::size_t length);
  // The grams added since the last Take, in ascending order, each once.
  std::vector<std::uint32_t> Take();

  // The grams of one folded run of a keyword (the same packing), in the
  // order they stand; calls fn(gram) for each.
  template <typename Fn>
  static void ForEachGram(const unsigned char* bytes, const unsigned char* unitLengths, std::size_t units, Fn fn) {
    Window w;
    for (std::size_t u = 0; u < units; ++u) {
      const std::uint32_t unit = unitLengths[u] == 2 ? (std::uint32_t{bytes[0]} << 8 | bytes[1]) : bytes[0];
      w.Push(unit, unitLengths[u], fn);
      bytes += unitLengths[u];
    }
  }

 private:
  // The grams still growing: at most three start within the last three bytes.
  struct Window {
    std::uint32_t key[3];
    unsigned bytes[3];
    unsigned count = 0;
    template <typename Fn>
    void Push(std::uint32_t unit, unsigned length, Fn& fn) {
      unsigned kept = 0;
      for (unsigned k = 0; k < count; ++k) {
        const std::uint32_t grown = key[k] << (8 * length) | unit;
        const unsigned size = bytes[k] + length;
        if (size >= 3) {
          fn(grown);
        } else {
          key[kept] = grown;
          bytes[kept++] = size;
        }
      }
      key[kept] = unit;
      bytes[kept++] = length;
      count = kept;
    }
  };
  void Insert(std::uint32_t gram);

  std::vector<std::uint64_t> m_seen;  // one bit per gram below 2^24
  std::vector<std::uint32_t> m_wide;  // open addressing for the larger ones, 0 empty
  std::size_t m_wideCount = 0;
  std::vector<std::uint32_t> m_grams;
};
