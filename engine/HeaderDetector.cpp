#include "engine/HeaderDetector.h"

#include <array>
#include <cstring>

#include "engine/LanguageKeywords.h"
#include "platform/LeadByte.h"

namespace {

enum HeaderState : std::uint32_t { kRestart = 0, kName = 1, kParameters = 2, kInitializers = 3 };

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
    if (m_p.headerState == kParameters) {
      // Nothing but punctuation counts among the parameters.
      NoKeyword();
      ClearToken();
      m_p.previousSeparator = m_p.separator;
      return;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
      TokenByte(bytes + i, false);
      m_p.previousSeparator = m_p.separator;
    }
  }

  bool Step() {
    const unsigned char c = m_s.text[m_s.position];
    if (m_p.headerState == kRestart) Restart();
    switch (m_p.headerState) {
      case kName: NameState(c); break;
      case kParameters: ParameterState(c); break;
      case kInitializers: InitializerState(c); break;
    }
    if (m_p.separator && !m_p.previousSeparator) EndOfToken();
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
  bool HeaderAtColumn0() const {
    const std::uint32_t lineStart = m_p.candidateLine == 1 ? 0 : m_p.candidateMarker + 1;
    const unsigned char c = m_s.text[lineStart];
    return c != ' ' && c != '\t';
  }

  void ClearToken() { SetToken(nullptr, 0); }
  void SetToken(const unsigned char* bytes, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) m_p.token[i] = static_cast<char>(bytes[i]);
    m_p.tokenLength = n;
    m_p.token[n] = '\0';
  }
  void ClearName() {
    m_p.nameLength = 0;
    m_p.name[0] = '\0';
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
    NoKeyword();
    m_p.headerState = kName;
  }

  // Any character that belongs to a token (name, type, qualifier ...);
  // `at` is its first byte, `doubleByte` tells whether it has a second.
  void TokenByte(const unsigned char* at, bool doubleByte) {
    if (m_p.previousSeparator) {
      ClearToken();
      m_p.separator = false;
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
    if (!m_p.keywordSeen && m_p.previousSeparator) m_p.found = true;
    m_p.separator = true;
    NoKeyword();
  }

  void NameState(unsigned char c) {
    if (Hidden()) {
      ClearToken();
      m_p.separator = true;
      return;
    }
    if (Blank(c)) {
      m_p.separator = true;
      // "{ GAIN(22), {" is a row of an initialiser: in C a parameter list is
      // followed by its body, never by a comma.
      if (c == ',' && m_cpp && m_p.parenClosed) {
        ClearClass();
        ClearName();
      }
      return;
    }
    switch (kByteClass[c]) {
      case kOpenParen:
        m_p.separator = true;
        m_p.parenDepth = 1;
        m_p.headerState = kParameters;
        m_p.throwsClause = false;
        if (!m_p.keywordSeen) CopyToken(m_p, m_p.name, &m_p.nameLength);
        NoKeyword();
        m_p.candidateLine = m_s.lineNumber;
        m_p.candidateMarker = m_s.lineMarker;
        m_p.candidateLineEnd = m_s.lineEnd - 1;
        return;
      case kDropsCandidate:
        if (c == '.' && m_p.throwsClause) {  // throws java.io.IOException
          m_p.separator = true;
          return;
        }
        ClearCandidate();
        NoKeyword();
        m_p.separator = true;
        return;
      case kEndsStatement:
        NoKeyword();
        m_p.throwsClause = false;
        m_p.separator = true;
        if (m_p.parenClosed) {  // a call or a declaration, not a definition
          ClearClass();
          ClearName();
        }
        return;
      case kColon:
        NoKeyword();
        m_p.separator = true;
        if (m_s.position < m_s.length && m_s.text[m_s.position + 1] == ':') {
          if (m_cpp) CopyToken(m_p, m_p.className, &m_p.classLength);
          ClearName();
        } else if (m_p.parenClosed && m_p.nameLength > 0) {
          m_p.headerState = kInitializers;
        }
        return;
      case kOpenBrace:
        if (m_p.nameLength > 0) {
          OpenBrace();
          return;
        }
        break;
      default:
        break;
    }
    CurrentTokenByte();
  }

  void ParameterState(unsigned char c) {
    NoKeyword();
    ClearToken();
    if (m_s.commentState != kNoComment || m_s.preprocessorLine) return;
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
      }
    }
    // A literal among the arguments makes it a call.
    if (m_s.literalState != kNoLiteral) {
      ClearClass();
      ClearName();
    }
  }

  void InitializerState(unsigned char c) {
    if (Hidden() || Blank(c)) {
      m_p.separator = true;
      return;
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
      OpenBrace();
      return;
    }
    const ByteClass k = kByteClass[c];
    if (k == kOpenParen || k == kDropsCandidate || k == kEndsStatement || k == kColon) {
      // Each punctuation byte is a token of its own, so a "{" straight after
      // ")" does not open the body.
      SetToken(&c, 1);
      m_p.separator = false;
      return;
    }
    CurrentTokenByte();
  }

  void EndOfToken() {
    if (!m_cpp && m_p.nameLength > 0 && m_p.tokenLength == 6 && std::memcmp(m_p.token, "throws", 6) == 0)
      m_p.throwsClause = true;
    switch (LookupKeyword(m_s.languageKeywords, m_p.token, m_p.tokenLength)) {
      case kKeywordNotAName:
        ClearCandidate();
        break;
      case kKeywordNoDefinition:
        m_p.keywordSeen = true;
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
