#pragma once
// Result codes of the engine: 0 success, negative errors, positive codes
// that concern only the file (the caller goes on with the next one).

enum ZorbResult : int {
  kZorbOk = 0,
  kZorbStopped = -1000,
  kZorbNoMemory = -1001,
  kZorbInvalidCall = -1002,
  kZorbReadFailed = -1003,
  kZorbOutputFailed = -1004,
  kZorbFileMissing = 1002,
  kZorbCannotOpen = 1003,
  kZorbFileChanged = 1004,  // it shrank while it was read, and again when read once more
  kZorbTooLong = 1005,      // a line (or a file read whole) too long to hold and search in one piece
};

// Symbolic name of a result code ("unknown" for others).
const char* ZorbResultName(int code);
