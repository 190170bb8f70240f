/*
 * Tests the DOT text built from a CFuncCallMap of caller and callee records. One function draws a
 * single class's call graph, one draws the callees of a function up to a depth, and one draws the
 * whole structure with a cluster per class. SaveCallGraph writes DOT text as given to a .dot path,
 * or runs the dot program found on PATH to draw an SVG. It reports a missing program, a failed run
 * with its error output, and a stop request. CompareCallNodes orders results by file and then
 * line.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "model/CFuncCallMap.h"
#include "model/CallGraphDot.h"
#include "model/CallGraphFile.h"
#include "model/CompareCallNodes.h"
#include "tests/model/FakeDot.h"
#include "platform/CodePage.h"

namespace {

// Adds one call record to the map. A record with an empty caller names a function without giving
// it a calling edge. A nonzero otherModule marks a callee of another class, which the graphs draw
// dashed.
void Add(CFuncCallMap& map, const std::string& cls, const std::string& caller, const std::string& callee,
         int otherModule = 0) {
  auto r = std::make_unique<CSearchResult>();
  r->m_strClass = cls;
  r->m_strFunction = caller;
  r->m_strName = callee;
  r->m_bOtherModule = otherModule;
  map.Add(std::move(r));
}

// h -> f -> g -> f, f -> f (read from a CSV), and h calls x of another class.
TEST(CallGraphDotTest, OneNodePerFunctionAndOneEdgePerCallingPair) {
  CFuncCallMap map;
  Add(map, "M", "", "h");
  Add(map, "M", "h", "f");
  Add(map, "M", "f", "g");
  Add(map, "M", "g", "f");
  Add(map, "M", "f", "f");
  Add(map, "M", "h", "x\"q", 1);
  Add(map, "N", "", "n");
  // Nodes are listed sorted by name, then edges sorted by caller and callee. The self-call f -> f
  // is kept. The quote in x"q is escaped with a backslash in both the id and the label, and class
  // N's record is left out.
  EXPECT_EQ(MakeClassCallGraphDot(map, "M"),
            "digraph \"M\" {\n"
            "  graph [rankdir=LR, fontname=\"Noto Sans CJK JP\"];\n"
            "  node [shape=box, fontname=\"Noto Sans CJK JP\"];\n"
            "  label=\"M\";\n"
            "  \"f\" [label=\"f\"];\n"
            "  \"g\" [label=\"g\"];\n"
            "  \"h\" [label=\"h\"];\n"
            "  \"x\\\"q\" [label=\"x\\\"q\", style=dashed];\n"
            "  \"f\" -> \"f\";\n"
            "  \"f\" -> \"g\";\n"
            "  \"g\" -> \"f\";\n"
            "  \"h\" -> \"f\";\n"
            "  \"h\" -> \"x\\\"q\";\n"
            "}\n");
}

// m calls a and b; a calls c and back m; c calls d; b calls x of another
// class. Another class's function of the same name is not followed.
TEST(CallGraphDotTest, CalleesOfOneFunctionStopAtTheDepthAndAtRecursion) {
  CFuncCallMap map;
  Add(map, "M", "", "m");
  Add(map, "M", "m", "a");
  Add(map, "M", "m", "b");
  Add(map, "M", "a", "c");
  Add(map, "M", "a", "m");
  Add(map, "M", "c", "d");
  Add(map, "M", "b", "x", 1);
  Add(map, "N", "a", "z");
  // Depth counts call steps from the start. At depth 1, m reaches only a and b. At depth 2 it also
  // reaches c, x and a's call back to m, while d, three steps away, is left out. The start node
  // gets penwidth=2, and N's a -> z is never followed even though N also has an a.
  const struct {
    const char* function;
    int depth;
    const char* body;
  } cases[] = {
      {"m", 1,
       "  \"a\" [label=\"a\"];\n  \"b\" [label=\"b\"];\n  \"m\" [label=\"m\", penwidth=2];\n"
       "  \"m\" -> \"a\";\n  \"m\" -> \"b\";\n"},
      {"m", 2,
       "  \"a\" [label=\"a\"];\n  \"b\" [label=\"b\"];\n  \"c\" [label=\"c\"];\n"
       "  \"m\" [label=\"m\", penwidth=2];\n  \"x\" [label=\"x\", style=dashed];\n"
       "  \"a\" -> \"c\";\n  \"a\" -> \"m\";\n  \"b\" -> \"x\";\n  \"m\" -> \"a\";\n  \"m\" -> \"b\";\n"},
      {"c", 5, "  \"c\" [label=\"c\", penwidth=2];\n  \"d\" [label=\"d\"];\n  \"c\" -> \"d\";\n"},
      {"d", 3, "  \"d\" [label=\"d\", penwidth=2];\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.depth));
    // The graph is named after the start function, and its label adds the class in parentheses.
    EXPECT_EQ(MakeCalleeGraphDot(map, "M", c.function, c.depth),
              std::string("digraph \"") + c.function +
                  "\" {\n"
                  "  graph [rankdir=LR, fontname=\"Noto Sans CJK JP\"];\n"
                  "  node [shape=box, fontname=\"Noto Sans CJK JP\"];\n"
                  "  label=\"" + c.function + " (M)\";\n" + c.body + "}\n");
  }
}

TEST(CallGraphDotTest, WholeStructureHasAClusterPerClassWithTheGlobalScopeNamed) {
  CFuncCallMap map;
  Add(map, "", "", "main");
  Add(map, "", "main", "run");
  Add(map, "Z", "", "run");
  const std::string dot = MakeCallGraphDot(map);
  // Classes in the tree's order: the global scope after the names.
  EXPECT_NE(dot.find("  subgraph \"cluster_1\" {\n    label=\"ｸﾞﾛｰﾊﾞﾙ\";\n"), std::string::npos) << dot;
  // Edge ends use the cluster-prefixed ids, so main's call links the global scope's run, not Z's
  // run in cluster 0.
  EXPECT_NE(dot.find("    \"1:main\" -> \"1:run\";\n"), std::string::npos);
  // The same name in two classes is two nodes.
  EXPECT_NE(dot.find("    \"0:run\" [label=\"run\"];\n"), std::string::npos);
}

TEST(CallGraphDotTest, SvgWithoutGraphvizIsRefusedAndDotTextIsWritten) {
  // PATH is saved and pointed at a folder that does not exist, so no dot program can be found. It
  // is restored before the later calls. The SVG save must fail with NoDotProgram and leave no
  // file. A .dot path is written byte for byte and needs no program.
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  ::setenv("PATH", "/nonexistent", 1);
  const std::string svg = "/tmp/korvane-graph-test.svg", dot = "/tmp/korvane-graph-test.dot";
  EXPECT_EQ(SaveCallGraph("digraph g {}\n", svg, nullptr, nullptr), CallGraphSave::NoDotProgram);
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_NE(::access(svg.c_str(), F_OK), 0);
  int error = 0;
  ASSERT_EQ(SaveCallGraph("digraph g {}\n", dot, nullptr, &error), CallGraphSave::Saved);
  std::ifstream in(dot);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "digraph g {}\n");
  std::remove(dot.c_str());
}

TEST(CallGraphDotTest, SvgIsDrawnByDotAndItsComplaintsAreKept) {
  const std::string svg = "/tmp/korvane-graph-test-drawn.svg";
  {
    // The script copies its input to the output path only when its first two arguments are -Tsvg
    // and -o. So a saved file with the same text shows that SaveCallGraph passes those arguments
    // and sends the DOT text on standard input.
    FakeDot dot("[ \"$1 $2\" = \"-Tsvg -o\" ] && cat > \"$3\"");
    EXPECT_EQ(SaveCallGraph("digraph g {}\n", svg, nullptr, nullptr), CallGraphSave::Saved);
  }
  std::ifstream in(svg);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "digraph g {}\n");
  std::remove(svg.c_str());

  // This script drains its input, prints a line on standard error and exits with 1. SaveCallGraph
  // must return DotFailed and hand back that error text unchanged.
  FakeDot failing("cat >/dev/null; echo 'syntax error in line 1' >&2; exit 1");
  std::string errors;
  EXPECT_EQ(SaveCallGraph("digraph {", svg, &errors, nullptr), CallGraphSave::DotFailed);
  EXPECT_EQ(errors, "syntax error in line 1\n");
}

TEST(CallGraphDotTest, StoppedDrawingLeavesNoPicture) {
  const std::string svg = "/tmp/korvane-graph-test-stopped.svg";
  FakeDot slow("sleep 30; cat > \"$3\"");
  // The stop flag is already set, so the call must return Stopped. No SVG may be left behind,
  // though the script would write one after its sleep.
  const std::atomic<bool> stop{true};
  EXPECT_EQ(SaveCallGraph("digraph g {}\n", svg, nullptr, nullptr, &stop), CallGraphSave::Stopped);
  EXPECT_NE(::access(svg.c_str(), F_OK), 0);
}

// Files compare ignoring ASCII case, so /A.c equals /a.c. Lines compare as leading decimal
// numbers: 9 sorts before 10, 12x equals 12 and an empty line sorts before 1. Only the sign of the
// result is checked.
TEST(CompareCallNodesTest, FileIgnoringAsciiCaseThenLineAsANumber) {
  struct Case {
    const char *fileA, *lineA, *fileB, *lineB;
    int sign;
  } cases[] = {
      {"/a.c", "9", "/a.c", "10", -1},   {"/B.c", "1", "/a.c", "5", 1}, {"/A.c", "7", "/a.c", "7", 0},
      {"/a.c", "12x", "/a.c", "12", 0},  {"/a.c", "", "/a.c", "1", -1},
  };
  for (const Case& c : cases) {
    CSearchResult a, b;
    a.m_strFile = c.fileA;
    a.m_strLine = c.lineA;
    b.m_strFile = c.fileB;
    b.m_strLine = c.lineB;
    int r = CompareCallNodes(a, b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.fileA << ":" << c.lineA << " vs " << c.fileB << ":" << c.lineB;
  }
}

}  // namespace
