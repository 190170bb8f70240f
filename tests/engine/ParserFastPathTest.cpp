// The C/C++ and Java parser's fast path (byte-class runs, one pass of the
// scan counters per run, only the due keywords stepped) against the plain
// loop that steps every parser item at every character: every field of the
// function records and of the attributed hits must be the same, for a table
// of traps and for random texts, in both languages, as function lists and as
// keyword searches. Each comparison stops at the first difference.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/ParserCheck.h"

namespace {

struct Conditions {
  const char* keywords;
  const char* options;
};

// Function lists; the call structure's whole words that skip comments; plain
// substrings, punctuation and a wildcard next to the parser's own bytes.
const Conditions kConditions[] = {
    {"", ""},
    {"f\ng\nmain\nclass", "00011\n00011\n00011\n00011"},
    {"x\n/\n{\n\"", "0\n0\n0\n0"},
    {"a*b\n\x95\x5C\nif", "000001\n0\n00010"},
};

void ExpectSameRecords(const std::string& text, const char* what) {
  for (const char* language : {"1", "3"}) {
    for (const Conditions& c : kConditions) {
      const std::string mode = std::string(language) + (*c.keywords ? "01" : "11");
      for (bool paths : {false, true}) {
        const std::string diff = parsercheck::Difference(text, mode.c_str(), c.keywords, c.options, paths);
        ASSERT_TRUE(diff.empty()) << what << "\n" << diff;
      }
    }
  }
}

TEST(ParserFastPath, TrapsGiveThePlainLoopsRecords) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"Headers", "int main(int argc, char **argv)\n{\n  f(x); g();\n}\nvoid CFoo::Bar(int x) { x++; }\n"},
      {"InitializerLists", "CFoo::CFoo() : m(0), n(1) {\n}\nA::A() : m(0){\n x;\n}\nB::B() // c\n : m(0) { }\n"},
      {"Keywords", "if (x) {\n}\nstruct S {\n};\nvoid f() throw() {\n}\nreturn f(x);\nstatic struct s *g(void) {\n}\n"},
      {"CallWithALiteral", "printf(\"%d {\", x);\n{ }\nvoid f(char c = 'x') {\n}\n"},
      // CP932 characters whose trail byte is a backslash, a brace, a slash,
      // a star, a quote, an apostrophe or a hash.
      {"TrailBytes",
       "void f() { \"\x95\x5C\" g(); '\x95\x5C' }\n/* \x95\x2A/ */ void g\x95\x7B() {\n \x82\x2F/ x; \x82\x22 \x82\x27 \x82\x23\n}\n"},
      {"LeadBeforeLineBreaks", "void f() {\x82\n x;\x82\r\n}\x82"},
      {"LeadInNames", "void \x82\xA0\x82\xA2(int \x83\x41) {\n \x82\xA0\x82\xA2(1);\n}\n"},
      {"Unbalanced", "void f() {\n {\n x;\nvoid g() {\n}\n}}}\nvoid h() {\n"},
      {"UnbalancedOnTheFirstLine", "void f() { { void g() { }"},
      {"Comments",
       "/* a */{ }\nvoid f() /* c */ {\n// {\n x; /* } */ y; /**/ z; /***/ w; /* **/ v; //\n}\n"},
      {"CommentRetries", "void f() {\n /* a **/ x; /* b ***/ y; /*/ z */ w; /**// q;\n}\n"},
      {"CommentThenBrace", "void f() /* x */{\n}\nint g(void)/**/{\n}\n"},
      {"JavaComments", "class A {\n void m() { /* x */ n(); // y\n }\n /** doc */ void n() {/**/}\n}\n"},
      {"Preprocessor",
       "#define F(x) { \\\n x; }\nvoid f() {\n#if X\n {\n#endif\n}\n# define G \"{\" \\\r\n {\nvoid g() { }\n"},
      {"HashInWords", "a#b x # y\nvoid f() { #x\n}\n"},
      {"Literals", "void f() { s = \"a\\\"{\"; c = '\\''; d = '{'; e = \"/*\"; g = \"//\"; }\nvoid g() { \"x\n}\n"},
      {"LineEnds", "void f()\r\n{\r\n x;\r\n}\r\nvoid g()\n\r{\n\r}\rvoid h()\r{\r}\r\n\r\n"},
      {"JavaClasses",
       "public class Foo extends Bar {\n public static void main(String[] args) {\n  x();\n }\n}\n"
       "class Q<A, B> implements R {\n void m() throws java.io.IOException {\n }\n}\n"
       "Object o = Object[].class; void z() { }\nx.class; y.class)\n"},
      {"JavaClassAtTheEnd", "void m() { } class"},
      {"JavaClassSpelledNearly", "void m() { clas(); classes(); cl; c }\nclass\tK\r\n{ void n() { } }\n"},
      {"LongNames", std::string("void ") + std::string(200, 'a') + "(int x) {\n}\n" + std::string(150, 'b') + "::" +
                        std::string(150, 'c') + "() { }\n"},
      {"ZeroBytes", std::string("void f() {\0 x; }\nint g(\0) { }\n", 31)},
      {"BlankLines", "void\tf\t(\t)\t{\t\n\t\t\n  \t \n\tx;\t\n}\t\n"},
      {"Operators", "int operator+(int a) { return a; }\nvoid f() { a->b = c.d - e + g < h > i ? j : k @ l; }\n"},
      {"OperatorNames",
       "T& operator *() { }\nA& operator = (const A&) { }\noperator bool() const { }\nX operator|=(X a) { }\n"
       "void* operator new[](size_t n) { }\nint operator()(int x) { }\nT& operator  /* c */ ->() { }\n"},
      {"HeaderTails",
       "void f() noexcept(noexcept(g())) {\n}\nauto h(int x) -> decltype(x + 1) {\n}\n"
       "void d(struct dentry *d)\n\t__releases(d->lock)\n{\n}\ntemplate <class T, int N = 3> int B<T, N>::f() { }\n"
       "A::A(int x) BOOST_NOEXCEPT : b{x}, c{1, {2}} {\n}\nMACRO(x)\npublic:\n s() { }\nnamespace n {\n int g() { }\n}\n"},
      {"EscapedLiterals", "bool b(char c) { return c == '\\\\' || c == L'\\\\'; }\nint g() { s = \"\\\\\"; }\n"},
      {"JavaNesting",
       "class A {\n class B {\n  void b() { }\n }\n void a() {\n  x(new C.D() {\n  });\n  n = c.m() / 4;\n  {\n  }\n }\n}\n"},
      {"JavaInterfacesAndEnums",
       "class A {\n enum B { X; void b() { } }\n public interface C<T> extends D<T> {\n  default void c() { }\n }\n void a() { }\n}\n"},
      {"Empty", ""},
  };
  for (const auto& c : cases) ExpectSameRecords(c.text, c.name);
}

TEST(ParserFastPath, RandomTextsGiveThePlainLoopsRecords) {
  const char* atoms[] = {"void", "int", " ", " ", "\t", "f", "g", "main", "x", "class", "Foo", "struct", "if",
                         "return", "throw", "(", ")", "{", "}", "{", "}", ";", ",", ":", "::", "=", "*", "/", "//",
                         "/*", "*/", "**/", "\"", "'", "\\", "#", "#define", ".", "-", ">", "<", "@", "$", "\n",
                         "\n", "\r\n", "\n\r", "\r", "\x82\xA0", "\x95\x5C", "\x82\x7B", "\x83\x2F", "\x82",
                         "\x82\n", "c", "l", "las", "s", "throws", "a.b", "\0", "void f() {", ") {", "\n\t\n",
                         "operator", "operator ", "noexcept", "__acquires", "new", "namespace", "'\\\\'", "[]", "~",
                         "|=", "const", "->", "&&", "interface", "enum", "I<T>"};
  std::mt19937 rng(20261216);
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    const int n = 1 + static_cast<int>(rng() % 120);
    for (int i = 0; i < n; ++i) {
      const char* atom = atoms[rng() % (sizeof atoms / sizeof atoms[0])];
      text += *atom ? std::string(atom) : std::string(1, '\0');
    }
    ExpectSameRecords(text, ("round " + std::to_string(round)).c_str());
  }
}

}  // namespace
