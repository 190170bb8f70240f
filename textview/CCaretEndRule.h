#pragma once
// Which end of a selection the caret is on, told from how the selection
// changed since the last look: the end that moved. The memory is shared by
// every text view.
class CCaretEndRule {
 public:
  // The caret for the selection [start, end); remembers all three.
  static long Caret(long start, long end);
  // A selection made with its caret at a chosen end (a hit: its start).
  static void Remember(long start, long end, long caret);
  static void Forget();

 private:
  static long s_start;
  static long s_end;
  static long s_caret;
};
