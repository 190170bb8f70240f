#pragma once
// One expectation through every scan strategy: a search is run with each
// strategy its conditions allow, alone, and with all of them as the program
// runs it, and every record (each field of each hit and function record,
// the result code and the count) must be the plain loop's. Shared by the
// engine tests and the fuzz targets.
#include <string>

class CompiledConditions;

namespace strategytest {

// rc, count, the function records and the hit records of one search of text
// with the strategies in mask (StrategyBit), one line each.
std::string Records(const CompiledConditions& conditions, const std::string& text, unsigned mask);

// Empty when every strategy gives the plain loop's records (or the strings
// describe no search), else the case, the strategy and both sets of records.
// The strings are those of the entry points (lists split at CR/LF).
std::string Difference(const std::string& text, const char* mode, const std::string& keywords,
                       const std::string& options, bool pathDelimiters = false);

// How many of the strategies other than the plain loop the conditions allow
// (a table of fixtures can show that it reaches each one).
unsigned AllowedMask(const char* mode, const std::string& keywords, const std::string& options,
                     bool pathDelimiters = false);

// The bytes with everything but printable ASCII as \XX.
std::string Hex(const std::string& bytes);

}  // namespace strategytest
