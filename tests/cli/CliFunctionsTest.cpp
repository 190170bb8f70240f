// korvane-cli functions and structure: listings, outlines and saved files.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "model/CFuncListDoc.h"
#include "model/CFuncTreeDoc.h"
#include "model/CKeyListDoc.h"
#include "model/DisplayedItems.h"

#include "CliHarness.h"

namespace {

using namespace clitest;

// functions and structure: C and Java sources in "src" with known definitions
// and calls. Zeta.c sorts last by name only when case is folded; the calls
// of main stand on lines 9 and 10, which sort the other way as text.
std::string WriteSources(Scratch& s) {
  s.Write("src/calc.c",
          "/* \x95\x5C */\n"
          "static int twice(int x)\n{\n    return x * 2;\n}\n\n"
          "int sum(int a, int b)\n{\n    // twice in a comment\n    int t = twice(a);\n\n    return t + b;\n}\n");
  s.Write("src/main.c",
          "int main(void)\n{\n    // ping and sum below\n\n\n\n\n\n    ping(3);\n    return sum(1, 2);\n}\n"
          "int ping(int n)\n{\n    if (n) pong(n - 1);\n    return 0;\n}\n"
          "int pong(int n)\n{\n    return ping(n);\n}\n");
  s.Write("src/Zeta.c", "int zed(void) {\n    return 0;\n}\n");
  s.Write("src/box.cpp", "void Box::open()\n{\n    twice(1);\n}\n");
  s.Write("src/sub/deep.c", "int deep(void)\n{\n    return 1;\n}\n");
  s.Write("src/notes.txt", "int fake(void)\n{\n}\n");
  s.Write("src/Shop.java",
          "class Shop {\n    void buy() {\n        pay();\n        basket.add();\n    }\n"
          "    void pay() {\n        log(\"paid\");\n    }\n}\n"
          "class basket {\n    static void add() {\n    }\n}\n");
  // Class 表示 with method 表; 表 ends in 0x5C, the backslash.
  s.Write("src/sub/Hyo.java", "class \x95\x5C\x8E\xA6 {\n    void \x95\x5C(int n) {\n    }\n}\n");
  s.Write("src/Calc.bas",
          "Attribute VB_Name = \"Calc\"\r\nPublic Function Twice(ByVal x As Long) As Long\r\n    Twice = x * 2\r\n"
          "End Function\r\nPublic Sub Run()\r\n    Dim n As Long\r\n    n = Twice(3)\r\nEnd Sub\r\n");
  s.Write("src/Main.frm", "Attribute VB_Name = \"frmMain\"\r\nPrivate Sub Form_Load()\r\n    Run\r\nEnd Sub\r\n");
  return s.Dir() + "/src";
}

// Listing lines grouped by file (the folder's own order is not fixed),
// keeping the order within each file.
std::vector<std::string> ByFile(const std::string& out) {
  std::vector<std::string> lines = Lines(out);
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return a.substr(0, a.find(':')) < b.substr(0, b.find(':'));
  });
  return lines;
}

TEST(CliFunctions, ListsFileLineClassFunctionLinesSteps) {
  Scratch s;
  const std::string src = WriteSources(s);
  using V = std::vector<std::string>;
  const V calc = {src + "/calc.c:2::twice:4:3", src + "/calc.c:7::sum:7:4"};
  const V main = {src + "/main.c:1::main:11:4", src + "/main.c:12::ping:5:4", src + "/main.c:17::pong:4:3"};
  const V shop = {src + "/Shop.java:2:Shop:buy:4:4", src + "/Shop.java:6:Shop:pay:3:3",
                  src + "/Shop.java:11:basket:add:2:2"};
  auto join = [](std::initializer_list<V> parts) {
    V all;
    for (const V& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  struct Case {
    std::string args;
    V lines;
  } cases[] = {
      // C/C++ by default, with its masks *.c;*.cpp;*.h: notes.txt is left out.
      {"", join({{src + "/Zeta.c:1::zed:3:3"}, {src + "/box.cpp:1:Box:open:4:3"}, calc, main})},
      {"-k c -r",
       join({{src + "/Zeta.c:1::zed:3:3"}, {src + "/box.cpp:1:Box:open:4:3"}, calc, main,
             {src + "/sub/deep.c:1::deep:4:3"}})},
      {"-m '*.txt'", {src + "/notes.txt:1::fake:3:2"}},
      {"-k java", shop},
      {"-r -k java", join({shop, {src + "/sub/Hyo.java:2:表示:表:2:2"}})},
      // Visual Basic: *.frm;*.bas, the module named by the file's name attribute.
      {"-k vb",
       {src + "/Calc.bas:2:Calc:Twice:3:3", src + "/Calc.bas:5:Calc:Run:4:4", src + "/Main.frm:2:frmMain:Form_Load:3:3"}},
  };
  for (const Case& c : cases) {
    CliRun r = Cli(s, "functions " + src + " " + c.args);
    EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
    EXPECT_EQ(ByFile(r.out), c.lines) << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }

  CliRun none = Cli(s, "functions " + src + "/sub -m '*.h'");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");

  CliRun help = Cli(s, "functions --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("FILE:LINE:CLASS:FUNCTION:LINES:STEPS"), std::string::npos);
}

TEST(CliFunctions, SavesAFunctionListAndItsCsv) {
  Scratch s;
  const std::string src = WriteSources(s);
  CliRun saved = Cli(s, "functions " + src + " -r -k java -o " + s.Dir() + "/list.fls");
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, "");
  g_nDisplayedItems = 0;
  CFuncListDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(s.Dir() + "/list.fls"));
  EXPECT_EQ(doc.m_strFolder, src);
  EXPECT_EQ(doc.m_bSubFolders, 1);
  EXPECT_EQ(doc.m_strFileMask, "*.java;*.h");  // the language's own masks
  EXPECT_EQ(doc.m_nFileKind, 3);
  EXPECT_TRUE(doc.m_conditions.empty());
  std::set<std::string> rows;
  for (const CSearchResult* f : doc.Rows().GetResults())
    rows.insert(f->m_strName + "|" + f->m_strLine + "|" + f->m_strClass + "|" + f->m_strFunction + "|" +
                f->m_strLineCount + "|" + f->m_strStepCount + "|" + f->m_strText + "|" + f->m_strFile);
  EXPECT_EQ(rows, (std::set<std::string>{
                      "buy|2|Shop|buy|4|4|    void buy() {|" + src + "/Shop.java",
                      "pay|6|Shop|pay|3|3|    void pay() {|" + src + "/Shop.java",
                      "add|11|basket|add|2|2|    static void add() {|" + src + "/Shop.java",
                      "\x95\x5C|2|\x95\x5C\x8E\xA6|\x95\x5C|2|2|    void \x95\x5C(int n) {|" + src + "/sub/Hyo.java",
                  }));

  // The same rows as result-list CSV: CP932, CR LF, the text quoted for its comma.
  s.Write("src/two.c", "int f(int a, int b)\n{\n}\n");
  CliRun csv = Cli(s, "functions " + src + " -m two.c -o " + s.Dir() + "/list.CSV");
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(Slurp(s.Dir() + "/list.CSV"), "f,1,,f,3,2,\"int f(int a, int b)\"," + src + "/two.c\r\n");
}

constexpr const char kGlobal[] = "ｸﾞﾛｰﾊﾞﾙ";

TEST(CliStructure, PrintsEachClassCallTreeAsAnOutline) {
  Scratch s;
  const std::string src = WriteSources(s);
  const std::string global = kGlobal;
  // Box::open calls the global twice; ping and pong call each other, so the
  // inner ping is shown without its calls again.
  const std::string c = "Box\n\topen\n\t\ttwice\n" + global +
                        "\n\tmain\n\t\tping\n\t\t\tpong\n\t\t\t\tping\n\t\tsum\n\t\t\ttwice\n";
  struct Case {
    std::string args;
    std::string out;
  } cases[] = {
      {"", c + "\tzed\n"},
      {"-r", c + "\tdeep\n\tzed\n"},  // top functions by file (case folded), then line
      {"-r --max-nodes 0", c + "\tdeep\n\tzed\n"},
      // basket.add is no function of Shop, yet a call of buy; add is still a
      // top function of its own class.
      {"-k java -r", "basket\n\tadd\nShop\n\tbuy\n\t\tpay\n\t\tadd\n表示\n\t表\n"},
      // Twice in its own body is no call; the form calls the module's Run.
      {"-k vb", "Calc\n\tRun\n\t\tTwice\nfrmMain\n\tForm_Load\n\t\tRun\n"},
  };
  for (const Case& k : cases) {
    CliRun r = Cli(s, "structure " + src + " " + k.args);
    EXPECT_EQ(r.status, 0) << k.args << "\n" << r.err;
    EXPECT_EQ(r.out, k.out) << k.args;
    EXPECT_EQ(r.err, "") << k.args;
  }

  // A tree that reaches the node limit stops there, says so and fails.
  s.Write("chain/chain.c",
          "void a(void)\n{\n    b();\n}\nvoid b(void)\n{\n    c();\n}\nvoid c(void)\n{\n    d();\n}\nvoid d(void)\n{\n}\n");
  CliRun whole = Cli(s, "structure " + s.Dir() + "/chain");
  EXPECT_EQ(whole.status, 0);
  EXPECT_EQ(whole.out, global + "\n\ta\n\t\tb\n\t\t\tc\n\t\t\t\td\n");
  CliRun cut = Cli(s, "structure " + s.Dir() + "/chain --max-nodes 2");
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.out, global + "\n\ta\n\t\tb\n");
  EXPECT_NE(cut.err.find("call tree of " + global + " stops at 2 functions"), std::string::npos);

  CliRun empty = Cli(s, "structure " + src + " -m '*.none'");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "");
}

// A call whose "(" stands on a later line (past a comment, in a file with
// CR LF line ends) counts; a name that ends its line and is not called does
// not.
TEST(CliStructure, ParenthesisOnALaterLineMakesACall) {
  Scratch s;
  s.Write("later/later.c",
          "int g(int x)\r\n{\r\n    return x;\r\n}\r\n"
          "int h(void)\r\n{\r\n    return 0;\r\n}\r\n"
          "int f(void)\r\n{\r\n    int r = g\r\n        /* why\r\n           */\r\n        (1);\r\n"
          "    register_it(h\r\n        , 2);\r\n    return r;\r\n}\r\n");
  CliRun r = Cli(s, "structure " + s.Dir() + "/later");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string global = kGlobal;
  EXPECT_EQ(r.out, global + "\n\th\n\tf\n\t\tg\n");
}

TEST(CliStructure, SavesAStructureThatTheModelReads) {
  Scratch s;
  const std::string src = WriteSources(s);
  const std::string out = s.Dir() + "/calls.ftr";
  CliRun r = Cli(s, "structure " + src + " -r -k java -o " + out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");

  g_nDisplayedItems = 0;
  CFuncTreeDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(out));
  EXPECT_EQ(doc.m_strFolder, src);
  EXPECT_EQ(doc.m_bSubFolders, 1);
  EXPECT_EQ(doc.m_strFileMask, "*.java;*.h");
  EXPECT_EQ(doc.m_nFileKind, 3);
  // One whole-word condition outside comments per function name.
  std::set<std::string> conditions;
  for (const auto& cond : doc.m_conditions) conditions.insert(cond->m_strKeyword + "|" + cond->GetOptionString());
  EXPECT_EQ(conditions, (std::set<std::string>{"add|00011000", "buy|00011000", "pay|00011000", "\x95\x5C|00011000"}));
  EXPECT_TRUE(doc.m_funcMap.Contains("Shop", "pay"));
  EXPECT_TRUE(doc.m_funcMap.Contains("basket", "add"));
  EXPECT_TRUE(doc.m_funcMap.Contains("\x95\x5C\x8E\xA6", "\x95\x5C"));

  std::map<std::string, std::string> calls;  // class/caller/callee -> line, file, other module
  doc.m_callMap.ForEach([&](const std::string& cls, const std::string& caller, const std::string& callee,
                            const CSearchResult* res) {
    calls[cls + "/" + caller + "/" + callee] =
        res->m_strLine + " " + res->m_strFile.substr(src.size()) + " " + std::to_string(res->m_bOtherModule);
  });
  EXPECT_EQ(calls, (std::map<std::string, std::string>{
                       {"Shop/buy/pay", "3 /Shop.java 0"},
                       {"Shop/buy/add", "4 /Shop.java 1"},  // add is basket's, not Shop's
                       {"Shop//buy", "2 /Shop.java 0"},
                       {"basket//add", "11 /Shop.java 0"},
                       {"\x95\x5C\x8E\xA6//\x95\x5C", "2 /sub/Hyo.java 0"},
                   }));

  // The 9-column CSV: the caller empty for top functions, the flag last.
  CliRun csv = Cli(s, "structure " + src + " -k java -o " + s.Dir() + "/calls.csv");
  EXPECT_EQ(csv.status, 0) << csv.err;
  std::vector<std::string> lines = Lines(Slurp(s.Dir() + "/calls.csv"));
  std::sort(lines.begin(), lines.end());
  const std::string file = "," + src + "/Shop.java,";
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "add,11,basket,,2,2,    static void add() {" + file + "0\r",
                       "add,4,Shop,buy,4,4,        basket.add();" + file + "1\r",
                       "buy,2,Shop,,4,4,    void buy() {" + file + "0\r",
                       "pay,3,Shop,buy,4,4,        pay();" + file + "0\r",
                   }));
}

TEST(CliStructure, SavesTheCallGraphForGraphviz) {
  Scratch s;
  const std::string src = WriteSources(s);
  CliRun r = Cli(s, "structure " + src + " -o " + s.Dir() + "/calls.dot");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string dot = Slurp(s.Dir() + "/calls.dot");
  // Clusters by class name: Box, then the global scope; ping and pong call
  // each other once each way.
  EXPECT_EQ(dot.rfind("digraph calls {\n", 0), 0u) << dot;
  EXPECT_NE(dot.find("  subgraph \"cluster_0\" {\n    label=\"Box\";\n"), std::string::npos) << dot;
  EXPECT_NE(dot.find("    \"0:open\" -> \"0:twice\";\n"), std::string::npos);
  EXPECT_NE(dot.find(std::string("    label=\"") + kGlobal + "\";\n"), std::string::npos);
  EXPECT_NE(dot.find("    \"1:ping\" -> \"1:pong\";\n    \"1:pong\" -> \"1:ping\";\n"), std::string::npos);

  // SVG needs Graphviz: drawn when dot is installed, otherwise named.
  CliRun svg = Cli(s, "structure " + src + " -o " + s.Dir() + "/calls.svg");
  if (svg.status == 0) {
    EXPECT_NE(Slurp(s.Dir() + "/calls.svg").find("<svg"), std::string::npos);
  } else {
    EXPECT_EQ(svg.status, 2);
    EXPECT_NE(svg.err.find("Debian package graphviz"), std::string::npos) << svg.err;
  }
}

TEST(CliStructure, StartsFromASavedFunctionList) {
  Scratch s;
  const std::string src = WriteSources(s);
  const std::string direct = Cli(s, "structure " + src + " -r").out;
  ASSERT_NE(direct, "");

  ASSERT_EQ(Cli(s, "functions " + src + " -r -o " + s.Dir() + "/list.fls").status, 0);
  CliRun fromFls = Cli(s, "structure --from " + s.Dir() + "/list.fls");
  EXPECT_EQ(fromFls.status, 0) << fromFls.err;
  EXPECT_EQ(fromFls.out, direct);

  // A CSV list does not say where its sources are: they are given.
  ASSERT_EQ(Cli(s, "functions " + src + " -r -o " + s.Dir() + "/list.csv").status, 0);
  CliRun fromCsv = Cli(s, "structure --from " + s.Dir() + "/list.csv " + src + " -r");
  EXPECT_EQ(fromCsv.status, 0) << fromCsv.err;
  EXPECT_EQ(fromCsv.out, direct);
  CliRun noSources = Cli(s, "structure --from " + s.Dir() + "/list.csv");
  EXPECT_EQ(noSources.status, 2);
  EXPECT_NE(noSources.err.find("does not name the folder"), std::string::npos);

  // A list whose folder is gone.
  s.Write("gone/g.c", "int g(void)\n{\n}\n");
  ASSERT_EQ(Cli(s, "functions " + s.Dir() + "/gone -o " + s.Dir() + "/gone.fls").status, 0);
  std::filesystem::remove_all(s.Dir() + "/gone");
  CliRun gone = Cli(s, "structure --from " + s.Dir() + "/gone.fls");
  EXPECT_EQ(gone.status, 2);
  EXPECT_NE(gone.err.find("folder does not exist"), std::string::npos);
}

TEST(CliFunctionsAndStructure, BadArgumentsAndFilesGiveStatusTwo) {
  Scratch s;
  const std::string src = WriteSources(s);
  ASSERT_EQ(Cli(s, "functions " + src + " -o " + s.Dir() + "/list.fls").status, 0);
  ASSERT_EQ(Cli(s, "functions " + src + " -o " + s.Dir() + "/list.csv").status, 0);
  const std::string fls = s.Dir() + "/list.fls", csv = s.Dir() + "/list.csv";
  for (const std::string& args : std::vector<std::string>{
           "functions", "functions -r", "functions " + src + " -k text", "functions " + src + " -k cobol",
           "functions " + src + " -x", "functions " + src + " -m", "functions " + src + " -m ' ; '",
           "functions " + src + " " + src, "functions " + src + " --from " + fls, "functions " + src + " -o",
           "functions " + src + " -m '\xC3\xA9'",  // é has no Shift-JIS form
           "structure", "structure " + src + " --max-nodes x", "structure " + src + " --max-nodes -1",
           "structure " + src + " --from", "structure -k c --from " + fls, "structure --from " + fls + " " + src,
           "structure --from " + fls + " -r", "structure --from " + csv}) {
    CliRun r = Cli(s, args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }

  s.Write("garbage.fls", "not an archive");
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"functions " + s.Dir() + "/nowhere", "no such folder"},
      {"structure " + s.Dir() + "/nowhere", "no such folder"},
      {"structure --from " + s.Dir() + "/missing.fls", "cannot read " + s.Dir() + "/missing.fls"},
      {"structure --from " + s.Dir() + "/missing.csv " + src, "cannot read " + s.Dir() + "/missing.csv"},
      {"structure --from " + s.Dir() + "/garbage.fls", "予期しないﾌｧｲﾙ形式です。"},
      {"functions " + src + " -o " + s.Dir() + "/no/such/list.fls", ""},
      {"structure " + src + " -o " + s.Dir() + "/no/such/calls.ftr", ""},
      {"structure " + src + " -o " + s.Dir() + "/no/such/calls.csv", ""},
  };
  for (const Case& c : cases) {
    CliRun r = Cli(s, c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

}  // namespace
