/*
 * Turns the editor setting into an argument list in two stages: Split breaks the text into words,
 * and Arguments then fills the placeholders inside each word, so no value ever goes through word
 * splitting.
 */
#include "platform/EditorCommand.h"


namespace platform {

bool EditorCommand::Split(const std::string& setting, std::vector<std::string>* words) {
  words->clear();
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (std::size_t i = 0; i < setting.size(); ++i) {
    const char c = setting[i];
    // Inside '...' every character, a backslash too, is taken as it is until the closing quote.
    if (quote == '\'') {
      if (c == '\'') quote = 0;
      else word += c;
    } else if (c == '\\' && i + 1 < setting.size()) {
      // A backslash also works inside "...", for any next character; a backslash that ends the
      // setting falls through and stays a plain character.
      word += setting[++i];
      inWord = true;
    } else if (quote == '"') {
      if (c == '"') quote = 0;
      else word += c;
    } else if (c == '\'' || c == '"') {
      // Opening a quote already starts a word, so '' or "" gives one empty argument.
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) words->push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quote) return false;
  if (inWord) words->push_back(word);
  return true;
}

std::vector<std::string> EditorCommand::Arguments(const std::string& setting, const std::string& file, int line,
                                                  int column) {
  std::vector<std::string> words;
  if (!Split(setting, &words)) return {};
  // One pass per word, each placeholder replaced by its value as it stands:
  // a file name holding "{line}" stays as it is.
  for (std::string& w : words) {
    std::string out;
    for (std::size_t i = 0; i < w.size();) {
      // compare stops at the end of the word, so a cut-off "{fil" at the end matches no
      // placeholder and is copied as it is.
      if (w.compare(i, 6, "{file}") == 0) {
        out += file;
        i += 6;
      } else if (w.compare(i, 6, "{line}") == 0) {
        out += std::to_string(line);
        i += 6;
      } else if (w.compare(i, 8, "{column}") == 0) {
        out += std::to_string(column);
        i += 8;
      } else {
        out += w[i++];
      }
    }
    w = std::move(out);
  }
  return words;
}

}  // namespace platform
