#pragma once
// Step-wise find for multi-replace: prepare the conditions once, then find
// the first hit in one line from a column as often as needed, then release.
// The prepared conditions are the engine's process-wide state between
// Prepare and Release; one engine operation at a time per process.
#include "engine/ResultCode.h"

// Builds the condition table as the searches do. 0, -1001, or -1002 (no
// delimiter set, fewer keywords than option strings, no condition at all).
// A second Prepare replaces the table.
int ZorbFindPrepare(const char* mode, const char* keywords, const char* options,
                    const char* delimiters);

// The first hit in text (one line of CP932 bytes, no line end) that starts at
// or behind byte offset start: the match that completes at the smallest
// offset, on the same character the earlier condition. The character at start
// begins a word. *hitCount 1 with the hit's first and last byte and its
// condition's 0-based index, or 0 (the other outputs then hold start, start
// and 0). 0, -1001, or -1002 (nothing prepared, empty text, negative start).
// A start at or past the end finds nothing. The searches' stop flag is not
// polled: a stop left from a cancelled search does not end a find.
int ZorbFindNext(const char* text, int start, int* hitCount, int* matchStart, int* matchEnd,
                 int* condIndex);

// Frees the prepared conditions. Always 0.
int ZorbFindRelease();
