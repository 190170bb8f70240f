#pragma once
// Hit records, the word window around a match, and the output file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ConditionItem.h"
#include "engine/ScanState.h"

struct WordWindowEntry {
  bool valid;
  std::uint32_t start;
  std::uint32_t end;  // offset of the word's last byte
};

// Index 0 the second word after the found one, 1 the first after, 2 the found
// word, 3 the first before, 4 the second before.
struct WordWindow {
  WordWindowEntry entries[5];
};

// The words of the current line around a match from matchStart to matchEnd.
WordWindow BuildWordWindow(ScanState& state, std::uint32_t matchStart, std::uint32_t matchEnd);

// Window entry for an output word 0-4.
std::uint32_t WindowIndexForOutputWord(std::uint32_t outputWord);

// Appends the hit of a matched item (index: its place in the table) and
// clears its matched flag; 0 or -1001.
int RecordHit(ScanState& state, ConditionItem& item, std::uint32_t index);

// Gives every hit the class, function, line and step counts of the first
// function whose body contains it; 0 or -1001. From firstHit on, and only
// the hits that lie before `before`: those a function still open (starting
// there) may yet claim are left for later.
int AttributeHits(ScanState& state, std::uint32_t firstHit = 0, std::uint32_t before = UINT32_MAX);

// After a scan: attributes the hits to their functions, or in function-list
// mode makes the function records the results, their line texts taken from
// the state's text or, when given, startLines (one per function, already
// cut to a row's length). 0 or -1001.
int CompleteResults(ScanState& state, const std::vector<std::string>* startLines = nullptr);

// Writes records as the lines of an output file (created or overwritten).
// 0 or -1004.
int WriteOutputFile(const char* outputPath, const HitRecord* records, std::uint32_t count);

// The text with every double quote doubled.
std::string QuoteField(const char* text);
