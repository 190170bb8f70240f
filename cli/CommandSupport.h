#pragma once
// What the search commands of korvane-cli share: file kinds by name, output
// names, the searched folder, message handling and running one command.
#include <atomic>
#include <string>

#include "framework/MessageBox.h"

class CSearchListDoc;

// "text" 0, "c" 1, "vb" 2, "java" 3; -1 for any other name.
int FileKindFromName(const std::string& name);

// Whether s ends with suffix (lower case), ignoring ASCII case.
bool EndsWithNoCase(const std::string& s, const char* suffix);

// Prints every message on stderr while it lives and remembers whether one
// was an error or a warning (stop or exclamation icon): the command then
// ends with status 2.
class MessageWatch {
 public:
  MessageWatch();
  bool ErrorShown() const { return m_errorShown; }

 private:
  std::atomic<bool> m_errorShown{false};  // set by the command thread too
  ScopedMessageResponder m_responder;
};

// Makes folder (a file-system path) the document's folder, as a full path in
// CP932. False after printing why: no such folder, or no Shift-JIS form.
bool SetSearchFolder(CSearchListDoc& doc, const std::string& folder, const char* command);

// Runs command kind commandKind over doc on this thread, with the progress
// line on a terminal and Ctrl+C as stop. True when the user stopped it
// (after saying so on stderr).
bool RunWithProgress(int commandKind, CSearchListDoc& doc, const char* command);
