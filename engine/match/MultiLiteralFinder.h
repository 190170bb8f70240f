#pragma once
// Many literals found in one pass (Vectorscan's literal matcher). The width
// forms of a keyword run to dozens of literals, past what the probe finder
// of LiteralPrefilter does well with its per-literal compares.
#include <cstdint>
#include <string>
#include <vector>

struct hs_database;

class MultiLiteralFinder {
 public:
  MultiLiteralFinder() = default;
  ~MultiLiteralFinder();
  MultiLiteralFinder(const MultiLiteralFinder&) = delete;
  MultiLiteralFinder& operator=(const MultiLiteralFinder&) = delete;

  // The literals (none empty, none holding CR or LF), each with its ASCII
  // letters in either case where caseless says so. False when the matcher
  // cannot take them; Find must not be called then.
  bool Build(const std::vector<std::string>& literals, const std::vector<bool>& caseless);
  bool Ready() const { return m_database != nullptr; }

  // What one scan of one text has found ahead of its position. The matcher
  // does not promise its matches in text order, so a stretch of whole lines
  // is scanned at once and its matches kept, sorted, for the next calls.
  struct Cursor {
    std::vector<std::uint32_t> lasts;  // each match's last byte, ascending
    std::size_t next = 0;
    std::uint32_t scannedTo = 0;  // a line start, or the text's end
  };

  // The offset of the last byte of the first literal that stands wholly at
  // or after `from` (a line start), or length when none does. Calls for one
  // text share a cursor and come with `from` never going back.
  std::uint32_t Find(const unsigned char* text, std::uint32_t from, std::uint32_t length, Cursor& cursor) const;

 private:
  hs_database* m_database = nullptr;
  std::uint64_t m_serial = 0;  // tells a thread's scratch which database it was sized for
};
