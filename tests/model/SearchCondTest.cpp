/*
 * Tests CSearchCond and CReplaceCond: the option string, its agreement with the typed
 * KeywordOptionSet the searches use, Merge and Apply for editing several conditions at once, and
 * the archive byte layout. Merge sets a field to a mixed value (2, or -1 for the output word)
 * where the conditions differ. Apply copies only fields that are not mixed.
 */
#include <gtest/gtest.h>

#include "framework/CArchive.h"
#include "model/CReplaceCond.h"
#include "model/CSearchCond.h"

namespace {

// Takes the values in the order wildcard, whole word, ignore case, ignore width, skip comments,
// output word, which is not the order of the option string.
CSearchCond Cond(std::string keyword, int wildcard, int whole, int icase, int width, int comments, int word) {
  CSearchCond c;
  c.m_strKeyword = std::move(keyword);
  c.m_nWildcard = wildcard;
  c.m_nWholeWord = whole;
  c.m_nIgnoreCase = icase;
  c.m_nIgnoreWidth = width;
  c.m_nSkipComments = comments;
  c.m_nOutputWord = word;
  return c;
}

void ExpectSame(const CSearchCond& a, const CSearchCond& b) {
  EXPECT_EQ(a.m_strKeyword, b.m_strKeyword);
  EXPECT_EQ(a.GetOptionString(), b.GetOptionString());
}

}  // namespace

TEST(SearchCond, OptionStringPositions) {
  struct Case {
    CSearchCond cond;
    const char* expected;
  } cases[] = {
      {CSearchCond(), "00000000"},
      {Cond("", 0, 0, 0, 0, 0, 3), "30000000"},
      {Cond("", 0, 0, 1, 0, 0, 0), "01000000"},
      {Cond("", 0, 0, 0, 1, 0, 0), "00100000"},
      {Cond("", 0, 1, 0, 0, 0, 0), "00010000"},
      {Cond("", 0, 0, 0, 0, 1, 0), "00001000"},
      {Cond("", 1, 0, 0, 0, 0, 0), "00000100"},
      // Out of range values are formatted as they are.
      {Cond("", 0, 0, 0, 0, 0, -1), "-10000000"},
      {Cond("", 12, 0, 0, 0, 0, 0), "000001200"},
  };
  // As the cases show, the string holds the output word, then ignore case, ignore width, whole
  // word, skip comments, wildcard, regex and a final zero; each value is printed in decimal, so -1
  // and 12 make it longer.
  for (const Case& c : cases) EXPECT_EQ(c.cond.GetOptionString(), c.expected);
}

// The typed options the searches use say what the option string says, for
// every in-range condition; out of range, an option is off and the output
// word is the found word.
TEST(SearchCond, TypedOptionsAgreeWithTheOptionString) {
  // All 32 combinations of the five on/off options, each with output words 0 to 4, are compared
  // with what ParseSearchStrings makes of the option string.
  for (int bits = 0; bits < 32; ++bits) {
    for (int word = 0; word <= 4; ++word) {
      CSearchCond c = Cond("k", bits & 1, bits >> 1 & 1, bits >> 2 & 1, bits >> 3 & 1, bits >> 4 & 1, word);
      SearchPlan parsed;
      // The parse must return 0 before its first keyword can be compared with the typed plan.
      ASSERT_EQ(ParseSearchStrings("000", "k", c.GetOptionString().c_str(), " ", parsed), 0);
      const KeywordPlan typed = MakeKeywordPlan("k", c.GetKeywordOptions());
      EXPECT_EQ(typed.options, parsed.keywords.at(0).options) << c.GetOptionString();
      EXPECT_EQ(typed.outputWord, parsed.keywords.at(0).outputWord) << c.GetOptionString();
    }
  }
  // Values other than 0 and 1, such as 2, -1, 7 and 10, count as off, and an output word of 9
  // falls back to 0, as does -1 below.
  const KeywordOptionSet odd = Cond("k", 2, -1, 7, 2, 10, 9).GetKeywordOptions();
  EXPECT_FALSE(odd.wildcard || odd.wholeWord || odd.ignoreCase || odd.ignoreWidth || odd.skipComments);
  EXPECT_EQ(odd.outputWord, 0u);
  EXPECT_EQ(Cond("k", 0, 0, 0, 0, 0, -1).GetKeywordOptions().outputWord, 0u);
}

TEST(SearchCond, MergeMarksWhatDiffers) {
  CSearchCond work;
  work.Assign(Cond("Abc", 1, 0, 1, 0, 1, 2));
  work.Merge(Cond("abc", 1, 1, 1, 0, 1, 2));
  // The differing whole-word values become 2, and the differing keywords leave the merged keyword
  // empty.
  ExpectSame(work, Cond("", 1, 2, 1, 0, 1, 2));  // keywords compared exactly

  work.Merge(Cond("x", 0, 0, 1, 0, 1, 4));
  // A field once mixed stays 2, the differing wildcard also becomes 2, and output words 2 and 4
  // give -1.
  ExpectSame(work, Cond("", 2, 2, 1, 0, 1, -1));

  CSearchCond same;
  same.Assign(Cond("k", 0, 0, 0, 1, 0, 1));
  same.Merge(Cond("k", 0, 0, 0, 1, 0, 1));
  ExpectSame(same, Cond("k", 0, 0, 0, 1, 0, 1));
}

TEST(SearchCond, ApplyTakesOnlyDeterminateValues) {
  CSearchCond target = Cond("old", 1, 0, 1, 1, 0, 3);
  // Every field is mixed and the keyword empty, so nothing changes: an empty keyword is not
  // applied.
  target.Apply(Cond("", 2, 2, 2, 2, 2, -1));
  ExpectSame(target, Cond("old", 1, 0, 1, 1, 0, 3));

  target.Apply(Cond("", 2, 2, 0, 2, 2, -1));
  ExpectSame(target, Cond("old", 1, 0, 0, 1, 0, 3));

  // A non-empty keyword replaces the old one; determinate fields are copied and the mixed one is
  // left alone.
  target.Apply(Cond("new", 0, 1, 2, 2, 1, 0));
  ExpectSame(target, Cond("new", 0, 1, 0, 1, 1, 0));
}

TEST(SearchCond, EditingSeveralKeepsEachMixedValue) {
  CSearchCond a = Cond("a", 0, 0, 1, 0, 0, 0), b = Cond("b", 0, 1, 0, 0, 0, 0);
  CSearchCond work;
  work.Assign(a);
  work.Merge(b);
  // The user turns ignore width on and leaves the rest as shown.
  work.m_nIgnoreWidth = 1;
  // Applying the edited work back to each source changes only ignore width, keeping a's ignore
  // case and b's whole word.
  a.Apply(work);
  b.Apply(work);
  ExpectSame(a, Cond("a", 0, 0, 1, 1, 0, 0));
  ExpectSame(b, Cond("b", 0, 1, 0, 1, 0, 0));
}

TEST(SearchCond, ArchiveLayoutAndRoundTrip) {
  CSearchCond cond = Cond("\x95\x5C", 1, 2, 0, 1, 0, -1);
  std::vector<unsigned char> out;
  CArchive store(out);
  cond.Serialize(store);
  // A one-byte length 2 and the keyword bytes, then wildcard, whole word, ignore case, ignore
  // width, skip comments and output word, each little-endian; -1 is stored as FF FF FF FF.
  std::vector<unsigned char> expected = {0x02, 0x95, 0x5C, 1, 0, 0, 0, 2, 0, 0, 0, 0,    0,    0,    0,
                                         1,    0,    0,    0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(out, expected);  // the string, then six 4-byte integers

  out.clear();
  CArchive tagged(out);
  // WriteObject puts the class tag in front, which ReadOwnedObject uses to create a new
  // CSearchCond.
  tagged.WriteObject(&cond);
  CArchive load(out.data(), out.size());
  std::unique_ptr<CSearchCond> read = ReadOwnedObject<CSearchCond>(load);
  ASSERT_TRUE(read);
  ExpectSame(*read, cond);
}

TEST(ReplaceCond, ArchiveLayoutAndAssign) {
  CReplaceCond cond;
  cond.m_strFind = "ab";
  cond.m_strReplace = "\x95\x5C";
  std::vector<unsigned char> out;
  CArchive store(out);
  store.WriteObject(&cond);
  // The new-class marker FFFF, schema 1 and the class name with its 2-byte length 12 come first,
  // then both strings, each with a one-byte length.
  std::vector<unsigned char> expected = {0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00};
  for (char c : std::string("CReplaceCond")) expected.push_back(static_cast<unsigned char>(c));
  for (int c : {0x02, 0x61, 0x62, 0x02, 0x95, 0x5C}) expected.push_back(static_cast<unsigned char>(c));
  EXPECT_EQ(out, expected);

  CArchive load(out.data(), out.size());
  std::unique_ptr<CReplaceCond> read = ReadOwnedObject<CReplaceCond>(load);
  ASSERT_TRUE(read);
  CReplaceCond copy;
  copy.Assign(*read);
  EXPECT_EQ(copy.m_strFind, "ab");
  EXPECT_EQ(copy.m_strReplace, "\x95\x5C");
}

TEST(SearchCond, RegularExpressionTravelsInTheWildcardField) {
  CSearchCond cond = Cond("a.b", 0, 1, 0, 0, 0, 0);
  cond.m_nRegex = 1;
  EXPECT_EQ(cond.GetOptionString(), "00010010");
  const KeywordOptionSet options = cond.GetKeywordOptions();
  EXPECT_TRUE(options.regex);
  // The archive layout is the same: the wildcard field holds the stored value.
  std::vector<unsigned char> out;
  CArchive store(out);
  cond.Serialize(store);
  ASSERT_EQ(out.size(), 4u + 6 * 4);
  // The wildcard field holds kStoredRegex rather than 1, and reading it back sets m_nRegex while
  // leaving m_nWildcard at 0.
  EXPECT_EQ(out[4], CSearchCond::kStoredRegex);
  CArchive load(out.data(), out.size());
  CSearchCond read;
  read.Serialize(load);
  EXPECT_EQ(read.m_nRegex, 1);
  EXPECT_EQ(read.m_nWildcard, 0);
  // Mixed in a selection like the other options.
  CSearchCond plain = Cond("c", 0, 1, 0, 0, 0, 0), work;
  work.Assign(cond);
  work.Merge(plain);
  // A regex condition merged with a plain one gives kMixed in m_nRegex.
  EXPECT_EQ(work.m_nRegex, CSearchCond::kMixed);
}
