#include "search/CCommandThread.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <system_error>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/ParallelSearch.h"
#include "engine/Searcher.h"
#include "framework/MessageBox.h"
#include "index/FileStamp.h"
#include "index/IndexStore.h"
#include "framework/StringTable.h"
#include "model/AppHelpers.h"
#include "model/CSearchListDoc.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DirectoryList.h"
#include "search/ListingFilter.h"
#include "search/NameMasks.h"
#include "search/SearchIndexUse.h"
#include "search/SearchPlans.h"

namespace {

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

// The default receiver: the result document's rows, through the display
// when there is one (a display on another thread adds them on its own).
class DocumentRows : public RowReceiver {
 public:
  DocumentRows(CSearchListDoc& doc, CommandReporter* display) : m_doc(doc), m_display(display) {}
  bool Receive(std::vector<std::unique_ptr<CSearchResult>>& rows) override {
    return m_display ? m_display->CommitRows(m_doc, std::move(rows))
                     : CommandReporter::InsertRows(m_doc, std::move(rows));
  }

 private:
  CSearchListDoc& m_doc;
  CommandReporter* m_display;
};

// Why a listed entry that holds no file to search is left out.
SkipReason SkipReasonOf(platform::EntryProblem problem) {
  switch (problem) {
    case platform::EntryProblem::BrokenLink: return SkipReason::BrokenLink;
    case platform::EntryProblem::LinkLoop: return SkipReason::LinkLoop;
    case platform::EntryProblem::NotRegular: return SkipReason::NotRegular;
    default: return SkipReason::Unreadable;
  }
}

// The rows of one file, as the output file's fields would give them.
std::vector<std::unique_ptr<CSearchResult>> MakeRows(const std::vector<HitRecord>& records,
                                                     const std::string& file, bool functionList) {
  std::vector<std::unique_ptr<CSearchResult>> rows;
  rows.reserve(records.size());
  for (const HitRecord& r : records) {
    auto row = std::make_unique<CSearchResult>();
    row->m_strLine = std::to_string(r.line);
    row->m_strName = r.word;
    row->m_strClass = r.className;
    row->m_strFunction = r.function;
    row->m_strStepCount = std::to_string(r.stepCount);
    row->m_strLineCount = std::to_string(r.lineCount);
    row->m_strText = r.lineText;
    row->m_strFile = file;
    if (!functionList) {
      row->m_nMatchStart = static_cast<std::int32_t>(r.matchStart - r.lineStart);
      row->m_nMatchEnd = static_cast<std::int32_t>(r.matchEnd - r.lineStart);
      row->m_nCondition = static_cast<std::int32_t>(r.condition);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

CCommandThread::CCommandThread(int command, CSearchListDoc* document, CommandReporter* dialog,
                               platform::StopToken stop)
    : m_nCommand(command), m_pDocument(document), m_pDialog(dialog), m_stop(std::move(stop)) {
  if (document) m_listing = document->m_listing;
}

std::thread CCommandThread::Start() const {
  return std::thread([command = *this]() mutable { command.Run(); });
}

void CCommandThread::Run() {
  // The command may run on a thread of its own: nothing may escape it, and
  // the display must hear of the end however it came.
  try {
    switch (m_nCommand) {
      case kCommandKeywordSearch: RunKeywordSearch(false); break;
      case kCommandFunctionSearch: RunFunctionSearch(); break;
      case kCommandStructureSearch: RunKeywordSearch(true); break;
      default: break;
    }
    return;
  } catch (const std::bad_alloc&) {
    Ask(LoadString(ids::OutOfMemory), MB_ICONSTOP);
  } catch (const std::system_error&) {  // a worker thread could not be started
    Ask(LoadString(ids::UnexpectedSearchError), MB_ICONSTOP);
  }
  if (m_pDialog && m_pDialog->IsAlive()) m_pDialog->Finished();
}

platform::EncodingChoice CCommandThread::Encoding() const {
  return m_pDocument ? m_pDocument->m_encoding : platform::EncodingChoice::Auto;
}

void CCommandThread::Skipped(const std::string& path, SkipReason reason) {
  if (m_pDialog) m_pDialog->FileSkipped(path, reason);
}

void CCommandThread::Skipped(FileList& list, const std::string& path, SkipReason reason) {
  if (list.deferred) list.deferred->push_back({list.files.size(), {path, reason}});
  else Skipped(path, reason);
}

void CCommandThread::Report() {
  if (m_pDialog && m_pDialog->IsAlive()) m_pDialog->Refresh();
}

int CCommandThread::Ask(const std::string& text, unsigned style) {
  return m_pDialog ? m_pDialog->Ask(text, style) : MessageBox(text, style);
}

void CCommandThread::RunKeywordSearch(bool /*structure: the delimiter sets are the same*/) {
  RunSearch(false);
}

void CCommandThread::RunFunctionSearch() { RunSearch(true); }

void CCommandThread::RunSearch(bool functionList) {
  const platform::StopToken& stop = m_stop;
  const bool alive = m_pDialog && m_pDialog->IsAlive();
  if (alive) m_pDialog->Fields().m_strStatus = LoadString(ids::SearchStarting);
  Report();

  // Compiled once; every worker's searcher shares it.
  CompiledConditions conditions;
  const int compiled = conditions.Compile(functionList ? FunctionSearchPlan(m_pDocument->m_nFileKind)
                                                       : KeywordSearchPlan(m_pDocument->m_conditions,
                                                                           m_pDocument->m_nFileKind));
  const std::vector<std::string> masks = SplitMasks(m_pDocument->m_strFileMask);
  // Without a usable index every listed file is searched, as always.
  SearchIndexUse index;
  if (m_useIndex && !functionList && compiled == kZorbOk &&
      index.Load(platform::CodePage::ToUtf8(m_pDocument->m_strFolder), Encoding(),
                 KeywordSearchPlan(m_pDocument->m_conditions, m_pDocument->m_nFileKind).keywords, m_trustFolders))
    m_pIndex = &index;
  struct Unset {
    const SearchIndexUse*& index;
    ~Unset() { index = nullptr; }
  } unset{m_pIndex};
  std::vector<std::string> files;
  std::vector<std::uint64_t> sizes;
  std::uint64_t total = 0;
  const std::uint32_t startTime = Now();

  DocumentRows toDocument(*m_pDocument, m_pDialog);
  RowReceiver& receiver = m_pReceiver ? *m_pReceiver : toDocument;
  std::uint64_t done = 0;
  // The file count is the listing's so far while the listing goes on.
  auto report = [&](std::size_t i) {
    if (m_pDialog && m_pDialog->IsAlive()) {
      ProgressFields& f = m_pDialog->Fields();
      f.m_strStatus = FormatString(ids::SearchingFile, {std::to_string(i + 1), std::to_string(files.size())});
      f.m_strCurrentFile = platform::CodePage::FromUtf8(files[i]);
      f.m_nNowTime = Now();
      f.m_nDoneBytes = done;
    }
    Report();
  };
  auto timing = [&] {
    if (m_pDialog && m_pDialog->IsAlive()) {
      ProgressFields& f = m_pDialog->Fields();
      f.m_nStartTime = startTime;
      f.m_nTotalBytes = total;
      f.m_bTiming = 1;
    }
  };

  if (compiled != kZorbOk) {
    // Nothing is read: the listing tests each file for text itself.
    FileList list{files, &sizes, &total, true, nullptr, nullptr};
    if (!CollectFilesInto(m_pDocument->m_strFolder, m_pDocument->m_bSubFolders != 0, masks, &stop, list)) {
      if (m_pDialog && m_pDialog->IsAlive()) m_pDialog->Finished();
      return;
    }
    timing();
    // The conditions cannot be searched: said once, as for the first file.
    if (!files.empty() && !stop.StopRequested()) {
      report(0);
      Ask(LoadString(ids::UnexpectedSearchError), MB_ICONSTOP);
    }
  } else {
    // Each file is read once, by the worker that searches it: whether it is
    // text at all is told from the start of what it read. Workers start on
    // the first files while the listing goes on; rows still come in list order.
    ParallelSearch search(conditions, m_nThreads, stop, Encoding());
    search.SetFolder(platform::CodePage::ToUtf8(m_pDocument->m_strFolder));
    bool searching = false;  // files are reported while the listing goes on
    auto start = [&](std::size_t index) {
      if (stop.StopRequested()) return false;
      searching = true;
      report(index);
      done += sizes[index];
      return true;
    };
    // What the listing left out is said in listing order, among the files
    // the search leaves out, whatever the workers' pace.
    std::vector<std::pair<std::size_t, SkippedFile>> deferred;
    std::size_t said = 0;
    auto sayDeferred = [&](std::size_t upTo) {
      for (; said < deferred.size() && deferred[said].first <= upTo; ++said)
        Skipped(deferred[said].second.path, deferred[said].second.reason);
    };
    auto commit = [&](std::size_t index, FileOutcome& outcome) {
      sayDeferred(index);
      const std::string& path = files[index];
      for (;;) {
        const int rc = outcome.rc;
        if (rc == kZorbOk && outcome.verdict != FileVerdict::Text) {
          // An empty file holds nothing to miss.
          if (outcome.verdict == FileVerdict::Unreadable) Skipped(path, SkipReason::Unreadable);
          else if (outcome.size > 0) Skipped(path, SkipReason::NotText);
          return true;
        }
        if (rc == kZorbOk) {
          if (stop.StopRequested()) return false;  // rows found after the stop are not loaded
          std::vector<std::unique_ptr<CSearchResult>> rows;
          try {
            rows = MakeRows(outcome.records, platform::CodePage::FromUtf8(path), functionList);
          } catch (const std::bad_alloc&) {
            Ask(LoadString(ids::OutOfMemory), MB_ICONSTOP);
            return false;
          }
          return receiver.Receive(rows);
        }
        if (rc == kZorbCannotOpen) {
          int answer = Ask(
              FormatString(ids::FileInUse, {GetFileNamePart(platform::CodePage::FromUtf8(path))}),
              MB_RETRYCANCEL | MB_ICONEXCLAMATION);
          if (answer != IDRETRY) {
            Skipped(path, SkipReason::Unreadable);
            return true;
          }
          outcome = search.SearchOne(path);
          continue;
        }
        // What concerns only this file is said, and the search goes on.
        if (rc == kZorbFileChanged || rc == kZorbTooLong) {
          Skipped(path, rc == kZorbFileChanged ? SkipReason::Changed : SkipReason::TooLong);
          return true;
        }
        if (rc > 0 || rc == kZorbReadFailed) {  // the file vanished, or a read failed
          Skipped(path, SkipReason::Unreadable);
          return true;
        }
        if (rc != kZorbStopped) Ask(LoadString(ids::UnexpectedSearchError), MB_ICONSTOP);
        return false;
      }
    };
    bool ended = false;  // a commit ended the search while the listing went on
    // Sizes are asked of the file system only for a progress display to show.
    const bool showing = m_pDialog && m_pDialog->IsAlive();
    FileList list{files, &sizes, &total, false, [&] {
                    search.Add(files.back(), showing ? sizes.back() : ParallelSearch::kUnknownSize);
                    ended = !search.CommitReady(start, commit);
                    return !ended;
                  }, &deferred, showing, &searching};
    const bool listed =
        CollectFilesInto(m_pDocument->m_strFolder, m_pDocument->m_bSubFolders != 0, masks, &stop, list);
    if (!listed && !ended) {
      sayDeferred(static_cast<std::size_t>(-1));
      if (m_pDialog && m_pDialog->IsAlive()) m_pDialog->Finished();
      return;
    }
    timing();
    search.End();
    if (!ended) search.CommitAll(start, commit);
    sayDeferred(static_cast<std::size_t>(-1));
  }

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

std::vector<std::string> CCommandThread::SplitMasks(const std::string& text) {
  std::vector<std::string> masks;
  std::size_t start = 0;
  for (;;) {
    std::size_t semi = text.find(';', start);
    std::string mask = Trim(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (!mask.empty()) masks.push_back(std::move(mask));
    if (semi == std::string::npos || semi + 1 >= text.size()) break;
    start = semi + 1;
  }
  return masks;
}

bool CCommandThread::CollectFiles(const std::string& folder, bool subFolders,
                                  const std::vector<std::string>& masks, const platform::StopToken* stop,
                                  std::vector<std::string>& files, std::vector<std::uint64_t>* sizes,
                                  std::uint64_t* totalSize, bool testText) {
  FileList list{files, sizes, totalSize, testText, nullptr, nullptr};
  return CollectFilesInto(folder, subFolders, masks, stop, list);
}

bool CCommandThread::CollectFilesInto(const std::string& folder, bool subFolders,
                                      const std::vector<std::string>& masks, const platform::StopToken* stop,
                                      FileList& list) {
  // Names are tested against masks compiled once for the whole listing, by
  // one rule whether subfolders are listed or not.
  NameMasks compiled(masks);
  const platform::StopToken never;
  const platform::StopToken& token = stop ? *stop : never;
  const std::string fsFolder = platform::CodePage::ToUtf8(folder);
  std::unique_ptr<ListingFilter> filter;
  if (ListingFilter::Needed(m_listing)) {
    filter = std::make_unique<ListingFilter>(m_listing, fsFolder, token);
    const std::string problem = filter->IgnoreError();
    if (!problem.empty() && m_pDialog) m_pDialog->IgnoreFilesUnreadable(problem);
  }
  NameTest names{&compiled, &token, filter.get()};
  return CollectInFolder(fsFolder, subFolders, names, list);
}

bool CCommandThread::CollectInFolder(const std::string& fsFolder, bool subFolders,
                                     const NameTest& names, FileList& list) {
  std::vector<std::string>& files = list.files;
  std::vector<platform::DirectoryEntry> entries;
  // The index compares each file's status with the one it was indexed with.
  const bool sized = list.sized || (names.filter && names.filter->LimitsSize()) || m_pIndex || m_pFolderRecord;
  FileStamp before;
  const bool record = m_pFolderRecord && FileStamp::Of(fsFolder, &before);
  std::vector<unsigned char> keptOut;  // per kept entry: ruled out as the index kept it
  const bool kept = m_pIndex && m_pIndex->KeptListing(fsFolder, entries, keptOut);
  if (!kept && !platform::DirectoryList::Read(fsFolder, entries, sized)) {  // nothing listed: said, not searched
    Skipped(list, fsFolder, SkipReason::Unreadable);
    return true;
  }
  if (record) m_pFolderRecord->push_back(StoredFolder{fsFolder, before, entries});
  if (names.filter) names.filter->FolderListed(fsFolder, entries);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    platform::DirectoryEntry& e = entries[i];
    if (names.stop->StopRequested()) return false;
    if (m_pDialog && m_pDialog->IsAlive()) {
      ProgressFields& f = m_pDialog->Fields();
      f.m_strDone = FormatString(
          ids::ListingCount,
          {std::to_string(files.size()),
           FormatFileSize(static_cast<std::int64_t>(list.total ? *list.total : 0))});
      // Once files are being searched, the status line is theirs.
      if (!list.searching || !*list.searching) f.m_strStatus = LoadString(ids::ListingFiles);
    }
    Report();
    if (e.name == "." || e.name == "..") continue;
    const std::string path = JoinPath(fsFolder, e.name);
    // A kept entry stands as it is only when the index rules the file out
    // by it; any other file's status is taken now.
    const bool keptRuledOut = kept && keptOut[i];
    if (kept && !e.isFolder && !keptRuledOut && !platform::DirectoryList::Restat(fsFolder, e)) continue;
    if (e.isFolder) {
      if (subFolders && names.filter && !names.filter->EnterFolder(path, e.name)) continue;
      if (subFolders && !CollectInFolder(path, subFolders, names, list))
        return false;
      continue;
    }
    if (names.filter && !names.filter->TakeFile(path, e.name)) continue;
    bool representable = true;
    // Plain ASCII names are the same bytes in CP932 and need no round trip.
    const bool ascii = std::all_of(e.name.begin(), e.name.end(), [](char c) { return (c & 0x80) == 0; });
    std::string converted;
    if (!ascii) converted = platform::CodePage::FromUtf8(e.name, &representable);
    const std::string& name = ascii ? e.name : converted;
    if (!ascii && (!representable || platform::CodePage::ToUtf8(name) != e.name)) {
      Skipped(list, path, SkipReason::NameHasNoCp932Form);
      continue;
    }
    const NameMasks::Result r = names.masks->Test(name, *names.stop);
    if (r == NameMasks::Result::Stopped) return false;
    if (r == NameMasks::Result::NoMatch) continue;
    if (e.problem != platform::EntryProblem::None) {
      Skipped(list, path, SkipReasonOf(e.problem));
      continue;
    }
    if (names.filter && names.filter->TooLarge(e.size)) {
      Skipped(list, path, SkipReason::TooLarge);
      continue;
    }
    if (m_pIndex && (keptRuledOut || m_pIndex->RulesOut(path, e))) continue;
    // 1: not text, 2: not readable. An empty file holds nothing to miss.
    if (list.testText) {
      if (const int verdict = IsTextFile(path.c_str(), Encoding()); verdict != 0) {
        if (verdict == 2) Skipped(path, SkipReason::Unreadable);
        else if (e.size > 0) Skipped(path, SkipReason::NotText);
        continue;
      }
    }
    files.push_back(path);
    if (list.sizes) list.sizes->push_back(e.size);
    if (list.total) *list.total += e.size;
    if (list.taken && !list.taken()) return false;
  }
  return true;
}
