#pragma once
// What the search commands of korvane-cli share: file kinds by name, output
// names, the searched folder, message handling and running one command.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/MessageBox.h"
#include "model/FileSize.h"
#include "model/ListingOptions.h"

#include "search/RowReceiver.h"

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

// What the listing options below do, for the commands' help.
extern const char kListingOptionsHelp[];
// A command's usage text with the listing options put in for its "%s".
std::string WithListingOptions(const char* usage);

// Takes argv[i] when it is one of the listing options (-x/--exclude MASKS,
// --ignore-files, --no-hidden, --max-filesize SIZE), with its value (i then
// moves past it). 1 taken, 0 not such an option, -1 wrong (problem says why).
int ParseListingOption(int argc, char** argv, int& i, ListingOptions& listing, std::string& problem);

// Parses the value of --threads (1 or more); false when it is no such number.
bool ParseThreads(const std::string& value, unsigned* threads);

// What follows the file name in a listed row: ':', or with --null a NUL
// byte, which no file name holds (a name may hold ':' or a line feed).
inline char FileNameEnd(bool null) { return null ? '\0' : ':'; }

// Prints each file's rows as soon as they are committed, one UTF-8 line per
// row made by format, and keeps none of them.
class PrintRows : public RowReceiver {
 public:
  explicit PrintRows(std::function<std::string(const CSearchResult&)> format);
  bool Receive(std::vector<std::unique_ptr<CSearchResult>>& rows) override;
  std::uint64_t Count() const { return m_count; }

 private:
  std::function<std::string(const CSearchResult&)> m_format;
  std::uint64_t m_count = 0;
  bool m_terminal;  // stdout is one
  std::chrono::steady_clock::time_point m_lastFlush;
};

// The exit status of a command that Ctrl+C (or a termination request) ended:
// what it found is kept, but it is not all there is, as with a shell's 128 + SIGINT.
inline constexpr int kExitStopped = 130;

// How a command run ended; each was said on stderr.
struct RunOutcome {
  bool stopped = false;       // by the user
  bool notSearched = false;   // a file could not be searched: the exit status is 2
};

// Runs command kind commandKind over doc with `threads` workers (0: one per
// core), the progress line on a terminal and Ctrl+C as stop. The rows go to
// receiver, or without one into doc, which no window shows: no display
// limit.
// useIndex: a keyword search leaves out what the folder's index rules out;
// trustFolders: and lists unchanged folders from it (CCommandThread::SetTrustFolders).
RunOutcome RunWithProgress(int commandKind, CSearchListDoc& doc, const char* command, unsigned threads = 0,
                     RowReceiver* receiver = nullptr, bool useIndex = false, bool trustFolders = false);
