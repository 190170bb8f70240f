#pragma once
// Where the C/C++ and Java parser may skip ahead: from a byte-class table,
// the runs of bytes that start no token item and neither break a line nor
// are double-byte (no comment, literal or preprocessor bytes, no brace
// outside them; inside a comment no quote or slash opens anything, and a
// "*" only matters before "/"). Inside a comment, literal or preprocessor
// line any such bytes form one run; in the open, a run is all blanks or all
// token bytes. A punctuation byte the header rules act on is a run of its own.
#include <cstdint>

#include "engine/parsers/HeaderDetector.h"
#include "engine/ScanState.h"

class ParserRuns {
 public:
  ParserRuns(const ScanState& state, HeaderLanguage language);

  // End (exclusive) of the run that starts at position, at most limit (which
  // is at most the text length); position itself when none starts there.
  // tokenRun: the run is one of token bytes in the open.
  std::uint32_t RunEnd(const ScanState& state, std::uint32_t position, std::uint32_t limit,
                       bool* tokenRun) const;

 private:
  enum Class : std::uint8_t { kStop = 0, kBlank, kToken, kSingle, kMaybeClass, kInComment, kLoneStar };
  // kSingle: a punctuation byte the header rules take on its own.
  // kMaybeClass: a "c" that may begin the Java word "class".
  // kInComment: a quote or slash, which opens nothing inside a comment.
  // kLoneStar: a "*", which matters before a "/" or "*" only.
  // The class of the byte at `at`, with `otherwise` for the bytes that change nothing there.
  Class Resolve(const ScanState& s, const unsigned char* at, Class k, Class otherwise) const;

  Class m_open[256];    // outside comments, literals and preprocessor lines
  Class m_hidden[256];  // inside them: kToken for every byte that changes nothing
};
