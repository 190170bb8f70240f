#include "cli/SearchCommand.h"

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "cli/TerminalProgress.h"
#include "engine/ZorbSearch.h"
#include "framework/MessageBox.h"
#include "model/CKeyListDoc.h"
#include "model/ConditionSetCsv.h"
#include "model/FileKind.h"
#include "platform/CodePage.h"
#include "platform/NamedFlag.h"
#include "platform/PathNames.h"
#include "search/CCommandThread.h"

namespace {

constexpr const char kUsage[] =
    "usage: korvane-cli search FOLDER [-r] [-m MASKS] [-k text|c|vb|java]\n"
    "                          [--conditions FILE.csv] [KEYWORD-OPTIONS] KEYWORD... [-o OUT]\n"
    "  -r               search subfolders too\n"
    "  -m MASKS         file masks separated by ';' (default *.*)\n"
    "  -k KIND          file kind: text (default), c, vb or java\n"
    "  --conditions F   read the conditions from a condition-set CSV file\n"
    "  -o OUT           save the result list: OUT.csv as CSV, any other name as .kls\n"
    "keyword options apply to every keyword that follows them:\n"
    "  -i ignore case   -w whole words   -z ignore full/half width\n"
    "  -c skip comments -g wildcards (* and ?)   -n N report word N (0 found, 1 next,\n"
    "  2 previous, 3 after the next, 4 before the previous)   -0 back to no options\n"
    "  -e KEYWORD       a keyword that starts with '-'\n"
    "exit status: 0 something found, 1 nothing found, 2 error\n";

int Usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "korvane-cli search: " << problem << "\n";
  std::cerr << kUsage;
  return 2;
}

bool EndsWith(const std::string& s, const char* suffix) {
  std::size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

// Ctrl+C and termination requests stop the search; what was found is kept.
class StopOnSignal {
 public:
  StopOnSignal() {
    sigemptyset(&m_set);
    sigaddset(&m_set, SIGINT);
    sigaddset(&m_set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &m_set, &m_old);
    m_waiter = std::thread([this] {
      int sig = 0;
      while (sigwait(&m_set, &sig) == 0) {
        if (sig == SIGTERM && m_quit) return;  // our own wake-up
        platform::NamedFlag::OpenOrCreate(kZorbStopEventName).Set();
        m_interrupted = true;
      }
    });
  }
  ~StopOnSignal() {
    m_quit = true;
    pthread_kill(m_waiter.native_handle(), SIGTERM);
    m_waiter.join();
    pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
  }
  bool Interrupted() const { return m_interrupted; }

 private:
  sigset_t m_set{}, m_old{};
  std::atomic<bool> m_quit{false};
  std::atomic<bool> m_interrupted{false};
  std::thread m_waiter;
};

struct KeywordOptions {
  std::int32_t ignoreCase = 0, wholeWord = 0, ignoreWidth = 0, skipComments = 0, wildcard = 0;
  std::int32_t outputWord = 0;
};

}  // namespace

int RunSearchCommand(int argc, char** argv) {
  std::string folder, masks = "*.*", conditionsFile, output;
  bool subFolders = false;
  int kind = kFileKindText;
  KeywordOptions opts;
  std::vector<std::unique_ptr<CSearchCond>> keywords;
  bool onlyKeywords = false;

  auto addKeyword = [&](const std::string& utf8) -> bool {
    bool complete = true;
    auto cond = std::make_unique<CSearchCond>();
    cond->m_strKeyword = platform::CodePage::FromUtf8(utf8, &complete);
    if (!complete || cond->m_strKeyword.empty()) return false;
    cond->m_nIgnoreCase = opts.ignoreCase;
    cond->m_nWholeWord = opts.wholeWord;
    cond->m_nIgnoreWidth = opts.ignoreWidth;
    cond->m_nSkipComments = opts.skipComments;
    cond->m_nWildcard = opts.wildcard;
    cond->m_nOutputWord = opts.outputWord;
    keywords.push_back(std::move(cond));
    return true;
  };

  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (onlyKeywords || a.empty() || a[0] != '-' || a == "-") {
      if (folder.empty() && !onlyKeywords) {
        folder = a;
      } else if (!addKeyword(a)) {
        return Usage("the keyword '" + a + "' is empty or has no Shift-JIS form");
      }
      continue;
    }
    if (a == "--") {
      onlyKeywords = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "-r") {
      subFolders = true;
    } else if (a == "-m" || a == "-k" || a == "-o" || a == "-n" || a == "-e" || a == "--conditions") {
      const char* v = value();
      if (!v) return Usage("'" + a + "' needs a value");
      std::string s = v;
      if (a == "-m") {
        masks = s;
      } else if (a == "-o") {
        output = s;
      } else if (a == "--conditions") {
        conditionsFile = s;
      } else if (a == "-e") {
        if (folder.empty()) return Usage("give the folder before the keywords");
        if (!addKeyword(s)) return Usage("the keyword '" + s + "' is empty or has no Shift-JIS form");
      } else if (a == "-n") {
        if (s.size() != 1 || s[0] < '0' || s[0] > '4') return Usage("-n takes 0 to 4");
        opts.outputWord = s[0] - '0';
      } else {
        const char* names[] = {"text", "c", "vb", "java"};
        kind = -1;
        for (int k = 0; k < 4; ++k)
          if (s == names[k]) kind = k;
        if (kind < 0) return Usage("unknown file kind '" + s + "'");
      }
    } else if (a.size() >= 2 && a[1] != '-' && a.find_first_not_of("iwzcg0", 1) == std::string::npos) {
      for (char c : a.substr(1)) {
        switch (c) {
          case 'i': opts.ignoreCase = 1; break;
          case 'w': opts.wholeWord = 1; break;
          case 'z': opts.ignoreWidth = 1; break;
          case 'c': opts.skipComments = 1; break;
          case 'g': opts.wildcard = 1; break;
          case '0': opts = KeywordOptions{}; break;
        }
      }
    } else {
      return Usage("unknown option '" + a + "'");
    }
  }
  if (folder.empty()) return Usage("no folder given");
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::cerr << "korvane-cli search: no such folder: " << folder << "\n";
    return 2;
  }

  // Errors, and files that could not be searched, make the exit status 2;
  // every message is printed.
  bool errorShown = false;
  ScopedMessageResponder responder([&](const std::string& text, unsigned style) {
    unsigned icon = style & MB_ICONMASK;
    if (icon == MB_ICONSTOP || icon == MB_ICONEXCLAMATION) errorShown = true;
    std::cerr << "\n";
    return StderrMessageResponder(text, style);
  });

  CKeyListDoc doc;
  doc.OnNewDocument();
  bool complete = true;
  doc.m_strFolder = platform::CodePage::FromUtf8(platform::PathNames::FullPath(folder), &complete);
  if (!complete) {
    std::cerr << "korvane-cli search: the folder name has no Shift-JIS form: " << folder << "\n";
    return 2;
  }
  doc.m_strFileMask = platform::CodePage::FromUtf8(masks, &complete);
  if (!complete) return Usage("the masks have no Shift-JIS form");
  doc.m_bSubFolders = subFolders ? 1 : 0;
  doc.m_nFileKind = kind;
  if (!conditionsFile.empty() && !ReadConditionSet(conditionsFile, doc.m_conditions)) return 2;
  for (auto& k : keywords) doc.m_conditions.push_back(std::move(k));
  if (doc.m_conditions.empty()) return Usage("no keyword given");

  TerminalProgress progress(::isatty(STDERR_FILENO) != 0);
  {
    StopOnSignal stopOnSignal;
    CCommandThread command(kCommandKeywordSearch, &doc, &progress);
    command.Run();
    progress.Finished();
    if (stopOnSignal.Interrupted()) std::cerr << "korvane-cli search: stopped; keeping what was found\n";
  }

  const CResultRows& rows = doc.Rows();
  if (output.empty()) {
    for (int r = 0; r < rows.GetCount(); ++r) {
      const CSearchResult* res = rows.GetAt(r);
      std::string line = res->m_strFile + ":" + res->m_strLine + ":" + res->m_strClass + ":" +
                         res->m_strFunction + ":" + res->m_strText;
      std::cout << platform::CodePage::ToUtf8(line) << "\n";
    }
    std::cout.flush();
  } else {
    bool saved = EndsWith(output, ".csv") ? doc.WriteCsv(output) : doc.OnSaveDocument(output);
    if (!saved) return 2;
  }
  if (errorShown) return 2;
  return rows.GetCount() > 0 ? 0 : 1;
}
