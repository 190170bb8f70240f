// The Visual Basic procedure parser, seen through the function list ("211"),
// keyword searches that skip comments ("201") and hit attribution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"

using enginetest::Keyword;
using enginetest::Search;

namespace {

// CP932 bytes: kanji whose trail byte is the backslash (0x5C) and a plain one.
#define HYO "\x95\x5C"  // 表
#define SO "\x83\x5C"   // ソ
#define JI "\x8E\xA6"   // 示

std::vector<std::string> Joined(const enginetest::Outcome& o) {
  std::vector<std::string> out;
  for (const auto& row : o.rows) {
    std::string joined;
    for (std::size_t i = 0; i < row.size(); ++i) joined += (i ? "|" : "") + row[i];
    out.push_back(joined);
  }
  return out;
}

struct ProcedureCase {
  const char* name;
  std::string text;
  // One row per procedure: line|name|module|name|steps|lines|start line text
  std::vector<std::string> expected;
};

void ExpectProcedures(const std::vector<ProcedureCase>& cases) {
  for (const auto& c : cases) {
    auto o = Search(c.text, {}, "211");
    EXPECT_EQ(o.rc, 0) << c.name;
    EXPECT_EQ(o.hits, o.rows.size()) << c.name;
    EXPECT_EQ(Joined(o), c.expected) << c.name;
  }
}

const std::string kFormFile =
    "VERSION 5.00\r\n"
    "Begin VB.Form Form1 \r\n"
    "   Caption         =   \"Form1\"\r\n"
    "   ClientHeight    =   3090\r\n"
    "   Begin VB.CommandButton Command1 \r\n"
    "      Caption         =   \"End Sub\"\r\n"
    "      Height          =   495\r\n"
    "   End\r\n"
    "End\r\n"
    "Attribute VB_Name = \"Form1\"\r\n"
    "Attribute VB_GlobalNameSpace = False\r\n"
    "Attribute VB_Creatable = False\r\n"
    "Option Explicit\r\n"
    "\r\n"
    "Private Sub Form_Load()\r\n"
    "    ' " HYO JI "\r\n"
    "    Me.Caption = \"" HYO "\"\r\n"
    "End Sub\r\n"
    "\r\n"
    "Private Sub Command1_Click()\r\n"
    "    Dim i As Integer\r\n"
    "    For i = 1 To 3\r\n"
    "        If i = 2 Then Exit Sub\r\n"
    "    Next\r\n"
    "End Sub\r\n";

const std::string kClassFile =
    "VERSION 1.0 CLASS\r\n"
    "BEGIN\r\n"
    "  MultiUse = -1  'True\r\n"
    "END\r\n"
    "Attribute VB_Name = \"CValue\"\r\n"
    "Attribute VB_Exposed = False\r\n"
    "Option Explicit\r\n"
    "\r\n"
    "Private m_Value As Long\r\n"
    "\r\n"
    "Public Property Get Value() As Long\r\n"
    "Attribute Value.VB_UserMemId = 0\r\n"
    "    Value = m_Value\r\n"
    "End Property\r\n"
    "\r\n"
    "Public Property Let Value(ByVal v As Long)\r\n"
    "    If v < 0 Then Exit Property\r\n"
    "    m_Value = v\r\n"
    "End Property\r\n"
    "\r\n"
    "Public Property Set Obj(ByVal o As Object)\r\n"
    "    Set m_Obj = o\r\n"
    "End Property\r\n"
    "\r\n"
    "Friend Function Twice() As Long\r\n"
    "    Static calls As Long\r\n"
    "    Twice = m_Value * 2\r\n"
    "End Function\r\n";

TEST(VbParser, ProceduresOfFormClassAndModuleFiles) {
  ExpectProcedures({
      {"FormWithAttributeHeader",
       kFormFile,
       {"15|Form_Load|Form1|Form_Load|3|4|Private Sub Form_Load()",
        "20|Command1_Click|Form1|Command1_Click|6|6|Private Sub Command1_Click()"}},
      {"ClassWithProperties",
       kClassFile,
       {"11|Value|CValue|Value|4|4|Public Property Get Value() As Long",
        "16|Value|CValue|Value|4|4|Public Property Let Value(ByVal v As Long)",
        "21|Obj|CValue|Obj|3|3|Public Property Set Obj(ByVal o As Object)",
        "25|Twice|CValue|Twice|4|4|Friend Function Twice() As Long"}},
      // A Declare has no End: it is taken as a procedure that runs on to
      // the line before the next declaration.
      {"ModuleWithDeclareStatements",
       "Attribute VB_Name = \"Module1\"\n"
       "Option Explicit\n"
       "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
       "Private Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"
       "Private m_Start As Long\n"
       "\n"
       "Public Sub Main()\n"
       "    m_Start = GetTickCount()\n"
       "    Sleep 10\n"
       "End Sub\n",
       {"3|GetTickCount|Module1|GetTickCount|1|1|Private Declare Function GetTickCount Lib \"kernel32\" () As "
        "Long",
        "4|Sleep|Module1|Sleep|2|3|Private Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)",
        "7|Main|Module1|Main|4|4|Public Sub Main()"}},
      {"ModifiersAndNameEnds",
       "Public Static Function Counter%()\n"
       "End Function\n"
       "Friend Sub Notify(ByVal n As Long)\n"
       "End Sub\n"
       "Function Total# (a)\n"
       "End Function\n"
       "Private Sub " HYO JI "_Click()\n"
       "End Sub\n",
       {"1|Counter||Counter|2|2|Public Static Function Counter%()",
        "3|Notify||Notify|2|2|Friend Sub Notify(ByVal n As Long)",
        "5|Total||Total|2|2|Function Total# (a)",
        "7|" HYO JI "_Click||" HYO JI "_Click|2|2|Private Sub " HYO JI "_Click()"}},
      {"NameCutTo128Bytes",
       "Sub " + std::string(130, 'n') + "()\nEnd Sub\n",
       {"1|" + std::string(128, 'n') + "||" + std::string(128, 'n') + "|2|2|Sub " + std::string(130, 'n') +
        "()"}},
      {"JapaneseModuleNameAndOnlyTheFirstAttribute",
       "Attribute VB_Name = \"" HYO JI "\"\nAttribute VB_Name = \"Other\"\nSub A()\nEnd Sub\n",
       {"3|A|" HYO JI "|A|2|2|Sub A()"}},
  });
}

TEST(VbParser, ContinuationsAndEndStatements) {
  ExpectProcedures({
      {"ContinuedDeclarations",
       "Public Function Join2( _\n"
       "    ByVal a As String, _\n"
       "    ByVal b As String) As String\n"
       "    Join2 = a & b\n"
       "End Function\n"
       "Private _\n"
       "  Sub Later()\n"
       "End Sub\n"
       "Public Sub _\n"
       "    Split2()\n"
       "End Sub\n"
       "Static _\n"
       "    Function Tally()\n"
       "End Function\n",
       {"1|Join2||Join2|5|5|Public Function Join2( _", "6|Later||Later|2|3|Private _",
        "9|Split2||Split2|2|3|Public Sub _", "12|Tally||Tally|2|3|Static _"}},
      {"OnlyEndSubFunctionPropertyClose",
       "Sub Work()\n"
       "    Select Case x\n"
       "    Case 1: Exit Sub\n"
       "    Case 2: If a Then Exit Function Else b = 1\n"
       "    End Select\n"
       "    If y Then\n"
       "        Exit Function\n"
       "    End If\n"
       "    With z\n"
       "    End With\n"
       "End Sub\n"
       "Function Later()\n"
       "End Function\n",
       {"1|Work||Work|11|11|Sub Work()", "12|Later||Later|2|2|Function Later()"}},
      {"WithoutEndSubRunsToTheNextDeclaration",
       "Sub First()\n    a = 1\n\nSub Second()\n    b = 2\nEnd Sub\n",
       {"1|First||First|2|3|Sub First()", "4|Second||Second|3|3|Sub Second()"}},
      {"OpenUntilTheEndOfTheText", "Sub Only()\n    x = 1", {"1|Only||Only|1|2|Sub Only()"}},
      {"OneLineProcedure", "Sub Tiny(): End Sub\nSub Next1()\nEnd Sub\n",
       {"1|Tiny||Tiny|1|1|Sub Tiny(): End Sub", "2|Next1||Next1|2|2|Sub Next1()"}},
  });
}

// Declaration keywords count only outside strings and comments; comment-only
// lines are no steps.
TEST(VbParser, StringsAndComments) {
  ExpectProcedures({
      {"KeywordsInStringsAndComments",
       "Sub Real()\n"
       "    MsgBox \"Sub Fake1()\"\n"
       "    ' Sub Fake2()\n"
       "    Rem Sub Fake3()\n"
       "    x = 1: REM Sub Fake4()\n"
       "End Sub\n",
       {"1|Real||Real|4|6|Sub Real()"}},
      {"CommentContinuedWithUnderscore",
       "' note _\nSub Hidden()\nSub Shown()\nEnd Sub\n",
       {"3|Shown||Shown|2|2|Sub Shown()"}},
      {"RemarkIsNoComment",
       "Sub A()\n    Remark = 1\nEnd Sub\n",
       {"1|A||A|3|3|Sub A()"}},
      // Doubled quotes close and reopen the string; the End Sub after it counts.
      {"DoubledQuotes", "Sub A()\n    s = \"say \"\"Sub B()\"\"\": End Sub\nSub C()\nEnd Sub\n",
       {"1|A||A|2|2|Sub A()", "3|C||C|2|2|Sub C()"}},
      // A quote after a backslash does not close a string; after a kanji
      // whose trail byte is 0x5C it does.
      {"StringEndingInBackslashHidesTheEndSub",
       "Sub A()\n    p = \"C:\\\": End Sub\nx = 1\nSub B()\n    q = \"" SO "\": End Sub\nx = 2\n"
       "Sub C()\nEnd Sub\n",
       {"1|A||A|3|3|Sub A()", "4|B||B|2|2|Sub B()", "7|C||C|2|2|Sub C()"}},
  });
}

// The text names a procedure up to a blank, a line break or ( ! # $ % &;
// a declaration without parentheses was lost when the line break reset the
// declaration state before the name could end.
TEST(VbParser, NameEndedByALineBreakIsFound) {
  ExpectProcedures({
      {"SubWithoutParentheses", "Sub Main\n    Run\nEnd Sub\n", {"1|Main||Main|2|3|Sub Main"}},
      {"CrLf", "Sub Main\r\n    Run\r\nEnd Sub\r\n", {"1|Main||Main|2|3|Sub Main"}},
      {"KeywordWithoutName", "Public Sub\nSub B()\nEnd Sub\n", {"2|B||B|2|2|Sub B()"}},
  });
}

// A member named like a keyword opened a bogus procedure named "=" and cut
// the real one short.
TEST(VbParser, MemberNamedLikeAKeywordIsNoDeclaration) {
  ExpectProcedures({
      {"MemberSub", "Sub Main()\n    q(0).sUB = 0\n    q.End = 1\nEnd Sub\n", {"1|Main||Main|4|4|Sub Main()"}},
      {"MemberRem", "Sub Main()\n    x = a.Rem + 1\nEnd Sub\n", {"1|Main||Main|3|3|Sub Main()"}},
      // A Type member is named like a keyword: the word after it is a
      // reserved word, never a procedure name.
      {"TypeMembers",
       "Private Type Grad\n    sUB As Long\n    Function As Integer\nEnd Type\nSub Main()\n    x = 1\nEnd Sub\n",
       {"5|Main||Main|3|3|Sub Main()"}},
      {"TypeMemberAfterAnOpenDeclare",
       "Declare Function Tick Lib \"k\" () As Long\nType T\n  Sub AS Long\nEnd Type\n",
       {"1|Tick||Tick|4|5|Declare Function Tick Lib \"k\" () As Long"}},
  });
}

TEST(VbParser, SkipCommentsFollowsTheParser) {
  const struct {
    const char* name;
    std::string text;
    Keyword keyword;
    const char* mode;
    std::vector<std::string> expected;  // "line:word"
  } cases[] = {
      {"ApostropheComment", "x = foo ' foo", {"foo", "00001"}, "201", {"1:foo"}},
      {"PlainTextSearchesComments", "x = foo ' foo", {"foo", "00001"}, "001", {"1:foo", "1:foo"}},
      {"WithoutTheOption", "x = foo ' foo", {"foo", "0"}, "201", {"1:foo", "1:foo"}},
      {"RemLines", "Rem foo\nrem foo\nx = 1: REM foo\nfoo", {"foo", "00001"}, "201", {"4:foo"}},
      {"RemarkIsNoComment", "Remark foo", {"foo", "00001"}, "201", {"1:foo"}},
      {"CommentContinuedWithUnderscore", "' a _\n foo\nfoo", {"foo", "00001"}, "201", {"3:foo"}},
      {"JapaneseComment", "' " HYO JI " foo\r\nfoo", {"foo", "00001"}, "201", {"2:foo"}},
      {"ApostropheInString", "s = \"' foo\": foo", {"foo", "00001"}, "201", {"1:foo", "1:foo"}},
      {"StringEndingInBackslash", "p = \"C:\\\" ' foo", {"foo", "00001"}, "201", {"1:foo"}},
      {"StringEndingInKanji5C", "p = \"" HYO "\" ' foo", {"foo", "00001"}, "201", {}},
      // The opener's own character is still searched.
      {"KeywordEndingOnTheApostrophe", "x ' y", {"x '", "00001"}, "201", {"1:x '"}},
      {"KeywordEndingOnRem", "Rem y", {"Rem", "00001"}, "201", {"1:Rem"}},
      {"KeywordPastTheApostrophe", "x ' y", {"' y", "00001"}, "201", {}},
  };
  for (const auto& c : cases) {
    auto o = Search(c.text, {c.keyword}, c.mode);
    EXPECT_EQ(o.rc, 0) << c.name;
    EXPECT_EQ(o.LineWords(), c.expected) << c.name;
  }
}

// Hits take the procedure whose range holds them: from the character that
// ended its name to the last letter of its End statement.
TEST(VbParser, HitsNameTheProcedureAndModule) {
  const std::string text =
      "Attribute VB_Name = \"Module1\"\n"
      "Private Sub Helper()\n"
      "    Beep\n"
      "End Sub\n"
      "Helper\n"
      "Public Sub Main()\n"
      "    Helper ' Helper\n"
      "End Sub\n";
  auto o = Search(text, {{"Helper", "00011"}, {"Sub", "00011"}}, "201");
  EXPECT_EQ(o.rc, 0);
  EXPECT_EQ(Joined(o), (std::vector<std::string>{
                           "2|Sub|||0|0|Private Sub Helper()",
                           "2|Helper|||0|0|Private Sub Helper()",
                           "4|Sub|Module1|Helper|3|3|End Sub",
                           "5|Helper|||0|0|Helper",
                           "6|Sub|||0|0|Public Sub Main()",
                           "7|Helper|Module1|Main|3|3|    Helper ' Helper",
                           "8|Sub|Module1|Main|3|3|End Sub",
                       }));
}

// With no earlier line end, the recovery rule's end position used to wrap
// around and the unclosed procedure took every later hit in the file.
TEST(VbParser, UnclosedProcedureOnTheFirstLineClaimsNothingLater) {
  const std::string text =
      "Declare Sub Pause Lib \"k\" (): Sub A()\n"
      "    x\n"
      "End Sub\n"
      "Sub B()\n"
      "    x\n"
      "End Sub\n";
  auto o = Search(text, {{"x", "00011"}}, "201");
  EXPECT_EQ(o.rc, 0);
  EXPECT_EQ(Joined(o), (std::vector<std::string>{"2|x||A|3|3|    x", "5|x||B|3|3|    x"}));
}

}  // namespace
