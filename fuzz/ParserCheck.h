#pragma once
// The language parsers' fast path against the plain loop that steps every
// parser item at every character: every field of every function record and
// of every hit record must be the same, whatever strategy the scan takes
// (StrategyTester). Shared by the differential tests and the fuzz target.
#include <string>

namespace parsercheck {

// Empty when the fast path gives the plain loop's records (or the strings
// describe no search), else the case and both sets of records. The
// strings are those of the entry points (lists split at CR/LF).
std::string Difference(const std::string& text, const char* mode, const std::string& keywords,
                       const std::string& options, bool pathDelimiters = false);

// The bytes with everything but printable ASCII as \XX.
std::string Hex(const std::string& bytes);

}  // namespace parsercheck
