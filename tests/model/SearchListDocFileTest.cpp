/*
 * Tests the saved list-file layout of CSearchListDoc through CKeyListDoc and CFuncListDoc, with
 * the expected bytes built by hand. The layout is the folder settings, a 2-byte count with the
 * condition objects, then a 2-byte count with the result objects. The first object of a class
 * carries the class name; later ones refer to it by index with the high bit set. Opening obeys the
 * display limit, and any damage is refused with one format message that leaves the document empty.
 */
#include "ModelTestSupport.h"

#include "framework/StringTable.h"
#include "model/CFuncListDoc.h"
#include "model/CKeyListDoc.h"

namespace {

// Strings carry a one-byte length, so this helper serves only short texts; the long form is built
// by hand in the back-reference test.
std::string Str(const std::string& s) { return static_cast<char>(s.size()) + s; }
// Little-endian 4-byte integer, low byte first.
std::string Int(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
std::string Word(std::uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

const std::string kSettings = Str("/src") + Int(1) + Str("*.c;*.h") + Int(1);
// A new-class entry: the FFFF marker, schema 1, the name length and the name.
const std::string kCondClass = Word(0xFFFF) + Word(1) + Word(11) + "CSearchCond";
const std::string kResultClass = Word(0xFFFF) + Word(1) + Word(13) + "CSearchResult";
// The keyword, then wildcard 0, whole word 1, ignore case 0, ignore width 1, skip comments 0 and
// output word 2, which the option string shows as 20110000.
const std::string kCondData = Str("\x95\x5C") + Int(0) + Int(1) + Int(0) + Int(1) + Int(0) + Int(2);

// Matches what Result(name) holds: eight strings in column order, then a 4-byte zero.
std::string ResultData(const std::string& name) {
  return Str(name) + Str("12") + Str("Cls") + Str("func") + Str("30") + Str("25") + Str("x = 1;") +
         Str("/src/a.c") + Int(0);
}

std::unique_ptr<CSearchResult> Result(const std::string& name) {
  auto r = std::make_unique<CSearchResult>();
  r->m_strName = name;
  r->m_strLine = "12";
  r->m_strClass = "Cls";
  r->m_strFunction = "func";
  r->m_strLineCount = "30";
  r->m_strStepCount = "25";
  r->m_strText = "x = 1;";
  r->m_strFile = "/src/a.c";
  return r;
}

void FillSettings(CSearchListDoc& doc) {
  doc.m_strFolder = "/src";
  doc.m_bSubFolders = 1;
  doc.m_strFileMask = "*.c;*.h";
  doc.m_nFileKind = 1;
}

std::vector<std::string> Names(const CSearchListDoc& doc) {
  std::vector<std::string> out;
  for (const CSearchResult* r : doc.Rows().GetResults()) out.push_back(r->m_strName);
  return out;
}

}  // namespace

class SearchListDocFileTest : public ModelTest {};

TEST_F(SearchListDocFileTest, SavesTheLayoutByteForByte) {
  CKeyListDoc withCondition;
  FillSettings(withCondition);
  auto cond = std::make_unique<CSearchCond>();
  cond->m_strKeyword = "\x95\x5C";
  cond->m_nWholeWord = 1;
  cond->m_nIgnoreWidth = 1;
  cond->m_nOutputWord = 2;
  withCondition.m_conditions.push_back(std::move(cond));
  for (const char* name : {"a", "b", "c"}) withCondition.Rows().InsertResult(Result(name));
  std::string path = TempFileWith("");
  ASSERT_TRUE(withCondition.OnSaveDocument(path));
  // CSearchCond is index 1, the condition 2, CSearchResult 3: further results carry 8003.
  EXPECT_EQ(ReadBytes(path), kSettings + Word(1) + kCondClass + kCondData + Word(3) + kResultClass +
                                 ResultData("a") + Word(0x8003) + ResultData("b") + Word(0x8003) + ResultData("c"));

  // With no condition the condition count is 0, so CSearchResult takes index 1 and later results
  // carry 8001.
  CFuncListDoc noCondition;
  FillSettings(noCondition);
  for (const char* name : {"a", "b"}) noCondition.Rows().InsertResult(Result(name));
  ASSERT_TRUE(noCondition.OnSaveDocument(path));
  EXPECT_EQ(ReadBytes(path),
            kSettings + Word(0) + Word(2) + kResultClass + ResultData("a") + Word(0x8001) + ResultData("b"));
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(SearchListDocFileTest, OpensTheLayoutUnderEitherKind) {
  // The result count is 2; the second result refers to class index 3, as in the saved layout.
  std::string path = TempFileWith(kSettings + Word(1) + kCondClass + kCondData + Word(2) + kResultClass +
                                  ResultData("a") + Word(0x8003) + ResultData("b"));
  CFuncListDoc doc;  // a .kls file opened as a function list
  ASSERT_TRUE(doc.OnOpenDocument(path));
  EXPECT_EQ(doc.m_strFolder, "/src");
  EXPECT_EQ(doc.m_bSubFolders, 1);
  EXPECT_EQ(doc.m_strFileMask, "*.c;*.h");
  EXPECT_EQ(doc.m_nFileKind, 1);
  ASSERT_EQ(doc.m_conditions.size(), 1u);
  EXPECT_EQ(doc.m_conditions[0]->m_strKeyword, "\x95\x5C");
  EXPECT_EQ(doc.m_conditions[0]->GetOptionString(), "20110000");
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"a", "b"}));
  const CSearchResult* r = doc.Rows().GetAt(1);
  EXPECT_EQ(r->m_strLineCount, "30");
  EXPECT_EQ(r->m_strStepCount, "25");
  EXPECT_EQ(r->m_strFile, "/src/a.c");
  // A freshly opened document is not modified; its rows count toward the global total until
  // OnCloseDocument removes them together with the conditions.
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(g_nDisplayedItems, 2);
  doc.OnCloseDocument();
  EXPECT_EQ(g_nDisplayedItems, 0);
  EXPECT_TRUE(doc.m_conditions.empty());
}

TEST_F(SearchListDocFileTest, DisplayOrderIsSavedAndSortKeysAreNot) {
  CKeyListDoc doc;
  // Inserting each at index 0 gives the display order a, b, c, and that order is saved.
  for (const char* name : {"c", "b", "a"}) doc.Rows().InsertResult(Result(name), 0);  // as sorted
  doc.m_sortKeys.push_back({0, 0, "key"});
  std::string path = TempFileWith("");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  CKeyListDoc reopened;
  ASSERT_TRUE(reopened.OnOpenDocument(path));
  EXPECT_EQ(Names(reopened), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(reopened.m_sortKeys.empty());
}

TEST_F(SearchListDocFileTest, NoDocumentAtTheDisplayLimit) {
  // A valid empty file: the settings followed by two zero counts.
  std::string path = TempFileWith(kSettings + Word(0) + Word(0));
  g_nDisplayedItems = DisplayedItemLimit();
  CKeyListDoc doc;
  // With the count already at the limit, neither a new nor an opened document is allowed, and each
  // refusal shows the same documents message.
  EXPECT_FALSE(doc.OnNewDocument());
  EXPECT_FALSE(doc.OnOpenDocument(path));
  ASSERT_EQ(m_messages.size(), 2u);
  for (const Message& m : m_messages) {
    EXPECT_EQ(m.text, FormatString(ids::DisplayLimitDocuments, {"100000"}));
    EXPECT_EQ(m.style, unsigned(MB_ICONEXCLAMATION));
  }
  // The refused open did not read the settings into the document.
  EXPECT_EQ(doc.m_strFolder, "");

  g_nDisplayedItems = DisplayedItemLimit() - 1;
  // One free slot is enough to create a new document.
  EXPECT_TRUE(doc.OnNewDocument());
}

TEST_F(SearchListDocFileTest, OpeningKeepsTheRowsThatFit) {
  std::string path = TempFileWith(kSettings + Word(0) + Word(3) + kResultClass + ResultData("a") + Word(0x8001) +
                                  ResultData("b") + Word(0x8001) + ResultData("c"));
  g_nDisplayedItems = DisplayedItemLimit() - 1;
  CKeyListDoc doc;
  // The open still succeeds with the first row, and the rows message names 99999 rows in other
  // documents.
  EXPECT_TRUE(doc.OnOpenDocument(path));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"a"}));
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].text, DisplayLimitMessage(99999));
}

TEST_F(SearchListDocFileTest, DamagedFilesAreRefusedAsFormatErrors) {
  std::string valid = kSettings + Word(1) + kCondClass + kCondData + Word(1) + kResultClass + ResultData("a");
  std::string otherSchema = valid;
  // Overwrites the schema word, four bytes before the class name, changing it from 1 to 2.
  otherSchema.replace(otherSchema.find("CSearchCond") - 4, 2, Word(2));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", valid.substr(0, valid.size() - 1)},
      {"ends after the settings", kSettings},
      {"other schema", otherSchema},
      {"result among the conditions", kSettings + Word(1) + kResultClass + ResultData("a")},
      {"unknown class", kSettings + Word(1) + Word(0xFFFF) + Word(1) + Word(5) + "CNone"},
      {"index not read", kSettings + Word(1) + kCondClass + kCondData + Word(1) + Word(0x8009)},
  };
  // The cases are cut one byte short, stopped before the condition count, given an unknown schema,
  // given a result class where a condition is expected, given an unknown class name, or given a
  // reference to index 9, which was never read. Each must leave the document and the global count
  // empty.
  for (const Case& c : cases) {
    m_messages.clear();
    CKeyListDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(TempFileWith(c.bytes))) << c.what;
    ASSERT_EQ(m_messages.size(), 1u) << c.what;
    EXPECT_EQ(m_messages[0].text, LoadString(ids::ArchiveBadFormat)) << c.what;
    EXPECT_EQ(m_messages[0].style, unsigned(MB_ICONEXCLAMATION)) << c.what;
    EXPECT_EQ(doc.m_strFolder, "") << c.what;
    EXPECT_TRUE(doc.m_conditions.empty()) << c.what;
    EXPECT_EQ(doc.Rows().GetCount(), 0) << c.what;
    EXPECT_EQ(g_nDisplayedItems, 0) << c.what;
  }
}

TEST_F(SearchListDocFileTest, BackReferencesAndEmptyEntriesAreAccepted) {
  // The no-object entry is dropped and takes no index, so CSearchResult is 1
  // and the first result 2; the back reference 0002 becomes a row of its own.
  std::string path = TempFileWith(kSettings + Word(1) + Word(0) + Word(2) + kResultClass + ResultData("a") +
                                  Word(0x0002));
  CKeyListDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path));
  EXPECT_TRUE(doc.m_conditions.empty());
  ASSERT_EQ(doc.Rows().GetCount(), 2);
  // The back reference yields a separate object, not the same pointer.
  EXPECT_NE(doc.Rows().GetAt(0), doc.Rows().GetAt(1));
  EXPECT_EQ(doc.Rows().GetAt(1)->m_strName, "a");
  EXPECT_EQ(doc.Rows().GetAt(1)->m_strFile, "/src/a.c");
}

// One long result named again and again: refused before the copies are made.
TEST_F(SearchListDocFileTest, BackReferencesNamingMoreThanTheFileAreRefused) {
  // 15001 results each holding this 30000-byte text would come to about 450 MB, read from a file
  // of about 60 KB.
  std::string text(30000, 'x');
  std::string bytes = kSettings + Word(0) + Word(15001) + kResultClass + Str("a") + Str("12") + Str("Cls") +
                      Str("func") + Str("30") + Str("25") + "\xFF" + Word(0xFFFF) + Int(30000) + text +
                      Str("/src/a.c") + Int(0);
  for (int i = 0; i < 15000; ++i) bytes += Word(0x0002);
  CKeyListDoc doc;
  EXPECT_FALSE(doc.OnOpenDocument(TempFileWith(bytes)));
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].text, LoadString(ids::ArchiveBadFormat));
  EXPECT_EQ(doc.Rows().GetCount(), 0);
}

// Rows past the display limit are never read: what follows them may even be damaged.
TEST_F(SearchListDocFileTest, RowsPastTheLimitAreNotRead) {
  // FFFF followed by 4000000000 is the long form of the result count; with one slot left only the
  // first result is read, so neither the huge count nor the damaged tail is reached.
  std::string path = TempFileWith(kSettings + Word(0) + Word(0xFFFF) + Int(4000000000u) + kResultClass +
                                  ResultData("a") + Word(0x8001) + ResultData("b") + "damaged");
  g_nDisplayedItems = DisplayedItemLimit() - 1;
  CKeyListDoc doc;
  EXPECT_TRUE(doc.OnOpenDocument(path));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"a"}));
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].text, DisplayLimitMessage(99999));
}
