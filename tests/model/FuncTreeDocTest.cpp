/*
 * Tests how CFuncTreeDoc builds and stores a call tree. AddCall files keyword hits as calls
 * between listed functions. CKeyListDoc::CreateFuncTree copies the keyword document's settings,
 * conditions and rows into a tree document, takes over the function map and adds top entries.
 * OnSaveDocument and OnOpenDocument write and read a binary archive. Str, Int and Word build the
 * expected bytes by hand, so the saves are compared byte for byte and the opens are fed built and
 * damaged files. Map order follows the CMapStringToOb buckets (h = h * 33 + c, mod 17): "" and "f"
 * fall in 0, "g" in 1, "C" in 16.
 */
#include "ModelTestSupport.h"

#include <algorithm>

#include "framework/StringTable.h"
#include "model/CFuncTreeDoc.h"
#include "model/CKeyListDoc.h"

namespace {

using Strings = std::vector<std::string>;

// One length byte, then the bytes: Str("f") is 0x01 'f'. The length is cut to its low byte.
std::string Str(const std::string& s) { return static_cast<char>(s.size()) + s; }
// Little-endian 32-bit: Int(1) is 01 00 00 00.
std::string Int(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
// Little-endian 16-bit: Word(0x8003) is 03 80.
std::string Word(std::uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// Folder, subfolder flag, file mask and file kind, matching the values set in the save test.
const std::string kSettings = Str("/src") + Int(1) + Str("*.c") + Int(1);
// Class record: a 0xFFFF word, the schema word (1 here), the name length (11) and the name.
const std::string kCondClass = Word(0xFFFF) + Word(1) + Word(11) + "CSearchCond";
// The keyword "f", then six 32-bit values; the two 1s match the two flags the save test sets on
// its condition.
const std::string kCondData = Str("f") + Int(0) + Int(1) + Int(0) + Int(0) + Int(1) + Int(0);
// Same record form, with schema 0 and a 14-byte name; the schema word is the one the damaged-file
// test changes.
const std::string kMapClass = Word(0xFFFF) + Word(0) + Word(14) + "CMapStringToOb";
const std::string kResultClass = Word(0xFFFF) + Word(1) + Word(13) + "CSearchResult";

// A row of a function list (name, class, line) or a keyword hit (name, class, function, line).
std::unique_ptr<CSearchResult> Row(std::string name, std::string cls, std::string function, std::string line) {
  auto r = std::make_unique<CSearchResult>();
  r->m_strName = std::move(name);
  r->m_strLine = std::move(line);
  r->m_strClass = std::move(cls);
  r->m_strFunction = std::move(function);
  // Text and file are filled in so that Data has every member to write.
  r->m_strText = "text " + r->m_strLine;
  r->m_strFile = "/src/a.c";
  return r;
}
// A function-list row: its function equals its name, and it gets line and step counts so a top
// entry copied from it can be recognised.
std::unique_ptr<CSearchResult> Def(std::string name, std::string cls, std::string line) {
  std::string function = name;
  auto r = Row(std::move(name), std::move(cls), std::move(function), std::move(line));
  r->m_strLineCount = "3";
  r->m_strStepCount = "2";
  return r;
}
// Expected CSearchResult body: eight strings in member order, then m_bOtherModule as a 32-bit
// value.
std::string Data(const CSearchResult& r) {
  return Str(r.m_strName) + Str(r.m_strLine) + Str(r.m_strClass) + Str(r.m_strFunction) + Str(r.m_strLineCount) +
         Str(r.m_strStepCount) + Str(r.m_strText) + Str(r.m_strFile) +
         Int(static_cast<std::uint32_t>(r.m_bOtherModule));
}

// class:caller>callee@line, plus "!" when marked as another module's.
Strings CallEntries(const CFuncCallMap& map) {
  Strings out;
  map.ForEach([&](const std::string& cls, const std::string& caller, const std::string& callee,
                  const CSearchResult* r) {
    out.push_back(cls + ":" + caller + ">" + callee + "@" + r->m_strLine + (r->m_bOtherModule ? "!" : ""));
  });
  return out;
}
// Sorting makes the comparison ignore bucket order.
Strings Sorted(Strings s) {
  std::sort(s.begin(), s.end());
  return s;
}

// A: f g h, B: k, global: main.
void FillFunctionList(CFuncMap& map) {
  map.Add(Def("f", "A", "10"));
  map.Add(Def("g", "A", "20"));
  map.Add(Def("h", "A", "30"));
  map.Add(Def("k", "B", "40"));
  map.Add(Def("main", "", "50"));
}

// Counts FuncTreeReset calls so a test can check that the observer was notified.
struct CountingObserver : CFuncTreeDoc::Observer {
  int resets = 0;
  void FuncTreeReset() override { ++resets; }
};

}  // namespace

class FuncTreeDocTest : public ModelTest {};

TEST_F(FuncTreeDocTest, AddCallFilesOnlyCallsOfListedFunctions) {
  // A hit is filed only when its caller is listed in the caller's own class, and never for the
  // function's own name or a callee spelled like a class. otherModule is 1 whenever the callee is
  // not a function of the caller's class, whether it is listed elsewhere or not at all. A repeated
  // call is refused.
  struct Case {
    const char* what;
    const char* name;
    const char* cls;
    const char* function;
    bool filed;
    int otherModule;
  } cases[] = {
      {"outside any function", "g", "", "", false, 0},
      {"own name in its body", "f", "A", "f", false, 0},
      {"caller not listed", "g", "A", "x", false, 0},
      {"caller listed in another class only", "g", "B", "f", false, 0},
      {"call within the class", "g", "A", "f", true, 0},
      {"callee listed in another class only", "k", "A", "f", true, 1},
      {"callee not listed at all", "printf", "A", "h", true, 1},
      {"callee spelled like a class", "B", "A", "f", false, 0},
      {"second hit of the same call", "g", "A", "f", false, 0},
      {"global caller", "f", "", "main", true, 1},
  };
  CFuncTreeDoc doc;
  FillFunctionList(doc.m_funcMap);
  // Lines count up from 100, so each case's line names it; the fifth case gets 104.
  int line = 100;
  for (const Case& c : cases) {
    std::string at = std::to_string(line++);
    EXPECT_EQ(doc.AddCall(Row(c.name, c.cls, c.function, at)), c.filed) << c.what;
    // The lookup is not checked for unfiled cases, because the repeated call finds the earlier row
    // under the same key.
    const CSearchResult* filed = doc.m_callMap.Lookup(c.cls, c.function, c.name);
    if (!c.filed) continue;
    ASSERT_NE(filed, nullptr) << c.what;
    EXPECT_EQ(filed->m_strLine, at) << c.what;
    EXPECT_EQ(filed->m_bOtherModule, c.otherModule) << c.what;
  }
  // Four cases are filed: the call within the class, the callee in another class, printf and the
  // global caller.
  EXPECT_EQ(doc.m_callMap.GetCount(), 4u);
  EXPECT_EQ(doc.m_callMap.Lookup("A", "f", "g")->m_strLine, "104");  // the first hit
}

TEST_F(FuncTreeDocTest, CreateFuncTreeBuildsCallsAndTopFunctions) {
  CKeyListDoc keywords;
  keywords.m_strFolder = "/src";
  keywords.m_bSubFolders = 1;
  keywords.m_strFileMask = "*.c;*.h";
  keywords.m_nFileKind = 1;
  keywords.m_conditions.push_back(std::make_unique<CSearchCond>());
  keywords.m_conditions[0]->m_strKeyword = "f";
  struct Hit {
    const char *name, *cls, *function, *line;
  } hits[] = {
      {"f", "A", "", "10"},      // definition line, outside the body
      {"g", "A", "f", "11"},     // A::f calls g
      {"f", "A", "f", "12"},     // recursion
      {"g", "A", "f", "13"},     // g again
      {"h", "A", "g", "21"},     // A::g calls h
      {"k", "A", "h", "31"},     // A::h calls B's k
      {"f", "", "main", "51"},   // the global main calls A's f
  };
  // Seven hits in the keyword document's rows; Row gives each one a text of "text" and its line.
  for (const Hit& h : hits) keywords.Rows().InsertResult(Row(h.name, h.cls, h.function, h.line));
  CFuncMap functions;
  FillFunctionList(functions);
  const CSearchResult* definitionOfK = functions.Lookup("B", "k");

  CFuncTreeDoc tree;
  CountingObserver observer;
  tree.SetObserver(&observer);
  // Settings and conditions are copied, the function map is moved in, and calls and top entries
  // are built.
  ASSERT_TRUE(keywords.CreateFuncTree(functions, tree));

  EXPECT_EQ(tree.m_strFolder, "/src");
  EXPECT_EQ(tree.m_bSubFolders, 1);
  EXPECT_EQ(tree.m_strFileMask, "*.c;*.h");
  EXPECT_EQ(tree.m_nFileKind, 1);
  ASSERT_EQ(tree.m_conditions.size(), 1u);
  // The condition is a new object with the same keyword, not a shared pointer.
  EXPECT_NE(tree.m_conditions[0].get(), keywords.m_conditions[0].get());
  EXPECT_EQ(tree.m_conditions[0]->m_strKeyword, "f");
  // The function map's rows now belong to the tree: the source is empty, and B's k is the same
  // pointer.
  EXPECT_TRUE(functions.IsEmpty());
  EXPECT_EQ(tree.m_funcMap.Lookup("B", "k"), definitionOfK);

  // f is called only from the global main and k only from A, so both are
  // top functions of their own classes; g and h are not.
  EXPECT_EQ(Sorted(CallEntries(tree.m_callMap)),
            Sorted({"A:f>g@11", "A:g>h@21", "A:h>k@31!", ":main>f@51!", "A:>f@10", "B:>k@40", ":>main@50"}));
  const CSearchResult* top = tree.m_callMap.Lookup("B", "", "k");
  // A top entry is a new row copied from the definition, with its function emptied and its counts
  // kept.
  EXPECT_NE(top, definitionOfK);
  EXPECT_EQ(top->m_strFunction, "");
  EXPECT_EQ(top->m_strLineCount, "3");
  // The keyword rows are copied, so the keyword document still holds all seven.
  EXPECT_EQ(keywords.Rows().GetCount(), 7);  // the rows are copied, not taken
  EXPECT_TRUE(tree.IsModified());
  EXPECT_EQ(observer.resets, 1);
}

// In C the hits of a name that is not called (a member, a value, a word in
// a string) make no call; the first hit that is one does.
TEST_F(FuncTreeDocTest, CreateFuncTreeTakesOnlyCalls) {
  CKeyListDoc keywords;
  keywords.m_nFileKind = 1;
  // With file kind 1 the hit's text decides whether a hit is a call.
  const struct {
    const char *name, *function, *line, *text;
  } hits[] = {
      {"g", "f", "11", "\tp->g = 1;"},
      {"g", "f", "12", "\tregister_it(g, \"g(\");"},
      {"g", "f", "13", "\tx = g (1);"},
      {"h", "f", "14", "\tops.h = h;"},
  };
  for (const auto& h : hits) {
    auto row = Row(h.name, "A", h.function, h.line);
    row->m_strText = h.text;
    keywords.Rows().InsertResult(std::move(row));
  }
  CFuncMap functions;
  FillFunctionList(functions);
  CFuncTreeDoc tree;
  ASSERT_TRUE(keywords.CreateFuncTree(functions, tree));
  ASSERT_NE(tree.m_callMap.Lookup("A", "f", "g"), nullptr);
  EXPECT_EQ(tree.m_callMap.Lookup("A", "f", "g")->m_strLine, "13");
  EXPECT_EQ(tree.m_callMap.Lookup("A", "f", "h"), nullptr);
}

TEST_F(FuncTreeDocTest, SavesTheLayoutByteForByte) {
  CFuncTreeDoc doc;
  doc.m_strFolder = "/src";
  doc.m_bSubFolders = 1;
  doc.m_strFileMask = "*.c";
  doc.m_nFileKind = 1;
  auto cond = std::make_unique<CSearchCond>();
  cond->m_strKeyword = "f";
  cond->m_nWholeWord = 1;
  cond->m_nSkipComments = 1;
  doc.m_conditions.push_back(std::move(cond));
  // Copies that give the expected Data of the two definitions and of the two map values.
  auto f = Def("f", "C", "1"), g = Def("g", "C", "5");
  auto call = Row("g", "C", "f", "2"), top = Def("f", "C", "1");
  // Expected top entry for f, which nothing calls: the definition with an empty function.
  top->m_strFunction = "";
  doc.m_funcMap.Add(Def("f", "C", "1"));
  doc.m_funcMap.Add(Def("g", "C", "5"));
  ASSERT_TRUE(doc.AddCall(Row("g", "C", "f", "2")));
  // Adds the top entry for C's f; g is called from f, so it gets none.
  doc.AddUncalledFunctions();

  // The map layout with the tags of the inner maps and results after their
  // class records. Callers "" and "f" share bucket 0; "" came last.
  auto layout = [&](const std::string& conditions, std::uint16_t mapTag, std::uint16_t resultTag) {
    // Outer maps start with their entry count and carry no class record. The function map is class
    // key, then inner map, then results. The call map is class key, then caller map, then callee
    // map, then result. The first use of a class writes its record, and later uses write 0x8000
    // plus the class's number.
    return kSettings + conditions +                                                       //
           Word(1) + Str("C") + kMapClass + Word(2) +                                     // function map
           Str("f") + kResultClass + Data(*f) + Str("g") + Word(resultTag) + Data(*g) +   //
           Word(1) + Str("C") + Word(mapTag) + Word(2) +                                  // call map
           Str("") + Word(mapTag) + Word(1) + Str("f") + Word(resultTag) + Data(*top) +   //
           Str("f") + Word(mapTag) + Word(1) + Str("g") + Word(resultTag) + Data(*call);
  };
  std::string path = TempFileWith("");
  // The numbers count class records and objects together in write order, so the condition pushes
  // the map tags from 0x8001 to 0x8003.
  ASSERT_TRUE(doc.OnSaveDocument(path));
  // CSearchCond 1, the condition 2, CMapStringToOb 3, the first inner map 4, CSearchResult 5.
  EXPECT_EQ(ReadBytes(path), layout(Word(1) + kCondClass + kCondData, 0x8003, 0x8005));
  // CMapStringToOb 1, the first inner map 2, CSearchResult 3.
  doc.m_conditions.clear();
  // With no conditions, the condition count is Word(0) and every number drops by two.
  ASSERT_TRUE(doc.OnSaveDocument(path));
  EXPECT_EQ(ReadBytes(path), layout(Word(0), 0x8001, 0x8003));
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(FuncTreeDocTest, OpensTheLayoutAndEntersKeysInFileOrder) {
  // The second byte of class "\x95\x5C" is 0x5C. It falls in bucket 13 and "C" in 16, so the
  // file's order is also the map's order.
  auto f = Def("f", "C", "1"), g = Def("g", "\x95\x5C", "5");
  auto call = Row("g", "C", "f", "2");
  call->m_bOtherModule = 1;
  auto top = Def("f", "C", "1");
  top->m_strFunction = "";
  // No conditions: CMapStringToOb 1, CSearchResult 3. "\x95\x5C" is in
  // bucket 13, "C" in 16, so the file holds the function map in map order.
  const std::string funcMap = Word(2) + Str("\x95\x5C") + kMapClass + Word(1) + Str("g") + kResultClass + Data(*g) +
                              Str("C") + Word(0x8001) + Word(1) + Str("f") + Word(0x8003) + Data(*f);
  auto callMap = [&](bool topFirst) {
    std::string topPart = Str("") + Word(0x8001) + Word(1) + Str("f") + Word(0x8003) + Data(*top);
    std::string callPart = Str("f") + Word(0x8001) + Word(1) + Str("g") + Word(0x8003) + Data(*call);
    // topFirst chooses which caller of bucket 0 comes first in the file.
    return Word(1) + Str("C") + Word(0x8001) + Word(2) + (topFirst ? topPart + callPart : callPart + topPart);
  };
  CFuncTreeDoc doc;
  CountingObserver observer;
  doc.SetObserver(&observer);
  // Zero conditions, the function map, then the call map with the top entry first.
  ASSERT_TRUE(doc.OnOpenDocument(TempFileWith(kSettings + Word(0) + funcMap + callMap(true))));

  EXPECT_EQ(doc.m_strFolder, "/src");
  EXPECT_EQ(doc.m_strFileMask, "*.c");
  EXPECT_TRUE(doc.m_conditions.empty());
  ASSERT_NE(doc.m_funcMap.Lookup("\x95\x5C", "g"), nullptr);
  EXPECT_EQ(doc.m_funcMap.Lookup("\x95\x5C", "g")->m_strLine, "5");
  // Loading entered "" before "f", so "f" is now the newest of bucket 0.
  EXPECT_EQ(CallEntries(doc.m_callMap), (Strings{"C:f>g@2!", "C:>f@1"}));
  EXPECT_EQ(doc.m_callMap.GetCount(), 2u);
  // Opening leaves the document unmodified; the observer is told at least once.
  EXPECT_FALSE(doc.IsModified());
  EXPECT_GE(observer.resets, 1);

  std::string path = TempFileWith("");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  // Saving again gives the same bytes, except that the call map's bucket-0 callers come out in the
  // reverse of their file order.
  EXPECT_EQ(ReadBytes(path), kSettings + Word(0) + funcMap + callMap(false));
}

TEST_F(FuncTreeDocTest, SavedAndReopenedKeepsBothMaps) {
  CKeyListDoc keywords;
  keywords.Rows().InsertResult(Row("g", "A", "f", "11"));
  keywords.Rows().InsertResult(Row("k", "A", "g", "21"));
  // The hit's name ends in the byte 0x5C, and it is called from the global main.
  keywords.Rows().InsertResult(Row("\x83\x5C", "", "main", "51"));
  CFuncMap functions;
  FillFunctionList(functions);
  // This function lives in class B, so the global main's call to it is another module's.
  functions.Add(Def("\x83\x5C", "B", "60"));
  CFuncTreeDoc doc;
  ASSERT_TRUE(keywords.CreateFuncTree(functions, doc));
  std::string path = TempFileWith("");
  ASSERT_TRUE(doc.OnSaveDocument(path));

  CFuncTreeDoc reopened;
  // Both the call map and the function map must survive a save and reopen.
  ASSERT_TRUE(reopened.OnOpenDocument(path));
  EXPECT_EQ(Sorted(CallEntries(reopened.m_callMap)), Sorted(CallEntries(doc.m_callMap)));
  EXPECT_EQ(reopened.m_callMap.GetCount(), doc.m_callMap.GetCount());
  // The jump to a definition looks in the function map.
  ASSERT_NE(reopened.m_funcMap.Lookup("B", "\x83\x5C"), nullptr);
  EXPECT_EQ(reopened.m_funcMap.Lookup("B", "\x83\x5C")->m_strLineCount, "3");
  // A::g calls k, which belongs to B, so the other-module mark must come back after reopening.
  EXPECT_EQ(reopened.m_callMap.Lookup("A", "g", "k")->m_bOtherModule, 1);
  // Closing empties both maps.
  reopened.OnCloseDocument();
  EXPECT_TRUE(reopened.m_funcMap.IsEmpty());
  EXPECT_EQ(reopened.m_callMap.GetCount(), 0u);
}

TEST_F(FuncTreeDocTest, DamagedFilesAreRefusedAsFormatErrors) {
  auto f = Def("f", "C", "1");
  // A count of zero, used here as an empty call map.
  const std::string none = Word(0);  // an empty map
  const std::string funcMap = Word(1) + Str("C") + kMapClass + Word(1) + Str("f") + kResultClass + Data(*f);
  const std::string valid = kSettings + Word(0) + funcMap + none;
  std::string otherSchema = valid;
  // Sets the CMapStringToOb schema word, which sits four bytes before the class name, from 0 to 1.
  otherSchema.replace(otherSchema.find("CMapStringToOb") - 4, 2, Word(1));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", valid.substr(0, valid.size() - 1)},
      {"no call map", kSettings + Word(0) + funcMap},
      {"map class of another schema", otherSchema},
      {"condition as a function",
       kSettings + Word(0) + Word(1) + Str("C") + kMapClass + Word(1) + Str("f") + kCondClass + kCondData + none},
      {"function map one level short", kSettings + Word(0) + Word(1) + Str("C") + kResultClass + Data(*f) + none},
      {"call map one level short", kSettings + Word(0) + none + funcMap},
      {"call map one level too deep",
       kSettings + Word(0) + none + Word(1) + Str("C") + kMapClass + Word(1) + Str("f") + Word(0x8001) + Word(1) +
           Str("g") + Word(0x8001) + Word(0)},
      {"key read twice", kSettings + Word(0) + Word(1) + Str("C") + kMapClass + Word(2) + Str("f") + kResultClass +
                             Data(*f) + Str("f") + Word(0x8003) + Data(*f) + none},
      {"value referring back", kSettings + Word(0) + Word(1) + Str("C") + kMapClass + Word(2) + Str("f") +
                                   kResultClass + Data(*f) + Str("g") + Word(0x0004) + none},
  };
  // Every damaged file must fail with one exclamation box and leave the document as empty as a new
  // one, with no half-loaded settings or maps.
  for (const Case& c : cases) {
    m_messages.clear();
    CFuncTreeDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(TempFileWith(c.bytes))) << c.what;
    ASSERT_EQ(m_messages.size(), 1u) << c.what;
    EXPECT_EQ(m_messages[0].text, LoadString(ids::ArchiveBadFormat)) << c.what;
    EXPECT_EQ(m_messages[0].style, unsigned(MB_ICONEXCLAMATION)) << c.what;
    EXPECT_EQ(doc.m_strFolder, "") << c.what;
    EXPECT_TRUE(doc.m_funcMap.IsEmpty()) << c.what;
    EXPECT_EQ(doc.m_callMap.GetCount(), 0u) << c.what;
  }

  // An empty entry is dropped rather than kept as a hole.
  CFuncTreeDoc doc;
  // The value tag Word(0) gives an empty entry: the class key stays, but "f" is not stored.
  ASSERT_TRUE(doc.OnOpenDocument(
      TempFileWith(kSettings + Word(0) + Word(1) + Str("C") + kMapClass + Word(1) + Str("f") + Word(0) + none)));
  EXPECT_TRUE(doc.m_funcMap.ContainsModule("C"));
  EXPECT_FALSE(doc.m_funcMap.Contains("C", "f"));
}

TEST_F(FuncTreeDocTest, NoDocumentAtTheDisplayLimit) {
  // Settings, zero conditions, then empty function and call maps: the smallest valid file.
  std::string path = TempFileWith(kSettings + Word(0) + Word(0) + Word(0));
  // At the limit, both a new document and an opened one are refused with the documents-limit
  // message.
  g_nDisplayedItems = DisplayedItemLimit();
  CFuncTreeDoc doc;
  EXPECT_FALSE(doc.OnNewDocument());
  EXPECT_FALSE(doc.OnOpenDocument(path));
  ASSERT_EQ(m_messages.size(), 2u);
  for (const Message& m : m_messages) {
    EXPECT_EQ(m.text, FormatString(ids::DisplayLimitDocuments, {"100000"}));
    EXPECT_EQ(m.style, unsigned(MB_ICONEXCLAMATION));
  }
  EXPECT_EQ(doc.m_strFolder, "");
  // One below the limit, the same file opens.
  g_nDisplayedItems = DisplayedItemLimit() - 1;
  EXPECT_TRUE(doc.OnOpenDocument(path));
}
