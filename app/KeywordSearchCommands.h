#pragma once
// The commands that start keyword searches: a new search from the last
// settings (30016, New), search again into the same keyword list (F5) and a
// search for the words of selected rows (30017).
#include <string>
#include <vector>

class CKorvaneApp;
class CSearchListDoc;

void RunNewKeywordSearch(CKorvaneApp& app);
void SearchAgainKeywordList(CKorvaneApp& app, CSearchListDoc& document);
// words: the selected rows' first fields, in row order (CP932).
void SearchSelectedWords(CKorvaneApp& app, const CSearchListDoc& document, const std::vector<std::string>& words);
