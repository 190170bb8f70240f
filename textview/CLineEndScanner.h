#pragma once
// Finds a text's line-end style: the kind of its first line end, or mixed as
// soon as a line end of another kind follows. Fed block by block, so a CR LF
// pair split between two blocks still counts as one line end.
#include <string_view>

// Values of a text document's line-end style.
enum LineEndStyle : int {
  kLineEndMixed = -1,  // also: no line end at all
  kLineEndCrLf = 0,
  kLineEndLf = 1,
  kLineEndCr = 2,
};

class CLineEndScanner {
 public:
  // False once the style is known to be mixed: later blocks change nothing.
  bool Feed(std::u16string_view block);
  // After the last block (a CR at the very end is a lone CR); the style.
  int Finish();

  // The whole text in blocks of blockSize units.
  static int Scan(std::u16string_view text, std::size_t blockSize = 1024);

 private:
  void Found(int style);

  int m_nStyle = kLineEndMixed;
  bool m_bMixed = false;
  bool m_bPendingCr = false;  // the previous block ended with a CR
};

// The characters a style writes for one line end (CR LF for mixed).
std::u16string_view LineEndText(int style);
