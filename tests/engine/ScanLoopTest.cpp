// The scan loop: line breaks, stop polling, and the quiet-run skipping
// checked against the plain character-by-character loop.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/api/ZorbSearch.h"
#include "engine/ScanLoop.h"
#include "EngineHarness.h"
#include "platform/NamedFlag.h"

using enginetest::Keyword;
using enginetest::RunOptions;
using enginetest::Search;

namespace {

TEST(ScanLoop, LineBreakStyles) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"CrLf", "a\r\nb\r\nkey", {"3:key"}},
      {"Lf", "a\nb\nkey", {"3:key"}},
      {"LoneCr", "a\rb\rkey", {"3:key"}},
      {"TwoCrLfPairs", "a\r\n\r\nkey", {"3:key"}},
      {"LfCrIsOnePair", "a\n\rkey", {"2:key"}},
      {"LfLfIsTwo", "a\n\nkey", {"3:key"}},
      {"CrCrLf", "a\r\r\nkey", {"3:key"}},
      {"BreakAfterDoubleByte", "\x82\xA0\nkey", {"2:key"}},
  };
  for (const auto& c : cases) {
    auto o = Search(c.text, {{"key", "0"}});
    EXPECT_EQ(o.LineWords(), c.expected) << c.name;
    ASSERT_FALSE(o.rows.empty()) << c.name;
    // Whatever the break style, the seventh column of the first row must hold the keyword exactly
    // as matched.
    EXPECT_EQ(o.rows[0][6], "key") << c.name;
  }
}

class StopFlag : public ::testing::Test {
 protected:
  // Resets the named stop flag so that a flag set by one test cannot stop the searches of later
  // tests.
  void TearDown() override { platform::NamedFlag::OpenOrCreate(kZorbStopEventName).Reset(); }
  // The token's stop is already requested, and "zz" never occurs in these texts. The result is
  // therefore 0 unless a polling round is reached, in which case it is kZorbStopped.
  static int RunWithStopSet(const std::string& text, bool skipping) {
    platform::StopToken stop = platform::StopToken::Create();
    stop.RequestStop();
    return Search(text, {{"zz", "0"}}, "000", false, RunOptions(skipping, stop)).rc;
  }
};

// One round per character plus the round at the terminating zero; the stop
// is tested in every 5,000th round.
TEST_F(StopFlag, TestedEveryFiveThousandRounds) {
  for (bool skipping : {true, false}) {
    auto RunWithStopSet = [skipping](const std::string& text) { return StopFlag::RunWithStopSet(text, skipping); };
    // 4998 characters plus the round at the terminating zero make 4999 rounds, so the stop is
    // never tested. 4999 characters reach round 5000.
    EXPECT_EQ(RunWithStopSet(std::string(4998, 'x')), 0) << skipping;
    EXPECT_EQ(RunWithStopSet(std::string(4999, 'x')), kZorbStopped) << skipping;
    // A CR LF pair is one round.
    std::string pairs;
    for (int i = 0; i < 4998; ++i) pairs += "\r\n";
    // 4997 CR LF pairs, the "x" and the terminator make 4999 rounds. The next line has 4998 pairs,
    // three x's and the terminator, 5002 rounds in all.
    EXPECT_EQ(RunWithStopSet(pairs.substr(0, 4998 * 2 - 2) + "x"), 0) << skipping;
    EXPECT_EQ(RunWithStopSet(pairs + "xxx"), kZorbStopped) << skipping;
    // Each lone LF is its own round, so 4999 of them plus the terminator make 5000 rounds.
    EXPECT_EQ(RunWithStopSet(std::string(4999, '\n')), kZorbStopped) << skipping;
    // A double-byte character is one round too.
    std::string kana;
    for (int i = 0; i < 4998; ++i) kana += "\x82\xA0";
    // 4998 double-byte characters plus the terminator make 4999 rounds. Appending one "x" reaches
    // 5000.
    EXPECT_EQ(RunWithStopSet(kana), 0) << skipping;
    EXPECT_EQ(RunWithStopSet(kana + "x"), kZorbStopped) << skipping;
  }
}

// The stop comes from the named flag rather than a token. The 20,000-character text is long enough
// to reach a polling round.
TEST_F(StopFlag, StoppedSearchWritesNothing) {
  enginetest::TempText out("previous");
  platform::NamedFlag::OpenOrCreate(kZorbStopEventName).Set();
  // Preset so the test can prove that a stopped search leaves the hit count untouched.
  std::uint32_t hits = 5;
  std::string text(20000, 'a');
  EXPECT_EQ(ZorbSearchText(text.c_str(), "001", "a", "0", out.Path().c_str(), kGeneralDelimiters, &hits),
            kZorbStopped);
  EXPECT_EQ(hits, 5u);
  std::FILE* f = std::fopen(out.Path().c_str(), "rb");
  char buf[16] = {};
  std::size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  // The output file still holds exactly its earlier contents.
  EXPECT_EQ(std::string(buf, n), "previous");
}

// Random texts and keywords: skipping quiet runs must change nothing.
TEST(ScanLoop, QuietSkippingMatchesThePlainLoop) {
  // The atoms mix CR and LF in every order, double-byte pairs, lone high bytes, high bytes
  // followed by a space or LF, and wildcard characters. This way quiet-run skipping is checked
  // against malformed pairs as well.
  const char* atoms[] = {"a", "b", "ab", "x", " ", "(", ")", "_", "\r", "\n", "\r\n", "\n\r", "\x82\xA0",
                         "\x82\x60", "\x95\x5C", "\xCA", "\xDE", "\x83\x6F", "*", "?", "A", "B", "\"",
                         "\x81", "\x81 ", "\x81\x0A", "\t", "1"};
  const char* keywordAtoms[] = {"a", "b", "ab", "x", "A", "*", "?", " ", "(", "\x82\xA0", "\xCA\xDE", "\\"};
  // The fixed seed makes any failing round reproducible. A failure prints both the round and the
  // text.
  std::mt19937 rng(12345);
  auto pick = [&](auto& arr) { return std::string(arr[rng() % (sizeof(arr) / sizeof(arr[0]))]); };
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    int atomsInText = 1 + static_cast<int>(rng() % 120);
    for (int i = 0; i < atomsInText; ++i) text += pick(atoms);
    std::vector<Keyword> keywords;
    int count = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < count; ++k) {
      std::string kw;
      int len = 1 + static_cast<int>(rng() % 4);
      for (int i = 0; i < len; ++i) kw += pick(keywordAtoms);
      std::string options = "0000000";
      // The first option character gets a digit from 0 to 4. Positions 1, 2, 3 and 5 each turn to
      // '1' with a chance of one in three.
      options[0] = static_cast<char>('0' + rng() % 5);
      for (int pos : {1, 2, 3, 5})
        if (rng() % 3 == 0) options[pos] = '1';
      keywords.push_back({kw, options});
    }
    // Both runs use the same text, keywords and mode "001" and differ only in skipping. ASSERT
    // stops at the first round that disagrees.
    auto fast = Search(text, keywords, "001", false, RunOptions(true));
    auto plain = Search(text, keywords, "001", false, RunOptions(false));
    ASSERT_EQ(fast.rc, plain.rc) << round;
    ASSERT_EQ(fast.rows, plain.rows) << "round " << round << " text [" << text << "]";
  }
}

// With a language parser, keywords that cannot start on a character are not
// stepped there: source-like random texts must give the same hits,
// functions and attribution either way.
TEST(ScanLoop, KeywordSelectionWithParsersMatchesThePlainLoop) {
  const char* atoms[] = {"a", "b", "ab", "x", " ", "(", ")", "{", "}", ";", "=", "\r\n", "\n", "//", "/*",
                         "*/", "*", "\"", "'", "\\", "#", "Sub ", "End Sub", "class ", "Rem ", "_",
                         "Function ", "\x82\xA0", "\x95\x5C", ".", ":", "\t", "f(", "void ", "int "};
  const char* keywordAtoms[] = {"a", "b", "ab", "x", "A", "f", "(", "\x82\xA0", "*", "Sub"};
  // The round number picks the mode modulo 6, so each of the six parser modes gets 200 of the 1200
  // rounds.
  const char* modes[] = {"101", "301", "201", "111", "311", "211"};
  std::mt19937 rng(777);
  auto pick = [&](auto& arr) { return std::string(arr[rng() % (sizeof(arr) / sizeof(arr[0]))]); };
  for (int round = 0; round < 1200; ++round) {
    std::string text;
    int atomsInText = 1 + static_cast<int>(rng() % 150);
    for (int i = 0; i < atomsInText; ++i) text += pick(atoms);
    std::vector<Keyword> keywords;
    int count = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < count; ++k) {
      std::string kw;
      int len = 1 + static_cast<int>(rng() % 3);
      for (int i = 0; i < len; ++i) kw += pick(keywordAtoms);
      std::string options = "0000000";
      options[0] = static_cast<char>('0' + rng() % 5);
      // Unlike the plain-text test, position 4 is randomized here as well.
      for (int pos : {1, 2, 3, 4, 5})
        if (rng() % 3 == 0) options[pos] = '1';
      keywords.push_back({kw, options});
    }
    const std::string mode = modes[round % 6];
    auto fast = Search(text, keywords, mode, false, RunOptions(true));
    auto plain = Search(text, keywords, mode, false, RunOptions(false));
    ASSERT_EQ(fast.rc, plain.rc) << round;
    ASSERT_EQ(fast.rows, plain.rows) << "round " << round << " mode " << mode << " text [" << text << "]";
  }
}

// A true fourth argument selects the file-name delimiter set, which contains neither the space nor
// the full stop. The whole "my file.txt" therefore becomes one word, while the general set yields
// only "file".
TEST(ScanLoop, DelimiterSetDecidesWords) {
  // In file-name tests the full stop and the space belong to words.
  auto path = Search("my file.txt", {{"file", "0"}}, "001", true);
  auto general = Search("my file.txt", {{"file", "0"}}, "001", false);
  EXPECT_EQ(path.LineWords(), (std::vector<std::string>{"1:my file.txt"}));
  EXPECT_EQ(general.LineWords(), (std::vector<std::string>{"1:file"}));
}

}  // namespace
