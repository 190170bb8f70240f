#pragma once
// The progress display as the command thread sees it. The GUI's progress
// dialog marshals these calls to its own thread; the command line prints.
#include <string>

#include "search/ProgressFields.h"

class CommandReporter {
 public:
  virtual ~CommandReporter() = default;

  // False once the display is gone; the thread then skips its reports.
  virtual bool IsAlive() const = 0;
  virtual ProgressFields& Fields() = 0;
  // Re-read the fields; returns when that is done.
  virtual void Refresh() = 0;
  // The command is over; does not wait.
  virtual void Finished() = 0;
  // A file whose name has no CP932 form; it is not searched.
  virtual void NameNotRepresentable(const std::string& fileSystemPath) = 0;
};
