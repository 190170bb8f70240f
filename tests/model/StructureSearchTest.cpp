// Which hits of a function name the call structure takes for calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/CSearchResult.h"
#include "model/FileKind.h"
#include "model/StructureSearch.h"

namespace {

CSearchResult Hit(const std::string& name, const std::string& text, int column) {
  CSearchResult r;
  r.m_strName = name;
  r.m_strText = text;
  if (column >= 0) {
    r.m_nMatchStart = column;
    r.m_nMatchEnd = column + static_cast<int>(name.size()) - 1;
  }
  return r;
}

// "@" marks where the hit's name starts.
CSearchResult MarkedHit(const std::string& name, std::string text) {
  const std::size_t at = text.find('@');
  text.erase(at, 1);
  return Hit(name, text, static_cast<int>(at));
}

TEST(StructureSearch, CallSitesInC) {
  const struct {
    const char* what;
    std::string text;
    bool call;
  } cases[] = {
      {"plain call", "\tx = @f(a);", true},
      {"blanks and a comment before the parenthesis", "\t@f /* why */ (a);", true},
      {"struct member", "\tp->@f = 1;", false},
      {"member called through a pointer", "\tp-> @f(a);", false},
      {"designated initialiser", "\t.@f = g,", false},
      {"function passed as a value", "\tregister_it(@f, NULL);", false},
      {"variable", "\tint @f = 2;", false},
      {"struct tag", "\tstruct @f map;", false},
      {"inside a string", "\tprintk(\"@f(%d)\\n\", x);", false},
      {"after an escaped quote in a string", "\ts = \"\\\"\"; @f(1);", true},
      {"after a backslash character", "\tc = '\\\\'; @f(1);", true},
      {"inside a character literal", "\tc = '@f(';", false},
      {"at the end of a whole line", "\tx = @f", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCallSite(MarkedHit("f", c.text), kFileKindCpp), c.call) << c.what;
}

TEST(StructureSearch, CallSitesByLanguageAndWithoutColumns) {
  // Java reaches methods of other objects through ".": calls.
  EXPECT_TRUE(IsCallSite(Hit("run", "    task.run();", 9), kFileKindJava));
  EXPECT_FALSE(IsCallSite(Hit("run", "    list.forEach(Task::run);", 26), kFileKindJava));
  // Visual Basic calls need no parentheses.
  EXPECT_TRUE(IsCallSite(Hit("Run", "    Run", 4), kFileKindVisualBasic));
  // A row read back from a file has no columns: any occurrence that is a call.
  EXPECT_TRUE(IsCallSite(Hit("f", "\tp->f = f(1);", -1), kFileKindCpp));
  EXPECT_FALSE(IsCallSite(Hit("f", "\tp->f = g(1);", -1), kFileKindCpp));
  // A line that does not tell: no text, a name cut off, a cut line.
  EXPECT_TRUE(IsCallSite(Hit("f", "", -1), kFileKindCpp));
  EXPECT_TRUE(IsCallSite(Hit("f", "\tx = g(1);", -1), kFileKindCpp));
  EXPECT_TRUE(IsCallSite(Hit("f", std::string(252, ' ') + "x=f", 255), kFileKindCpp));
}

// Where the line ends after the name, the lines after it tell: "(" first,
// past blanks, line breaks and comments, is a call.
TEST(StructureSearch, CallSitesGoOnToLaterLines) {
  const struct {
    const char* what;
    std::string hitLine;
    std::vector<std::string> later;
    bool call;
  } cases[] = {
      {"on the next line", "\terr = @f", {"\t\t(dev, 1);"}, true},
      {"past a blank line and a line comment", "\terr = @f // why", {"", "\t// more", "\t(dev);"}, true},
      {"past a comment open at the line's end", "\t@f /* one", {"two */", "(a);"}, true},
      {"past a comment that closes before the parenthesis", "\t@f", {"\t/* a */ /* b", "*/ (a);"}, true},
      {"a value ends the statement", "\tops.cb = @f", {"\t;", "(a);"}, false},
      {"a value in a list", "\tregister_it(@f", {"\t, g(1));"}, false},
      {"the parenthesis inside a comment", "\t@f /* (", {"*/ ;"}, false},
      {"the file ends", "\treturn @f", {}, false},
      {"in a line comment", "\t// @f", {"(a);"}, false},
  };
  for (const auto& c : cases) {
    // The hit is line 10 of its file.
    CSearchResult hit = MarkedHit("f", c.hitLine);
    hit.m_strLine = "10";
    hit.m_strFile = "/src/a.c";
    std::vector<std::string> asked;
    const SourceLines lines = [&](const std::string& path, std::uint32_t number) -> std::optional<std::string_view> {
      asked.push_back(path + ":" + std::to_string(number));
      if (number < 11 || number - 11 >= c.later.size()) return std::nullopt;
      return c.later[number - 11];
    };
    EXPECT_EQ(IsCallSite(hit, kFileKindCpp, lines), c.call) << c.what;
    if (c.call) {
      ASSERT_FALSE(asked.empty()) << c.what;
      EXPECT_EQ(asked.front(), "/src/a.c:11") << c.what;
    }
  }
  // A line that tells asks for no other line.
  bool asked = false;
  const SourceLines never = [&](const std::string&, std::uint32_t) -> std::optional<std::string_view> {
    asked = true;
    return std::nullopt;
  };
  CSearchResult plain = MarkedHit("f", "\t@f(1);");
  plain.m_strLine = "3";
  EXPECT_TRUE(IsCallSite(plain, kFileKindCpp, never));
  EXPECT_FALSE(asked);
}

// A line the search cut is judged on the file's whole line, while that line
// still begins with the stored text.
TEST(StructureSearch, CutLinesAreReadWhole) {
  const std::string head = std::string(252, ' ') + "x=f";
  for (const auto& [whole, call] : {std::pair<std::string, bool>{head + " = 1;", false}, {head + " (1);", true},
                                     {"changed since", true}}) {
    CSearchResult hit = Hit("f", head, 254);
    hit.m_strLine = "7";
    const SourceLines lines = [&](const std::string&, std::uint32_t number) -> std::optional<std::string_view> {
      if (number != 7) return std::nullopt;
      return std::string_view(whole);
    };
    EXPECT_EQ(IsCallSite(hit, kFileKindCpp, lines), call) << whole.substr(252);
  }
}

}  // namespace
