#include "engine/ScanLoop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/CppParser.h"
#include "engine/KeywordMatcher.h"
#include "engine/ResultOutput.h"
#include "engine/VbParser.h"
#include "engine/ZorbSearch.h"
#include "platform/LeadByte.h"
#include "platform/NamedFlag.h"

namespace {

constexpr std::uint32_t kPollRounds = 5000;
bool g_quietSkipping = true;

// Offset of the first CR or LF among n bytes, or n. CR and LF are never
// trail bytes (those are 0x40 and above), so a plain byte search is exact.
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
    s.charsLeftInWord = static_cast<std::uint32_t>(CountChars(cur, s.toDelimiter));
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
  StopPoll(ScanState& s, platform::NamedFlag& flag) : m_state(s), m_flag(flag) {}
  // Counts rounds; false when a due test finds the stop flag set.
  bool Rounds(std::uint32_t n) {
    m_state.pollRounds += n;
    if (m_state.pollRounds < kPollRounds) return true;
    m_state.pollRounds %= kPollRounds;
    return !m_flag.IsSet();
  }

 private:
  ScanState& m_state;
  platform::NamedFlag& m_flag;
};

// Bytes on which no idle keyword item can change state. While every item
// waits at the start of a piece, such characters only move the counters,
// which lets the loop skip the item steps for them. For the other single
// bytes, only the items that can start on that byte need a step.
class QuietBytes {
 public:
  QuietBytes() = default;
  QuietBytes(const QuietBytes&) = delete;
  QuietBytes& operator=(const QuietBytes&) = delete;
  ~QuietBytes() {
    std::free(m_candidates);
    std::free(m_pairs);
  }

  // False when the items do not allow skipping (or memory is out).
  bool Prepare(ConditionTable& table);

  bool single[256];
  bool lead;  // double-byte characters are quiet as well

  // Indices of the items that may start on byte b, in table order.
  const std::uint32_t* begin(unsigned char b) const { return m_candidates + m_first[b]; }
  const std::uint32_t* end(unsigned char b) const { return m_candidates + m_first[b + 1]; }

  // False when no piece starting on byte b can go on with the byte after it:
  // every piece step there would fail its lookahead and change nothing.
  bool MayStart(unsigned char b, unsigned char next) const {
    for (std::uint32_t i = m_firstPair[b]; i < m_firstPair[b + 1]; ++i) {
      const SecondByte& sb = m_pairs[i];
      if (sb.any || next == sb.byte || next == sb.otherCase) return true;
    }
    return false;
  }

 private:
  struct SecondByte {
    bool any;                 // no cheap test: one-character piece, wide or "?" second character
    unsigned char byte;       // the piece's second byte
    unsigned char otherCase;  // its other-case letter with ignore case, else the same byte
  };
  void AddPairs(const ConditionItem& item, bool count, std::uint32_t* counts);

  std::uint32_t m_first[257] = {};
  std::uint32_t* m_candidates = nullptr;
  std::uint32_t m_firstPair[257] = {};
  SecondByte* m_pairs = nullptr;
};

// The single bytes on which an item in state "offset 0" could match, for
// any of its pieces.
void StartBytes(const ConditionItem& item, bool out[256]) {
  std::memset(out, 0, 256);
  for (std::uint32_t k = 0; k < item.pieceCount; ++k) {
    auto p0 = static_cast<unsigned char>(item.pieceText[k][0]);
    if (platform::IsLeadByte(p0)) continue;
    out[p0] = true;
    if (item.Has(kFlagIgnoreCase)) {
      if (p0 >= 'A' && p0 <= 'Z') out[p0 + 0x20] = true;
      if (p0 >= 'a' && p0 <= 'z') out[p0 - 0x20] = true;
    }
  }
}

// Counts (count) or fills in the second-byte tests of the item's pieces.
void QuietBytes::AddPairs(const ConditionItem& item, bool count, std::uint32_t* slots) {
  const bool icase = item.Has(kFlagIgnoreCase);
  for (std::uint32_t k = 0; k < item.pieceCount; ++k) {
    const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[k]);
    const unsigned char p0 = piece[0], p1 = piece[1];
    if (platform::IsLeadByte(p0)) continue;
    SecondByte sb{item.pieceLength[k] < 2 || platform::IsLeadByte(p1) || item.Has(kFlagIgnoreWidth) ||
                      (item.Has(kFlagWildcard) && p1 == '?'),
                  p1, p1};
    if (icase && p1 >= 'A' && p1 <= 'Z') sb.otherCase = static_cast<unsigned char>(p1 + 0x20);
    if (icase && p1 >= 'a' && p1 <= 'z') sb.otherCase = static_cast<unsigned char>(p1 - 0x20);
    unsigned char firsts[2] = {p0, p0};
    if (icase && p0 >= 'A' && p0 <= 'Z') firsts[1] = static_cast<unsigned char>(p0 + 0x20);
    if (icase && p0 >= 'a' && p0 <= 'z') firsts[1] = static_cast<unsigned char>(p0 - 0x20);
    for (int f = 0; f < (firsts[1] != firsts[0] ? 2 : 1); ++f) {
      if (count) ++slots[firsts[f]];
      else m_pairs[slots[firsts[f]]++] = sb;
    }
  }
}

bool QuietBytes::Prepare(ConditionTable& table) {
  if (table.Count() == 0) return false;
  for (unsigned b = 0; b < 256; ++b)
    single[b] = !platform::IsLeadByte(static_cast<unsigned char>(b)) && b != '\r' && b != '\n' && b != 0;
  lead = true;
  std::uint32_t counts[256] = {};
  bool starts[256];
  for (ConditionItem& item : table) {
    // An item that never compares reports no classification; keep the exact path.
    if (item.Type() != kItemKeyword) return false;
    if (item.Has(kFlagIgnoreWidth)) lead = false;
    for (std::uint32_t k = 0; k < item.pieceCount; ++k) {
      if (item.pieceLength[k] == 0) return false;
      auto p0 = static_cast<unsigned char>(item.pieceText[k][0]);
      if (platform::IsLeadByte(p0)) lead = false;
      if (item.Has(kFlagWildcard) && p0 == '?') return false;
    }
    StartBytes(item, starts);
    for (unsigned b = 0; b < 256; ++b)
      if (starts[b]) {
        single[b] = false;
        ++counts[b];
      }
  }
  for (unsigned b = 0; b < 256; ++b) m_first[b + 1] = m_first[b] + counts[b];
  m_candidates = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * (m_first[256] + 1)));
  if (!m_candidates) return false;
  std::uint32_t fill[256];
  std::memcpy(fill, m_first, sizeof fill);
  for (std::uint32_t i = 0; i < table.Count(); ++i) {
    StartBytes(table[i], starts);
    for (unsigned b = 0; b < 256; ++b)
      if (starts[b]) m_candidates[fill[b]++] = i;
  }

  std::uint32_t pairCounts[256] = {};
  for (ConditionItem& item : table) AddPairs(item, true, pairCounts);
  for (unsigned b = 0; b < 256; ++b) m_firstPair[b + 1] = m_firstPair[b] + pairCounts[b];
  m_pairs = static_cast<SecondByte*>(std::malloc(sizeof(SecondByte) * (m_firstPair[256] + 1)));
  if (!m_pairs) return false;
  std::memcpy(fill, m_firstPair, sizeof fill);
  for (ConditionItem& item : table) AddPairs(item, false, fill);
  return true;
}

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
// the run the word counters stand at zero (every byte of the run is the
// start of a character, so the delimiter span always stops on it); so the
// run is settled from its last delimiter on.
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
  s.charsLeftInWord = 0;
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

int FullRound(ScanState& s, ConditionTable& table, StopPoll& poll) {
  if (!BeginRound(s, poll)) return kZorbStopped;
  for (ConditionItem& item : table) {
    switch (item.Type()) {
      case kItemKeyword:
        KeywordStep(s, item);
        if (item.matched) {
          if (int rc = RecordHit(s, item)) return rc;
        }
        break;
      case kItemCToken:
      case kItemJavaToken:
        if (int rc = ParserTokenStep(s, item)) return rc;
        break;
      case kItemVbToken:
        if (int rc = VbParserStep(s, item)) return rc;
        break;
      default:
        break;
    }
  }
  EndRound(s);
  return kZorbOk;
}

// A CR or LF while every keyword waits at the start of a piece: the steps
// would only report the break and send each keyword back to its first piece.
bool QuietBreakRound(ScanState& s, ConditionTable& table, StopPoll& poll) {
  if (!BeginRound(s, poll)) return false;
  const unsigned char c = s.current[0], next = s.current[1];
  const bool pair = (c == '\r' && next == '\n') || (c == '\n' && next == '\r');
  s.lineBreak = pair ? kPairBreak : kSingleBreak;
  for (ConditionItem& item : table) item.currentPiece = 1;
  EndRound(s);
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
      if (int rc = RecordHit(s, item)) return rc;
    }
  }
  EndRound(s);
  *idle = true;
  for (const std::uint32_t* i = first; i != last; ++i)
    if (table[*i].offset != 0) *idle = false;
  return kZorbOk;
}

bool AllIdle(ConditionTable& table) {
  for (const ConditionItem& item : table)
    if (item.offset != 0) return false;
  return true;
}

}  // namespace

void SetQuietSkipping(bool enabled) { g_quietSkipping = enabled; }

int RunScanLoop(ScanState& s, ConditionTable& table) {
  platform::NamedFlag stop = platform::NamedFlag::OpenOrCreate(kZorbStopEventName);
  if (!stop.IsValid()) return kZorbNoMemory;
  StopPoll poll(s, stop);
  QuietBytes quiet;
  const bool fast = g_quietSkipping && quiet.Prepare(table);
  bool idle = true;
  const std::uint32_t length = s.length;

  while (s.position <= length) {
    if (fast && idle) {
      // The terminating zero is never quiet, so the run stops by itself.
      const unsigned char* p = s.text + s.position;
      const unsigned char* q = p;
      for (;;) {
        while (quiet.single[q[0]] && quiet.single[q[1]] && quiet.single[q[2]] && quiet.single[q[3]]) q += 4;
        while (quiet.single[*q]) ++q;
        // A possible start whose second byte cannot follow is quiet too.
        const unsigned char c = *q;
        if (q < s.text + length && !platform::IsLeadByte(c) && c != '\r' && c != '\n' && c != 0 &&
            !quiet.MayStart(c, q[1])) {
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
          if (quiet.lead) {
            if (!BeginRound(s, poll)) return kZorbStopped;
            s.doubleByte = true;
            Advance(s, c);
            continue;
          }
        } else {
          if (int rc = CandidateRound(s, table, quiet.begin(c), quiet.end(c), poll, &idle)) return rc;
          continue;
        }
      }
    }
    if (int rc = FullRound(s, table, poll)) return rc;
    if (fast) idle = AllIdle(table);
  }
  return kZorbOk;
}
