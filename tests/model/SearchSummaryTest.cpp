// The words a result list's title tip gives its search: a searched list says
// what its listing left out, a list read from a file says it cannot know.
#include <gtest/gtest.h>

#include "model/CKeyListDoc.h"
#include "model/SearchSummary.h"
#include "platform/CodePage.h"

namespace {

// Creates the condition on the heap and lets the callback set its options; the cases pass
// capture-free lambdas.
std::unique_ptr<CSearchCond> Cond(const char* keyword, void (*set)(CSearchCond&)) {
  auto c = std::make_unique<CSearchCond>();
  c->m_strKeyword = keyword;
  set(*c);
  return c;
}

// Each case gives the test name, a function that fills a fresh document and the expected summary,
// compared after SearchSummary's result is converted to UTF-8.
struct Case {
  const char* name;
  void (*fill)(CKeyListDoc&);
  const char* expected;  // UTF-8
};

void Searched(CKeyListDoc& doc) {
  doc.m_strFolder = "/src/\x95\x5C";  // 表: a second byte that is a backslash
  doc.m_bSubFolders = 1;
  doc.m_strFileMask = "*.c;*.h";
  doc.m_nFileKind = 1;
  // The 4096 in the listing shows as 4K in the expected text; m_bListingKnown makes the exclusion
  // line use the listing.
  doc.m_listing = {"*.o;build/", false, true, 4096};
  doc.m_bListingKnown = true;
  doc.m_conditions.push_back(Cond("dev_err", [](CSearchCond& c) {
    c.m_nWholeWord = 1;
    c.m_nIgnoreCase = 1;
  }));
  doc.m_conditions.push_back(Cond("\x95\x5C.", [](CSearchCond& c) {
    c.m_nRegex = 1;
    c.m_nOutputWord = kOutputNextWord;
  }));
  doc.m_conditions.push_back(Cond("plain", [](CSearchCond&) {}));
}

void FromFile(CKeyListDoc& doc) {
  Searched(doc);
  doc.m_listing = {};
  // With the listing unknown and a path set, the exclusion line takes its cannot-know form and the
  // list file's path is added last.
  doc.m_bListingKnown = false;
  doc.SetPathName("/tmp/\xE8\xA1\xA8.kls");
}

void NothingLeftOut(CKeyListDoc& doc) {
  doc.m_strFolder = "/src";
  doc.m_strFileMask = "*.*";
  // No conditions and nothing excluded, so only the folder, file and exclusion lines remain.
  doc.m_bListingKnown = true;
}

// The last case leaves the document untouched, as rows read from CSV do, and expects an empty
// summary.
const Case kCases[] = {
    {"SearchedList", Searched,
     "ﾌｫﾙﾀﾞ: /src/表 (ｻﾌﾞﾌｫﾙﾀﾞも検索)\n"
     "ﾌｧｲﾙ: *.c;*.h (C/C++ｿｰｽﾌｧｲﾙ)\n"
     "除外: *.o;build/, 4K を超えるﾌｧｲﾙ, 隠しﾌｧｲﾙを除く\n"
     "ｷｰﾜｰﾄﾞ:\n"
     "    dev_err  単 大\n"
     "    表.  正 →次\n"
     "    plain"},
    {"ListReadFromAFile", FromFile,
     "ﾌｫﾙﾀﾞ: /src/表 (ｻﾌﾞﾌｫﾙﾀﾞも検索)\n"
     "ﾌｧｲﾙ: *.c;*.h (C/C++ｿｰｽﾌｧｲﾙ)\n"
     "除外: 一覧ﾌｧｲﾙには記録されません\n"
     "ｷｰﾜｰﾄﾞ:\n"
     "    dev_err  単 大\n"
     "    表.  正 →次\n"
     "    plain\n"
     "一覧ﾌｧｲﾙ: /tmp/表.kls"},
    {"NoKeywordsNothingLeftOut", NothingLeftOut,
     "ﾌｫﾙﾀﾞ: /src\n"
     "ﾌｧｲﾙ: *.* (ﾃｷｽﾄﾌｧｲﾙ)\n"
     "除外: なし"},
    {"RowsReadFromCsv", [](CKeyListDoc&) {}, ""},
};

class SearchSummaryTest : public testing::TestWithParam<Case> {};

TEST_P(SearchSummaryTest, SaysWhatTheListKnows) {
  CKeyListDoc doc;
  GetParam().fill(doc);
  EXPECT_EQ(platform::CodePage::ToUtf8(SearchSummary(doc)), GetParam().expected);
}

// The case names become the test names, so each must be a valid test identifier.
INSTANTIATE_TEST_SUITE_P(Lists, SearchSummaryTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
