#include "engine/parsers/CppParser.h"

#include <cstring>

#include "engine/match/KeywordMatcher.h"
#include "engine/parsers/FunctionRecords.h"
#include "engine/parsers/HeaderDetector.h"
#include "engine/parsers/JavaClassCapture.h"
#include "engine/ResultCode.h"
#include "engine/ScanLoop.h"
#include "platform/LeadByte.h"

namespace {

struct ParserToken {
  ParserTokenKind kind;
  const char* piece;
  std::uint32_t options;
  bool cpp;
  bool java;
};

// In table order: the "{" item runs last, so it sees the comment and literal
// state of the current character.
constexpr ParserToken kParserTokens[] = {
    {kTokenLineComment, "//", kFlagIgnoreCase | kFlagSkipComments, true, true},
    {kTokenBlockOpen, "/*", kFlagIgnoreCase | kFlagSkipComments, true, true},
    {kTokenBlockClose, "*/", kFlagIgnoreCase | kFlagSkipComments, true, true},
    {kTokenDoubleQuote, "\"", kFlagIgnoreCase | kFlagSkipComments, true, true},
    {kTokenSingleQuote, "'", kFlagIgnoreCase | kFlagSkipComments, true, true},
    {kTokenHash, "#", kFlagIgnoreCase | kFlagWholeWord | kFlagSkipComments, true, true},
    {kTokenClass, "class", kFlagWholeWord | kFlagSkipComments, false, true},
    {kTokenOpenBrace, "{", kFlagIgnoreCase | kFlagSkipComments, true, true},
};

// The parser keeps the current line's marker and the one before it.
inline void TrackLineMarker(ScanState& s) {
  ParserState& p = s.parser;
  if (s.lineMarker != p.currentMarker) {
    p.previousMarker = p.currentMarker;
    p.currentMarker = s.lineMarker;
  }
}

inline void ReportClassification(ScanState& s, unsigned r) {
  if (r & kTextDoubleByte) s.doubleByte = true;
  if (r & (kCmpSingleBreak | kCmpPairBreak)) {
    s.lineBreak = (r & kCmpPairBreak) ? kPairBreak : kSingleBreak;
    s.literalState = kNoLiteral;  // literals never go on over a line end
  }
}

inline bool IsLineBreak(unsigned r) { return (r & (kCmpSingleBreak | kCmpPairBreak)) != 0; }

// A comment opener takes back the non-blank count of its first "/".
inline void TakeBackNonBlank(ScanState& s) {
  if (s.nonBlankCount) --s.nonBlankCount;
}

// Whether the quote at the current position follows an odd run of
// backslashes inside the open literal ('\\' ends after its second one). The
// literal is read from its start, where a character boundary is known, so a
// double-byte character whose second byte is 0x5C escapes nothing.
bool EscapedQuote(const ScanState& s) {
  if (s.previousChar != '\\') return false;
  bool escaped = false;
  for (std::uint32_t i = s.parser.literalStart; i < s.position;) {
    const unsigned char c = s.text[i];
    if (platform::IsLeadByte(c) && i + 1 < s.position) {
      escaped = false;
      i += 2;
      continue;
    }
    escaped = c == '\\' && !escaped;
    ++i;
  }
  return escaped;
}

// An unescaped quote of the open literal's kind closes it; outside literals
// and comments a quote opens one.
void Quote(ScanState& s, LiteralState kind) {
  if (s.literalState != kNoLiteral) {
    if (s.literalState == kind && !EscapedQuote(s)) s.literalState = kNoLiteral;
  } else if (s.commentState == kNoComment) {
    s.literalState = kind;
    s.parser.literalStart = s.position + 1;
  }
}

void HashNoMatch(ScanState& s, unsigned r) {
  // A backslash before the line end continues the directive.
  if (IsLineBreak(r) && s.preprocessorLine && s.previousChar != '\\') s.preprocessorLine = false;
}

void HashComplete(ScanState& s) {
  if (s.literalState == kNoLiteral && s.commentState == kNoComment) s.preprocessorLine = true;
}

// The "{" of a definition: a new record becomes the current function.
int OpenFunction(ScanState& s) {
  ParserState& p = s.parser;
  // An unbalanced body ends on the line before the new header. On the first
  // two lines there is no earlier line end; an empty range keeps it from
  // claiming every later hit.
  const std::uint32_t unclosedEnd = p.previousMarker ? p.previousMarker - 1 : 0;
  if (int rc = OpenFunctionRecord(s, p.className, p.classLength, unclosedEnd)) return rc;
  p.braceDepth = 1;
  return kZorbOk;
}

// Follows the braces of the current function outside comments, literals and
// preprocessor lines.
void FollowBody(ScanState& s) {
  ParserState& p = s.parser;
  if (p.currentFunction < 0 || s.OutsideCode()) return;
  const unsigned char c = s.text[s.position];
  if (c == '{') ++p.braceDepth;
  else if (c == '}') --p.braceDepth;
  FunctionRecord& f = s.functions[static_cast<std::uint32_t>(p.currentFunction)];
  f.endLine = s.lineNumber;
  f.endPosition = s.position;
  if (p.braceDepth == 0) {
    p.currentFunction = -1;
    s.inFunctionBody = false;
    ++s.nonBlankCount;  // the closing brace's line is a step
  }
}

// Java: the braces outside comments and literals close the classes declared
// around them; a method after a nested class belongs to the outer class again.
void FollowJavaClasses(ScanState& s) {
  const unsigned char c = s.text[s.position];
  if ((c != '{' && c != '}') || s.OutsideCode()) return;
  ParserState& p = s.parser;
  if (c == '{') {
    ++p.javaBraceDepth;
  } else if (c == '}' && p.javaBraceDepth > 0) {
    --p.javaBraceDepth;
    bool popped = false;
    while (p.javaClassCount > 0 && p.javaClasses[p.javaClassCount - 1].depth > p.javaBraceDepth) {
      --p.javaClassCount;
      popped = true;
    }
    if (popped) {
      const std::uint32_t n = p.javaClassCount;
      const std::uint32_t length = n ? p.javaClasses[n - 1].length : 0;
      if (n) std::memcpy(p.className, p.javaClasses[n - 1].name, length);
      p.className[length] = '\0';
      p.classLength = length;
    }
  }
}

int OpenBraceStep(ScanState& s, HeaderLanguage language) {
  if (language == HeaderLanguage::kJava) FollowJavaClasses(s);
  if (DetectHeader(s, language)) return OpenFunction(s);
  FollowBody(s);
  return kZorbOk;
}

}  // namespace

int AddCppParserItems(ConditionTable& table, ItemType type) {
  const bool java = type == kItemJavaToken;
  for (const ParserToken& t : kParserTokens) {
    if (!(java ? t.java : t.cpp)) continue;
    if (!table.AppendToken(MakeItemFlags(t.options, 0, t.kind, type), t.piece)) return kZorbNoMemory;
  }
  return kZorbOk;
}

// Single-byte pieces, matched one byte at a time without lookahead; the
// item's whole-word and skip-comments flags are not applied.
int CParserStep(ScanState& s, ConditionItem& item) {
  TrackLineMarker(s);
  const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[0]);
  const std::uint32_t length = item.pieceLength[0];
  std::uint32_t o = item.offset;
  const unsigned r = CompareChar(s.text, s.length, s.position, piece[o], piece[o + 1], item.flags);
  ReportClassification(s, r);
  const bool match = (r & kMatchedAny) != 0;

  switch (item.TokenKind()) {
    case kTokenDoubleQuote:
      if (match) Quote(s, kStringLiteral);
      break;
    case kTokenSingleQuote:
      if (match) Quote(s, kCharLiteral);
      break;
    case kTokenLineComment:
      if (!match) {
        o = 0;
        if (IsLineBreak(r) && s.commentState == kLineComment) s.commentState = kNoComment;
      } else if (s.commentState == kNoComment && ++o == length) {
        o = 0;
        if (s.literalState == kNoLiteral) {
          s.commentState = kLineComment;
          TakeBackNonBlank(s);
        }
      }
      break;
    case kTokenBlockOpen:
      if (!match) {
        o = 0;
      } else if (s.commentState == kNoComment && ++o == length) {
        o = 0;
        if (s.literalState == kNoLiteral) {
          s.commentState = kBlockComment;
          TakeBackNonBlank(s);
        }
      }
      break;
    case kTokenBlockClose:
      if (!match) {
        o = 0;
      } else if (s.commentState == kBlockComment && ++o == length) {
        o = 0;
        s.commentState = kNoComment;
        s.commentSlashEnd = s.position + 1;
      }
      break;
    case kTokenHash:
      if (!match) {
        o = 0;
        HashNoMatch(s, r);
      } else if (!s.preprocessorLine && ++o == length) {
        o = 0;
        HashComplete(s);
      }
      break;
    case kTokenOpenBrace:
      item.offset = o;
      return OpenBraceStep(s, HeaderLanguage::kCpp);
    default:
      break;
  }
  item.offset = o;
  return kZorbOk;
}

// Pieces are entered only where they match completely (lookahead); the
// comment tokens complete on their first character, so a Java comment runs
// from its first "/" to the "*" of its "*/".
int JavaParserStep(ScanState& s, ConditionItem& item) {
  TrackLineMarker(s);
  const std::uint32_t kind = item.TokenKind();
  const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[0]);
  const std::uint32_t length = item.pieceLength[0];
  std::uint32_t o = item.offset;
  const unsigned r = CompareChar(s.text, s.length, s.position, piece[o], piece[o + 1], item.flags);
  ReportClassification(s, r);

  bool started = false;
  if (!(r & kMatchedAny)) {
    o = 0;
  } else if (o == 0 && PieceLookahead(s, item) != 0) {
    item.Reset();
  } else {
    started = o == 0;
    o += (r & kMatchedTwo) ? 2 : 1;
    if (started && (kind == kTokenLineComment || kind == kTokenBlockOpen || kind == kTokenBlockClose))
      ++o;
    if (o >= length) item.matched = 1;
  }
  item.offset = o;

  bool reset = false;
  if (item.Has(kFlagSkipComments) && s.commentState != kNoComment && kind != kTokenBlockClose) reset = true;
  if (s.literalState != kNoLiteral && kind != kTokenDoubleQuote && kind != kTokenSingleQuote) reset = true;
  if (item.Has(kFlagWholeWord) &&
      (s.atDelimiter || (started && s.wordIndex != 1) || (item.matched && s.charsLeftInWord != 1)))
    reset = true;
  if (reset) item.Reset();
  const bool matched = item.matched != 0;
  if (matched) item.Reset();  // complete: the next match starts afresh

  switch (kind) {
    case kTokenDoubleQuote:
      if (matched) Quote(s, kStringLiteral);
      break;
    case kTokenSingleQuote:
      if (matched) Quote(s, kCharLiteral);
      break;
    case kTokenLineComment:
      if (!matched) {
        if (IsLineBreak(r) && s.commentState == kLineComment) s.commentState = kNoComment;
      } else if (s.commentState == kNoComment && s.literalState == kNoLiteral) {
        // Opened on its first "/", which is not counted: nothing to take back.
        s.commentState = kLineComment;
      }
      break;
    case kTokenBlockOpen:
      if (matched && s.commentState == kNoComment && s.literalState == kNoLiteral) {
        s.commentState = kBlockComment;
      }
      break;
    case kTokenBlockClose:
      if (matched && s.commentState == kBlockComment) {
        s.commentState = kNoComment;  // on the "*"; the "/" after it is still the comment's
        s.commentSlashEnd = s.position + 2;
      }
      break;
    case kTokenHash:
      if (!matched) HashNoMatch(s, r);
      else if (!s.preprocessorLine) HashComplete(s);
      break;
    case kTokenClass: {
      ParserState& p = s.parser;
      if (p.javaCaptureState == kCaptureIdle) {
        // A class literal (Foo.class, Object[].class) declares nothing. At
        // a line start the byte before is a line break, and may lie in a
        // block of the text that is gone.
        const std::uint32_t start = s.position + 1 - item.pieceLength[0];
        if (matched && !(start > s.LineStart() && s.text[start - 1] == '.')) {
          p.javaCaptureState = kCaptureAfterKeyword;
          p.javaCaptureLength = 0;
          p.javaCaptureDepth = 0;
          p.javaCapture[0] = '\0';
        }
      } else if (p.javaCaptureState == kCaptureAfterKeyword) {
        p.javaCaptureState = kCaptureBeforeName;
        CaptureJavaClass(s);
      } else {
        CaptureJavaClass(s);
      }
      break;
    }
    case kTokenOpenBrace:
      return OpenBraceStep(s, HeaderLanguage::kJava);
    default:
      break;
  }
  return kZorbOk;
}

namespace {

// The bytes of a run after its first while an operator's symbol is taken.
[[gnu::noinline, gnu::cold]] void OperatorRunRest(ScanState& s, HeaderLanguage language, std::uint32_t n) {
  const std::uint32_t start = s.position;
  for (std::uint32_t i = 1; i < n && s.parser.headerState == kHeaderOperatorName; ++i) {
    s.position = start + i;
    DetectHeader(s, language);
  }
  s.position = start;
}

}  // namespace

void ParserPlainRun(ScanState& s, HeaderLanguage language, std::uint32_t end, bool tokenRun) {
  TrackLineMarker(s);
  const bool hidden = s.OutsideCode();
  const unsigned char* first = s.text + s.position;
  const std::uint32_t n = end - s.position;
  if (tokenRun && !hidden) {
    DetectHeaderTokenRun(s, language, first, n);
  } else {
    DetectHeader(s, language);  // the bytes after the first change nothing more,
    // unless they follow "operator": the "*" of "operator *" is its symbol.
    if (n > 1 && s.parser.headerState == kHeaderOperatorName) OperatorRunRest(s, language, n);
  }
  ParserState& p = s.parser;
  if (p.currentFunction >= 0 && !hidden) {
    FunctionRecord& f = s.functions[static_cast<std::uint32_t>(p.currentFunction)];
    f.endLine = s.lineNumber;
    f.endPosition = end - 1;
  }
  if (s.inFunctionBody && s.commentState == kNoComment) {
    // Token bytes are never blanks.
    std::uint32_t code = tokenRun ? n : 0;
    if (!tokenRun)
      for (std::uint32_t i = 0; i < n; ++i) code += first[i] != ' ' && first[i] != '\t';
    s.nonBlankCount += code;
  }
}

bool ParserItemsIdle(const ScanState& s, const ConditionTable& table, std::uint32_t first) {
  for (std::uint32_t i = first; i < table.Count(); ++i)
    if (table[i].offset != 0 || table[i].currentPiece != 1 || table[i].matched) return false;
  // An operator's symbol is taken byte by byte: "operator *" holds a "*"
  // that a run of blanks would pass over.
  return s.parser.javaCaptureState == kCaptureIdle && s.parser.headerState != kHeaderOperatorName;
}

int ParserTokenStep(ScanState& s, ConditionItem& item) {
  const std::uint32_t kind = item.TokenKind();
  if (item.offset == 0 && kind != kTokenOpenBrace && kind != kTokenClass && s.quietSkipping) {
    // A plain character that does not start the token changes nothing for it:
    // it reports no classification, and only line breaks end comments and
    // preprocessor lines.
    const unsigned char c = s.text[s.position];
    if (c != static_cast<unsigned char>(item.pieceText[0][0]) && c != '\r' && c != '\n' &&
        !platform::IsLeadByte(c))
      return kZorbOk;
  }
  auto step = item.Type() == kItemJavaToken ? JavaParserStep : CParserStep;
  const std::uint32_t before = item.currentPiece * 1000 + item.offset;
  if (int rc = step(s, item)) return rc;
  if (kind == kTokenBlockClose && item.currentPiece * 1000 + item.offset < before)
    return step(s, item);
  return kZorbOk;
}
