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

int FileKindFromName(const std::string& name) {
  const char* names[] = {"text", "c", "vb", "java"};
  for (int k = 0; k < 4; ++k)
    if (name == names[k]) return k;
  return -1;
}

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  return s.size() >= n && CompareAsciiNoCase(std::string_view(s).substr(s.size() - n), suffix) == 0;
}

MessageWatch::MessageWatch()
    : m_responder([this](const std::string& text, unsigned style) {
        unsigned icon = style & MB_ICONMASK;
        if (icon == MB_ICONSTOP || icon == MB_ICONEXCLAMATION) m_errorShown = true;
        std::cerr << "\n";  // off a progress line that may still be open
        return StderrMessageResponder(text, style);
      }) {}

bool SetSearchFolder(CSearchListDoc& doc, const std::string& folder, const char* command) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::cerr << "korvane-cli " << command << ": no such folder: " << folder << "\n";
    return false;
  }
  bool complete = true;
  doc.m_strFolder = platform::CodePage::FromUtf8(platform::PathNames::FullPath(folder), &complete);
  if (!complete) {
    std::cerr << "korvane-cli " << command << ": the folder name has no Shift-JIS form: " << folder << "\n";
    return false;
  }
  return true;
}

bool ParseThreads(const std::string& value, unsigned* threads) {
  if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos) return false;
  *threads = static_cast<unsigned>(std::stoul(value));
  return *threads > 0;
}

bool PrintRows::Receive(std::vector<std::unique_ptr<CSearchResult>>& rows) {
  std::string out;
  for (const auto& row : rows) {
    out += platform::CodePage::ToUtf8(m_format(*row));
    out += '\n';
  }
  m_count += rows.size();
  std::cout << out;
  std::cout.flush();  // the rows of each file as soon as every earlier file is done
  return true;
}

namespace {

// Rows printed while the progress line is drawn start on a wiped line.
class BesideProgress : public RowReceiver {
 public:
  BesideProgress(RowReceiver* inner, TerminalProgress& progress) : m_inner(inner), m_progress(progress) {}
  bool Receive(std::vector<std::unique_ptr<CSearchResult>>& rows) override {
    if (!rows.empty()) m_progress.ClearLine();
    return m_inner->Receive(rows);
  }

 private:
  RowReceiver* m_inner;
  TerminalProgress& m_progress;
};

}  // namespace

bool RunWithProgress(int commandKind, CSearchListDoc& doc, const char* command, unsigned threads,
                     RowReceiver* receiver) {
  TerminalProgress progress(::isatty(STDERR_FILENO) != 0);
  // The token comes first: a Ctrl+C from the moment the handler is in place
  // stops this command, and nothing clears it.
  const platform::StopToken stop = platform::StopToken::Create();
  StopOnSignal stopOnSignal(stop);
  doc.Rows().SetUnshown();
  CCommandThread thread(commandKind, &doc, &progress, stop);
  thread.SetThreads(threads);
  BesideProgress beside(receiver, progress);
  thread.SetRowReceiver(receiver ? &beside : nullptr);
  thread.Run();
  progress.Finished();
  if (!stopOnSignal.Interrupted()) return false;
  std::cerr << "korvane-cli " << command << ": stopped; keeping what was found\n";
  return true;
}
