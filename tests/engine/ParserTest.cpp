// The C/C++ and Java function-definition parser, seen through the function
// list ("111", "311") and through keyword searches that skip comments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"

using enginetest::Keyword;
using enginetest::Search;

namespace {

// CP932 bytes: a kanji whose trail byte is the backslash, and a hiragana.
#define KANJI_5C "\x95\x5C"
// Used right before KANJI_5C so that two double-byte characters stand in a row, and the parser
// must keep pairing lead and trail bytes across both. This one's trail byte is outside ASCII, so
// it cannot be read as punctuation on its own.
#define HIRA_A "\x82\xA0"

// One table row: a text searched in function-list mode and the exact rows it must give. Expected
// rows are compared as a whole vector, so their order and count matter. An empty list means that
// no line of the text is taken as a definition.
struct FunctionCase {
  // Streamed into the failure message, since cases of one table share a single EXPECT_EQ.
  const char* name;
  // A std::string rather than a literal, so rows can be built with std::string(n, c) and joined
  // with the CP932 macros.
  std::string text;
  // One row per function: line|name|class|function|steps|lines|start line text
  std::vector<std::string> expected;
};

// Turns one search into the same "|"-joined strings as FunctionCase::expected. For example, the
// fields {"1","main","","main","3","4","int main(...)"} become "1|main||main|3|4|int main(...)".
// An empty field still leaves its separator, so each column keeps its position.
std::vector<std::string> FunctionRows(const std::string& text, const std::string& mode) {
  // No keywords are passed, so every row that comes back is a function record and not a keyword
  // hit.
  auto o = Search(text, {}, mode);
  // EXPECT rather than ASSERT, so that a bad return code still lets the rows be compared and
  // shown.
  EXPECT_EQ(o.rc, 0);
  // The hit count the search reports must agree with the rows it delivered; a mismatch would mean
  // records were counted but not passed on, or the reverse.
  EXPECT_EQ(o.hits, o.rows.size());
  std::vector<std::string> out;
  for (const auto& row : o.rows) {
    std::string joined;
    // The separator goes before every field but the first, so n fields give n-1 bars and no
    // trailing one.
    for (std::size_t i = 0; i < row.size(); ++i) joined += (i ? "|" : "") + row[i];
    out.push_back(joined);
  }
  return out;
}

// Every case runs even after one fails, because EXPECT_EQ does not stop the loop. Each case is
// labelled by its name.
void ExpectFunctions(const std::vector<FunctionCase>& cases, const std::string& mode) {
  for (const auto& c : cases) EXPECT_EQ(FunctionRows(c.text, mode), c.expected) << c.name;
}

TEST(Parser, CFunctionHeaders) {
  // A string literal inside the parentheses rejects a header (CallWithStringLiteral), while the
  // same call without one is listed. NameCutTo127Bytes shows that the name columns are cut to 127
  // bytes while the start-line text keeps all 200.
  ExpectFunctions(
      {
          {"MainWithBraceOnNextLine",
           "int main(int argc, char **argv)\n{\n  return 0;\n}\n",
           {"1|main||main|3|4|int main(int argc, char **argv)"}},
          {"QualifiedMember",
           "void CFoo::Bar(int x) {\n  x++;\n}\n",
           {"1|Bar|CFoo|Bar|3|3|void CFoo::Bar(int x) {"}},
          {"ConstructorInitializerList",
           "CFoo::CFoo() : m(0), n(1) {\n}\n",
           {"1|CFoo|CFoo|CFoo|2|2|CFoo::CFoo() : m(0), n(1) {"}},
          {"InitializerListWithoutBlankBeforeBrace", "CFoo::CFoo() : m(0){\n  x = 1;\n}\n",
           {"1|CFoo|CFoo|CFoo|3|3|CFoo::CFoo() : m(0){"}},
          {"InitializerListAfterALineComment",
           "A::A() // init\n  : m(0) {\n}\n",
           {"1|A|A|A|2|3|A::A() // init"}},
          {"HeaderOverSeveralLines",
           "static int\nfoo(\n  int a,\n  int b)\n{\n  return a;\n}\n",
           {"2|foo||foo|3|6|foo("}},
          {"BlockCommentBeforeBody", "void f() /* c */ {\n}\n", {"1|f||f|2|2|void f() /* c */ {"}},
          {"CrLfLines", "int g()\r\n{\r\n  return 1;\r\n}\r\n", {"1|g||g|3|4|int g()"}},
          {"ControlStatements", "if (x) {\n}\nwhile (y) {\n}\nfor (;;) {\n}\nswitch (z) {\n}\n", {}},
          {"ElseAndDo", "else {\n}\ndo {\n} while (x);\n", {}},
          {"CallWithStringLiteral", "printf(\"%d\\n\", x)\n{\n}\n", {}},
          {"CallWithoutLiteralIsTaken", "wrap(x)\n{\n}\n", {"1|wrap||wrap|2|3|wrap(x)"}},
          {"StructAndClass", "struct S {\n  int a;\n};\nclass C : public B {\n};\nenum E { A };\n", {}},
          {"ReturnOfACall", "return f(x)\n{\n}\n", {}},
          {"ThrowClause", "void f() throw() {\n}\n", {"1|f||f|2|2|void f() throw() {"}},
          {"CallStatementThenDeclaration", "f(1);\nint y;\n{\n}\n", {}},
          {"AssignmentInitializer", "int a[] = {1, 2};\nint b = g(1);\n", {}},
          {"PreprocessorLines", "#define MAX(a, b) ((a) > (b) ? (a) : (b))\n#define BODY(x) x() {\n", {}},
          // The aggregate keyword guards only its tag: "struct S {" is no
          // definition, a function returning a struct pointer is one.
          {"StructReturnType",
           "static struct sk_buff *alloc_frame(int n)\n{\n  return 0;\n}\n",
           {"1|alloc_frame||alloc_frame|3|4|static struct sk_buff *alloc_frame(int n)"}},
          {"EnumAndUnionReturnTypes",
           "enum state next(enum state s) {\n}\nunion u make(void) {\n}\n",
           {"1|next||next|2|2|enum state next(enum state s) {", "3|make||make|2|2|union u make(void) {"}},
          {"StructTagAfterADeclaration", "int f(int) const;\nstruct S {\n  int a;\n};\n", {}},
          {"AnonymousStruct", "g(x);\ntypedef struct {\n  int a;\n} T;\n", {}},
          // The "/" that closes a comment is the comment's, not a token.
          {"CommentClosedRightBeforeTheBrace", "void f() /* c */{\n}\n", {"1|f||f|2|2|void f() /* c */{"}},
          // Rows of an array initialiser: a parameter list is followed by
          // the body, never by a comma.
          {"InitialiserRows",
           "static const struct r t[] = {\n/*line 1*/{(0x1F), 1, A,\n\t0x1},\n/*line 2*/{(0x1F), 2, B,\n\t0x1},\n"
           "\t{ GAIN(22),\t{ 0x0, 0x90 } },\n\t{ GAIN(23),\t{ 0x0, 0x91 } },\n};\nint f(int a, int b) {\n}\n",
           {"9|f||f|2|2|int f(int a, int b) {"}},
          {"NameCutTo127Bytes",
           "void " + std::string(200, 'n') + "() {\n}\n",
           {"1|" + std::string(127, 'n') + "||" + std::string(127, 'n') + "|2|2|void " +
            std::string(200, 'n') + "() {"}},
      },
      "111");
}

TEST(Parser, CFunctionBodies) {
  ExpectFunctions(
      {
          {"ControlStatementsInsideABody",
           "void f() {\n  if (x) {\n  }\n  while (y) {\n    g(\"{\");\n  }\n}\nint h() {\n}\n",
           {"1|f||f|7|7|void f() {", "8|h||h|2|2|int h() {"}},
          // Lines holding only a comment, line or block, are no steps.
          {"BracesInLiteralsAndComments",
           "void f() {\n  s = \"}\";\n  c = '}';\n  // }\n  /* } */\n}\nint g() {\n}\n",
           {"1|f||f|4|6|void f() {", "7|g||g|2|2|int g() {"}},
          {"CodeAfterBlockCommentCounts",
           "void f() {\n  /* a */ x();\n}\n",
           {"1|f||f|3|3|void f() {"}},
          {"EscapedQuoteKeepsTheLiteralOpen",
           "void f() {\n  s = \"\\\"}\";\n}\nint g() {\n}\n",
           {"1|f||f|3|3|void f() {", "4|g||g|2|2|int g() {"}},
          {"PreprocessorContinuationLine",
           "void f() {\n#define X \\\n  }\n  x();\n}\nint g() {\n}\n",
           {"1|f||f|5|5|void f() {", "6|g||g|2|2|int g() {"}},
          {"CommentClosedByTwoStars",
           "void f() {\n  /* a **/ }\nint g() {\n}\n",
           {"1|f||f|2|2|void f() {", "3|g||g|2|2|int g() {"}},
          {"TenLines",
           "int f(int a) {\n  int b = a;\n\n  b++;\n  // note\n\n  b += 2;\n  b *= 3;\n  return b;\n}\n",
           {"1|f||f|7|10|int f(int a) {"}},
          {"ClosingBraceOnUnterminatedLastLine", "void f() {\n  x();\n}", {"1|f||f|2|3|void f() {"}},
          {"ClosingBraceWithLineBreak", "void f() {\n  x();\n}\n", {"1|f||f|3|3|void f() {"}},
          {"OneLineFunction", "void f() { g(); }\n", {"1|f||f|1|1|void f() { g(); }"}},
          {"OpenUntilTheEnd", "void f() {\n  x();\n", {"1|f||f|2|3|void f() {"}},
          // f never closes: it ends on the line before g's header; its
          // steps run on until g's "{".
          {"UnbalancedBodyEndsBeforeTheNextHeader",
           "void f() {\n  if (x) {\n  y();\n}\n\nvoid g()\n{\n}\n",
           {"1|f||f|5|5|void f() {", "6|g||g|2|3|void g()"}},
          // A header inside open braces is a loop macro or the like, unless
          // it starts at column 0 (a body whose braces never balanced).
          {"LoopMacroInsideABody",
           "void f(struct list_head *head)\n{\n\tlist_for_each_entry(pos, head, list) {\n\t\tg(pos);\n\t}\n}\n"
           "int h() {\n}\n",
           {"1|f||f|5|6|void f(struct list_head *head)", "7|h||h|2|2|int h() {"}},
          {"ClassClearedBetweenFunctions",
           "void A::f() {\n}\nvoid g() {\n}\n",
           {"1|f|A|f|2|2|void A::f() {", "3|g||g|2|2|void g() {"}},
      },
      "111");
}

// A double-byte character whose trail byte is 0x5C is one character: it
// neither continues a directive nor escapes a quote.
TEST(Parser, TrailByte5CIsNoBackslash) {
  ExpectFunctions(
      {
          {"DirectiveEndsAfterKanji",
           "#define KANJI " KANJI_5C "\nvoid f() {\n}\n",
           {"2|f||f|2|2|void f() {"}},
          {"QuoteAfterKanjiClosesTheString",
           "void f() {\n  s = \"" KANJI_5C "\"; }\n\nint g() {\n}\n",
           {"1|f||f|2|2|void f() {", "4|g||g|2|2|int g() {"}},
          {"DirectiveWithCommentEndingInKanji",
           "#include <a.h> // " HIRA_A KANJI_5C "\nvoid f() {\n}\n",
           {"2|f||f|2|2|void f() {"}},
          {"KanjiInNames", "void " HIRA_A "f(int " KANJI_5C ") {\n}\n",
           {"1|" HIRA_A "f||" HIRA_A "f|2|2|void " HIRA_A "f(int " KANJI_5C ") {"}},
      },
      "111");
}

// In Java the class column comes from the enclosing class declaration, while C mode leaves it
// empty for a method inside a class (FirstMethodOfAClass). The start-line text keeps its leading
// indentation.
TEST(Parser, JavaMethods) {
  ExpectFunctions(
      {
          {"ClassWithExtends",
           "public class Foo extends Bar {\n"
           "  public static void main(String[] args) {\n"
           "    run();\n"
           "  }\n"
           "  int n() throws IOException {\n"
           "    return 1;\n"
           "  }\n"
           "}\n",
           {"2|main|Foo|main|3|3|  public static void main(String[] args) {",
            "5|n|Foo|n|3|3|  int n() throws IOException {"}},
          {"CommentOnlyLineIsNoStep",
           "class A {\n  void m() {\n    // note\n    x();\n  }\n}\n",
           {"2|m|A|m|3|4|  void m() {"}},
          // The comment opens on its first "/", which was never counted.
          {"CodeBeforeCommentKeepsItsStep",
           "class A {\n  void m() {\n    if (x) {\n    }// done\n    y(); /* z */\n  }\n}\n",
           {"2|m|A|m|5|5|  void m() {"}},
          {"EachClassNamesItsMethods",
           "class A {\n  void a() {\n  }\n}\nclass B{\n  void b() {\n  }\n}\n",
           {"2|a|A|a|2|2|  void a() {", "6|b|B|b|2|2|  void b() {"}},
          // "B.class" is no declaration: a "class" after "." starts no capture.
          {"ClassLiteralIsNoDeclaration",
           "class A {\n  void m() {\n    x = B.class;\n  }\n  void n() {\n  }\n}\n",
           {"2|m|A|m|3|3|  void m() {", "5|n|A|n|2|2|  void n() {"}},
          {"DottedNameInThrows",
           "class A {\n  void m() throws java.io.IOException, a.B {\n  }\n}\n",
           {"2|m|A|m|2|2|  void m() throws java.io.IOException, a.B {"}},
          {"ClassLiteralBeforeABrace",
           "class A {\n  void m(Object o) {\n    if (o == B.class) {\n    }\n  }\n  void n() {\n  }\n}\n",
           {"2|m|A|m|4|4|  void m(Object o) {", "6|n|A|n|2|2|  void n() {"}},
          {"TypeParametersWithBlanks",
           "class ReferencePipeline<P_IN, P_OUT> extends X {\n  void m() {\n  }\n}\nclass B<T> {\n  void n() {\n  }\n}\n",
           {"2|m|ReferencePipeline<P_IN, P_OUT>|m|2|2|  void m() {", "6|n|B<T>|n|2|2|  void n() {"}},
          // Methods of anonymous classes stay listed; the anonymous body
          // is none, and each new header ends the one before.
          {"AnonymousClassInsideAMethod",
           "class A {\n  void m() {\n    r = new Runnable() {\n      public void run() {\n      }\n    };\n  }\n}\n",
           {"2|m|A|m|2|2|  void m() {", "4|run|A|run|2|2|      public void run() {"}},
          {"ClassNameTooLongIsDropped",
           "class A {\n}\nclass " + std::string(129, 'L') + " {\n  void m() {\n  }\n}\n",
           {"4|m||m|2|2|  void m() {"}},
          {"ClassWordInCommentsAndStrings",
           "class A {\n  // class X {\n  String s = \"class Y {\";\n  void m() {\n  }\n}\n",
           {"4|m|A|m|2|2|  void m() {"}},
          {"ControlStatementsAndInterfaces",
           "interface I {\n  void m();\n}\nclass C {\n  void m() {\n    synchronized (this) {\n"
           "      if (x) {\n      }\n    }\n  }\n}\n",
           {"5|m|C|m|6|6|  void m() {"}},
          // The comment-only line is no step.
          {"BlockCommentEndsAtItsStar",
           "class A {\n  void m() {\n    /* } **/\n  }\n  void n() {\n  }\n}\n",
           {"2|m|A|m|2|3|  void m() {", "5|n|A|n|2|2|  void n() {"}},
          {"CodeAfterBlockCommentCounts",
           "class A {\n  void m() {\n    /* a */x();\n  }\n}\n",
           {"2|m|A|m|3|3|  void m() {"}},
      },
      "311");
}

// C++ headers as real code writes them: the name comes from before the
// first parameter list, an operator is named by its symbol, the class is the
// qualifier right before the name.
TEST(Parser, CppHeaders) {
  // Operator names get a single blank after "operator", whatever blanks the text had. Conversion
  // types keep blanks only between words, so "std::pair<edge_descriptor, bool>" becomes
  // "std::pair<edge_descriptor,bool>". The class column keeps only the last qualifier, without its
  // template arguments: B<T, N>::f gives B, and boost::detail::C<...>::g gives C.
  ExpectFunctions(
      {
          {"Operators",
           "bool A::operator==(const A& o) const { return 1; }\n"
           "int operator()(int x) const noexcept { return x; }\n"
           "A& operator = (const A&) { return *this; }\n"
           "operator bool() const { return 1; }\n"
           "void* operator new[](size_t n) { return 0; }\n"
           "std::ostream& operator<<(std::ostream& o, const A& a) { return o; }\n"
           "T& operator *() { return *p; }\n"
           "reference operator[](size_type i) { return d[i]; }\n",
           {"1|operator ==|A|operator ==|1|1|bool A::operator==(const A& o) const { return 1; }",
            "2|operator ()||operator ()|1|1|int operator()(int x) const noexcept { return x; }",
            "3|operator =||operator =|1|1|A& operator = (const A&) { return *this; }",
            "4|operator bool||operator bool|1|1|operator bool() const { return 1; }",
            "5|operator new[]||operator new[]|1|1|void* operator new[](size_t n) { return 0; }",
            "6|operator <<||operator <<|1|1|std::ostream& operator<<(std::ostream& o, const A& a) { return o; }",
            "7|operator *||operator *|1|1|T& operator *() { return *p; }",
            "8|operator []||operator []|1|1|reference operator[](size_type i) { return d[i]; }"}},
          // Blanks of a conversion's type stay only between words.
          {"ConversionOperators",
           "operator std::pair<edge_descriptor, bool>() const { return c(); }\n"
           "operator optional< string_type > () const { return o; }\noperator unsigned long int() const { return 1; }\n",
           {"1|operator std::pair<edge_descriptor,bool>||operator std::pair<edge_descriptor,bool>|1|1|"
            "operator std::pair<edge_descriptor, bool>() const { return c(); }",
            "2|operator optional<string_type>||operator optional<string_type>|1|1|"
            "operator optional< string_type > () const { return o; }",
            "3|operator unsigned long int||operator unsigned long int|1|1|operator unsigned long int() const { return 1; }"}},
          // Symbols of token bytes come with the word.
          {"OperatorsReadAsOneToken",
           "inline mode\noperator~(mode a)\n{\n}\ninline mode\noperator|=(mode& a, mode b)\n{\n}\n"
           "auto l = [](auto x) {\n};\nreturn [perfect-capture](auto&& x) -> decltype(auto) {\n};\n",
           {"2|operator ~||operator ~|2|3|operator~(mode a)", "6|operator |=||operator |=|2|3|operator|=(mode& a, mode b)"}},
          {"WhatFollowsTheParameterList",
           "void f() noexcept(noexcept(g())) {\n}\n"
           "int g() const volatile && BOOST_NOEXCEPT {\n}\n"
           "auto h(int x) -> decltype(x + 1) {\n}\n"
           "void k() BOOST_NOEXCEPT_IF(is_nothrow<T>::value) {\n}\n"
           "template <class T> void m(T t) requires C<T> && D<T> {\n}\n"
           "void n() override final{\n}\n",
           {"1|f||f|2|2|void f() noexcept(noexcept(g())) {", "3|g||g|2|2|int g() const volatile && BOOST_NOEXCEPT {",
            "5|h||h|2|2|auto h(int x) -> decltype(x + 1) {",
            "7|k||k|2|2|void k() BOOST_NOEXCEPT_IF(is_nothrow<T>::value) {",
            "9|m||m|2|2|template <class T> void m(T t) requires C<T> && D<T> {",
            "11|n||n|2|2|void n() override final{"}},
          // Macro calls after the list; a lower-case word, a macro at column
          // 0, or a macro that opens a line after a macro call without ";"
          // starts a new header.
          {"MacroCallsAfterTheParameterList",
           "lock_guard(Mutex& m_) BOOST_THREAD_ACQUIRE(m_) : m(m_) {\n}\n"
           "auto f(int x) -> BOOST_LOG_TYPEOF(x + 1) {\n}\n"
           "auto g(H h)\n  -> typeof_result(h) {\n}\n"
           "int h(const D& d) BOOST_ASIO_NOEXCEPT\n    BOOST_ASIO_INITFN_AUTO_RESULT_TYPE_SUFFIX((\n      x(d))) {\n}\n"
           "  async_receive(const B& b,\n      R token)\n    BOOST_ASIO_INITFN_AUTO_RESULT_TYPE_SUFFIX((\n      x(b))) {\n}\n"
           "BOOST_ASIO_INITFN_AUTO_RESULT_TYPE(T, void(int))\nasync_read(S& s) {\n}\n"
           "DEFINE_ATTRIBUTE(x)\nSYSCALL_DEFINE1(close, int, fd)\n{\n}\n"
           "  INEQUALITY_OPERATOR(engine)\n  /* c */\n  OSTREAM_OPERATOR(os, engine, s)\n  { return os; }\n",
           {"1|lock_guard||lock_guard|2|2|lock_guard(Mutex& m_) BOOST_THREAD_ACQUIRE(m_) : m(m_) {",
            "3|f||f|2|2|auto f(int x) -> BOOST_LOG_TYPEOF(x + 1) {", "5|g||g|2|3|auto g(H h)",
            "8|h||h|2|4|int h(const D& d) BOOST_ASIO_NOEXCEPT", "12|async_receive||async_receive|2|5|  async_receive(const B& b,",
            "18|async_read||async_read|2|2|async_read(S& s) {",
            "21|SYSCALL_DEFINE1||SYSCALL_DEFINE1|2|3|SYSCALL_DEFINE1(close, int, fd)",
            "26|OSTREAM_OPERATOR||OSTREAM_OPERATOR|1|2|  OSTREAM_OPERATOR(os, engine, s)"}},
          {"EmptyMacroBetweenNameAndParameters",
           "result_type min BOOST_PREVENT_MACRO_SUBSTITUTION () const { return 0; }\n",
           {"1|min||min|1|1|result_type min BOOST_PREVENT_MACRO_SUBSTITUTION () const { return 0; }"}},
          {"LockAnnotations",
           "static void dentry_unlink_inode(struct dentry * dentry)\n\t__releases(dentry->d_lock)\n"
           "\t__releases(dentry->d_inode->i_lock)\n{\n\tx();\n}\n",
           {"1|dentry_unlink_inode||dentry_unlink_inode|3|6|static void dentry_unlink_inode(struct dentry * dentry)"}},
          {"InitializerLists",
           "path(const path& p) : m_pathname(p.m_pathname) {}\n"
           "real_concept() : m_value(0){}\nreal_concept(char c) : m_value(c){}\n"
           "A::A(int x) BOOST_NOEXCEPT : b{x}, c{1, {2}} {\n  y();\n}\n",
           {"1|path||path|1|1|path(const path& p) : m_pathname(p.m_pathname) {}",
            "2|real_concept||real_concept|1|1|real_concept() : m_value(0){}",
            "3|real_concept||real_concept|1|1|real_concept(char c) : m_value(c){}",
            "4|A|A|A|3|3|A::A(int x) BOOST_NOEXCEPT : b{x}, c{1, {2}} {"}},
          {"ClassIsTheQualifierBeforeTheName",
           "std::string body() const { return s; }\n"
           "template <class T, int N = 3> int B<T, N>::f(int x) { return 1; }\n"
           "typename A<T>::type boost::detail::C<std::pair<T, U> >::g() { return t; }\n",
           {"1|body||body|1|1|std::string body() const { return s; }",
            "2|f|B|f|1|1|template <class T, int N = 3> int B<T, N>::f(int x) { return 1; }",
            "3|g|C|g|1|1|typename A<T>::type boost::detail::C<std::pair<T, U> >::g() { return t; }"}},
          // "'\\'" ends after its second backslash.
          {"EscapedBackslashLiterals",
           "bool is_backslash(char c) { return c == '\\\\' || c == L'\\\\'; }\nint g() {\n  s = \"\\\\\";\n}\n"
           "int h() {\n}\n",
           {"1|is_backslash||is_backslash|1|1|bool is_backslash(char c) { return c == '\\\\' || c == L'\\\\'; }",
            "2|g||g|3|3|int g() {", "5|h||h|2|2|int h() {"}},
          // A macro call without ";" before a definition names none.
          {"MacroCallBeforeLabelsAndNamespaces",
           "BOOST_TYPEDEFS(Tr)\npublic:\n    stream_buffer() { }\nBOOST_IGNORE(x)\nnamespace impl\n{\n"
           "int f() {\n}\n}\n",
           {"3|stream_buffer||stream_buffer|1|1|    stream_buffer() { }", "7|f||f|2|2|int f() {"}},
          // Base classes named by macro calls.
          {"BaseClausesAreNoHeaders",
           "struct apply\n    : BOOST_PP_CAT(apply, i_)< F AUX_PARAMS(i_, T) >\n{\n};\n"
           "class B : public boost::mpl::BOOST_PP_CAT(bind, 2)<T>, C {\n};\nint f(int x) {\n}\n",
           {"7|f||f|2|2|int f(int x) {"}},
          {"MacroCallBeforeATemplate",
           "BOOST_MPL_AUX_TEMPLATE_ARITY_SPEC(2, bind1)\n\ntemplate<\n      typename F, int dummy_\n    >\n"
           "struct bind< F,na >\n{\n};\ntemplate <class T> int f(T t) {\n}\n",
           {"9|f||f|2|2|template <class T> int f(T t) {"}},
          {"FirstMethodOfAClass", "class A {\n  int f() {\n  }\n};\n", {"2|f||f|2|2|  int f() {"}},
          {"DefaultArgumentLiterals",
           "symbols(std::string const& name = \"symbols\", char c = 'x')\n{\n}\n",
           {"1|symbols||symbols|2|3|symbols(std::string const& name = \"symbols\", char c = 'x')"}},
          {"ExternDefinitionAndBlock",
           "extern \"C\" {\nint g(void);\n}\nextern int f(void)\n{\n\tfor_each(x) {\n\t}\n}\n",
           {"4|f||f|4|5|extern int f(void)"}},
          // Rows of an initialiser whose parentheses follow a comma.
          {"InitialiserRowsWithCasts",
           "static const struct m t[] = {\n\t{ 0x140028, (const struct nvkm_specmux[]) {\n\t\t{ 0x20 },\n"
           "\t\t{} } },\n\t{}\n};\nint f(void) {\n}\n",
           {"7|f||f|2|2|int f(void) {"}},
      },
      "111");
}

TEST(Parser, JavaClassesAndAnonymousBodies) {
  // String literals inside annotation arguments do not reject a Java header, unlike a literal
  // between the parentheses of a C header in CFunctionHeaders.
  ExpectFunctions(
      {
          {"OuterClassAgainAfterANestedOne",
           "class JTree {\n  class TreeTimer {\n    void start() {\n    }\n  }\n  int getDropMode() {\n    return 1;\n"
           "  }\n}\nclass B {\n  class C { }\n  void b() {\n  }\n}\n",
           {"3|start|TreeTimer|start|2|2|    void start() {", "6|getDropMode|JTree|getDropMode|3|3|  int getDropMode() {",
            "12|b|B|b|2|2|  void b() {"}},
          {"InterfacesAndEnumsNameTheirMethods",
           "class LambdaForm {\n  enum BasicType {\n    L_TYPE;\n    char basicTypeChar() {\n    }\n  }\n"
           "  public interface Logger<T> extends A<T>, B {\n    default void log() {\n    }\n  }\n  void m() {\n  }\n}\n",
           {"4|basicTypeChar|BasicType|basicTypeChar|2|2|    char basicTypeChar() {", "8|log|Logger|log|2|2|    default void log() {",
            "11|m|LambdaForm|m|2|2|  void m() {"}},
          {"AnonymousClassIsNoMethod",
           "class A {\n  void m() {\n    x(new Comparator<T>() {\n    });\n    y = new X(1) {\n    };\n    z();\n  }\n}\n",
           {"2|m|A|m|7|7|  void m() {"}},
          {"StatementsBeforeBlocks",
           "class A {\n  void m() {\n    int count = chunk.available() / 4;\n    {\n    }\n"
           "    r = new int[][]{\n      rows(),\n      {1}};\n    x = new UIDefaults.LazyValue() {\n    };\n  }\n}\n",
           {"2|m|A|m|10|10|  void m() {"}},
          {"KeywordEndingAStatement",
           "class NamedPackage {\n  private final Module module;\n  NamedPackage(String pn) {\n  }\n}\n",
           {"3|NamedPackage|NamedPackage|NamedPackage|2|2|  NamedPackage(String pn) {"}},
          {"ThrowsBeforeABraceWithoutBlank",
           "class A {\n  void m() throws IOException{\n  }\n}\n",
           {"2|m|A|m|2|2|  void m() throws IOException{"}},
          {"ArrayBracketsBeforeTheName",
           "class A {\n  int []orderBands(int[] a) {\n  }\n  byte[][]rows() {\n  }\n}\n",
           {"2|orderBands|A|orderBands|2|2|  int []orderBands(int[] a) {", "4|rows|A|rows|2|2|  byte[][]rows() {"}},
          {"AnnotationArgumentsAmongTheParameters",
           "class A {\n  void m(@Named(\"x\") int a, @B(v = \"y\") String s) {\n  }\n}\n",
           {"2|m|A|m|2|2|  void m(@Named(\"x\") int a, @B(v = \"y\") String s) {"}},
      },
      "311");
}

// Keyword searches with "skip comment lines": comments are known only when a
// parser runs, and the character on which the parser opens a comment is
// still searched.
TEST(Parser, SkipCommentsFollowsTheParser) {
  // Each case searches one keyword in its own mode. This lets the same text be compared between
  // plain text ("001"), C ("101") and Java ("301").
  const struct {
    const char* name;
    std::string text;
    // Word and option string. The cases WithoutTheOption and LineCommentInC show that "00001"
    // turns the comment skipping on and "0" leaves it off.
    Keyword keyword;
    const char* mode;
    // Repeated entries are intended: two hits of the same word on one line appear as two equal
    // strings.
    std::vector<std::string> expected;  // "line:word"
  } cases[] = {
      {"LineCommentInC", "x = foo; // foo", {"foo", "00001"}, "101", {"1:foo"}},
      {"LineCommentInPlainText", "x = foo; // foo", {"foo", "00001"}, "001", {"1:foo", "1:foo"}},
      {"LineCommentInJava", "x = foo; // foo", {"foo", "00001"}, "301", {"1:foo"}},
      {"WithoutTheOption", "x = foo; // foo", {"foo", "0"}, "101", {"1:foo", "1:foo"}},
      {"CommentEndsWithItsLine", "// foo\nfoo", {"foo", "00001"}, "101", {"2:foo"}},
      {"BlockCommentOverLines", "/* foo\n foo */ foo", {"foo", "00001"}, "101", {"2:foo"}},
      {"InsideStringLiteral", "s = \"// foo\"; foo", {"foo", "00001"}, "101", {"1:foo", "1:foo"}},
      // C opens a line comment on its second "/", Java on its first.
      {"EndsOnSecondSlashInC", "a// b", {"a//", "00001"}, "101", {"1:a//"}},
      {"EndsOnSecondSlashInJava", "a// b", {"a//", "00001"}, "301", {}},
      {"EndsOnFirstSlashInJava", "a// b", {"a/", "00001"}, "301", {"1:a/"}},
      // C closes a block comment on its "/", Java on its "*".
      {"SlashesOfBlockCommentInC", "/* a */", {"/", "00001"}, "101", {"1:/"}},
      {"SlashesOfBlockCommentInJava", "/* a */", {"/", "00001"}, "301", {"1:/", "1:/"}},
  };
  // Traced for "a// b": C opens the comment on the second "/", and that character is still
  // searched, so "a//" is found. Java opens it on the first "/", so the second "/" is already
  // skipped, and only "a/" is found.
  for (const auto& c : cases) {
    // A single-element keyword list, so every hit belongs to c.keyword.
    auto o = Search(c.text, {c.keyword}, c.mode);
    EXPECT_EQ(o.rc, 0) << c.name;
    EXPECT_EQ(o.LineWords(), c.expected) << c.name;
  }
}

}  // namespace
