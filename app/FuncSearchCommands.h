#pragma once
// The function search and function structure commands of the window: the
// function search (30014, New), searching a function list again (F5), the
// structure search from a function or keyword list (30015) and the making of
// the structure document.
class CFuncMap;
class CKorvaneApp;
class CSearchListDoc;

void RunFuncSearch(CKorvaneApp& app);
void SearchFuncListAgain(CKorvaneApp& app, CSearchListDoc& list);
// By the document's kind: a function list searches its sources for its
// names, a keyword list is joined with an open function list.
void SearchFuncStructure(CKorvaneApp& app, CSearchListDoc& doc);
// A new structure document from the keyword results and funcMap (emptied on
// success); false when it could not be made.
bool CreateFuncTreeOf(CKorvaneApp& app, const CSearchListDoc& keywords, CFuncMap& funcMap);
