#pragma once
// Forward search in a text the way the text view's find runs: from the
// selection (one past its start when text is selected) to the end, then once
// from the top up to where the run began; later searches of the same run stop
// there. A fresh run begins at the current position.
#include <QString>

class QTextCursor;

class CTextSearchRun {
 public:
  void MarkFresh() { m_bFirstSearch = true; }
  bool IsFresh() const { return m_bFirstSearch; }
  // On success the cursor selects the found text.
  bool FindNext(QTextCursor& cursor, const QString& what, bool matchCase, bool wholeWord);

 private:
  bool m_bFirstSearch = true;
  // Where the run began; after the wrap, that place counted from the end of
  // the text (negative), so that replacements before it move it along.
  int m_nInitialPos = 0;
};
