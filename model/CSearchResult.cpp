/*
 * Moves one result row through an archive in the order of the file layout.
 */
#include "model/CSearchResult.h"

#include "framework/CArchive.h"

IMPLEMENT_SERIAL(CSearchResult, CObject, 1)

void CSearchResult::Assign(const CSearchResult& other) { *this = other; }

void CSearchResult::Serialize(CArchive& ar) {
  // Fields 1-8 in number order, then the flag; the match columns and the condition index are never
  // exchanged, so a loaded row keeps its own values for them.
  ar.Exchange(m_strName);
  ar.Exchange(m_strLine);
  ar.Exchange(m_strClass);
  ar.Exchange(m_strFunction);
  ar.Exchange(m_strLineCount);
  ar.Exchange(m_strStepCount);
  ar.Exchange(m_strText);
  ar.Exchange(m_strFile);
  ar.Exchange(m_bOtherModule);
}
