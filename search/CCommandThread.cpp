#include "search/CCommandThread.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "engine/ZorbSearch.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "model/AppHelpers.h"
#include "model/CSearchListDoc.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DirectoryList.h"

namespace {

constexpr const char kMaskOptions[] = "01010100";  // ignore case, whole words, wildcard

std::uint32_t Now() { return static_cast<std::uint32_t>(platform::Clock::NowMilliseconds()); }

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n";
  std::size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

std::thread CCommandThread::Start() {
  return std::thread([this] { Run(); });
}

void CCommandThread::Run() {
  switch (m_nCommand) {
    case kCommandKeywordSearch: RunKeywordSearch(false); break;
    case kCommandFunctionSearch: RunFunctionSearch(); break;
    case kCommandStructureSearch: RunKeywordSearch(true); break;
    default: break;
  }
}

platform::EncodingChoice CCommandThread::Encoding() const {
  return m_pDocument ? m_pDocument->m_encoding : platform::EncodingChoice::Auto;
}

void CCommandThread::Report() {
  if (m_pDialog && m_pDialog->IsAlive()) m_pDialog->Refresh();
}

void CCommandThread::RunKeywordSearch(bool /*structure: the delimiter sets are the same*/) {
  RunSearch(false);
}

void CCommandThread::RunFunctionSearch() { RunSearch(true); }

void CCommandThread::RunSearch(bool functionList) {
  platform::NamedFlag stop = platform::NamedFlag::Create(kZorbStopEventName);
  const bool alive = m_pDialog && m_pDialog->IsAlive();
  if (alive) m_pDialog->Fields().m_strStatus = LoadString(ids::SearchStarting);
  Report();

  char mode[16];
  std::snprintf(mode, sizeof mode, functionList ? "%d11" : "%d01", m_pDocument->m_nFileKind);
  std::string keywords, options;
  if (functionList) {
    options = "00000000";
  } else {
    for (const auto& cond : m_pDocument->m_conditions) {
      if (!cond) continue;
      if (!keywords.empty()) keywords += '\n';
      keywords += cond->m_strKeyword;
      if (!options.empty()) options += '\n';
      options += cond->GetOptionString();
    }
  }
  std::string masks, maskOptions;
  SplitMasks(m_pDocument->m_strFileMask, masks, maskOptions);

  std::vector<std::string> files;
  std::vector<std::uint32_t> sizes;
  std::uint64_t total = 0;
  if (!CollectFiles(m_pDocument->m_strFolder, m_pDocument->m_bSubFolders != 0, masks, maskOptions,
                    &stop, files, &sizes, &total)) {
    if (m_pDialog && m_pDialog->IsAlive()) m_pDialog->Finished();
    return;
  }

  const std::string output = MakeTempFileName();
  if (output.empty()) {
    MessageBox(LoadString(ids::UnexpectedSearchError), MB_ICONSTOP);
    if (m_pDialog && m_pDialog->IsAlive()) m_pDialog->Finished();
    return;
  }
  if (m_pDialog && m_pDialog->IsAlive()) {
    ProgressFields& f = m_pDialog->Fields();
    f.m_nStartTime = Now();
    f.m_nTotalBytes = static_cast<std::uint32_t>(total);
    f.m_bTiming = 1;
  }

  std::uint32_t done = 0;
  const int count = static_cast<int>(files.size());
  for (int i = 0; i < count; ++i) {
    if (stop.IsSet()) break;
    const std::string& path = files[static_cast<std::size_t>(i)];
    const std::string shown = platform::CodePage::FromUtf8(path);
    if (m_pDialog && m_pDialog->IsAlive()) {
      ProgressFields& f = m_pDialog->Fields();
      f.m_strStatus =
          FormatString(ids::SearchingFile, {std::to_string(i + 1), std::to_string(count)});
      f.m_strCurrentFile = shown;
      f.m_nNowTime = Now();
      f.m_nDoneBytes = done;
    }
    Report();
    done += sizes[static_cast<std::size_t>(i)];

    bool next = false, leave = false;
    while (!next && !leave) {
      std::uint32_t hits = 0;
      int rc = ZorbSearchFile(path.c_str(), mode, keywords.c_str(), options.c_str(), output.c_str(),
                              kGeneralDelimiters, &hits, Encoding());
      if (rc == kZorbOk) {
        if (!m_pDocument->LoadEngineOutput(output, shown)) leave = true;
        next = true;
      } else if (rc == kZorbCannotOpen) {
        int answer = MessageBox(FormatString(ids::FileInUse, {GetFileNamePart(shown)}),
                                MB_RETRYCANCEL | MB_ICONEXCLAMATION);
        if (answer != IDRETRY) next = true;
      } else if (rc > 0) {
        next = true;  // the file vanished
      } else if (rc == kZorbStopped) {
        leave = true;
      } else {
        MessageBox(LoadString(ids::UnexpectedSearchError), MB_ICONSTOP);
        leave = true;
      }
    }
    if (leave) break;
  }
  ::unlink(output.c_str());

  if (m_pDialog && m_pDialog->IsAlive()) {
    ProgressFields& f = m_pDialog->Fields();
    f.m_nNowTime = Now();
    f.m_nDoneBytes = done;
    m_pDialog->Refresh();
    // Keep the final state visible for a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (m_pDialog->IsAlive()) m_pDialog->Finished();
  }
}

void CCommandThread::SplitMasks(const std::string& text, std::string& masks,
                                std::string& maskOptions) {
  masks.clear();
  maskOptions.clear();
  std::size_t start = 0;
  for (;;) {
    std::size_t semi = text.find(';', start);
    std::string mask = Trim(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (!mask.empty()) {
      if (!masks.empty()) masks += '\n';
      masks += mask;
      if (!maskOptions.empty()) maskOptions += '\n';
      maskOptions += kMaskOptions;
    }
    if (semi == std::string::npos || semi + 1 >= text.size()) break;
    start = semi + 1;
  }
}

bool CCommandThread::CollectFiles(const std::string& folder, bool subFolders,
                                  const std::string& masks, const std::string& maskOptions,
                                  platform::NamedFlag* stopLock, std::vector<std::string>& files,
                                  std::vector<std::uint32_t>* sizes, std::uint64_t* totalSize) {
  const bool single = masks.find('\n') == std::string::npos;
  const bool testNames = !(single && !subFolders);
  const std::string pattern = testNames ? "*.*" : platform::CodePage::ToUtf8(masks);
  return CollectInFolder(platform::CodePage::ToUtf8(folder), subFolders, masks, maskOptions,
                         testNames, pattern, stopLock, files, sizes, totalSize);
}

bool CCommandThread::CollectInFolder(const std::string& fsFolder, bool subFolders,
                                     const std::string& masks, const std::string& maskOptions,
                                     bool testNames, const std::string& pattern,
                                     platform::NamedFlag* stopLock, std::vector<std::string>& files,
                                     std::vector<std::uint32_t>* sizes, std::uint64_t* totalSize) {
  std::vector<platform::DirectoryEntry> entries;
  if (!platform::DirectoryList::Read(fsFolder, entries)) return true;  // nothing found
  for (const platform::DirectoryEntry& e : entries) {
    // A single mask without subfolders is the listing's own pattern.
    if (!testNames && !platform::DirectoryList::MatchesPattern(pattern, e.name)) continue;
    if (stopLock && stopLock->IsSet()) return false;
    if (m_pDialog && m_pDialog->IsAlive()) {
      ProgressFields& f = m_pDialog->Fields();
      f.m_strDone = FormatString(
          ids::ListingCount,
          {std::to_string(files.size()),
           FormatFileSize(static_cast<std::int32_t>(totalSize ? *totalSize : 0))});
      f.m_strStatus = LoadString(ids::ListingFiles);
    }
    Report();
    if (e.name == "." || e.name == "..") continue;
    const std::string path = JoinPath(fsFolder, e.name);
    if (e.isFolder) {
      if (subFolders && !CollectInFolder(path, subFolders, masks, maskOptions, testNames, pattern,
                                         stopLock, files, sizes, totalSize))
        return false;
      continue;
    }
    bool representable = true;
    const std::string name = platform::CodePage::FromUtf8(e.name, &representable);
    if (!representable || platform::CodePage::ToUtf8(name) != e.name) {
      if (m_pDialog) m_pDialog->NameNotRepresentable(path);
      continue;
    }
    if (testNames) {
      std::uint32_t hits = 0;
      int rc = ZorbSearchText(name.c_str(), "000", masks.c_str(), maskOptions.c_str(), "",
                              kPathDelimiters, &hits);
      if (rc == kZorbStopped) return false;
      if (rc != kZorbOk || hits == 0) continue;
    }
    if (IsTextFile(path.c_str(), Encoding()) != 0) continue;
    files.push_back(path);
    if (sizes) sizes->push_back(static_cast<std::uint32_t>(e.size));
    if (totalSize) *totalSize += e.size;
  }
  return true;
}
