/*
 * Decides which end of a selection the caret sits on by comparing it with the last selection seen,
 * kept in static state shared by every caller. All three values start at -1, and Forget returns
 * them there. Remember stores a known caret directly.
 */
#include "textview/CCaretEndRule.h"

long CCaretEndRule::s_start = -1;
long CCaretEndRule::s_end = -1;
long CCaretEndRule::s_caret = -1;

long CCaretEndRule::Caret(long start, long end) {
  bool startMoved = start != s_start;
  bool endMoved = end != s_end;
  long caret;
  // Previous (5,10), caret 10: (5,10) keeps 10, (5,12) gives 12, (2,10) gives 2. Then (0,5) after
  // (5,10): both ends moved and 5 equals the old start, so the caret is 0.
  if (!startMoved && !endMoved) {
    caret = s_caret;
  } else if (startMoved && !endMoved) {
    caret = start;
  } else if (!startMoved) {
    caret = end;
  } else {
    // A new selection: backwards when it ends where the old one started.
    caret = end == s_start ? start : end;
  }
  s_start = start;
  s_end = end;
  s_caret = caret;
  return caret;
}

void CCaretEndRule::Remember(long start, long end, long caret) {
  s_start = start;
  s_end = end;
  s_caret = caret;
}

void CCaretEndRule::Forget() { s_start = s_end = s_caret = -1; }
