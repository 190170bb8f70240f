#pragma once
// Runs the engine on a text and hands back its output lines as fields.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextEncoding.h"

namespace enginetest {

struct Keyword {
  std::string text;
  std::string options;
};

struct Outcome {
  int rc = 0;
  std::uint32_t hits = 0;
  std::vector<std::vector<std::string>> rows;  // seven fields each
  std::string raw;                             // the output file's bytes

  // "line:word" of every row, the compact form most tables compare.
  std::vector<std::string> LineWords() const;
};

Outcome Search(const std::string& text, const std::vector<Keyword>& keywords,
               const std::string& mode = "001", bool pathDelimiters = false);
Outcome SearchFile(const std::string& path, const std::vector<Keyword>& keywords,
                   const std::string& mode = "001",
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
