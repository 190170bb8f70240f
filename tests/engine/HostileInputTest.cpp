// Input no one would write on purpose: stray lead bytes, long lines and
// keywords, many hits on one line. The answers stay whole and the work stays
// linear in the text.
#include <gtest/gtest.h>

#include <random>

#include "engine/api/ZorbSearch.h"
#include "engine/match/PieceStarts.h"
#include "engine/ResultOutput.h"
#include "engine/ScanLoop.h"
#include "EngineHarness.h"

using enginetest::Keyword;
using enginetest::RunOptions;
using enginetest::Search;

namespace {

// A lead byte before a line break or the end of the text is a byte of its
// own: the break still ends the line and every row keeps its line number.
TEST(HostileInput, StrayLeadByteNeverSwallowsALineBreak) {
  const struct {
    const char* name;
    std::string text;
    std::string mode;
    std::vector<std::string> expected;  // "line:text"
  } cases[] = {
      {"LF, Java", std::string("x\x95\ns,,,,a,,"), "301", {"2:s,,,,a,,"}},
      {"LF, text", std::string("x\x95\ns,,,,a,,"), "001", {"2:s,,,,a,,"}},
      {"CR LF", std::string("\x95\r\na\r\n\x81\na"), "001", {"2:a", "4:a"}},
      {"LF CR", std::string("a\xE0\n\rb a"), "001", {"1:a\xE0", "2:b a"}},
      {"end of text", std::string("a\x95"), "001", {"1:a\x95"}},
      {"C source", std::string("int x\x95\n/* a */ a;\n"), "101", {"2:/* a */ a;", "2:/* a */ a;"}},
  };
  for (const auto& c : cases) {
    for (bool skipping : {true, false}) {
      auto o = Search(c.text, {{"a", "21"}}, c.mode, false, RunOptions(skipping));
      std::vector<std::string> got;
      for (const auto& row : o.rows) got.push_back(row.at(0) + ":" + row.at(6));
      EXPECT_EQ(got, c.expected) << c.name << (skipping ? "" : ", plain loop");
    }
  }
}

// A double-byte character across the 256-byte cut is left out whole, so the
// field never ends in a lone lead byte that a reader would pair with the quote.
TEST(HostileInput, CutsKeepWholeCharacters) {
  const std::string line = "k" + std::string(254, 'a') + "\x82\xA0" + "tail end";
  auto o = Search("first k\n" + line + "\n", {{"k", "0"}});
  ASSERT_EQ(o.rows.size(), 2u);
  EXPECT_EQ(o.rows[1][6], line.substr(0, 255));
  EXPECT_EQ(o.rows[1][1], line.substr(0, 255));
  // A lone lead byte (its next byte is below 0x40) is a character of its own.
  const std::string lone = std::string(255, 'b') + "\x82" + "!";
  auto l = Search(lone, {{"b", "0"}}, "001");
  ASSERT_FALSE(l.rows.empty());
  EXPECT_EQ(l.rows[0][6], lone.substr(0, 256));
}

// The word window as it was found before: a walk from the line start.
WordWindow WalkedWordWindow(const ScanState& state, std::uint32_t matchStart, std::uint32_t matchEnd) {
  WordWindow window{};
  WordWindowEntry* e = window.entries;
  auto put = [e](bool valid, std::uint32_t start, std::uint32_t end) {
    for (int i = 4; i > 0; --i) e[i] = e[i - 1];
    e[0] = {valid, start, end};
  };
  const std::uint32_t lineEnd = state.lineEnd;
  const DelimiterTable& delims = state.wordDelimiters;
  int remaining = 3;
  bool found = false;
  std::uint32_t b = state.LineStart();
  while (b < lineEnd && remaining > 0) {
    auto span = static_cast<std::uint32_t>(delims.Span(state.text + b, lineEnd - b));
    std::uint32_t wordEnd;
    if (span == 0) {
      if (matchStart != b) {
        ++b;
        continue;
      }
      wordEnd = b;
    } else {
      wordEnd = b + span - 1;
    }
    if (!found && b <= matchStart && matchStart <= wordEnd) {
      found = true;
      while (wordEnd < matchEnd && wordEnd + 1 < lineEnd) {
        std::uint32_t next = wordEnd + 1;
        auto s = static_cast<std::uint32_t>(delims.Span(state.text + next, lineEnd - next));
        wordEnd = s == 0 ? next : next + s - 1;
      }
    }
    put(true, b, wordEnd);
    if (found) --remaining;
    b = wordEnd + 1;
  }
  for (; remaining > 0; --remaining) put(false, 0, 0);
  return window;
}

TEST(HostileInput, WordWindowFromTheLineIndexMatchesTheWalk) {
  const char* atoms[] = {"a", "bc", " ", "  ", "(", ")", "\x82\xA0", "\x95\x5C", "\x81", "\x81,", ",", "_", "\t"};
  std::mt19937 rng(4711);
  for (int round = 0; round < 3000; ++round) {
    std::string text = round % 2 ? "prev line\n" : "";
    const auto lineStart = static_cast<std::uint32_t>(text.size());
    const int atomCount = static_cast<int>(rng() % 30);
    for (int i = 0; i < atomCount; ++i) text += atoms[rng() % (sizeof atoms / sizeof atoms[0])];
    const auto lineEnd = static_cast<std::uint32_t>(text.size());
    text += "\nnext";
    ScanState state;
    state.Reset();
    state.text = reinterpret_cast<const unsigned char*>(text.c_str());
    state.length = static_cast<std::uint32_t>(text.size());
    state.lineNumber = lineStart ? 2 : 1;
    state.lineMarker = lineStart ? lineStart - 1 : 0;
    state.lineEnd = lineEnd;
    state.wordDelimiters.Build(kGeneralDelimiters);
    for (int hit = 0; hit < 6; ++hit) {
      const std::uint32_t start = static_cast<std::uint32_t>(rng() % (text.size() + 1));
      const std::uint32_t end = start + static_cast<std::uint32_t>(rng() % 8);
      WordWindow walked = WalkedWordWindow(state, start, end);
      WordWindow indexed = BuildWordWindow(state, start, end);
      for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(indexed.entries[i].valid, walked.entries[i].valid) << round << " entry " << i;
        ASSERT_EQ(indexed.entries[i].start, walked.entries[i].start) << round << " entry " << i;
        ASSERT_EQ(indexed.entries[i].end, walked.entries[i].end) << round << " entry " << i;
      }
    }
  }
}

// Random texts and keywords: the per-piece tables give exactly the hits of
// the plain comparison from every start.
TEST(HostileInput, PieceTablesMatchThePlainWalk) {
  const char* atoms[] = {"a", "b", "ab", "A", " ", "\n", "\r\n", "\x82\xA0", "\x82\x60", "\x82\x81", "\xCA",
                         "\xDE", "\x83\x6F", "\x81\x4A", "\x95\x5C", "\x81", "\x81\n", "?", "*", "_"};
  const char* keywordAtoms[] = {"a", "b", "ab", "A", "?", "*", " ", "\x82\xA0", "\x82\x60", "\xCA\xDE", "\xCA",
                                "\\"};
  std::mt19937 rng(99);
  auto pick = [&](auto& arr) { return std::string(arr[rng() % (sizeof(arr) / sizeof(arr[0]))]); };
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    const int atomCount = 1 + static_cast<int>(rng() % 100);
    for (int i = 0; i < atomCount; ++i) text += pick(atoms);
    std::vector<Keyword> keywords;
    for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) {
      std::string kw;
      for (int i = 1 + static_cast<int>(rng() % 6); i > 0; --i) kw += pick(keywordAtoms);
      std::string options = "0000000";
      options[0] = static_cast<char>('0' + rng() % 5);
      for (int pos : {1, 2, 3, 5})
        if (rng() % 3 == 0) options[pos] = '1';
      keywords.push_back({kw, options});
    }
    const char* mode = round % 4 == 3 ? "101" : "001";
    PieceStarts::SetTablesAlways(true);
    auto tables = Search(text, keywords, mode);
    PieceStarts::SetTablesAlways(false);
    auto plain = Search(text, keywords, mode);
    ASSERT_EQ(tables.rc, plain.rc) << round;
    ASSERT_EQ(tables.rows, plain.rows) << "round " << round << " text [" << text << "]";
  }
}

// Inputs that took minutes when every hit rescanned its line and every
// start re-compared a long piece; now they take a moment.
TEST(HostileInput, ManyHitsOnOneLongLine) {
  std::string line;
  for (int i = 0; i < 400000; ++i) line += "a ";
  for (int i = 0; i < 20000; ++i) line += "b ";
  auto o = Search(line, {{"b", "1"}}, "000");
  EXPECT_EQ(o.rc, 0);
  EXPECT_EQ(o.hits, 20000u);
}

TEST(HostileInput, LongKeywordsOverARepetitiveText) {
  const std::string text(2000000, 'a');
  const std::string almost = std::string(4000, 'a') + "b";
  auto o = Search(text, {{almost, "01"}, {"*" + almost, "0000010"}}, "000");
  EXPECT_EQ(o.rc, 0);
  EXPECT_EQ(o.hits, 0u);
  auto found = Search(text.substr(0, 100000) + "b", {{almost, "0"}}, "001");
  ASSERT_EQ(found.rows.size(), 1u);
  EXPECT_EQ(found.rows[0][1].size(), 256u);
}

}  // namespace
