// Every scan strategy, each alone and all together, gives the plain loop's
// records (StrategyTester): CP932 texts with CR LF line ends, trail bytes
// that read as digits, "\" or letters, double-byte characters next to the
// keywords, under every keyword option and every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/ParallelSearch.h"
#include "engine/ScanStrategy.h"
#include "engine/SearchPlan.h"
#include "EngineHarness.h"
#include "fuzz/StrategyTester.h"

namespace {

// CP932 bytes.
#define SHOKIKA "\x8F\x89\x8A\xFA\x89\xBB"   /* 初期化 */
#define FAIRU "\x83\x74\x83\x40\x83\x43\x83\x8B" /* ファイル */
#define HALF_FAIRU "\xCC\xA7\xB2\xD9"         /* ﾌｧｲﾙ */
#define HYOU "\x95\x5C"                       /* 表: trail byte "\" */
#define SO "\x83\x5C"                         /* ソ: trail byte "\" */
#define KANA_A "\x83\x41"                     /* ア: trail byte "A" */
#define LOW_TRAIL "\x82\x31"                  /* a lead byte and a digit */
#define BAIKU "\x83\x6F\x83\x43\x83\x4E"        /* バイク */
#define HALF_BAIKU "\xCA\xDE\xB2\xB8"          /* ﾊﾞｲｸ */
#define FULL_MU "\x82\x8D\x82\x95"             /* ｍｕ */

const std::string kSource =
    "/* " SHOKIKA " " LOW_TRAIL LOW_TRAIL " " FAIRU " */\r\n"
    "#include <linux/mutex.h>\r\n"
    "static int dev_init(struct device *dev)\r\n"
    "{\r\n"
    "\tmutex_lock(&dev->lock); // " HYOU SO " " HALF_FAIRU " MUTEX_LOCK\r\n"
    "\t" LOW_TRAIL LOW_TRAIL LOW_TRAIL "\r\n"
    "dev = " KANA_A "dev" HYOU "dev;\r\n"
    "\tmutex_unlock(&dev->lock); /* " SHOKIKA "\r\n"
    "   " FAIRU "dev */ return 0;\r\n"
    "}\r\n"
    "Sub " SHOKIKA "()\r\n"
    "  ' " HALF_FAIRU " dev\r\n"
    "End Sub\r\n"
    "class Dev { void open() { mutex_lock(x); } }\r\n"
    "\x82\r\n"
    "// " HALF_BAIKU " " "\x83\x6E\xDE\xB2\x83\x4E" " \xCA\x81\x4A\x83\x43\xB8 \xCA\r\n"
    "\xDE\xB2\xB8 " FULL_MU "tex_lock " FULL_MU "TEX_LOCK dev\x82\x85\x82\x96 \x82\x84" "ev " BAIKU "\r\n"
    "mutex_lock";

struct KeywordCase {
  const char* name;
  std::string keywords;  // one per line
};

const KeywordCase kKeywords[] = {
    {"three words", "mutex_lock\nspin_lock_irqsave\nkzalloc"},
    {"many-hit word", "dev"},
    {"Japanese", SHOKIKA},
    {"Japanese by width", FAIRU},
    {"voiced kana by width", BAIKU "\n" HALF_BAIKU},
    {"wildcard", "mutex_*lock"},
    {"question", "d?v"},
    {"trail bytes", "\\\n" HYOU "\nA"},
    {"low trail", LOW_TRAIL "\na"},
};

// Each option alone, and some together (output word first, then ignore case,
// width, whole words, skip comments, wildcards).
const char* const kOptions[] = {"0", "01", "001", "0001", "00001", "000001", "1", "2", "011100", "01010100", "001101"};

TEST(Strategy, EveryStrategyGivesThePlainLoopsRecords) {
  unsigned reached = 0;
  for (const char* mode : {"001", "101", "201", "301"}) {
    for (const KeywordCase& k : kKeywords) {
      for (const char* option : kOptions) {
        std::string options = option;
        for (std::size_t i = 0, n = std::count(k.keywords.begin(), k.keywords.end(), '\n'); i < n; ++i)
          options += std::string("\n") + option;
        reached |= strategytest::AllowedMask(mode, k.keywords, options);
        EXPECT_EQ(strategytest::Difference(kSource, mode, k.keywords, options), "")
            << k.name << ", options " << option << ", mode " << mode;
      }
    }
  }
  // The table reaches every strategy.
  EXPECT_EQ(reached | StrategyBit(ScanStrategy::kPlainLoop), kAllStrategies);
}

TEST(Strategy, RandomCp932TextsUnderEveryOption) {
  const char* atoms[] = {"a",  "dev", "mutex_lock", "MUTEX_LOCK", " ", "(", "_", "\r\n", "\r\n", "\n", "\r",
                         "//", "/*", "*/", "\"", SHOKIKA, FAIRU, HALF_FAIRU, HYOU, SO, KANA_A, LOW_TRAIL,
                         "\x82\r\n", "{", "}", "\\", "?", "*", "\xCA\xDE", "\x83\x6F", "\x81\x4A"};
  const char* keywordAtoms[] = {"a", "dev", "mutex", "_lock", "*", "?", SHOKIKA, FAIRU, HYOU, "\\", LOW_TRAIL, "A"};
  std::mt19937 rng(30);
  for (int round = 0; round < 600; ++round) {
    std::string text;
    for (int i = 1 + static_cast<int>(rng() % 120); i > 0; --i) text += atoms[rng() % std::size(atoms)];
    std::string keywords, options;
    for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) {
      std::string keyword;
      for (int i = 1 + static_cast<int>(rng() % 3); i > 0; --i) keyword += keywordAtoms[rng() % std::size(keywordAtoms)];
      keywords += (keywords.empty() ? "" : "\n") + keyword;
      std::string option = std::to_string(rng() % 5);
      for (int i = 0; i < 5; ++i) option += (rng() % 3 == 0) ? '1' : '0';
      options += (options.empty() ? "" : "\n") + option;
    }
    const char* const modes[] = {"001", "001", "101", "201", "301"};
    const char* mode = modes[rng() % std::size(modes)];
    ASSERT_EQ(strategytest::Difference(text, mode, keywords, options), "") << "round " << round;
  }
}

// A large CP932 file read in blocks, each cut wherever it falls, gives the
// rows of the file read whole: a CR LF and a double-byte character at every
// possible block end.
TEST(Strategy, BlocksOfACrLfTextGiveTheRowsOfTheWholeText) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += kSource + "\r\n";
  enginetest::TempText file(text);
  for (const char* option : {"0", "01", "001", "0001", "000001"}) {
    CompiledConditions compiled;
    SearchPlan plan;
    const std::string keywords = "dev\n" SHOKIKA "\n" FAIRU "\nmutex_*lock";
    const std::string options = std::string(option) + "\n" + option + "\n" + option + "\n" + option;
    ASSERT_EQ(ParseSearchStrings("001", keywords.c_str(), options.c_str(), kGeneralDelimiters, plan), 0);
    ASSERT_EQ(compiled.Compile(plan), 0);
    auto rowsOf = [&](std::size_t blockBytes) {
      const enginetest::FileRecords found =
          enginetest::SearchFileRecords(compiled, file.Path(), blockBytes, platform::EncodingChoice::Cp932);
      EXPECT_EQ(found.rc, 0);
      std::vector<std::string> rows;
      for (const HitRecord& r : found.records)
        rows.push_back(std::to_string(r.line) + "|" + r.word + "|" + r.lineText + "|" +
                       std::to_string(r.matchStart - r.lineStart) + "|" + std::to_string(r.condition));
      return rows;
    };
    const std::vector<std::string> whole = rowsOf(0);
    ASSERT_FALSE(whole.empty()) << option;
    for (std::size_t blockBytes = 1; blockBytes < 40; blockBytes += 3)
      EXPECT_EQ(rowsOf(blockBytes), whole) << "options " << option << ", blocks of " << blockBytes;
  }
}

}  // namespace
