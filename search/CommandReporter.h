#pragma once
// The progress display as the command thread sees it. The GUI's progress
// dialog hands these calls to its own thread; the command line prints.
#include <memory>
#include <string>
#include <vector>

#include "model/CSearchResult.h"
#include "model/SkippedFile.h"
#include "search/ProgressFields.h"

class CSearchListDoc;

class CommandReporter {
 public:
  using Rows = std::vector<std::unique_ptr<CSearchResult>>;

  virtual ~CommandReporter() = default;

  // False once the display is gone; the thread then skips its reports.
  virtual bool IsAlive() const = 0;
  virtual ProgressFields& Fields() = 0;
  // The fields are complete: show them.
  virtual void Refresh() = 0;
  // The command is over; does not wait.
  virtual void Finished() = 0;
  // A listed file that is not searched, and why.
  virtual void FileSkipped(const std::string& fileSystemPath, SkipReason reason) = 0;
  // The listing could not honour the ignore files (why, in UTF-8); it goes
  // on without them. By default said on standard error.
  virtual void IgnoreFilesUnreadable(const std::string& why);

  // One searched file's rows, in order, for the document. False when the
  // search must end (a row was refused; its reason was shown). By default
  // they go into the document at once, on the calling thread.
  virtual bool CommitRows(CSearchListDoc& document, Rows rows) { return InsertRows(document, std::move(rows)); }
  // Adds rows to the document's list and marks it modified; false at a refusal.
  static bool InsertRows(CSearchListDoc& document, Rows rows);
  // A message box the command needs answered; by default the installed
  // MessageBox responder on the calling thread.
  virtual int Ask(const std::string& text, unsigned style);
};
