#pragma once
// Opening a function record, shared by the language parsers.
#include <cstdint>

#include "engine/ScanState.h"

// Appends a record for the parser's candidate (start line, name) with the
// given class or module, at the current position, and makes it the current
// function. A function still open is closed on the line before the new one,
// its body ending at unclosedEnd. 0 or -1001.
int OpenFunctionRecord(ScanState& s, const char* className, std::uint32_t classLength,
                       std::uint32_t unclosedEnd);
