#pragma once
// Runs the engine on a text the way the program's searches do (compiled
// conditions, a searcher, the records kept in memory) and hands back the
// results as the fields of the output file's lines.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Records.h"
#include "platform/StopToken.h"
#include "platform/TextEncoding.h"

class CompiledConditions;

namespace enginetest {

struct Keyword {
  std::string text;
  std::string options;
};

// How one search runs.
struct RunOptions {
  RunOptions(bool fast = true, platform::StopToken stopToken = {}) : fastPaths(fast), stop(std::move(stopToken)) {}
  bool fastPaths;            // off: every character gets its full round (the plain loop)
  platform::StopToken stop;  // never stopped unless given
};

struct Outcome {
  int rc = 0;
  std::uint32_t hits = 0;
  std::vector<std::vector<std::string>> rows;  // seven fields each, as an output line holds them

  // "line:word" of every row, the compact form most tables compare.
  std::vector<std::string> LineWords() const;
};

// The conditions are given as the entry points take them (mode, keyword and
// option strings); every result is kept, whatever the mode's output digit.
Outcome Search(const std::string& text, const std::vector<Keyword>& keywords,
               const std::string& mode = "001", bool pathDelimiters = false, const RunOptions& run = {});
Outcome SearchFile(const std::string& path, const std::vector<Keyword>& keywords,
                   const std::string& mode = "001",
                   platform::EncodingChoice encoding = platform::EncodingChoice::Auto, const RunOptions& run = {});

// The same search through ZorbSearchText and its output file (written only
// when the mode asks for it): the call's result, hit count and the file's bytes.
struct OutputFile {
  int rc = 0;
  std::uint32_t hits = 0;
  std::string bytes;
};
OutputFile SearchToOutputFile(const std::string& text, const std::vector<Keyword>& keywords,
                              const std::string& mode = "001");

// One file searched by ParallelSearch on one thread, read whole (blockBytes
// 0) or in blocks of that size: the first result code that was not 0, and
// the file's records.
struct FileRecords {
  int rc = 0;
  std::vector<HitRecord> records;
};
FileRecords SearchFileRecords(const CompiledConditions& compiled, const std::string& path, std::size_t blockBytes,
                              platform::EncodingChoice encoding = platform::EncodingChoice::Auto);

// Splits one output line into its quoted fields.
std::vector<std::string> SplitOutputLine(const std::string& line);

// A file in the temporary folder with the given bytes; removed on destruction.
class TempText {
 public:
  explicit TempText(const std::string& bytes);
  ~TempText();
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace enginetest
