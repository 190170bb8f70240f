/*
 * Runs one wrap-around forward search. FindIn searches the document from a position and accepts a
 * match only if it ends by a limit. FindNext takes its range from the run's starting point: first
 * to the end, then once from the top back to that start.
 */
#include "textview/CTextSearchRun.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

bool FindIn(QTextCursor& cursor, const QString& what, QTextDocument::FindFlags flags, int from, int to) {
  if (from > to) return false;
  QTextCursor found = cursor.document()->find(what, from, flags);
  if (found.isNull() || found.selectionEnd() > to) return false;
  cursor = found;
  return true;
}

}  // namespace

bool CTextSearchRun::FindNext(QTextCursor& cursor, const QString& what, bool matchCase, bool wholeWord) {
  if (what.isEmpty()) return false;
  QTextDocument::FindFlags flags;
  if (matchCase) flags |= QTextDocument::FindCaseSensitively;
  if (wholeWord) flags |= QTextDocument::FindWholeWords;
  const int start = cursor.selectionStart();
  if (m_bFirstSearch) {
    m_nInitialPos = start;
    m_bFirstSearch = false;
  }
  const int length = cursor.document()->characterCount() - 1;  // without the closing paragraph end
  const int from = cursor.hasSelection() ? start + 1 : start;
  // After the wrap, m_nInitialPos is negative: a start of 40 in a 100-character text becomes -60,
  // so the limit becomes 100 - 60 = 40 and moves along as the length changes.
  const int to = m_nInitialPos >= 0 ? length : length + m_nInitialPos;
  if (FindIn(cursor, what, flags, from, to)) return true;
  if (m_nInitialPos > 0) {
    int stop = m_nInitialPos;
    m_nInitialPos -= length;
    return FindIn(cursor, what, flags, 0, stop);
  }
  return false;
}
