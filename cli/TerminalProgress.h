#pragma once
// Progress of a search on the terminal: one redrawn line on stderr while
// stderr is a terminal, nothing otherwise.
#include <string>

#include "search/CommandReporter.h"

class TerminalProgress : public CommandReporter {
 public:
  explicit TerminalProgress(bool draw) : m_draw(draw) {}
  ~TerminalProgress() override { EndLine(); }

  // Without a terminal nothing is shown, so the thread need not report (nor
  // hold the final state on screen for a moment).
  bool IsAlive() const override { return m_draw; }
  ProgressFields& Fields() override { return m_fields; }
  void Refresh() override;
  void Finished() override { EndLine(); }
  void FileSkipped(const std::string& fileSystemPath, SkipReason reason) override;
  void IgnoreFilesUnreadable(const std::string& why) override;
  // Whether a file or folder was passed over because it could not be searched.
  bool SomethingNotSearched() const { return m_notSearched; }
  // Wipes an open progress line so that other output starts a clean line;
  // the next refresh draws it again.
  void ClearLine();

 private:
  void EndLine();

  ProgressFields m_fields;
  bool m_draw;
  bool m_lineOpen = false;
  bool m_notSearched = false;
};
