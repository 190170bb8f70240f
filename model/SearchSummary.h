#pragma once
// What a result list's search was, in words, for the tip of its window's
// title. Texts are CP932.
#include <string>

class CSearchCond;
class CSearchListDoc;

// The marks of a condition's options that are on, e.g. "単 大 →次", as the
// keyword dialog's condition list shows them.
std::string OptionMarks(const CSearchCond& condition);

// One line each: the folder (and whether subfolders were searched), the
// masks with the file kind, what the listing left out, then each keyword
// with its marks; last the list's file when it has one. What a list read
// from a file cannot know (the exclusions: no list file keeps them) is said
// to be unknown. Empty when the list knows nothing of its search (rows read
// from a CSV file).
std::string SearchSummary(const CSearchListDoc& doc);
