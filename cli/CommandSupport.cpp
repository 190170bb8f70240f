#include "cli/CommandSupport.h"

#include <cctype>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/StopOnSignal.h"
#include "cli/TerminalProgress.h"
#include "model/CSearchListDoc.h"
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
  std::size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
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

bool RunWithProgress(int commandKind, CSearchListDoc& doc, const char* command) {
  TerminalProgress progress(::isatty(STDERR_FILENO) != 0);
  StopOnSignal stopOnSignal;
  CCommandThread thread(commandKind, &doc, &progress);
  thread.Run();
  progress.Finished();
  if (!stopOnSignal.Interrupted()) return false;
  std::cerr << "korvane-cli " << command << ": stopped; keeping what was found\n";
  return true;
}
