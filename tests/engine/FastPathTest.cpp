// The fast paths against the plain character-by-character scan: the literal
// prefilter on random and real texts, the line-break count it relies on,
// and the in-memory results of the parallel search against the output file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <random>
#include <string>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/match/LiteralPrefilter.h"
#include "engine/ParallelSearch.h"
#include "engine/ScanLoop.h"
#include "engine/SearchPlan.h"
#include "EngineHarness.h"

using enginetest::Keyword;
using enginetest::RunOptions;
using enginetest::Search;

namespace {

// With text set it joins the keyword texts, otherwise the option strings, one per line.
std::string OptionsOf(const std::vector<Keyword>& keywords, bool text) {
  std::string out;
  for (const Keyword& k : keywords) out += (out.empty() ? "" : "\n") + (text ? k.text : k.options);
  return out;
}

// Whether the compiled conditions take the prefilter at all.
bool Prefiltered(const std::vector<Keyword>& keywords, const std::string& mode, bool paths = false) {
  // A parse or compile failure counts as not prefiltered; only a non-null Literals() after a good
  // compile counts as prefiltered.
  SearchPlan plan;
  CompiledConditions compiled;
  return ParseSearchStrings(mode.c_str(), OptionsOf(keywords, true).c_str(), OptionsOf(keywords, false).c_str(),
                            paths ? kPathDelimiters : kGeneralDelimiters, plan) == 0 &&
         compiled.Compile(plan) == 0 && compiled.Literals() != nullptr;
}

// Printable ASCII passes through, but a backslash does not, so escapes are never ambiguous: "a\"
// plus a line feed prints as a\5C\0A.
std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') out += static_cast<char>(c);
    else { std::snprintf(buf, sizeof buf, "\\%02X", c); out += buf; }
  }
  return out;
}

// The same search is run with fast paths on and off; rc, hit count and every row field must agree,
// and a mismatch prints the text and keywords in hex.
void ExpectSameAsPlain(const std::string& text, const std::vector<Keyword>& keywords, const std::string& mode,
                       bool paths, const std::string& what) {
  auto fast = Search(text, keywords, mode, paths, RunOptions(true));
  auto plain = Search(text, keywords, mode, paths, RunOptions(false));
  ASSERT_EQ(fast.rc, plain.rc) << what;
  ASSERT_EQ(fast.hits, plain.hits) << what;
  ASSERT_EQ(fast.rows, plain.rows) << what << " text [" << Hex(text) << "] keywords [" << Hex(OptionsOf(keywords, true)) << "] options [" << OptionsOf(keywords, false) << "]";
}

TEST(FastPath, LiteralPrefilterMatchesThePlainLoop) {
  // Line-heavy texts with the CP932 traps: a lead byte right before a line
  // break, trail bytes that look like keyword bytes ("\" and "?"), a lead
  // byte at the very end.
  const char* atoms[] = {"a", "b", "ab", "ba", "x", " ", "(", ".", "_", "\n", "\n", "\r\n", "\n\r", "\r", "\r\r\n",
                         "\x82\xA0", "\x95\x5C", "\x83\x3F", "\x82\n", "\x82\r\n", "\xCA\xDE", "\x81", "?", "*", "\t",
                         "ab ab", "aab", "\x82\x61", "A", "AB", "aB", "`", "@", "\x82\x60", "\x82\x81",
                         "\x83\x6F", "\x83\x6E", "\xCA", "\xDE", "\x81\x4A", "\x81\x60", "\x82\x80"};
  const char* keywordAtoms[] = {"a", "b", "ab", "x", "*", "?", " ", ".", "\x95\x5C", "\\", "\x82\xA0", "\x83?",
                                "B", "@", "\x82\x60", "\xCA\xDE", "\x83\x6F", "~"};
  // A fixed seed gives the same 2000 rounds on every run.
  std::mt19937 rng(4242);
  auto pick = [&](auto& arr) { return std::string(arr[rng() % (sizeof(arr) / sizeof(arr[0]))]); };
  int prefiltered = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    // Each text holds 1 to 200 atoms.
    const int atomsInText = 1 + static_cast<int>(rng() % 200);
    for (int i = 0; i < atomsInText; ++i) text += pick(atoms);
    if (rng() % 5 == 0) text += "\x82";  // a lead byte last
    std::vector<Keyword> keywords;
    const int count = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < count; ++k) {
      std::string kw;
      const int len = 1 + static_cast<int>(rng() % 4);
      for (int i = 0; i < len; ++i) kw += pick(keywordAtoms);
      std::string options = "00000000";
      // The first option digit ranges over 0 to 4.
      options[0] = static_cast<char>('0' + rng() % 5);
      if (rng() % 2) options[3] = '1';  // whole word
      if (rng() % 2) options[5] = '1';  // wildcard
      if (rng() % 3 == 0) options[1] = '1';  // ignore case
      if (rng() % 4 == 0) options[2] = '1';  // ignore width: every spelling of a run
      keywords.push_back({kw, options});
    }
    // One round in four uses the path delimiters.
    const bool paths = rng() % 4 == 0;
    if (Prefiltered(keywords, "001", paths)) ++prefiltered;
    ExpectSameAsPlain(text, keywords, "001", paths, "round " + std::to_string(round));
  }
  // At least 1300 of the 2000 rounds must have been prefiltered, so the comparison really
  // exercises the fast path.
  EXPECT_GT(prefiltered, 1300);  // most rounds really took the fast path
}

TEST(FastPath, WhichKeywordsTakeThePrefilter) {
  const struct {
    const char* name;
    std::vector<Keyword> keywords;
    const char* mode;
    bool prefiltered;
  } cases[] = {
      {"Plain", {{"mutex_lock", "0"}, {"kzalloc", "0001"}}, "001", true},
      {"WildcardPieces", {{"a*b?c", "000001"}}, "001", true},
      {"OnlyWildcards", {{"?*?", "000001"}}, "001", false},
      {"IgnoreCase", {{"abc", "01"}}, "001", true},
      {"IgnoreCaseFullWidthOnly", {{"\x82\x60\x82\x61", "01"}}, "001", false},
      {"IgnoreWidth", {{"abc", "001"}}, "001", true},
      {"IgnoreWidthKanaAndCase", {{"\x83\x6F\x83\x43", "011"}, {"ab?c", "001001"}}, "001", true},
      {"IgnoreWidthOnlyWildcards", {{"?*?", "001001"}}, "001", false},
      {"WithAParser", {{"abc", "0"}}, "101", false},
      {"TooManyKeywords", std::vector<Keyword>(9, Keyword{"abc", "0"}), "001", false},
  };
  // Every case is checked with the general delimiters.
  for (const auto& c : cases) EXPECT_EQ(Prefiltered(c.keywords, c.mode), c.prefiltered) << c.name;
}

// The plain count the vector steps are checked against: byte by byte, a
// CR LF or LF CR pair once.
std::uint32_t PlainLineBreaks(const std::string& bytes) {
  // "a\n\rb\n" counts 2, since the LF CR pair is one break and the last LF another; "a\r\r\n"
  // counts 2, a lone CR followed by a CR LF pair.
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    ++count;
    const char next = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) ++i;
  }
  return count;
}

TEST(FastPath, CountLineBreaks) {
  const struct {
    const char* name;
    std::string bytes;
    std::uint32_t breaks;
  } cases[] = {
      {"LfOnly", "a\nb\nc\n", 3},
      {"CrLfPairs", "a\r\nb\r\n", 2},
      {"LfCrIsOnePair", "a\n\rb\n", 2},
      {"CrCrLf", "a\r\r\n", 2},
      {"LongAscii", std::string(100, 'x') + "\n" + std::string(40, 'y') + "\r\n" + std::string(17, 'z') + "\n", 3},
      {"PairAcrossBlocks", std::string(15, 'x') + "\r\n" + std::string(20, 'y') + "\n", 2},
      {"LfLastInBlockThenCr", std::string(15, 'x') + "\n\r" + std::string(20, 'y') + "\n", 2},
      {"CrLfCrLfInABlock", std::string(5, 'x') + "\r\n\r\n" + std::string(20, 'y') + "\n", 3},
      {"LfCrLf", std::string(5, 'x') + "\n\r\n" + std::string(20, 'y') + "\n", 3},
      {"DoubleByteBeforeLf", std::string(20, 'x') + "\x82\xA0\n", 1},
      {"LeadBeforeLf", std::string(20, 'x') + "\x82\n", 1},
      {"LeadBeforeCrLf", "\x95\r\n" + std::string(20, 'y') + "\x95\r\n", 2},
      {"LowTrailBytes", std::string(10, 'x') + "\x82\x31\x82\x32\r\n" + std::string(20, 'y') + "\r\n", 2},
  };
  for (const auto& c : cases) {
    // The table checks both CountLineBreaks and the plain count, so the reference itself is tested
    // before the random rounds.
    EXPECT_EQ(CountLineBreaks(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                              static_cast<std::uint32_t>(c.bytes.size())),
              c.breaks)
        << c.name;
    EXPECT_EQ(PlainLineBreaks(c.bytes), c.breaks) << c.name;
  }
  // Dense breaks, and sparse ones that leave whole 16- and 32-byte steps
  // settled at once, with each step width.
  std::mt19937 rng(1630);
  // The first alphabet puts breaks and a lead byte before CR LF densely; the second mostly
  // letters, so whole steps hold no break; the third runs of LFs.
  const std::string alphabets[] = {"ab\r\n\x82\r\n", "abcdefghijklmnopqrstuvwxyz\x82\r\n",
                                   "abcdefghijklmnopqrstuvwxyz\n\n\n"};
  for (const bool narrow : {false, true}) {
    // A static switch shared by every prefilter; it is set back to wide after both passes.
    LiteralPrefilter::UseNarrowVectorsOnly(narrow);
    for (int round = 0; round < 5000; ++round) {
      const std::string& alphabet = alphabets[round % 3];
      std::string bytes;
      // Lengths run from 0 to 199, so the empty input is included.
      for (int i = 0, n = static_cast<int>(rng() % 200); i < n; ++i) bytes += alphabet[rng() % alphabet.size()];
      ASSERT_EQ(CountLineBreaks(reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<std::uint32_t>(bytes.size())),
                PlainLineBreaks(bytes))
          << Hex(bytes) << (narrow ? " narrow" : " wide");
    }
  }
  LiteralPrefilter::UseNarrowVectorsOnly(false);
}

// The literal finder against the first place std::search gives for any of
// the literals, with 32- and 16-byte steps, texts long enough for several
// steps and literals near the steps' edges.
TEST(FastPath, LiteralFinderFindsTheFirstPlace) {
  std::mt19937 rng(31);
  // The array also holds its terminating zero, which is why the picks below use modulo 5 and never
  // draw it.
  const char alphabet[] = "abc\x82\n";
  for (const bool narrow : {false, true}) {
    LiteralPrefilter::UseNarrowVectorsOnly(narrow);
    for (int round = 0; round < 4000; ++round) {
      std::string hay;
      for (int i = 0, n = static_cast<int>(rng() % 150); i < n; ++i) hay += alphabet[rng() % 5];
      // Between 1 and kMaxLiterals needles, each of 1 to 6 bytes, each of which Add must accept.
      std::vector<std::string> needles(1 + rng() % LiteralPrefilter::kMaxLiterals);
      LiteralPrefilter finder;
      for (std::string& needle : needles) {
        for (int i = 0, m = 1 + static_cast<int>(rng() % 6); i < m; ++i) needle += alphabet[rng() % 5];
        ASSERT_TRUE(finder.Add(reinterpret_cast<const unsigned char*>(needle.data()),
                               static_cast<std::uint32_t>(needle.size())));
      }
      // Starting at hay.size() matches both std::search's end for an absent needle and Find's
      // answer when nothing is found.
      std::size_t expected = hay.size();
      for (const std::string& needle : needles) {
        const auto at = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
        expected = std::min(expected, static_cast<std::size_t>(at - hay.begin()));
      }
      // from is 0, 1 or 2, reduced below the length, so a one-byte text always starts at 0.
      const std::uint32_t from = hay.empty() ? 0 : static_cast<std::uint32_t>(rng() % 3 % hay.size());
      // Only when the earliest place lies before from is a second search run from from; otherwise
      // that place already qualifies.
      if (expected < from) {
        expected = hay.size();
        for (const std::string& needle : needles) {
          const auto at = std::search(hay.begin() + from, hay.end(), needle.begin(), needle.end());
          expected = std::min(expected, static_cast<std::size_t>(at - hay.begin()));
        }
      }
      const auto* h = reinterpret_cast<const unsigned char*>(hay.c_str());
      // Find takes the start offset and the full length, and answers with an offset into the whole
      // text.
      ASSERT_EQ(finder.Find(h, from, static_cast<std::uint32_t>(hay.size())), expected)
          << "round " << round << (narrow ? " narrow" : " wide");
    }
  }
  LiteralPrefilter::UseNarrowVectorsOnly(false);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program's own sources as real texts, with words taken from them.
TEST(FastPath, RealTextsMatchThePlainLoop) {
  std::vector<std::string> texts;
  std::vector<std::string> paths;
  // KORVANE_SOURCE_DIR is given by the build; only .cpp files under engine are taken.
  for (const auto& e : std::filesystem::recursive_directory_iterator(KORVANE_SOURCE_DIR "/engine")) {
    if (e.is_regular_file() && e.path().extension() == ".cpp") paths.push_back(e.path().string());
  }
  std::sort(paths.begin(), paths.end());  // the same draws on every machine
  for (const auto& path : paths) texts.push_back(Slurp(path));
  // Guards against a wrong source path, which would leave the test nothing to compare.
  ASSERT_GT(texts.size(), 10u);
  const char* words[] = {"state", "item", "return", "if", "kZorbOk", "const", "s.position", "text", "(", "0x"};
  const char* options[] = {"0", "0001", "00010", "01", "001", "000001", "0101", "2001", "1000"};
  std::mt19937 rng(99);
  for (std::size_t t = 0; t < texts.size(); ++t) {
    // Each text is searched in four modes, each with three keywords drawn afresh.
    for (const char* mode : {"001", "101", "111", "301"}) {
      std::vector<Keyword> keywords;
      for (int k = 0; k < 3; ++k) {
        std::string w = words[rng() % 10];
        // A quarter of the words longer than two bytes get a star after their second byte:
        // "return" becomes "re*turn".
        if (w.size() > 2 && rng() % 4 == 0) w = w.substr(0, 2) + "*" + w.substr(2);
        keywords.push_back({w, options[rng() % 9]});
      }
      ExpectSameAsPlain(texts[t], keywords, mode, false, "text " + std::to_string(t) + " mode " + mode);
    }
  }
}

// What the command thread gets in memory from the workers equals what the
// output file says, field for field, in the same order, for any worker count.
TEST(FastPath, ParallelRecordsEqualTheOutputFile) {
  std::mt19937 rng(5);
  const char* atoms[] = {"key", " ", "x", "\"", "\r\n", "\n", "\x95\x5C", "keys", "(", "Key", "/*", "*/", "//"};
  // unique_ptr keeps each TempText from being copied as the vector grows, since a copy would
  // unlink the same file twice; all files are removed when the test ends.
  std::vector<std::unique_ptr<enginetest::TempText>> files;
  std::vector<std::string> paths;
  for (int f = 0; f < 25; ++f) {
    std::string text;
    // Each file holds 0 to 299 atoms, so empty files are searched too.
    for (int i = 0, n = static_cast<int>(rng() % 300); i < n; ++i) text += atoms[rng() % 13];
    files.push_back(std::make_unique<enginetest::TempText>(text));
    paths.push_back(files.back()->Path());
  }
  // Whole words with and without a parser: a searcher that keeps its keywords
  // from one file to the next must start each file as a fresh one.
  const std::vector<Keyword> keywords = {{"key", "0001"}, {"KEY", "21"}, {"\x95\x5C", "1"}, {"keys", "00011"}};
  for (const char* mode : {"001", "101"}) {
    std::vector<std::vector<std::string>> expected;
    // The expected rows come from searching each file alone, in path order.
    for (const std::string& p : paths) {
      auto o = enginetest::SearchFile(p, keywords, mode);
      ASSERT_EQ(o.rc, 0);
      for (auto& row : o.rows) expected.push_back(row);
    }
    SearchPlan plan;
    CompiledConditions compiled;
    ASSERT_EQ(ParseSearchStrings(mode, OptionsOf(keywords, true).c_str(), OptionsOf(keywords, false).c_str(),
                                 kGeneralDelimiters, plan),
              0);
    // One compiled set of conditions is shared by every worker count.
    ASSERT_EQ(compiled.Compile(plan), 0);
    for (unsigned threads : {1u, 2u, 4u}) {
      ParallelSearch search(compiled, threads, platform::StopToken::Create(), platform::EncodingChoice::Auto);
      std::vector<std::vector<std::string>> got;
      std::size_t next = 0;
      search.Run(
          paths, [](std::size_t) { return true; },
          [&](std::size_t index, FileOutcome& outcome) {
            // Outcomes must arrive in path order, 0, 1, 2 and so on, whatever the worker count.
            EXPECT_EQ(index, next++);
            EXPECT_EQ(outcome.rc, 0);
            for (const HitRecord& r : outcome.records)
              got.push_back({std::to_string(r.line), r.word, r.className, r.function, std::to_string(r.stepCount),
                             std::to_string(r.lineCount), r.lineText});
            return true;
          });
      EXPECT_EQ(got, expected) << threads << " " << mode;
    }
  }
}

}  // namespace
