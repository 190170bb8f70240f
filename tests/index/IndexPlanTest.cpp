#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/ConditionItem.h"
#include "engine/match/WidthTables.h"
#include "engine/SearchPlan.h"
#include "fuzz/IndexPlanCheck.h"
#include "index/GramExtractor.h"
#include "index/GramQuery.h"
#include "index/PostingList.h"
#include "index/TextFold.h"

namespace {

std::vector<std::uint32_t> TextGrams(const std::string& text) {
  GramExtractor e;
  e.Add(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  std::vector<std::uint32_t> grams = e.Take();
  std::sort(grams.begin(), grams.end());
  return grams;
}

KeywordPlan Keyword(const std::string& text, std::uint32_t options = 0) {
  KeywordPlan k;
  k.text = text;
  k.options = options;
  return k;
}

TEST(TextFoldTest, SpellingsThatMatchFoldAlike) {
  struct Case {
    const char* a;
    const char* b;
  } cases[] = {
      {"Abc", "aBC"},
      {"\x82\x60\x82\x61", "ab"},      // full-width capitals
      {"\x82\x81", "A"},               // full-width small letter
      {"\x83\x4A", "\xB6"},            // katakana of both widths
      {"\x83\x4B", "\xB6\xDE"},        // a voiced one and the letter with its mark
      {"\x83\x70", "\xCA\xDF"},        // semi-voiced
      {"\x88\x9F", "\x88\x9F"},        // a kanji stays itself
  };
  for (const Case& c : cases) EXPECT_EQ(TextFold::Fold(c.a), TextFold::Fold(c.b)) << c.a;
  // The matcher's rule for a lead byte before a line break: two characters.
  EXPECT_EQ(TextFold::Fold("\x81\n"), std::string("\x81\n"));
}

// Every pair of spellings the matcher calls equal under width folding has
// one folded form: the index and the matcher read the same tables.
TEST(TextFoldTest, AgreesWithTheWidthTables) {
  const HalfWidthRow* rows = HalfWidthTable();
  auto fold = [](std::uint16_t code) {
    const char two[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    return TextFold::Fold(std::string(two, 2));
  };
  for (unsigned b = 0; b < 256; ++b) {
    const std::string half = TextFold::Fold(std::string(1, static_cast<char>(b)));
    const HalfWidthRow& r = rows[b];
    if (r.fullWidth) {
      EXPECT_EQ(fold(r.fullWidth), half) << b;
    }
    if (r.fullOtherCase) {
      EXPECT_EQ(fold(r.fullOtherCase), half) << b;
    }
    if (r.voiced) {
      EXPECT_EQ(fold(r.voiced), half + "\xDE") << b;
    }
    if (r.semiVoiced) {
      EXPECT_EQ(fold(r.semiVoiced), half + "\xDF") << b;
    }
  }
  for (std::uint16_t code = 0x8260; code <= 0x8279; ++code) EXPECT_EQ(fold(code), fold(code + 0x21));
}

TEST(GramQueryTest, PlansLiteralRunsAndGivesUpSafely) {
  // A keyword's grams are among the grams of a text that holds it.
  const auto grams = GramQuery::KeywordGrams(Keyword("Hello"));
  ASSERT_FALSE(grams.empty());
  const auto text = TextGrams("say hello!");
  EXPECT_TRUE(std::includes(text.begin(), text.end(), grams.begin(), grams.end()));
  // Wildcard runs: "ab" and "?" give nothing, "xyz" a gram.
  EXPECT_EQ(GramQuery::KeywordGrams(Keyword("ab*x?z", kFlagWildcard)).size(), 0u);
  EXPECT_EQ(GramQuery::KeywordGrams(Keyword("ab*xyz", kFlagWildcard)), GramQuery::KeywordGrams(Keyword("xyz")));
  // Without the wildcard option "*" and "?" are letters.
  EXPECT_EQ(GramQuery::KeywordGrams(Keyword("a*b")).size(), 1u);

  // Too short for a gram, or an option the planning does not know: every file.
  EXPECT_TRUE(GramQuery::Plan({Keyword("needle"), Keyword("ab")}).everyFile);
  EXPECT_TRUE(GramQuery::Plan({Keyword("needle", 0x10000)}).everyFile);
  const GramQuery q = GramQuery::Plan({Keyword("needle"), Keyword("haystack")});
  EXPECT_FALSE(q.everyFile);
  EXPECT_EQ(q.keywords.size(), 2u);
  // Two double-byte characters are one gram.
  EXPECT_EQ(GramQuery::KeywordGrams(Keyword("\x88\x9F\x88\xA0")).size(), 1u);
}

TEST(PostingListTest, RoundTripsAndRefusesDamage) {
  PostingList list;
  const std::vector<std::uint32_t> ids = {0, 1, 127, 128, 300, 70000, 0xFFFFFFFFu};
  for (std::uint32_t id : ids) list.Append(id);
  std::vector<std::uint32_t> back;
  const std::string packed = list.Pack();
  ASSERT_TRUE(PostingList::Decode(packed.data(), packed.size(), back));
  EXPECT_EQ(back, ids);
  back.clear();
  EXPECT_FALSE(PostingList::Decode(packed.data(), packed.size() - 1, back));  // cut in a varint
  // A dense list is stored as a bitmap, and reads back the same.
  PostingList dense;
  std::vector<std::uint32_t> many;
  for (std::uint32_t id = 1000; id < 3000; id += 1 + id % 3) many.push_back(id);
  for (std::uint32_t id : many) dense.Append(id);
  const std::string bitmap = dense.Pack();
  EXPECT_LT(bitmap.size(), dense.Bytes().size() / 2);
  back.clear();
  ASSERT_TRUE(PostingList::Decode(bitmap.data(), bitmap.size(), back));
  EXPECT_EQ(back, many);
  // Every shape of list reads back the same, whichever form it is stored
  // in; a list of far-apart ids (a gram of one file in each copy of a
  // copied tree) takes well under the two bytes a varint spends per id.
  std::vector<std::uint32_t> spread, wide = {5, 6, 0x80000000u, 0x80000001u, 0xFFFFFFFEu}, runs;
  for (std::uint32_t id = 7; id < 12000; id += 340 + id % 23) spread.push_back(id);
  for (std::uint32_t id = 0; id < 5000; id += (id % 100 < 90) ? 1 : 37) runs.push_back(id);
  const std::vector<std::uint32_t>* lists[] = {&spread, &wide, &runs, &many, &ids};
  for (const std::vector<std::uint32_t>* list : lists) {
    PostingList p;
    for (std::uint32_t id : *list) p.Append(id);
    const std::string stored = p.Pack();
    EXPECT_LE(stored.size(), p.Bytes().size() + 1);
    back.clear();
    ASSERT_TRUE(PostingList::Decode(stored.data(), stored.size(), back)) << list->size();
    EXPECT_EQ(back, *list);
  }
  PostingList sparse;
  for (std::uint32_t id : spread) sparse.Append(id);
  const std::string rice = sparse.Pack();
  EXPECT_LT(rice.size(), spread.size() * 3 / 2) << spread.size();
  // Cut anywhere, or with a byte to spare, such a list is refused.
  for (std::size_t cut = 1; cut <= rice.size() + 1; ++cut) {
    std::string damaged = rice.substr(0, cut);
    if (cut > rice.size()) damaged += '\0';
    if (cut == rice.size()) continue;
    back.clear();
    EXPECT_FALSE(PostingList::Decode(damaged.data(), damaged.size(), back)) << cut;
  }
  std::vector<std::uint32_t> a = {1, 3, 5, 7, 9}, b = {2, 3, 4, 9, 10};
  PostingList::Intersect(a, b);
  EXPECT_EQ(a, (std::vector<std::uint32_t>{3, 9}));
}

// Random keywords and texts from the folding alphabet, every option, each
// language: a keyword the engine finds is never ruled out by its grams.
TEST(GramQueryTest, NeverRulesOutWhatTheEngineFinds) {
  std::mt19937 random(35);
  auto choices = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(random() & 0xFF));
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    const char language = static_cast<char>('0' + round % 4);
    std::vector<std::string> keywords, options;
    for (int k = 1 + static_cast<int>(random() % 3); k > 0; --k) {
      keywords.push_back(FoldingAlphabetText(choices(1 + random() % 5)));
      std::string o = "0000000";
      o[0] = static_cast<char>('0' + random() % 5);
      for (int i = 1; i <= 5; ++i) o[i] = (random() & 1) ? '1' : '0';
      options.push_back(o);
    }
    // Texts built around the keywords so that most rounds have hits.
    std::string text = FoldingAlphabetText(choices(random() % 40));
    for (const std::string& k : keywords) text += TextFold::Fold(k) + FoldingAlphabetText(choices(random() % 8)) + k;
    const std::string problem = IndexPlanProblem(language, keywords, options, text);
    ASSERT_TRUE(problem.empty()) << problem << "\ntext: " << text;
  }
}

}  // namespace
