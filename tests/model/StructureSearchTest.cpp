// Which hits of a function name the call structure takes for calls.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
