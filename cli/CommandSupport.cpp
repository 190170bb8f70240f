/*
 * Shared helpers of the korvane-cli search commands: parsing file kinds, listing options and
 * thread counts; setting the searched folder in CP932; and RunWithProgress. RunWithProgress wires
 * a CCommandThread to a progress line, a Ctrl+C stop token and an optional row receiver. Rows flow
 * from the thread through BesideProgress, which wipes the progress line, into the caller's
 * receiver, such as PrintRows, which turns each row into UTF-8 and flushes on a timer.
 * MessageWatch records whether any error or warning message appeared while the command ran.
 */
#include "cli/CommandSupport.h"

#include <cstring>
#include <iostream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/StopOnSignal.h"
#include "cli/TerminalProgress.h"
#include "model/CSearchListDoc.h"
#include "model/CompareCallNodes.h"
#include "platform/CodePage.h"
#include "platform/PathNames.h"
#include "search/CCommandThread.h"

// The position in names is the kind number; the match is case-sensitive, so "C" gives -1.
int FileKindFromName(const std::string& name) {
  const char* names[] = {"text", "c", "vb", "java"};
  for (int k = 0; k < 4; ++k)
    if (name == names[k]) return k;
  return -1;
}

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  // Only the last n characters are compared, so "Main.JAVA" ends with ".java"; a suffix longer
  // than s gives false before substr is reached.
  return s.size() >= n && CompareAsciiNoCase(std::string_view(s).substr(s.size() - n), suffix) == 0;
}

MessageWatch::MessageWatch()
    : m_responder([this](const std::string& text, unsigned style) {
        // Only the icon bits of style count: a question or information message leaves the flag
        // unset.
        unsigned icon = style & MB_ICONMASK;
        if (icon == MB_ICONSTOP || icon == MB_ICONEXCLAMATION) m_errorShown = true;
        std::cerr << "\n";  // off a progress line that may still be open
        return StderrMessageResponder(text, style);
      }) {}

bool SetSearchFolder(CSearchListDoc& doc, const std::string& folder, const char* command) {
  struct stat st {};
  // A name that exists but is a file fails here just like a missing one.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::cerr << "korvane-cli " << command << ": no such folder: " << folder << "\n";
    return false;
  }
  bool complete = true;
  // FromUtf8 clears complete when some character of the full path has no CP932 form.
  doc.m_strFolder = platform::CodePage::FromUtf8(platform::PathNames::FullPath(folder), &complete);
  if (!complete) {
    std::cerr << "korvane-cli " << command << ": the folder name has no Shift-JIS form: " << folder << "\n";
    return false;
  }
  return true;
}

std::string WithListingOptions(const char* usage) {
  std::string text = usage;
  // Only the first "%s" is replaced; a usage text without one comes back unchanged.
  if (std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, kListingOptionsHelp);
  return text;
}

const char kListingOptionsHelp[] =
    "  -x, --exclude MASKS  leave out the files whose names match MASKS (the syntax\n"
    "                   of -m; may be repeated); a mask ending in '/' names folders,\n"
    "                   which are not entered\n"
    "  --ignore-files   honour .gitignore files as git does (with the repository's\n"
    "                   info/exclude; files git tracks stay) and .ignore files\n"
    "  --no-hidden      leave out files and folders whose names start with '.'\n"
    "  --max-filesize SIZE  skip files larger than SIZE bytes (suffix K, M or G),\n"
    "                   naming each on stderr\n";

int ParseListingOption(int argc, char** argv, int& i, ListingOptions& listing, std::string& problem) {
  const std::string a = argv[i];
  if (a == "--ignore-files") {
    listing.ignoreFiles = true;
    return 1;
  }
  if (a == "--no-hidden") {
    listing.skipHidden = true;
    return 1;
  }
  // Any other argument returns 0 with i untouched, so the caller can try its own options next.
  if (a != "-x" && a != "--exclude" && a != "--max-filesize") return 0;
  if (i + 1 >= argc) {
    problem = "'" + a + "' needs a value";
    return -1;
  }
  // i moves past the value even when the value is then rejected, so a -1 result leaves i on the
  // bad value.
  const std::string v = argv[++i];
  if (a == "--max-filesize") {
    if (ParseFileSize(v, &listing.maxFileSize)) return 1;
    problem = "--max-filesize takes a size such as 4096, 64K, 10M or 2G";
    return -1;
  }
  bool complete = true;
  const std::string masks = platform::CodePage::FromUtf8(v, &complete);
  if (!complete) {
    problem = "the exclude masks have no Shift-JIS form";
    return -1;
  }
  // Repeated excludes join with ';': "-x *.o -x build/" gives "*.o;build/".
  if (!listing.excludeMasks.empty()) listing.excludeMasks += ';';
  listing.excludeMasks += masks;
  return 1;
}

bool ParseThreads(const std::string& value, unsigned* threads) {
  // At most four digits, so the largest value is 9999 and stoul cannot overflow; "0" parses but
  // the result is false.
  if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos) return false;
  *threads = static_cast<unsigned>(std::stoul(value));
  return *threads > 0;
}

PrintRows::PrintRows(std::function<std::string(const CSearchResult&)> format)
    : m_format(std::move(format)), m_terminal(::isatty(STDOUT_FILENO) != 0),
      m_lastFlush(std::chrono::steady_clock::now()) {}

// All rows of the batch become one string, so each call makes a single write to cout.
bool PrintRows::Receive(std::vector<std::unique_ptr<CSearchResult>>& rows) {
  std::string out;
  for (const auto& row : rows) {
    out += platform::CodePage::ToUtf8(m_format(*row));
    out += '\n';
  }
  m_count += rows.size();
  std::cout << out;
  // The rows of each file as soon as every earlier file is done: at once on
  // a terminal, and into a pipe or file a few times a second, not one write
  // per file.
  const auto now = std::chrono::steady_clock::now();
  // Into a pipe, batches arriving within 100 ms of the last flush stay buffered until a later call
  // flushes or cout is flushed elsewhere.
  if (m_terminal || now - m_lastFlush >= std::chrono::milliseconds(100)) {
    std::cout.flush();
    m_lastFlush = now;
  }
  return true;
}

namespace {

// Rows printed while the progress line is drawn start on a wiped line.
class BesideProgress : public RowReceiver {
 public:
  BesideProgress(RowReceiver* inner, TerminalProgress& progress) : m_inner(inner), m_progress(progress) {}
  bool Receive(std::vector<std::unique_ptr<CSearchResult>>& rows) override {
    // An empty batch leaves the progress line as it is.
    if (!rows.empty()) m_progress.ClearLine();
    return m_inner->Receive(rows);
  }

 private:
  RowReceiver* m_inner;
  TerminalProgress& m_progress;
};

}  // namespace

RunOutcome RunWithProgress(int commandKind, CSearchListDoc& doc, const char* command, unsigned threads,
                           RowReceiver* receiver, bool useIndex, bool trustFolders) {
  // The progress object is told whether stderr is a terminal.
  TerminalProgress progress(::isatty(STDERR_FILENO) != 0);
  // The token comes first: a Ctrl+C from the moment the handler is in place
  // stops this command, and nothing clears it.
  const platform::StopToken stop = platform::StopToken::Create();
  StopOnSignal stopOnSignal(stop);
  doc.Rows().SetUnshown();
  CCommandThread thread(commandKind, &doc, &progress, stop);
  thread.SetThreads(threads);
  thread.SetUseIndex(useIndex);
  thread.SetTrustFolders(trustFolders);
  BesideProgress beside(receiver, progress);
  // Without a receiver the thread gets none, and its rows go into doc.
  thread.SetRowReceiver(receiver ? &beside : nullptr);
  thread.Run();
  progress.Finished();
  RunOutcome outcome;
  outcome.notSearched = progress.SomethingNotSearched();
  // notSearched is reported whether or not the run was interrupted; stopped is set only when the
  // signal handler saw one.
  if (!stopOnSignal.Interrupted()) return outcome;
  std::cerr << "korvane-cli " << command << ": stopped; keeping what was found\n";
  outcome.stopped = true;
  return outcome;
}
