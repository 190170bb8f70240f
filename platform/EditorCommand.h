#pragma once
// The external-editor setting: a command line with {file}, {line} and
// {column}. It is split into arguments first, as a shell would split it
// (blanks; '...' and "..." quoting; a backslash takes the next character
// literally, except inside '...'), and only then are the placeholders put
// into those arguments. No shell ever sees it, so a file name, whatever it
// holds, is always exactly one argument (or part of one) and cannot change
// what the command does.
#include <string>
#include <vector>

namespace platform {

class EditorCommand {
 public:
  static constexpr const char* kDefault = "xdg-open {file}";

  // The arguments (UTF-8), or empty when the setting is empty or has an
  // unclosed quote.
  static std::vector<std::string> Arguments(const std::string& setting, const std::string& file, int line,
                                            int column);
  // The setting split into words, placeholders untouched; false on an
  // unclosed quote.
  static bool Split(const std::string& setting, std::vector<std::string>* words);
};

}  // namespace platform
