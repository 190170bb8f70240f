#pragma once
// A unified diff ("---"/"+++" headers, "@@" hunks, 3 lines of context) of two
// versions of a text. Lines end at CR LF, CR or LF; the ends are not shown.
#include <string>
#include <string_view>
#include <vector>

class UnifiedDiff {
 public:
  // Empty when the texts have the same lines. Texts with the same number of
  // lines are compared line by line; otherwise the lines between the common
  // start and end form one change.
  static std::string Make(const std::string& oldLabel, const std::string& newLabel, std::string_view before,
                          std::string_view after);

 private:
  struct Line {
    std::string_view text;
    bool ended;  // a line end follows it
  };
  static std::vector<Line> SplitLines(std::string_view text);
};
