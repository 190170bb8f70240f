#pragma once

// Document kinds, by the numbers stored and passed around the program.
enum DocKind : int {
  kDocKindNone = -1,
  kDocKindKeyList = 0,
  kDocKindFuncList = 1,
  kDocKindFuncTree = 2,
  kDocKindEditText = 3,
};
