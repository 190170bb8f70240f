#pragma once
// One worker's reading of the files it searches: each file is opened and read
// once, its start decides whether it is a text file at all, and the buffer is
// kept from file to file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/TextEncoding.h"

// What the start of a file said about searching it.
enum class FileVerdict : unsigned char {
  Text,
  NotText,     // binary (or empty): left out
  Unreadable,  // its permissions refuse this user, or its start could not be read
};

class FileReader {
 public:
  explicit FileReader(platform::EncodingChoice encoding) : m_encoding(encoding) {}
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();

  // A piece of a large file's CP932 text that starts and ends at a line
  // start (text[length] is 0), with the lines and text bytes before it. A
  // block at offset 0 starts the text: whatever blocks before it gave is
  // void (the file changed while it was read, and is read again).
  struct Block {
    const unsigned char* text;
    std::uint64_t length;
    std::uint64_t offset;
    std::uint32_t linesBefore;
    bool last;  // the text ends with this block
  };
  // Takes one block; a nonzero result code ends the reading with that code.
  using BlockSearch = std::function<int(const Block&)>;

  // Reads the file at path, to its end whatever size it says it has. 0 with
  // *verdict Text: Bytes() holds the file's CP932 text (ToSearchText) and
  // one zero byte after it, or, when blocks is given and the file is larger
  // than a block, each block of the text went to *blocks in turn and Bytes()
  // is null. 0 with another verdict: nothing to search. Otherwise a result
  // code: 1002 no status, 1003 cannot open, 1004 it shrank while read in
  // blocks and again when read once more, 1005 a line (or the text, read
  // whole) of 4 GiB or more, or one there is no memory for, -1003 a read
  // failed, or what *blocks returned. A binary file is read no further than
  // its start.
  // listedSize: the size the listing found, taken instead of asking the file.
  int Read(const char* path, FileVerdict* verdict, const BlockSearch* blocks = nullptr,
           const std::uint64_t* listedSize = nullptr);

  // Paths below folderPath are opened from folder, an open folder the
  // caller keeps open while reading (-1: every path alone).
  void SetFolder(int folder, std::string folderPath);

  // The size of the file last read, as its reading found it (0 when it
  // could not be opened).
  std::uint64_t FileSize() const { return m_size; }
  const unsigned char* Bytes() const { return m_text; }
  std::uint32_t Length() const { return m_length; }

  // The size of a block (tests make it small); a single line longer than
  // that grows the buffer to hold it, up to the line limit.
  void SetBlockBytes(std::size_t bytes) { m_blockBytes = bytes; }
  // What a character without a CP932 form becomes (two bytes; ToSearchText).
  void SetPlaceholder(std::string_view placeholder) { m_placeholder = placeholder; }
  static constexpr std::size_t kDefaultBlockBytes = 8u << 20;
  // The longest text searched in one piece: a block, or a text read whole
  // (tests make it small). The engine's offsets are 32-bit.
  void SetLineLimit(std::uint64_t bytes) { m_lineLimit = bytes; }
  static constexpr std::uint64_t kDefaultLineLimit = 0xFFFFFFFEull;
  // Called between two blocks (tests change the file there).
  void SetBetweenBlocks(std::function<void()> hook) { m_betweenBlocks = std::move(hook); }

 private:
  bool Reserve(std::size_t bytes);
  // The path's part below the folder, or null when it is not below it.
  const char* Below(const char* path) const;
  // The open file, in blocks or whole. size: what the file or the listing
  // said, a hint only.
  int ReadOpen(int fd, std::uint64_t size, const BlockSearch* blocks, FileVerdict* verdict);
  // The whole file, from its start, to its end.
  int ReadWhole(int fd, std::uint64_t size, FileVerdict* verdict);
  // The file in blocks; 1004 when it ended before size bytes (it shrank).
  int ReadBlocks(int fd, std::uint64_t size, const BlockSearch& blocks, FileVerdict* verdict);
  // Starts the reading of blocks at the file offset.
  bool SeekTo(int fd, std::uint64_t offset);
  // Fills the buffer after the m_filled bytes it holds and cuts the next
  // block at the last line start in it, growing the buffer while no line
  // start is found; at the end of the file the block is all that is left.
  // *cut: the block's length; *last: nothing follows. 0, or 1005 (the
  // line outgrew the limit or memory), -1003 (a read failed). The buffer
  // holds at least m_blockLimit + 1 bytes. utf16: lines end at units.
  int NextBlock(int fd, std::size_t* cut, bool* last, bool utf16 = false);
  // Drops the block just taken, keeping what follows it.
  void DropBlock(std::size_t cut);
  // Whether the whole file is UTF-8 rather than CP932 (as Detect would say
  // of it whole), reading blocks from the buffer's block on, only as far as
  // needed; what came before it was ASCII.
  // 0, or what NextBlock returned.
  int DetectUtf8(int fd, bool* utf8);
  // Grows the buffer to hold bytes, keeping what it holds; false: no memory.
  bool Grow(std::size_t bytes);

  std::size_t m_blockBytes = kDefaultBlockBytes;
  std::uint64_t m_lineLimit = kDefaultLineLimit;
  std::function<void()> m_betweenBlocks;
  std::size_t m_blockLimit = 0;  // the longest block now: m_blockBytes, or more for a long line
  std::size_t m_filled = 0;   // bytes in the buffer while reading blocks
  std::size_t m_scanned = 0;  // the buffer's bytes already looked through for a line start
  std::uint64_t m_read = 0;   // bytes of the file read so far
  bool m_atEnd = false;       // the file's end was reached
  bool m_bigEndian = false;   // a UTF-16 file read in blocks is big-endian

  platform::EncodingChoice m_encoding;
  int m_folder = -1;
  std::string m_folderPath;
  char* m_buffer = nullptr;  // malloc'd, kept for the next file
  std::size_t m_capacity = 0;
  std::string m_form;  // a UTF-8 or UTF-16 file's CP932 form
  std::string m_placeholder = platform::TextEncoding::kPlaceholder;
  const unsigned char* m_text = nullptr;
  std::uint32_t m_length = 0;
  std::uint64_t m_size = 0;
};
