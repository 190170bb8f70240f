#pragma once
// Everything one engine call works on; reset at every entry point.
#include <cstdint>

#include "engine/GrowArray.h"
#include "engine/match/DelimiterTable.h"
#include "engine/match/LineWords.h"
#include "engine/match/PieceStarts.h"
#include "engine/Records.h"

struct KeywordTable;
class RegexScan;

enum LineBreakKind : std::uint8_t { kNoBreak = 0, kSingleBreak = 1, kPairBreak = 2 };
enum CommentState : std::uint8_t { kNoComment = 0, kLineComment = 1, kBlockComment = 2 };
enum LiteralState : std::uint8_t { kNoLiteral = 0, kStringLiteral = 1, kCharLiteral = 2 };

// Nested Java classes followed by name; deeper ones keep the innermost
// followed one's name.
inline constexpr std::uint32_t kJavaClassLevels = 8;

// Work fields of the language parsers.
struct ParserState {
  std::uint32_t headerState;  // 0 restart, 1 name and "(", 2 parameters, 3 initializer list, 4 operator name
  std::int32_t parenDepth;
  bool separator;
  bool previousSeparator;
  bool parenClosed;
  bool keywordSeen;
  // An aggregate keyword ("struct") guards its tag: 1 the tag is awaited,
  // 2 the tag is taken; the next token ends the guard.
  std::uint8_t aggregateTag;
  bool throwsClause;  // Java: after "throws", dotted names belong to the header
  bool found;
  char token[kNameBytes + 1];
  std::uint32_t tokenLength;
  char name[kNameBytes + 1];
  std::uint32_t nameLength;
  char className[kNameBytes + 1];
  std::uint32_t classLength;
  std::uint32_t candidateLine;
  std::uint32_t candidateMarker;
  std::uint32_t candidateLineEnd;
  bool candidateIndented;  // the "(" line starts with a blank
  std::int32_t braceDepth;
  std::uint32_t currentMarker;
  std::uint32_t previousMarker;
  std::int32_t currentFunction;  // index into the function table, -1 none
  std::uint32_t javaCaptureState;
  char javaCapture[kNameBytes + 1];
  std::uint32_t javaCaptureLength;
  std::uint32_t javaCaptureDepth;  // open "<" of the class's type parameters
  std::uint32_t literalStart;  // first byte inside the open C/C++ or Java literal
  // C/C++ and Java header details.
  bool afterParameters;   // the candidate's parameter list has closed; what follows keeps its name
  bool tailParentheses;   // the open parentheses follow the parameter list (noexcept(...))
  bool afterScope;        // "::" came last: the next token is qualified by the class
  std::uint8_t lastCode;  // the last code byte that was not a blank (C initialisers: ", (")
  std::uint8_t operatorPart;  // after "operator": 0 nothing yet, 1 a symbol, 2 a word, 3 inside "()"
  bool operatorBlank;     // a blank since the operator's last word character
  std::uint32_t angleDepth;   // C++: open "<" of template arguments being skipped
  std::uint32_t angleParens;  // open "(" inside them
  std::uint32_t initBraces;   // open "{" of a braced member initialiser
  // Java: open braces outside comments and literals, and the classes
  // declared around the current position with their brace depth.
  std::uint32_t javaBraceDepth;
  // An interface or enum declaration: 1 its name is awaited, 2 it is taken
  // and waits for the "{".
  std::uint8_t javaTypePending;
  char javaTypeName[kNameBytes + 1];
  std::uint32_t javaTypeLength;
  std::uint32_t javaClassCount;
  struct JavaClassLevel {
    std::uint32_t depth;
    std::uint32_t length;
    char name[kNameBytes + 1];
  } javaClasses[kJavaClassLevels];
  // Visual Basic: declaration state and the module name from the name attribute.
  std::uint32_t vbDeclState;
  std::uint32_t vbModuleState;
  char vbModule[kNameBytes + 1];
  std::uint32_t vbModuleLength;
};

// The plain fields, zeroed as a whole at every reset.
struct ScanFields {
  // Text: the buffer holds one extra terminating zero byte.
  const unsigned char* text;
  std::uint32_t length;

  std::uint32_t position;
  std::uint32_t remaining;
  const unsigned char* current;

  // Classification reported by the steps for the current character.
  bool doubleByte;
  std::uint8_t lineBreak;

  std::uint32_t lineNumber;
  std::uint32_t lineMarker;  // offset of the byte that ended the previous line
  std::uint32_t lineEnd;     // offset one past the current line's last byte
  std::uint32_t toLineEnd;

  std::uint32_t toDelimiter;
  std::uint32_t wordIndex;
  std::uint32_t charsLeftInWord;
  bool atDelimiter;

  unsigned char previousChar;

  std::uint8_t commentState;
  std::uint8_t literalState;
  bool preprocessorLine;
  bool continuationLine;
  bool inFunctionBody;
  std::uint32_t nonBlankCount;
  // One past the "/" of the "*/" that closed the last block comment (0: none):
  // both of its characters belong to the comment and are no code.
  std::uint32_t commentSlashEnd;
  ParserState parser;

  std::uint32_t pollRounds;

  // Inside a comment, a literal or a preprocessor line: no code for the parsers.
  bool OutsideCode() const { return commentState != kNoComment || literalState != kNoLiteral || preprocessorLine; }

  // First byte of the current line's text.
  std::uint32_t LineStart() const { return lineNumber == 1 ? 0 : lineMarker + 1; }
};

struct ScanState : ScanFields {
  // What the search was compiled with; kept by Reset.
  char mode[3] = {'0', '0', '0'};
  DelimiterTable wordDelimiters{};
  DelimiterTable parserDelimiters{};
  const KeywordTable* languageKeywords = nullptr;  // the parser's keyword table, nullptr for none
  bool quietSkipping = true;  // fast paths on; off gives the plain character-by-character loop
  bool bareHits = false;      // hits keep only their match and condition (no word window)
  RegexScan* regex = nullptr;  // watches the regular expressions' matches for comments

  GrowArray<HitRecord> hits;
  GrowArray<FunctionRecord> functions;
  LineWords lineWords;  // the words of the last line with a hit
  PieceStarts pieceStarts;

  ScanState() { Reset(); }

  // Ready for the next text: the result arrays keep their memory.
  void Reset() {
    static_cast<ScanFields&>(*this) = ScanFields{};
    lineNumber = 1;
    parser.currentFunction = -1;
    hits.Clear();
    functions.Clear();
    lineWords.Clear();
    pieceStarts.Clear();
  }
};
