#include <gtest/gtest.h>

#include <string>

#include "textview/CCaretEndRule.h"
#include "textview/CLineEndScanner.h"

namespace {

std::u16string Text(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

TEST(LineEndScanner, FirstLineEndSetsTheStyleAndAnotherKindMakesItMixed) {
  struct Case {
    const char* name;
    std::string text;
    int style;
  } cases[] = {
      {"none", "abc", kLineEndMixed},
      {"empty", "", kLineEndMixed},
      {"CR LF", "a\r\nb\r\n", kLineEndCrLf},
      {"LF", "a\nb\n", kLineEndLf},
      {"CR", "a\rb\r", kLineEndCr},
      {"CR at the very end", "abc\r", kLineEndCr},
      {"CR LF then LF", "a\r\nb\nc\r\n", kLineEndMixed},
      {"LF then CR", "a\nb\rc", kLineEndMixed},
      {"CR then CR LF", "a\rb\r\n", kLineEndMixed},
      {"CR CR LF", "a\r\r\n", kLineEndMixed},
  };
  for (const Case& c : cases) EXPECT_EQ(CLineEndScanner::Scan(Text(c.text)), c.style) << c.name;
}

TEST(LineEndScanner, CrLfSplitBetweenBlocksCountsOnce) {
  for (std::size_t at : {1022u, 1023u, 1024u}) {
    std::string text(at, 'x');
    text += "\r\n";
    text += std::string(1500, 'y') + "\r\n";
    // Split right between the CR and the LF when at == 1023.
    EXPECT_EQ(CLineEndScanner::Scan(Text(text), 1024), kLineEndCrLf) << at;
    EXPECT_EQ(CLineEndScanner::Scan(Text(text), 1), kLineEndCrLf) << at;
  }
  std::string lone(1023, 'x');
  lone += "\rz\r";
  EXPECT_EQ(CLineEndScanner::Scan(Text(lone), 1024), kLineEndCr);
}

TEST(CaretEndRule, TheEndThatMovedIsTheCaret) {
  CCaretEndRule::Forget();
  struct Step {
    long start, end, caret;
  } steps[] = {
      {5, 5, 5},    // a caret
      {4, 5, 4},    // shift+left: the start moved
      {3, 5, 3},
      {3, 5, 3},    // nothing changed: the caret stays
      {5, 5, 5},    // back to the end
      {5, 7, 7},    // shift+right: the end moved
      {10, 12, 12}, // a new selection forwards
      {8, 10, 8},   // a new selection that ends where the last one started
  };
  for (const Step& s : steps) EXPECT_EQ(CCaretEndRule::Caret(s.start, s.end), s.caret) << s.start << "," << s.end;
  CCaretEndRule::Forget();
}

}  // namespace
