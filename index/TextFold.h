#pragma once
// The one spelling a text is indexed in, so that one index serves every
// keyword option: ASCII letters in lower case, full-width forms in their
// half-width spelling (a voiced katakana as the letter and its mark), other
// double-byte characters as they are. A character folds to one or two
// units, each a whole character of the folded text.
//
// Characters are told apart by the matcher's own rule, so a match of any
// keyword under any option is a run of whole units of the folded text, and
// its folded keyword is that run.
#include <cstddef>
#include <cstdint>
#include <string>

class TextFold {
 public:
  // The folded form of the character at p (n bytes available, n >= 1):
  // writes its units' bytes to out (at most 2) and their count of bytes per
  // unit to unitLength (1 or 2, at most 2 units); returns the bytes of p
  // taken (1 or 2). units says how many units were written.
  static std::size_t FoldChar(const unsigned char* p, std::size_t n, unsigned char out[2],
                              unsigned char unitLength[2], unsigned* units);

  // The folded bytes of a whole text, units not marked (for tests).
  static std::string Fold(const std::string& text);
};
