#include <gtest/gtest.h>

#include <climits>

#include "model/CsvLine.h"

using Fields = std::vector<std::string>;

TEST(CsvLine, QuoteOnlyWhenNeeded) {
  struct Case {
    const char* field;
    const char* separators;
    const char* expected;
  } cases[] = {
      {"a,b", ",", "\"a,b\""},
      {"a\"b", ",", "\"a\"\"b\""},
      {"ab", ",", "ab"},
      {" ab ", ",", " ab "},
      {"", ",", ""},
      {"a\tb", "\t", "\"a\tb\""},
      {"a,b", "\t", "a,b"},
      {"\x95\x5C,", ",", "\"\x95\x5C,\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteCsvField(c.field, c.separators), c.expected) << c.field;
}

TEST(CsvLine, Split) {
  struct Case {
    const char* line;
    Fields expected;
  } cases[] = {
      {"a,,\"b,c\"", {"a", "", "b,c"}},
      {"\"a\"\"b\",c", {"a\"b", "c"}},
      {"x\"y\"z", {"xyz"}},
      {"\"abc", {"abc"}},
      {"\"a,b", {"a,b"}},  // an unclosed quote takes the rest
      {"", {""}},
      {"a,", {"a", ""}},
      {"\"\"", {""}},
      {"\"\"\"\"", {"\""}},
      {"\"12\",\"\x83\x5C\x95\x5C\",\"\",\"\",\"0\",\"0\",\"x = \"\"\x95\x5C\"\";\"",
       {"12", "\x83\x5C\x95\x5C", "", "", "0", "0", "x = \"\x95\x5C\";"}},
  };
  Fields fields{"left over"};
  for (const Case& c : cases) {
    SplitCsvLine(c.line, fields, ",");
    EXPECT_EQ(fields, c.expected) << c.line;
  }
}

TEST(CsvLine, LeadByteTakesTheNextByteAlong) {
  Fields fields;
  // With '\' as separator, the second byte of 表 (95 5C) does not split.
  SplitCsvLine("\x95\x5C\\x", fields, "\\");
  EXPECT_EQ(fields, (Fields{"\x95\x5C", "x"}));
  EXPECT_EQ(QuoteCsvField("\x95\x5C", "\\"), "\x95\x5C");
}

// A lead byte only takes a byte of 0x40 or more along: a quote or separator
// after a lone lead byte keeps its meaning, so a field ending in one survives
// any number of save-and-read cycles, and a cut engine line keeps its fields.
TEST(CsvLine, LoneLeadByteLeavesQuotesAndSeparators) {
  Fields fields;
  SplitCsvLine("\x81,\x81", fields, ",");
  EXPECT_EQ(fields, (Fields{"\x81", "\x81"}));
  std::string field = "\",\x85";
  for (int cycle = 0; cycle < 3; ++cycle) {
    SplitCsvLine(QuoteCsvField(field, ",") + ",next", fields, ",");
    ASSERT_EQ(fields, (Fields{"\",\x85", "next"})) << "cycle " << cycle;
    field = fields[0];
  }
  SplitCsvLine("\"2\",\"k\x82\",\"\",\"\",\"0\",\"0\",\"k\x82\"", fields, ",");
  EXPECT_EQ(fields, (Fields{"2", "k\x82", "", "", "0", "0", "k\x82"}));
}

TEST(CsvLine, QuotedFieldsSplitBackToThemselves) {
  const char* texts[] = {"plain", "a,b", "\"q\"", "\x95\x5C\",\"", ""};
  std::string line;
  Fields expected;
  for (const char* t : texts) {
    if (!expected.empty()) line += ',';
    line += QuoteCsvField(t, ",");
    expected.push_back(t);
  }
  Fields fields;
  SplitCsvLine(line, fields, ",");
  EXPECT_EQ(fields, expected);
}

TEST(CsvLine, ParseDecimal) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"1", 1}, {" 1", 1}, {"x1", 0}, {"", 0}, {"-3", -3}, {"+4", 4}, {"12ab", 12},
               {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.expected) << c.text;
}
