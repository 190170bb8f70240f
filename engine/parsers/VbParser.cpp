#include "engine/parsers/VbParser.h"

#include <cstring>

#include "engine/match/KeywordMatcher.h"
#include "engine/parsers/FunctionRecords.h"
#include "engine/parsers/LanguageKeywords.h"
#include "engine/parsers/VbNameCapture.h"
#include "engine/ResultCode.h"

namespace {

constexpr std::uint32_t kWordToken = kFlagIgnoreCase | kFlagWholeWord | kFlagSkipComments;  // 0x2C
constexpr std::uint32_t kCharToken = kFlagIgnoreCase | kFlagSkipComments;                   // 0x24

struct VbToken {
  VbTokenKind kind;
  const char* piece;
  std::uint32_t options;
  std::uint32_t outputWord;
};

// In table order: the "(" item runs first, so its comparison reports every
// character's classification before the other items look at it.
constexpr VbToken kVbTokens[] = {
    {kVbOpenParen, "(", kWordToken, 0},
    {kVbContinuation, "_", kWordToken, 0},
    {kVbApostrophe, "'", kCharToken, 0},
    {kVbRem, "rem", kWordToken, 0},
    {kVbPrivate, "Private", kWordToken, 0},
    {kVbPublic, "Public", kWordToken, 0},
    {kVbFriend, "Friend", kWordToken, 0},
    {kVbStatic, "Static", kWordToken, 0},
    {kVbSub, "Sub", kWordToken, 0},
    {kVbFunction, "Function", kWordToken, 0},
    {kVbProperty, "Property", kWordToken, 0},
    {kVbGet, "Get", kWordToken, 0},
    {kVbSet, "Set", kWordToken, 0},
    {kVbLet, "Let", kWordToken, 0},
    {kVbExit, "Exit", kWordToken, 0},
    {kVbEnd, "End", kWordToken, 0},
    {kVbQuote, "\"", kCharToken, 0},
    {kVbNameAttribute, "Attribute VB_Name = ", kCharToken, 1},  // 0x124
};
static_assert(sizeof kVbTokens / sizeof kVbTokens[0] == 18);

inline bool IsVbLineBreak(unsigned r) { return (r & (kCmpSingleBreak | kCmpPairBreak)) != 0; }

// A declaration starts at its first keyword.
void TakeCandidateStart(ScanState& s) {
  ParserState& p = s.parser;
  p.candidateLine = s.lineNumber;
  p.candidateMarker = s.lineMarker;
  p.candidateLineEnd = s.lineEnd - 1;
}

// At the character that ended the name: a new record becomes the open procedure.
int OpenProcedure(ScanState& s) {
  ParserState& p = s.parser;
  // No End statement closed the one before: it ends on the line before this
  // one (on the first line, with an empty range that claims no later hit).
  const std::uint32_t unclosedEnd = s.lineMarker ? s.lineMarker - 1 : 0;
  if (int rc = OpenFunctionRecord(s, p.vbModule, p.vbModuleLength, unclosedEnd)) return rc;
  p.vbDeclState = kDeclNone;
  return kZorbOk;
}

// End Sub, End Function, End Property.
void CloseProcedure(ScanState& s) {
  ParserState& p = s.parser;
  if (p.currentFunction < 0) return;
  FunctionRecord& f = s.functions[static_cast<std::uint32_t>(p.currentFunction)];
  f.endLine = s.lineNumber;
  f.endPosition = s.position;
  p.currentFunction = -1;
  s.inFunctionBody = false;
}

int OpenParenStep(ScanState& s) {
  ParserState& p = s.parser;
  if (s.literalState != kNoLiteral || s.commentState != kNoComment) p.vbDeclState = kDeclNone;
  if (CollectVbName(s)) {
    if (!IsVbReservedWord(p.name, p.nameLength)) return OpenProcedure(s);
    p.vbDeclState = kDeclNone;  // "Sub" was a member's name, not a declaration
  }
  if (p.currentFunction >= 0) {
    // An open procedure always reaches to the last character scanned.
    FunctionRecord& f = s.functions[static_cast<std::uint32_t>(p.currentFunction)];
    f.endLine = s.lineNumber;
    f.endPosition = s.position;
  }
  return kZorbOk;
}

void QuoteStep(ScanState& s, bool matched, bool lineBreak) {
  if (matched) {
    if (s.literalState == kNoLiteral) {
      if (s.commentState == kNoComment) s.literalState = kStringLiteral;
    } else if (s.literalState == kStringLiteral && s.previousChar != '\\') {
      s.literalState = kNoLiteral;
    }
  } else if (lineBreak) {
    s.literalState = kNoLiteral;  // strings never go on over a line end
  }
}

void CommentStep(ScanState& s, bool matched, bool lineBreak, bool rem) {
  if (matched) {
    if (s.commentState != kNoComment || s.literalState != kNoLiteral) return;
    s.commentState = kLineComment;
    // "Rem" opens on its "m": its first two letters were counted.
    if (rem) s.nonBlankCount = s.nonBlankCount > 2 ? s.nonBlankCount - 2 : 0;
  } else if (lineBreak && !s.continuationLine && s.commentState != kNoComment) {
    s.commentState = kNoComment;
  }
}

void DeclarationKeyword(ScanState& s, std::uint32_t kind) {
  ParserState& p = s.parser;
  std::uint32_t& S = p.vbDeclState;
  switch (kind) {
    case kVbPrivate:
    case kVbPublic:
    case kVbFriend:
      if (S == kDeclNone) {
        TakeCandidateStart(s);
        S = kDeclModifier;
      }
      break;
    case kVbStatic:
      if (S == kDeclNone) TakeCandidateStart(s);
      if (S == kDeclNone || S == kDeclModifier) S = kDeclStatic;
      break;
    case kVbSub:
    case kVbFunction:
    case kVbProperty: {
      const std::uint32_t next = kind == kVbProperty ? kDeclProperty : kDeclName;
      if (S == kDeclNone) {
        TakeCandidateStart(s);
        S = next;
      } else if (S == kDeclModifier || S == kDeclStatic) {
        S = next;
      } else if (S == kDeclExit) {
        S = kDeclNone;
      } else if (S == kDeclEnd) {
        S = kDeclNone;
        CloseProcedure(s);
      }
      break;
    }
    case kVbGet:
    case kVbSet:
    case kVbLet:
      if (S == kDeclProperty) S = kDeclName;
      break;
    case kVbExit:
      if (S == kDeclNone) S = kDeclExit;
      break;
    case kVbEnd:
      if (S == kDeclNone) S = kDeclEnd;
      break;
    default:
      break;
  }
}

}  // namespace

int AddVbParserItems(ConditionTable& table) {
  for (const VbToken& t : kVbTokens) {
    if (!table.AppendToken(MakeItemFlags(t.options, t.outputWord, t.kind, kItemVbToken), t.piece))
      return kZorbNoMemory;
  }
  return kZorbOk;
}

int VbParserStep(ScanState& s, ConditionItem& item) {
  ParserState& p = s.parser;
  const std::uint32_t kind = item.TokenKind();
  const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[0]);
  const std::uint32_t length = item.pieceLength[0];
  std::uint32_t o = item.offset;
  if (o == 0 && kind != kVbOpenParen) {
    // An idle token that cannot start on this character (the pieces start
    // with ASCII; ignore case is their only option) only has its no-match
    // work to do; the "(" item has already reported the classification.
    const unsigned char c = s.text[s.position];
    if (c != piece[0] && c != (piece[0] ^ 0x20) && c != '\r' && c != '\n') {
      if (kind == kVbContinuation) s.continuationLine = false;
      const bool capturing = kind == kVbNameAttribute && (p.vbModuleState == kModuleAfterAttribute ||
                                                          p.vbModuleState == kModuleInName);
      if (!capturing) return kZorbOk;
    }
  }
  const unsigned r = CompareChar(s.text, s.length, s.position, piece[o], piece[o + 1], item.flags);

  // A piece is entered only where it matches completely.
  bool started = false;
  if (!(r & kMatchedAny)) {
    o = 0;
  } else if (o == 0 && PieceLookahead(s, item) != 0) {
    item.Reset();
  } else {
    started = o == 0;
    o += (r & kMatchedTwo) ? 2 : 1;
    if (o >= length) {
      item.matched = 1;
      item.matchEnd = s.position + ((r & kTextDoubleByte) ? 1 : 0);
    }
  }
  item.offset = o;

  const bool lineBreak = IsVbLineBreak(r);
  if (r & kTextDoubleByte) s.doubleByte = true;
  if (lineBreak) {
    s.lineBreak = (r & kCmpPairBreak) ? kPairBreak : kSingleBreak;
    // The "(" item does this after the name step, so that a line end can
    // end a procedure name.
    if (!s.continuationLine && kind != kVbOpenParen) p.vbDeclState = kDeclNone;
  }

  bool reset = false;
  if (item.Has(kFlagSkipComments) && s.commentState != kNoComment && kind != kVbContinuation) reset = true;
  if (s.literalState != kNoLiteral && kind != kVbQuote) reset = true;
  if (item.Has(kFlagWholeWord) &&
      (s.atDelimiter || (started && s.wordIndex != 1) || (item.matched && s.charsLeftInWord != 1)))
    reset = true;
  // A member that happens to be named like a keyword (x.Sub, x.End) is no keyword.
  if (started && s.previousChar == '.' && kind >= kVbRem && kind <= kVbEnd)
    reset = true;
  if (reset) item.Reset();
  const bool matched = item.matched != 0;
  if (matched) item.Reset();  // complete: the next match starts afresh

  switch (kind) {
    case kVbOpenParen: {
      const int rc = OpenParenStep(s);
      if (lineBreak && !s.continuationLine) p.vbDeclState = kDeclNone;
      return rc;
    }
    case kVbQuote:
      QuoteStep(s, matched, lineBreak);
      break;
    case kVbApostrophe:
    case kVbRem:
      CommentStep(s, matched, lineBreak, kind == kVbRem);
      break;
    case kVbContinuation:
      // A line goes on when "_" is the last word before its line break.
      if (matched) s.continuationLine = true;
      else if (!lineBreak) s.continuationLine = false;
      break;
    case kVbNameAttribute:
      if (p.vbModuleState == kModuleUnseen && matched) p.vbModuleState = kModuleAfterAttribute;
      if (p.vbModuleState == kModuleAfterAttribute || p.vbModuleState == kModuleInName) CaptureVbModule(s);
      break;
    default:
      if (matched) DeclarationKeyword(s, kind);
      break;
  }
  return kZorbOk;
}
