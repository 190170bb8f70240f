#pragma once
// The pane under a keyword list: the current row's hit with the lines around
// it, read from its file in the file's own encoding, the hit highlighted. It
// follows the current row; the file is read on a worker after the row has
// stayed current for a moment, so that moving quickly through a long list
// reads nothing for the rows passed over.
#include <QTextBrowser>
#include <QTimer>
#include <string>

class CSearchResult;

class CHitPreviewPane : public QTextBrowser {
 public:
  explicit CHitPreviewPane(QWidget* parent);

  // The row to show (nullptr: none). Copies what it needs.
  void ShowResult(const CSearchResult* result);
  // Lines shown before and after the hit (the setting).
  static int ContextLines();
  static void SetContextLines(int lines);
  // Whether the panes are shown (the View menu's setting).
  static bool Enabled();
  static void SetEnabled(bool on);

 private:
  void Load();

  QTimer m_delay;
  unsigned m_serial = 0;
  std::string m_path;  // UTF-8
  std::string m_text;  // the row's stored line (CP932)
  int m_line = 0;
  int m_matchStart = -1, m_matchEnd = -1;
  QString m_families;  // of the pane's font, for the shown text
};
