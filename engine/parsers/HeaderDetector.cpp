#include "engine/parsers/HeaderDetector.h"

#include <array>
#include <cstring>

#include "engine/parsers/JavaClassCapture.h"
#include "engine/parsers/LanguageKeywords.h"
#include "platform/LeadByte.h"

namespace {

enum HeaderState : std::uint32_t {
  kRestart = 0,
  kName = 1,
  kParameters = 2,
  kInitializers = 3,
  kOperator = kHeaderOperatorName,
  kBaseClause = 5,  // "struct S : B(x)<T>" up to its "{"
};

// What may follow "operator" as (part of) its symbol.
bool IsOperatorSymbol(unsigned char c) {
  return std::strchr("=!<>+-*/%^&|~,[]", c) != nullptr && c != 0;
}

bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

// What a byte means to the header state machine. Blanks and "*" come from
// the parser delimiter set of the scan state.
enum ByteClass : std::uint8_t {
  kTokenByte = 0,   // letters, digits, "_", "/", "~", quotes, "[", "]", lead bytes ...
  kListSeparator,   // "$" ","
  kOpenParen,       // "("
  kDropsCandidate,  // ")" "}" "=" "-" "+" "<" ">" "?" "." "@"
  kEndsStatement,   // ";" "\" "!" "%" "&"
  kColon,           // ":"
  kOpenBrace,       // "{"
};

constexpr std::array<ByteClass, 256> MakeByteClasses() {
  std::array<ByteClass, 256> t{};
  t['$'] = t[','] = kListSeparator;
  t['('] = kOpenParen;
  for (unsigned char c : {')', '}', '=', '-', '+', '<', '>', '?', '.', '@'}) t[c] = kDropsCandidate;
  for (unsigned char c : {';', '\\', '!', '%', '&'}) t[c] = kEndsStatement;
  t[':'] = kColon;
  t['{'] = kOpenBrace;
  return t;
}
constexpr std::array<ByteClass, 256> kByteClass = MakeByteClasses();

class Detector {
 public:
  Detector(ScanState& s, HeaderLanguage language)
      : m_s(s), m_p(s.parser), m_cpp(language == HeaderLanguage::kCpp) {}

  // n single-byte token characters in the open (no comment, literal or
  // preprocessor line): what n steps would do, in one go.
  void TokenRun(const unsigned char* bytes, std::uint32_t n) {
    if (m_p.headerState == kRestart) Restart();
    if (m_p.headerState == kOperator) {
      for (std::uint32_t i = 0; i < n; ++i) OperatorState(bytes[i]);
      m_p.previousSeparator = m_p.separator;
      return;
    }
    if ((m_p.headerState == kName && m_p.angleDepth > 0) || m_p.headerState == kBaseClause) {
      // Template arguments: nothing in them names anything.
      m_p.separator = true;
      m_p.previousSeparator = true;
      return;
    }
    if (m_p.headerState == kParameters) {
      // Nothing but punctuation counts among the parameters.
      NoKeyword();
      ClearToken();
      if (!m_s.OutsideCode()) m_p.lastCode = bytes[n - 1];
      m_p.previousSeparator = m_p.separator;
      return;
    }
    // The first byte may start a token; the others only add to it (no "/"
    // among them), up to the cut.
    TokenByte(bytes, false);
    m_p.previousSeparator = m_p.separator;
    if (n > 1) {
      const std::uint32_t room = m_p.tokenLength <= kNameBytes - 2 ? kNameBytes - 1 - m_p.tokenLength : 0;
      const std::uint32_t take = n - 1 < room ? n - 1 : room;
      std::memcpy(m_p.token + m_p.tokenLength, bytes + 1, take);
      m_p.tokenLength += take;
      m_p.token[m_p.tokenLength] = '\0';
      if (take > 0) m_p.parenClosed = false;
    }
    m_p.lastCode = bytes[n - 1];
  }

  bool Step() {
    const unsigned char c = m_s.text[m_s.position];
    if (m_p.headerState == kRestart) Restart();
    // Most bytes are read while a name is awaited.
    if (m_p.headerState == kName) {
      NameState(c);
    } else {
      switch (m_p.headerState) {
        case kParameters: ParameterState(c); break;
        case kInitializers: InitializerState(c); break;
        case kOperator: OperatorState(c); break;
        case kBaseClause: BaseClauseState(c); break;
      }
    }
    if (m_p.separator && !m_p.previousSeparator) EndOfToken(c);
    m_p.previousSeparator = m_p.separator;
    if (!m_p.found) return false;
    m_p.headerState = kRestart;
    return !m_cpp || m_p.currentFunction < 0 || HeaderAtColumn0();
  }

 private:
  // The "/" that closed a block comment is still the comment's.
  bool Hidden() const {
    return m_s.OutsideCode() || m_s.position + 1 == m_s.commentSlashEnd;
  }
  void NoKeyword() {
    m_p.keywordSeen = false;
    m_p.aggregateTag = 0;
  }
  bool Blank(unsigned char c) const {
    return m_s.parserDelimiters.member[c] || kByteClass[c] == kListSeparator;
  }

  // In C a header inside a body's open braces is a loop macro or the like;
  // one whose "(" line starts at column 0 ends a body whose braces never
  // balanced.
  bool HeaderAtColumn0() const { return !m_p.candidateIndented; }

  void ClearToken() { SetToken(nullptr, 0); }
  void SetToken(const unsigned char* bytes, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) m_p.token[i] = static_cast<char>(bytes[i]);
    m_p.tokenLength = n;
    m_p.token[n] = '\0';
  }
  void ClearName() {
    m_p.nameLength = 0;
    m_p.name[0] = '\0';
    m_p.afterParameters = false;
  }
  // Java's class comes from its class declaration and outlives the candidate.
  void ClearClass() {
    if (!m_cpp) return;
    m_p.classLength = 0;
    m_p.className[0] = '\0';
  }
  void ClearCandidate() {
    m_p.throwsClause = false;
    ClearClass();
    ClearName();
    ClearToken();
  }
  static void CopyToken(const ParserState& p, char* out, std::uint32_t* length) {
    for (std::uint32_t i = 0; i < p.tokenLength; ++i) out[i] = p.token[i];
    out[p.tokenLength] = '\0';
    *length = p.tokenLength;
  }

  void Restart() {
    m_p.candidateLine = m_p.candidateMarker = m_p.candidateLineEnd = 0;
    m_p.parenDepth = 0;
    ClearToken();
    ClearName();
    ClearClass();
    m_p.separator = m_p.parenClosed = m_p.found = false;
    m_p.tailParentheses = m_p.afterScope = false;
    m_p.angleDepth = m_p.angleParens = m_p.initBraces = 0;
    m_p.lastCode = 0;
    NoKeyword();
    m_p.headerState = kName;
  }

  // Any character that belongs to a token (name, type, qualifier ...);
  // `at` is its first byte, `doubleByte` tells whether it has a second.
  void TokenByte(const unsigned char* at, bool doubleByte) {
    if (m_p.previousSeparator) {
      ClearToken();
      m_p.separator = false;
      // The class is the qualifier right before the name: "std::string f()"
      // names no class, "A<T>::f" names A.
      if (!m_p.afterScope && !m_p.afterParameters) ClearClass();
      m_p.afterScope = false;
      // "struct S {" is no definition, "struct S *f(void) {" is one.
      if (m_p.aggregateTag == 1) m_p.aggregateTag = 2;
      else if (m_p.aggregateTag == 2) NoKeyword();
    } else if (m_p.tokenLength > kNameBytes - 2) {
      return;  // overlong tokens are cut
    }
    // A "/" may open a comment between the parameter list and the body.
    if (at[0] != '/') m_p.parenClosed = false;
    m_p.token[m_p.tokenLength++] = static_cast<char>(at[0]);
    if (doubleByte) m_p.token[m_p.tokenLength++] = static_cast<char>(at[1]);
    m_p.token[m_p.tokenLength] = '\0';
  }
  void CurrentTokenByte() {
    const unsigned char* at = m_s.text + m_s.position;
    TokenByte(at, platform::MatchedCharLength(at, m_s.length - m_s.position) == 2);
  }

  void OpenBrace() {
    // After the parameter list a "{" may touch the word before it ("const{",
    // "throws X{").
    if (!m_p.keywordSeen && (m_p.previousSeparator || m_p.afterParameters || m_p.throwsClause)) m_p.found = true;
    m_p.separator = true;
    NoKeyword();
  }

  // "operator", maybe with symbol bytes after it that read as a token's.
  bool OperatorToken() const {
    return m_p.tokenLength >= 8 && std::memcmp(m_p.token, "operator", 8) == 0 &&
           (m_p.tokenLength == 8 || !IsWordByte(static_cast<unsigned char>(m_p.token[8])));
  }

  // Java's "int []rows(" puts the brackets of the return type before the name.
  void DropArrayBrackets() {
    std::uint32_t cut = 0;
    for (std::uint32_t i = 0; i < m_p.tokenLength; ++i)
      if (m_p.token[i] == ']') cut = i + 1;
    if (cut == 0) return;
    std::memmove(m_p.token, m_p.token + cut, m_p.tokenLength - cut + 1);
    m_p.tokenLength -= cut;
  }

  // "(" opens the parameter list of the candidate named so far.
  void EnterParameters(bool takeToken) {
    m_p.separator = true;
    m_p.parenDepth = 1;
    m_p.headerState = kParameters;
    m_p.throwsClause = false;
    m_p.tailParentheses = false;
    if (takeToken && !m_cpp) DropArrayBrackets();
    if (takeToken) {
      // A name starts with a letter, "_", "~" or a double-byte character
      // and holds no "]": "[](auto x) {" and "[a-capture](auto x) {" are
      // lambdas, "0x20 (" a row of an initialiser.
      const auto first = static_cast<unsigned char>(m_p.token[0]);
      const bool bracket = m_cpp && std::memchr(m_p.token, ']', m_p.tokenLength) != nullptr &&
                           !(m_p.tokenLength >= 8 && std::memcmp(m_p.token, "operator", 8) == 0);
      // Nor is a word that only follows parameter lists ("decltype(auto)").
      const bool named = m_p.tokenLength > 0 && !bracket &&
                         !(m_cpp && FollowsParameterList(m_p.token, m_p.tokenLength)) &&
                         ((IsWordByte(first) && !(first >= '0' && first <= '9')) || first == '~' || !m_cpp);
      if (!m_p.keywordSeen && named) CopyToken(m_p, m_p.name, &m_p.nameLength);
      else if (!named) ClearName();
      m_p.afterParameters = false;
      // "operator[]" and "operator~" are read as one token: "operator []".
      if (m_cpp && m_p.nameLength > 8 && m_p.nameLength < kNameBytes && std::memcmp(m_p.name, "operator", 8) == 0 &&
          !IsWordByte(static_cast<unsigned char>(m_p.name[8]))) {
        std::memmove(m_p.name + 9, m_p.name + 8, m_p.nameLength - 8 + 1);
        m_p.name[8] = ' ';
        ++m_p.nameLength;
      }
    }
    NoKeyword();
    m_p.candidateLine = m_s.lineNumber;
    m_p.candidateMarker = m_s.lineMarker;
    m_p.candidateLineEnd = m_s.lineEnd - 1;
    // Taken now, while the "(" line is at hand: the "{" may come lines later.
    const unsigned char first = m_s.text[m_s.LineStart()];
    m_p.candidateIndented = first == ' ' || first == '\t';
  }

  // Offset of the first byte of the current token in the text, found back
  // from the "(" at the current position over blanks; none when a comment or
  // a line break lies between.
  bool TokenStart(std::uint32_t* start) const {
    std::uint32_t p = m_s.position;
    while (p > 0 && (m_s.text[p - 1] == ' ' || m_s.text[p - 1] == '\t')) --p;
    if (p < m_p.tokenLength || std::memcmp(m_s.text + p - m_p.tokenLength, m_p.token, m_p.tokenLength) != 0) return false;
    *start = p - m_p.tokenLength;
    return true;
  }

  // A macro call after the parameter list ("BOOST_THREAD_ACQUIRE(m)") or in
  // a trailing return type ("-> BOOST_LOG_TYPEOF(x)") keeps the name. A word
  // with lower-case letters starts a new header after a macro call that had
  // no ";" ("BOOST_TYPEDEFS(T)\n  f() {"), and so does a macro at column 0,
  // or one that opens a line after such a macro call: "FOO(x)\n  BAR(y) {"
  // is a macro that defines a function, "f(x)\n  BAR(y) {" an attribute.
  bool TailMacro() const {
    std::uint32_t start = 0;
    if (m_p.tokenLength == 0 || !TokenStart(&start)) return false;
    std::uint32_t p = start;
    while (p > 0 && (m_s.text[p - 1] == ' ' || m_s.text[p - 1] == '\t' || m_s.text[p - 1] == '\n' ||
                     m_s.text[p - 1] == '\r'))
      --p;
    if (p >= 2 && m_s.text[p - 1] == '>' && m_s.text[p - 2] == '-') return true;
    if (!MacroName(m_p.token, m_p.tokenLength)) return false;
    std::uint32_t q = start;
    while (q > 0 && (m_s.text[q - 1] == ' ' || m_s.text[q - 1] == '\t')) --q;
    if (q == start && (start == 0 || m_s.text[start - 1] == '\n')) return false;
    if (q == 0 || m_s.text[q - 1] == '\n') return !MacroName(m_p.name, m_p.nameLength);
    return true;
  }
  // Upper-case letters, digits and "_", with a letter among them.
  static bool MacroName(const char* word, std::uint32_t n) {
    bool upper = false;
    for (std::uint32_t i = 0; i < n; ++i) {
      const auto b = static_cast<unsigned char>(word[i]);
      if (b >= 'A' && b <= 'Z') upper = true;
      else if (!((b >= '0' && b <= '9') || b == '_')) return false;
    }
    return upper;
  }

  // Makes the word before the current token (on the same line, past blanks)
  // the token.
  void TakeWordBeforeToken() {
    std::uint32_t p = 0;
    if (!TokenStart(&p)) return;
    while (p > 0 && (m_s.text[p - 1] == ' ' || m_s.text[p - 1] == '\t')) --p;
    const std::uint32_t end = p;
    while (p > 0 && IsWordByte(m_s.text[p - 1]) && end - p < kNameBytes - 1) --p;
    if (p < end && !(m_s.text[p] >= '0' && m_s.text[p] <= '9')) SetToken(m_s.text + p, end - p);
  }

  // Template arguments after a name ("A<T>::f", "template <class T>"): skipped
  // whole, so that the name before them stays the token; a ";" or a brace
  // shows the "<" was a comparison.
  bool AngleState(unsigned char c) {
    if (c == ';' || c == '{' || c == '}') {
      m_p.angleDepth = m_p.angleParens = 0;
      return false;
    }
    m_p.separator = true;
    if (c == '(') ++m_p.angleParens;
    else if (c == ')' && m_p.angleParens > 0) --m_p.angleParens;
    else if (m_p.angleParens == 0 && c == '<') ++m_p.angleDepth;
    else if (m_p.angleParens == 0 && c == '>') --m_p.angleDepth;
    return true;
  }

  void NameState(unsigned char c) {
    if (Hidden()) {
      if (m_p.angleDepth == 0) ClearToken();
      m_p.separator = true;
      return;
    }
    if (m_cpp && m_p.angleDepth > 0 && AngleState(c)) return;
    // Only a byte that ends the token: token bytes ("~", "[", "|") join it
    // here as they do in a run of token bytes.
    if (m_cpp && !m_p.previousSeparator && OperatorToken() && (kByteClass[c] != kTokenByte || Blank(c))) {
      // "operator" takes the symbol or type after it into the name; symbol
      // bytes that are token bytes ("operator|=", "operator~") came with it.
      m_p.name[0] = '\0';
      m_p.nameLength = 0;
      for (const char* o = "operator"; *o; ++o) m_p.name[m_p.nameLength++] = *o;
      m_p.operatorPart = 0;
      if (m_p.tokenLength > 8) {
        m_p.name[m_p.nameLength++] = ' ';
        for (std::uint32_t i = 8; i < m_p.tokenLength && m_p.nameLength < kNameBytes; ++i)
          m_p.name[m_p.nameLength++] = m_p.token[i];
        m_p.operatorPart = 1;
      }
      m_p.name[m_p.nameLength] = '\0';
      ClearToken();
      m_p.headerState = kOperator;
      m_p.operatorBlank = false;
      m_p.afterParameters = false;
      OperatorState(c);
      return;
    }
    if (Blank(c)) {
      m_p.separator = true;
      // "{ GAIN(22), {" is a row of an initialiser: a parameter list is
      // followed by its body, never by a comma.
      if (c == ',' && m_p.parenClosed) {
        ClearClass();
        ClearName();
      }
      if (c == ',') m_p.lastCode = c;
      return;
    }
    const std::uint8_t last = m_p.lastCode;
    m_p.lastCode = c;
    const bool tail = m_p.afterParameters && m_p.nameLength > 0;
    if (!m_cpp && m_p.javaTypePending) {
      // "interface F<T> {": the name ends at a punctuation byte that may clear it.
      if (m_p.javaTypePending == 1 && !m_p.previousSeparator && kByteClass[c] != kTokenByte) JavaTypeName();
      if (c == '{' && m_p.javaTypePending == 2) EnterJavaClass(m_p, m_p.javaTypeName, m_p.javaTypeLength);
      if (c == '{' || c == ';' || c == '(' || c == '=' || c == '}') m_p.javaTypePending = 0;
    }
    switch (kByteClass[c]) {
      case kOpenParen:
        if (tail && (FollowsParameterList(m_p.token, m_p.tokenLength) || (m_cpp && TailMacro()))) {
          // noexcept(...), __acquires(x), BOOST_THREAD_ACQUIRE(m), -> F(x):
          // the name stays.
          m_p.separator = true;
          m_p.parenDepth = 1;
          m_p.headerState = kParameters;
          m_p.tailParentheses = true;
          NoKeyword();
          return;
        }
        // "min BOOST_PREVENT_MACRO_SUBSTITUTION (": the name is the word before.
        if (m_cpp && !tail && StandsBetweenNameAndParameters(m_p.token, m_p.tokenLength)) TakeWordBeforeToken();
        // "{ 0x10, (const struct s[]) {": a "(" after a comma of an
        // initialiser starts no header.
        EnterParameters(!(m_cpp && last == ','));
        if (m_cpp && last == ',') ClearName();
        return;
      case kDropsCandidate:
        if (c == '.' && m_p.throwsClause) {  // throws java.io.IOException
          m_p.separator = true;
          return;
        }
        if (c == '.' && !m_cpp) {  // "new a.B() {" is still no definition
          ClearCandidate();
          m_p.separator = true;
          return;
        }
        if (tail && m_cpp && c != '}' && c != '=' && c != ')') {
          // "-> T", "requires A<T>", "...": the name stays.
          m_p.separator = true;
          return;
        }
        if (m_cpp && c == '<' && m_p.tokenLength > 0 && !tail) {
          m_p.angleDepth = 1;
          m_p.angleParens = 0;
          m_p.separator = true;
          return;
        }
        ClearCandidate();
        NoKeyword();
        m_p.separator = true;
        return;
      case kEndsStatement:
        if (tail && m_cpp && (c == '&' || c == '!' || c == '%')) {  // "&&" qualifiers, requires !x
          m_p.separator = true;
          return;
        }
        NoKeyword();
        m_p.throwsClause = false;
        m_p.separator = true;
        // A call or a declaration, not a definition; Java has no K&R
        // parameter declarations, so there any statement ends the candidate.
        if (m_p.parenClosed || (!m_cpp && c == ';')) {
          ClearClass();
          ClearName();
        }
        // K&R parameter declarations keep the name, but a "{" must stand apart again.
        if (c == ';') m_p.afterParameters = false;
        return;
      case kColon: {
        const bool guarded = m_p.keywordSeen;
        NoKeyword();
        m_p.separator = true;
        if (m_s.position < m_s.length && m_s.text[m_s.position + 1] == ':') {
          if (tail) return;  // "-> std::string"
          if (m_cpp) CopyToken(m_p, m_p.className, &m_p.classLength);
          m_p.afterScope = true;
          ClearName();
        } else if (last == ':') {
          return;  // the second colon of "::"
        } else if (m_cpp && guarded && m_s.text[m_s.position + 1] != ':') {
          // "struct apply : BOOST_PP_CAT(apply, N)<F> {": base classes, whose
          // macro calls name nothing.
          ClearCandidate();
          m_p.headerState = kBaseClause;
          return;
        } else if (m_p.nameLength > 0 &&
                   (m_p.parenClosed || (tail && FollowsParameterList(m_p.token, m_p.tokenLength)))) {
          // "A() : m(0)", "A() noexcept : m(0)"; not "MACRO(x) public:".
          m_p.headerState = kInitializers;
          m_p.initBraces = 0;
          m_p.lastCode = c;
        }
        return;
      }
      case kOpenBrace:
        if (m_p.nameLength > 0) {
          OpenBrace();
          return;
        }
        // "class A {", "namespace n {": the keyword's guard ends with its brace.
        NoKeyword();
        break;
      default:
        break;
    }
    CurrentTokenByte();
  }

  // The symbol or type after "operator", as far as the "(" of its parameter
  // list; the name is "operator" and the symbol with one blank between
  // ("operator ()", "operator ==", "operator new", "operator bool").
  void OperatorState(unsigned char c) {
    if (Hidden()) {
      m_p.separator = true;
      m_p.operatorBlank = true;
      return;
    }
    m_p.separator = false;
    auto append = [this](unsigned char b) {
      if (m_p.nameLength < kNameBytes) m_p.name[m_p.nameLength++] = static_cast<char>(b);
      m_p.name[m_p.nameLength] = '\0';
    };
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      m_p.operatorBlank = true;
      return;
    }
    if (m_p.operatorPart == 3) {  // "operator()": the ")" is the symbol's
      if (c == ')') {
        append(c);
        m_p.operatorPart = 1;
        return;
      }
    } else if (c == '(') {
      if (m_p.operatorPart == 0) {
        append(' ');
        append(c);
        m_p.operatorPart = 3;
        return;
      }
      m_p.lastCode = c;
      EnterParameters(false);
      return;
    } else if (IsOperatorSymbol(c) && m_p.operatorPart != 2) {
      if (m_p.operatorPart == 0) append(' ');
      append(c);
      m_p.operatorPart = 1;
      m_p.operatorBlank = false;
      return;
    } else if ((IsWordByte(c) || c == ':' || c == '<' || c == '>' || c == '*' || c == '&' || c == '[' ||
                c == ']' || c == ',') &&
               m_p.operatorPart != 1) {
      // new, delete, new[], a conversion's type.
      // A blank stays only between two words ("operator unsigned int");
      // "operator pair< K, V >" is "operator pair<K,V>".
      if (m_p.operatorPart == 0 ||
          (m_p.operatorBlank && IsWordByte(c) && IsWordByte(static_cast<unsigned char>(m_p.name[m_p.nameLength - 1]))))
        append(' ');
      append(c);
      m_p.operatorPart = 2;
      m_p.operatorBlank = false;
      return;
    }
    // Not an operator's header: start afresh on this character.
    ClearCandidate();
    NoKeyword();
    m_p.headerState = kName;
    m_p.separator = true;
    m_p.lastCode = c;
  }

  // Base classes end at the class's "{" (or a ";" of a declaration; after
  // a "case X:" label, whatever ends its statement).
  void BaseClauseState(unsigned char c) {
    m_p.separator = true;
    if (Hidden() || (c != '{' && c != ';' && c != '}')) return;
    ClearCandidate();
    NoKeyword();
    m_p.headerState = kName;
  }

  void ParameterState(unsigned char c) {
    NoKeyword();
    ClearToken();
    if (m_s.commentState != kNoComment || m_s.preprocessorLine) return;
    if (m_s.literalState == kNoLiteral && c != ' ' && c != '\t' && c != '\r' && c != '\n') m_p.lastCode = c;
    if (c == ';' || c == '#') {
      m_p.separator = true;
      m_p.headerState = kName;
      m_p.parenDepth = 0;
    } else if (c == '(') {
      m_p.separator = true;
      ++m_p.parenDepth;
    } else if (c == ')') {
      m_p.separator = true;
      if (--m_p.parenDepth == 0) {
        m_p.parenClosed = true;
        m_p.headerState = kName;
        m_p.lastCode = c;
        if (m_p.nameLength > 0) m_p.afterParameters = true;
        m_p.tailParentheses = false;
      }
    }
    // A literal among the arguments makes it a call; not one in an
    // attribute after the parameter list, nor in a Java annotation's
    // arguments inside it.
    // Nor a C++ default argument ("name = \"x\"").
    if (m_s.literalState != kNoLiteral && !m_p.tailParentheses && (m_cpp || m_p.parenDepth < 2) &&
        !(m_cpp && m_p.lastCode == '=')) {
      ClearClass();
      ClearName();
    }
  }

  // A member initialiser list: the body's "{" follows a ")" or "}" that
  // ends an initialiser; a "{" after a name is a braced initialiser.
  void InitializerState(unsigned char c) {
    if (Hidden() || Blank(c)) {
      m_p.separator = true;
      return;
    }
    const std::uint8_t last = m_p.lastCode;
    m_p.lastCode = c;
    if (m_p.initBraces > 0) {
      m_p.separator = true;
      if (c == '{') ++m_p.initBraces;
      else if (c == '}') --m_p.initBraces;
      else if (c == ';') m_p.initBraces = 0;
      else return;
      if (c != ';') return;
    }
    if (c == ';') {
      ClearToken();
      ClearClass();
      ClearName();
      m_p.headerState = kName;
      NoKeyword();
      SetToken(&c, 1);
      m_p.separator = false;
      return;
    }
    if (c == '{' && m_p.nameLength > 0) {
      if (last == ')' || last == '}') {
        m_p.found = true;
        m_p.separator = true;
        NoKeyword();
      } else {
        m_p.initBraces = 1;
        m_p.separator = true;
      }
      return;
    }
    const ByteClass k = kByteClass[c];
    if (k == kOpenParen || k == kDropsCandidate || k == kEndsStatement || k == kColon) {
      SetToken(&c, 1);
      m_p.separator = false;
      return;
    }
    CurrentTokenByte();
  }

  // c: the byte that ended the token.
  void EndOfToken(unsigned char c) {
    if (!m_cpp) JavaTypeName();
    if (!m_cpp && m_p.nameLength > 0 && m_p.tokenLength == 6 && std::memcmp(m_p.token, "throws", 6) == 0)
      m_p.throwsClause = true;
    // "throw()" after the parameter list belongs to the header.
    if (m_cpp && m_p.afterParameters && m_p.nameLength > 0 && FollowsParameterList(m_p.token, m_p.tokenLength))
      return;
    // "BOOST_MPL_AUX_NA_SPEC(1, f)\ntemplate <class T> struct g {": the
    // macro call defined nothing.
    if (m_cpp && m_p.afterParameters && m_p.tokenLength == 8 && std::memcmp(m_p.token, "template", 8) == 0) {
      ClearCandidate();
      return;
    }
    switch (LookupKeyword(m_s.languageKeywords, m_p.token, m_p.tokenLength)) {
      case kKeywordNotAName:
        ClearCandidate();
        break;
      case kKeywordNoDefinition:
        // "Module module;": a statement that ends with the word guards nothing after it.
        m_p.keywordSeen = c != ';';
        m_p.aggregateTag = 0;
        ClearCandidate();
        break;
      case kKeywordAggregate:
        m_p.keywordSeen = true;
        m_p.aggregateTag = 1;
        ClearToken();
        break;
      default:
        break;
    }
  }

  // Java interfaces and enums name their methods as classes do.
  void JavaTypeName() {
    if (m_p.javaTypePending == 1 && m_p.tokenLength > 0) {
      std::memcpy(m_p.javaTypeName, m_p.token, m_p.tokenLength + 1);
      m_p.javaTypeLength = m_p.tokenLength;
      m_p.javaTypePending = 2;
    } else if ((m_p.tokenLength == 9 && std::memcmp(m_p.token, "interface", 9) == 0) ||
               (m_p.tokenLength == 4 && std::memcmp(m_p.token, "enum", 4) == 0)) {
      m_p.javaTypePending = 1;
    }
  }

  ScanState& m_s;
  ParserState& m_p;
  const bool m_cpp;
};

}  // namespace

bool DetectHeader(ScanState& state, HeaderLanguage language) { return Detector(state, language).Step(); }

void DetectHeaderTokenRun(ScanState& state, HeaderLanguage language, const unsigned char* bytes, std::uint32_t n) {
  Detector(state, language).TokenRun(bytes, n);
}

bool IsHeaderTokenByte(unsigned char c) { return kByteClass[c] == kTokenByte; }
