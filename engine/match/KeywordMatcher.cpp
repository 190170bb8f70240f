#include "engine/match/KeywordMatcher.h"

#include "engine/match/WidthTables.h"
#include "platform/LeadByte.h"

using platform::IsLeadByte;

unsigned CompareChar(const unsigned char* text, std::uint32_t length, std::uint32_t position,
                     unsigned char p0, unsigned char p1, std::uint32_t flags) {
  const bool patternLead = IsLeadByte(p0);
  // The terminating zero is no character of the text: not even "?" takes it.
  if (position >= length) return patternLead ? kPatternLead : 0u;
  const unsigned char t0 = text[position];
  // t1 is the terminating zero after the last character.
  const unsigned char t1 = text[position + 1];
  const bool textLead = platform::IsMatchedPair(t0, t1);
  unsigned result = (patternLead ? kPatternLead : 0u) | (textLead ? kTextDoubleByte : 0u);

  if (!textLead && (t0 == '\r' || t0 == '\n')) {
    bool pair = (t0 == '\r' && t1 == '\n') || (t0 == '\n' && t1 == '\r');
    return result | (pair ? kCmpPairBreak : kCmpSingleBreak);  // a line break never matches
  }
  const HalfWidthRow& row = HalfWidthTable()[p0];
  if (!patternLead && !textLead) {
    if (t0 == p0 || ((flags & kFlagWildcard) && p0 == '?') ||
        ((flags & kFlagIgnoreCase) && row.otherCase && t0 == row.otherCase))
      result |= kMatchedOne;
    return result;
  }
  if (patternLead && !textLead) return result;

  const unsigned textCode = static_cast<unsigned>(t0) << 8 | t1;
  if (patternLead) {
    const unsigned patternCode = static_cast<unsigned>(p0) << 8 | p1;
    if (textCode == patternCode) return result | kMatchedTwo;
    if (flags & kFlagIgnoreCase) {
      // Full-width capitals 0x8260-0x8279 and small letters 0x8281-0x829A.
      if ((patternCode >= 0x8260 && patternCode <= 0x8279 && textCode == patternCode + 0x21) ||
          (patternCode >= 0x8281 && patternCode <= 0x829A && textCode == patternCode - 0x21))
        result |= kMatchedTwo;
    }
    return result;
  }
  // Single-byte pattern against a double-byte text character.
  if (!(flags & kFlagIgnoreWidth)) return result;
  if (((flags & kFlagWildcard) && p0 == '?') || (row.fullWidth && textCode == row.fullWidth) ||
      ((flags & kFlagIgnoreCase) && row.fullOtherCase && textCode == row.fullOtherCase))
    return result | kMatchedOne;
  if (p1 == 0xDE && row.voiced && textCode == row.voiced) return result | kMatchedTwo;
  if (p1 == 0xDF && row.semiVoiced && textCode == row.semiVoiced) return result | kMatchedTwo;
  return result;
}

int PieceLookahead(ScanState& state, const ConditionItem& item) {
  return state.pieceStarts.Lookahead(state, item);
}

void KeywordStep(ScanState& state, ConditionItem& item) {
  std::uint32_t i = item.currentPiece;
  std::uint32_t o = item.offset;
  bool pieceStartHit = false, firstPieceStart = false, progress = false;

  const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[i - 1]);
  if (o >= item.pieceLength[i - 1]) return;  // at the piece's terminating zero: no comparison
  const unsigned r =
      CompareChar(state.text, state.length, state.position, piece[o], piece[o + 1], item.flags);

  if (!(r & kMatchedAny)) {
    o = 0;
  } else {
    if (o == 0) {
      pieceStartHit = progress = true;
      if (i == 1) {
        item.matchStart = state.position;
        firstPieceStart = true;
      }
    }
    o += (r & kMatchedTwo) ? 2 : 1;
    if (o >= item.pieceLength[i - 1]) {
      if (i == item.pieceCount) {
        item.matched = 1;
        progress = true;
        item.matchEnd = state.position + ((r & kTextDoubleByte) ? 1 : 0);
      } else {
        ++i;
        o = 0;
      }
    }
  }

  if (r & kTextDoubleByte) state.doubleByte = true;
  if (r & (kCmpSingleBreak | kCmpPairBreak)) {  // matches never cross a line break
    state.lineBreak = (r & kCmpPairBreak) ? kPairBreak : kSingleBreak;
    i = 1;
    o = 0;
  }

  if ((item.flags & kFlagSkipComments) && state.commentState != kNoComment) {
    item.Reset();
    return;
  }
  if (!progress) {
    item.offset = o;
    item.currentPiece = i;
    return;
  }

  const bool leadingStar = item.Has(kFlagLeadingStar);
  const bool trailingStar = item.Has(kFlagTrailingStar);
  if (item.Has(kFlagWholeWord)) {
    const bool pieceDelimiter = item.pieceHasDelimiter[item.currentPiece - 1] != 0;
    // A whole-word match starts at a word's first character (or on a delimiter).
    if (firstPieceStart && state.wordIndex > 1 && !leadingStar) {
      item.Reset();
      return;
    }
    // A leading star stands for at least one character of the same word.
    if (firstPieceStart && state.wordIndex == 1 && leadingStar) {
      item.Reset();
      return;
    }
    // The last piece must end exactly at the end of the word.
    if (item.Has(kFlagWildcard) && i == item.pieceCount && pieceStartHit &&
        state.charsLeftInWord != item.lastPieceChars && !trailingStar && !pieceDelimiter) {
      o = 0;
      item.matched = 0;
    }
    if (item.matched && state.charsLeftInWord != 1 && !trailingStar && !pieceDelimiter) {
      item.Reset();
      return;
    }
    // A trailing star stands for at least one more character of the same word.
    if (item.matched && trailingStar && state.charsLeftInWord == 1 && !pieceDelimiter) {
      item.Reset();
      return;
    }
  }

  // Enter a piece only where it matches completely, so a failed partial
  // match never hides a real one that starts inside it.
  if (pieceStartHit && PieceLookahead(state, item) != 0) {
    item.offset = 0;
    item.matched = 0;
    item.currentPiece = i;
    return;
  }

  if (item.matched) {
    if (item.Has(kFlagWholeWord) && !trailingStar && !state.atDelimiter) {
      std::uint32_t next = state.position + ((r & kTextDoubleByte) ? 2 : 1);
      if (next < state.length &&
          state.wordDelimiters.Span(state.text + next, state.length - next) != 0) {
        item.matched = 0;
        item.offset = 0;
        item.currentPiece = i;
        return;
      }
    }
    if (item.matched) {
      i = 1;
      o = 0;
    }
  }
  item.offset = o;
  item.currentPiece = i;
}
