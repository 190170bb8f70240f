#pragma once
// The listing's read-only views of a keyword search's rows on standard
// output: the rows with context lines and highlighted hits, one JSON object
// per hit, a count per file, or the names of the files with hits. The rows
// come in file order; the views only read them (saved lists do not change).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/FileLines.h"
#include "platform/TextEncoding.h"
#include "search/RowReceiver.h"

class CSearchResult;

struct HitViewOptions {
  enum class Mode { kRows, kJson, kCount, kFiles };
  Mode mode = Mode::kRows;
  std::uint32_t before = 0, after = 0;  // context lines
  bool color = false;
  bool null = false;  // file names end with NUL instead of ':'
  platform::EncodingChoice encoding = platform::EncodingChoice::Auto;
};

class HitViewPrinter : public RowReceiver {
 public:
  explicit HitViewPrinter(const HitViewOptions& options);
  bool Receive(std::vector<std::unique_ptr<CSearchResult>>& rows) override;
  // Ends the last file (its trailing context or its count).
  void Finish();
  std::uint64_t Count() const { return m_count; }

 private:
  void StartFile(const std::string& file);
  void EndFile();
  void Row(const CSearchResult& row);
  void AfterContext(std::uint32_t limit);  // the last hit's following lines, up to line limit
  void ContextLine(std::uint32_t number);
  std::string FileName() const;  // UTF-8, coloured when asked

  HitViewOptions m_options;
  std::string m_out;
  std::uint64_t m_count = 0;
  std::string m_file;  // CP932, the file whose rows are being printed
  bool m_inFile = false;
  bool m_anyGroup = false;
  std::uint64_t m_fileHits = 0;
  FileLines m_lines;
  bool m_linesLoaded = false;
  std::uint32_t m_printed = 0;  // the last line printed of the file
  std::uint32_t m_lastHit = 0;  // the line of the file's last hit
};

// The JSON form of a UTF-8 text, with its quotes.
std::string JsonString(const std::string& utf8);
