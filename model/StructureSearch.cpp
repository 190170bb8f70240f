#include "model/StructureSearch.h"

#include <set>
#include <string>

#include "model/CFuncMap.h"
#include "model/CSearchListDoc.h"

void FillFuncMap(const std::vector<CSearchResult*>& functionRows, CFuncMap& funcMap) {
  for (const CSearchResult* row : functionRows) {
    if (!row) continue;
    auto copy = std::make_unique<CSearchResult>();
    copy->Assign(*row);
    funcMap.Add(std::move(copy));
  }
}

void PrepareStructureSearch(const std::vector<CSearchResult*>& functionRows, CSearchListDoc& keywords,
                            CFuncMap& funcMap) {
  std::set<std::string> names;
  for (const CSearchResult* row : functionRows) {
    if (!row || !names.insert(row->m_strName).second) continue;
    auto cond = std::make_unique<CSearchCond>();
    cond->m_strKeyword = row->m_strName;
    cond->m_nWholeWord = 1;
    cond->m_nSkipComments = 1;
    keywords.m_conditions.push_back(std::move(cond));
  }
  FillFuncMap(functionRows, funcMap);
}

void CopySearchSettings(const CSearchListDoc& list, CSearchListDoc& keywords) {
  keywords.m_strFolder = list.m_strFolder;
  keywords.m_bSubFolders = list.m_bSubFolders;
  keywords.m_strFileMask = list.m_strFileMask;
  keywords.m_nFileKind = list.m_nFileKind;
  keywords.m_listing = list.m_listing;
}
