/*
 * Copies and archives a replace condition: the find string, then its replacement.
 */
#include "model/CReplaceCond.h"

#include "framework/CArchive.h"

IMPLEMENT_SERIAL(CReplaceCond, CObject, 1)

void CReplaceCond::Assign(const CReplaceCond& other) {
  m_strFind = other.m_strFind;
  m_strReplace = other.m_strReplace;
}

void CReplaceCond::Serialize(CArchive& ar) {
  ar.Exchange(m_strFind);
  ar.Exchange(m_strReplace);
}
