#include "engine/ScanLoop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/match/KeywordMatcher.h"
#include "engine/match/KeywordSelector.h"
#include "engine/match/QuietBytes.h"
#include "engine/match/RegexScan.h"
#include "engine/parsers/CppParser.h"
#include "engine/parsers/ParserRuns.h"
#include "engine/parsers/VbParser.h"
#include "engine/ResultCode.h"
#include "engine/ResultOutput.h"
#include "platform/LeadByte.h"
#include "platform/StopToken.h"

namespace {

constexpr std::uint32_t kPollRounds = 5000;

// Offset of the first CR or LF among n bytes, or n. The matching rule never
// takes CR or LF as a trail byte, so a plain byte search is exact.
std::uint32_t LineBreakSpan(const unsigned char* p, std::uint32_t n) {
  const void* lf = std::memchr(p, '\n', n);
  std::uint32_t end = lf ? static_cast<std::uint32_t>(static_cast<const unsigned char*>(lf) - p) : n;
  const void* cr = std::memchr(p, '\r', end);
  return cr ? static_cast<std::uint32_t>(static_cast<const unsigned char*>(cr) - p) : end;
}

inline void Drop(std::uint32_t& counter) {
  if (counter) --counter;
}

// Word and line state for the character at state.position.
inline void UpdateWordAndLine(ScanState& s) {
  const unsigned char* cur = s.text + s.position;
  const std::uint32_t remaining = s.length - s.position;
  bool inWord = s.toDelimiter != 0;
  if (!inWord) {
    s.toDelimiter = static_cast<std::uint32_t>(s.wordDelimiters.Span(cur, remaining));
    inWord = s.toDelimiter != 0;
  }
  if (inWord) {
    s.atDelimiter = false;
    ++s.wordIndex;
  } else {
    s.atDelimiter = true;
    s.wordIndex = 0;
  }
  if (s.toLineEnd == 0) s.toLineEnd = LineBreakSpan(cur, remaining);
  if (s.charsLeftInWord == 0)
    s.charsLeftInWord = static_cast<std::uint32_t>(CountMatchedChars(cur, s.toDelimiter));
  s.lineEnd = s.position + s.toLineEnd;
}

// Moves past the character just processed (its first byte at `first`).
inline void Advance(ScanState& s, unsigned char first) {
  s.previousChar = first;
  ++s.position;
  Drop(s.toLineEnd);
  Drop(s.toDelimiter);
  Drop(s.charsLeftInWord);
  if (s.doubleByte) {
    s.doubleByte = false;
    ++s.position;
    Drop(s.toLineEnd);
    Drop(s.toDelimiter);  // the characters-left counter counts characters
  }
}

class StopPoll {
 public:
  StopPoll(ScanState& s, const platform::StopToken& flag) : m_state(s), m_flag(flag) {}
  // Counts rounds; false when a due test finds the stop flag set.
  bool Rounds(std::uint32_t n) {
    m_state.pollRounds += n;
    if (m_state.pollRounds < kPollRounds) return true;
    m_state.pollRounds %= kPollRounds;
    return !m_flag.StopRequested();
  }

 private:
  ScanState& m_state;
  const platform::StopToken& m_flag;
};

// The counters after a stretch of single-byte characters with no delimiter,
// moved in whole steps between the points where one would be recomputed.
bool StepThroughWord(ScanState& s, std::uint32_t n, StopPoll& poll) {
  while (n > 0) {
    if (s.toDelimiter && s.toLineEnd && s.charsLeftInWord) {
      std::uint32_t m = std::min({n, s.toDelimiter, s.toLineEnd, s.charsLeftInWord});
      if (!poll.Rounds(m)) return false;
      s.wordIndex += m;
      s.atDelimiter = false;
      s.toDelimiter -= m;
      s.toLineEnd -= m;
      s.charsLeftInWord -= m;
      s.position += m;
      s.previousChar = s.text[s.position - 1];
      n -= m;
    } else {
      if (!poll.Rounds(1)) return false;
      UpdateWordAndLine(s);
      Advance(s, s.text[s.position]);
      --n;
    }
  }
  return true;
}

// A run of n quiet single-byte characters (no CR, LF or lead byte among
// them). Only the state after the run matters, and after any delimiter of
// the run the bytes-to-delimiter counter stands at zero (every byte of the
// run is the start of a character, so the delimiter span always stops on
// it); so the run is settled from its last delimiter on. The characters-left
// counter is recounted only where it has run down: after a word with lead
// bytes paired with a byte below 0x40 (two characters counted, one stepped)
// it runs on past the delimiter.
bool SkipQuietRun(ScanState& s, std::uint32_t n, StopPoll& poll) {
  const std::uint32_t start = s.position;
  const std::uint32_t end = start + n;
  std::uint32_t d = end;
  while (d > start && !s.wordDelimiters.member[s.text[d - 1]]) --d;
  if (d == start) return StepThroughWord(s, n, poll);  // no delimiter in the run

  // Everything up to and including the delimiter at d - 1.
  const std::uint32_t head = d - start;
  if (!poll.Rounds(head)) return false;
  if (s.toLineEnd == 0) s.toLineEnd = LineBreakSpan(s.text + start, s.length - start);
  s.toLineEnd -= head;  // the next CR or LF lies beyond the run
  s.toDelimiter = 0;
  s.charsLeftInWord = s.charsLeftInWord > head ? s.charsLeftInWord - head : 0;
  s.wordIndex = 0;
  s.atDelimiter = true;
  s.position = d;
  s.previousChar = s.text[d - 1];
  return StepThroughWord(s, end - d, poll);
}

// Steps 8 to 10 of a round: step count, line break, advance.
void EndRound(ScanState& s) {
  const unsigned char c = *s.current;
  if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && s.commentState == kNoComment &&
      s.inFunctionBody && !(s.position < s.commentSlashEnd && s.position + 2 >= s.commentSlashEnd))
    ++s.nonBlankCount;

  if (s.lineBreak != kNoBreak) {
    ++s.lineNumber;
    if (s.lineBreak == kPairBreak) {
      s.lineMarker = s.position + 1;
      ++s.position;
      Drop(s.toLineEnd);
      Drop(s.toDelimiter);
      Drop(s.charsLeftInWord);
    } else {
      s.lineMarker = s.position;
    }
    if (s.nonBlankCount > 0) {
      if (FunctionRecord* f = s.functions.Last()) ++f->stepCount;
    }
    s.nonBlankCount = 0;
    s.lineBreak = kNoBreak;
  }
  Advance(s, c);
}

bool BeginRound(ScanState& s, StopPoll& poll) {
  if (!poll.Rounds(1)) return false;
  s.remaining = s.length - s.position;
  s.current = s.text + s.position;
  UpdateWordAndLine(s);
  return true;
}

// One round: every item steps, except keywords the selector (when given)
// knows cannot change.
int FullRound(ScanState& s, ConditionTable& table, StopPoll& poll, KeywordSelector* selector) {
  if (!BeginRound(s, poll)) return kZorbStopped;
  std::uint32_t first = 0;
  if (selector) {
    if (int rc = selector->Step(s, table)) return rc;
    first = selector->KeywordCount();
  }
  for (std::uint32_t i = first; i < table.Count(); ++i) {
    ConditionItem& item = table[i];
    switch (item.Type()) {
      case kItemKeyword:
        KeywordStep(s, item);
        if (item.matched) {
          if (int rc = RecordHit(s, item, i)) return rc;
        }
        break;
      case kItemCToken:
      case kItemJavaToken:
        if (int rc = ParserTokenStep(s, item)) return rc;
        break;
      case kItemVbToken:
        if (int rc = VbParserStep(s, item)) return rc;
        break;
      case kItemRegex:
        if (s.regex) s.regex->Watch(s, i);
        break;
      default:
        break;
    }
  }
  EndRound(s);
  return kZorbOk;
}

// A CR or LF while every keyword waits at the start of a piece: the steps
// would only report the break and send each keyword back to its first piece
// (onePiece: where every keyword has one piece, that is where they are).
bool QuietBreakRound(ScanState& s, ConditionTable& table, StopPoll& poll, bool onePiece = false) {
  if (!BeginRound(s, poll)) return false;
  const unsigned char c = s.current[0], next = s.current[1];
  const bool pair = (c == '\r' && next == '\n') || (c == '\n' && next == '\r');
  s.lineBreak = pair ? kPairBreak : kSingleBreak;
  if (!onePiece)
    for (ConditionItem& item : table) item.currentPiece = 1;
  EndRound(s);
  return true;
}

// A double-byte character (or a lone lead byte) that no idle keyword can
// start on: only the counters move.
bool QuietLeadRound(ScanState& s, StopPoll& poll) {
  if (!BeginRound(s, poll)) return false;
  s.doubleByte = platform::MatchedCharLength(s.current, s.length - s.position) == 2;
  Advance(s, *s.current);
  return true;
}

// A single-byte character while every keyword is idle: only the keywords
// that can start on it need a step; for the others it is a non-match that
// reports nothing.
int CandidateRound(ScanState& s, ConditionTable& table, const std::uint32_t* first,
                   const std::uint32_t* last, StopPoll& poll, bool* idle) {
  if (!BeginRound(s, poll)) return kZorbStopped;
  for (const std::uint32_t* i = first; i != last; ++i) {
    ConditionItem& item = table[*i];
    KeywordStep(s, item);
    if (item.matched) {
      if (int rc = RecordHit(s, item, *i)) return rc;
    }
  }
  EndRound(s);
  *idle = true;
  for (const std::uint32_t* i = first; i != last; ++i)
    if (table[*i].offset != 0) *idle = false;
  return kZorbOk;
}

// A find that wants only the first hit stops after the round that made it:
// scanning the rest of a long line for every single hit would make a walk
// along that line quadratic.
bool EnoughHits(const ScanState& s, const ScanContext& ctx) {
  return ctx.stopAtHits != 0 && s.hits.Count() >= ctx.stopAtHits;
}

bool AllIdle(ConditionTable& table) {
  for (const ConditionItem& item : table)
    if (item.offset != 0) return false;
  return true;
}

// ScanRounds for keywords alone, taken from a keyword set: while no keyword
// is in the middle of a match the scan runs to the next character the set
// says may change one (a word that is a keyword, a byte some other keyword
// starts with); those characters, and every character of a match, get a
// round in which only the due keywords step.
int KeywordSetRounds(ScanState& s, ConditionTable& table, const ScanContext& ctx, StopPoll& poll,
                     std::uint32_t until) {
  KeywordSelector& selector = *ctx.selector;
  const KeywordSet& set = *selector.Set();
  const std::uint32_t length = s.length;
  while (s.position <= length) {
    if (s.position >= until && s.position == s.LineStart()) return kZorbOk;
    if (EnoughHits(s, ctx)) return kZorbOk;
    if (selector.Idle()) {
      const std::uint32_t p = s.position;
      // The character before was a delimiter (or there was none): a word begins here.
      const std::uint32_t q = set.NextDue(s.text, p, length, s.wordIndex == 0);
      if (q > p) {
        if (!SkipQuietRun(s, q - p, poll)) return kZorbStopped;
        continue;
      }
      if (p < length) {
        const unsigned char c = s.text[p];
        if (c == '\r' || c == '\n') {
          if (!QuietBreakRound(s, table, poll, true)) return kZorbStopped;
          continue;
        }
        if (platform::IsLeadByte(c) && set.DoubleByteQuiet()) {
          if (!QuietLeadRound(s, poll)) return kZorbStopped;
          continue;
        }
      }
    }
    if (int rc = FullRound(s, table, poll, &selector)) return rc;
  }
  return kZorbOk;
}

// A line break while no parser item is in the middle of a token and no
// keyword in the middle of a match: of the parser's items only those that
// end a line comment or a preprocessor line, and the "{" item, have work.
int ParserBreakRound(ScanState& s, ConditionTable& table, StopPoll& poll, std::uint32_t firstParserItem) {
  if (!BeginRound(s, poll)) return kZorbStopped;
  for (std::uint32_t i = firstParserItem; i < table.Count(); ++i) {
    ConditionItem& item = table[i];
    const std::uint32_t kind = item.TokenKind();
    if (kind == kTokenLineComment || kind == kTokenHash || kind == kTokenOpenBrace) {
      if (int rc = ParserTokenStep(s, item)) return rc;
    }
  }
  EndRound(s);
  return kZorbOk;
}

// ScanRounds next to the C/C++ or Java parser (items from firstParserItem
// on): while no parser item is in the middle of a token and no keyword in
// the middle of a match, the runs of bytes that change nothing but the
// parser's token, the open function's end and the step count are taken in
// one go, up to the next character some keyword may start on.
int ParserRounds(ScanState& s, ConditionTable& table, const ScanContext& ctx, StopPoll& poll,
                 std::uint32_t until, HeaderLanguage language, std::uint32_t firstParserItem) {
  const ParserRuns runs(s, language);
  KeywordSelector* selector = ctx.selector;
  const KeywordSet* set = selector ? selector->Set() : nullptr;
  const QuietBytes* starts = selector ? selector->Starts() : nullptr;
  // Without a selector every keyword would need its step.
  const bool keywordsBounded = firstParserItem == 0 || set || starts;
  const bool leadQuiet = set ? set->DoubleByteQuiet() : !starts || starts->lead;
  std::uint32_t due = 0;  // the next position some keyword may start on, while beyond the scan
  bool parserIdle = ParserItemsIdle(s, table, firstParserItem);
  const std::uint32_t length = s.length;
  while (s.position <= length) {
    if (s.position >= until && s.position == s.LineStart()) return kZorbOk;
    if (EnoughHits(s, ctx)) return kZorbOk;
    const std::uint32_t p = s.position;
    if (parserIdle && keywordsBounded && p < length && (!selector || selector->Idle())) {
      std::uint32_t limit = length;
      if (set) {
        if (due <= p) due = set->NextDue(s.text, p, length, s.wordIndex == 0);
        limit = due;
      } else if (starts) {
        if (due <= p)
          for (due = p; due < length && starts->begin(s.text[due]) == starts->end(s.text[due]);) ++due;
        limit = due;
      }
      // Runs back to back share one pass of the scan counters; the header
      // rules take a "(" with its line's end, which the round would set.
      bool tokenRun = false;
      std::uint32_t q = runs.RunEnd(s, p, limit, &tokenRun);
      if (q > p) {
        if (s.toLineEnd == 0) s.toLineEnd = LineBreakSpan(s.text + p, length - p);
        s.lineEnd = p + s.toLineEnd;
        std::uint32_t r = p;
        do {
          s.position = r;
          ParserPlainRun(s, language, q, tokenRun);
          r = q;
          q = runs.RunEnd(s, r, limit, &tokenRun);
        } while (q > r);
        s.position = p;
        if (!SkipQuietRun(s, r - p, poll)) return kZorbStopped;
        continue;
      }
      const unsigned char c = s.text[p];
      if (c == '\r' || c == '\n') {
        if (int rc = ParserBreakRound(s, table, poll, firstParserItem)) return rc;
        continue;
      }
      // A double-byte character in a comment, literal or preprocessor line
      // (Japanese comments) is one more byte that changes nothing there.
      if (platform::IsLeadByte(c) && s.OutsideCode() && leadQuiet) {
        ParserPlainRun(s, language, p + 1, false);
        if (!QuietLeadRound(s, poll)) return kZorbStopped;
        continue;
      }
    }
    if (int rc = FullRound(s, table, poll, selector)) return rc;
    parserIdle = ParserItemsIdle(s, table, firstParserItem);
  }
  return kZorbOk;
}

// The index of the first C/C++ or Java parser item, or the table's count.
std::uint32_t FirstCppParserItem(const ConditionTable& table, HeaderLanguage* language) {
  for (std::uint32_t i = 0; i < table.Count(); ++i) {
    const std::uint32_t type = table[i].Type();
    if (type == kItemCToken || type == kItemJavaToken) {
      *language = type == kItemJavaToken ? HeaderLanguage::kJava : HeaderLanguage::kCpp;
      return i;
    }
  }
  return table.Count();
}

// Rounds from the current position (a line start, or inside a line with
// `idle` telling whether every keyword waits at a piece start) until the
// text is done or the scan stands at a line start at or beyond `until`:
// full rounds (the plain loop; with a selector, of the keywords only the due
// ones step), or with quiet bytes the quiet runs passed in bulk.
int PlainRounds(ScanState& s, ConditionTable& table, const ScanContext& ctx, StopPoll& poll, std::uint32_t until,
                const QuietBytes* quiet, KeywordSelector* selector) {
  bool idle = true;
  const std::uint32_t length = s.length;

  while (s.position <= length) {
    if (s.position >= until && s.position == s.LineStart()) return kZorbOk;
    if (EnoughHits(s, ctx)) return kZorbOk;
    if (quiet && idle) {
      // The terminating zero is never quiet, so the run stops by itself.
      const unsigned char* p = s.text + s.position;
      const unsigned char* q = p;
      for (;;) {
        while (quiet->single[q[0]] && quiet->single[q[1]] && quiet->single[q[2]] && quiet->single[q[3]]) q += 4;
        while (quiet->single[*q]) ++q;
        // A possible start whose second byte cannot follow is quiet too.
        const unsigned char c = *q;
        if (q < s.text + length && !platform::IsLeadByte(c) && c != '\r' && c != '\n' && c != 0 &&
            !quiet->MayStart(c, q[1])) {
          ++q;
          continue;
        }
        break;
      }
      if (q > p) {
        if (!SkipQuietRun(s, static_cast<std::uint32_t>(q - p), poll)) return kZorbStopped;
        continue;
      }
      if (s.position < length) {
        const unsigned char c = *p;
        if (c == '\r' || c == '\n') {
          if (!QuietBreakRound(s, table, poll)) return kZorbStopped;
          continue;
        }
        if (platform::IsLeadByte(c)) {
          if (quiet->LeadQuiet(c)) {
            if (!QuietLeadRound(s, poll)) return kZorbStopped;
            continue;
          }
        } else {
          if (int rc = CandidateRound(s, table, quiet->begin(c), quiet->end(c), poll, &idle)) return rc;
          continue;
        }
      }
    }
    if (int rc = FullRound(s, table, poll, selector)) return rc;
    if (quiet) idle = AllIdle(table);
  }
  return kZorbOk;
}

// The rounds of the context's strategy, from the current position to the
// line start at or beyond `until` (or the end of the text).
int ScanRounds(ScanState& s, ConditionTable& table, const ScanContext& ctx, StopPoll& poll,
               std::uint32_t until) {
  switch (ctx.rounds) {
    case ScanStrategy::kKeywordSet:
      return KeywordSetRounds(s, table, ctx, poll, until);
    case ScanStrategy::kParserRuns: {
      HeaderLanguage language;
      const std::uint32_t parser = FirstCppParserItem(table, &language);
      if (parser < table.Count()) return ParserRounds(s, table, ctx, poll, until, language, parser);
      return PlainRounds(s, table, ctx, poll, until, nullptr, ctx.selector);  // Visual Basic: no runs
    }
    case ScanStrategy::kQuietRuns:
      return PlainRounds(s, table, ctx, poll, until, ctx.quiet, nullptr);
    default:
      return PlainRounds(s, table, ctx, poll, until, nullptr, nullptr);
  }
}

// First byte of the line that holds offset `at`, searching back to `from`.
std::uint32_t LineStartBefore(const unsigned char* text, std::uint32_t from, std::uint32_t at) {
  while (at > from && text[at - 1] != '\n' && text[at - 1] != '\r') --at;
  return at;
}

// Moves the scan from one line start over `breaks` line breaks to the line
// start `to`, as the rounds would leave it there with every keyword idle.
void PassLines(ScanState& s, std::uint32_t to, std::uint32_t breaks) {
  s.pollRounds = (s.pollRounds + (to - s.position)) % kPollRounds;
  s.lineNumber += breaks;
  s.lineMarker = to - 1;
  s.previousChar = s.text[to - 1];
  s.position = to;
  s.toLineEnd = s.toDelimiter = s.charsLeftInWord = 0;
  s.wordIndex = 0;
  s.atDelimiter = true;  // the line break was a delimiter
  s.lineBreak = kNoBreak;
  s.doubleByte = false;
}

// Only the lines that hold a literal get rounds.
int PrefilteredScan(ScanState& s, ConditionTable& table, const ScanContext& ctx, StopPoll& poll) {
  LiteralPrefilter::Cursor cursor;
  while (s.position <= s.length && !EnoughHits(s, ctx)) {
    const std::uint32_t candidate = ctx.literals->FindLine(s.text, s.position, s.length, cursor);
    // With the stop flag set, the rounds find it where the plain loop would.
    if (candidate >= s.length)
      return ctx.stop->StopRequested() ? ScanRounds(s, table, ctx, poll, s.length + 1) : kZorbOk;
    const std::uint32_t lineStart = LineStartBefore(s.text, s.position, candidate);
    if (lineStart > s.position) {
      // The scan stands at a line start, where every counter of a word has
      // run out: the lines up to the candidate's only need counting.
      if (!ctx.stop->StopRequested()) {
        PassLines(s, lineStart, CountLineBreaks(s.text + s.position, lineStart - s.position));
      } else if (int rc = ScanRounds(s, table, ctx, poll, lineStart)) {
        return rc;
      }
    }
    if (int rc = ScanRounds(s, table, ctx, poll, s.position + 1)) return rc;
  }
  return kZorbOk;
}

}  // namespace

int RunScanLoop(ScanState& s, ConditionTable& table, const ScanContext& ctx, std::uint32_t until) {
  StopPoll poll(s, *ctx.stop);
  if (ctx.strategy == ScanStrategy::kLiteralFinder) return PrefilteredScan(s, table, ctx, poll);
  return ScanRounds(s, table, ctx, poll, until ? until : s.length + 1);
}
