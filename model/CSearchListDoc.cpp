/*
 * Backs a search result list document. It refuses new or opened documents at the display limit,
 * archives the settings and the result rows, and reads and writes rows as CSV in batches. It marks
 * the list as cut or stopped, keeping those marks per path in an installed store. It hands its
 * rows and conditions to a function structure document. Rows always go through m_rows, so the
 * display count and the observer follow every change.
 */
#include "model/CSearchListDoc.h"

#include <algorithm>
#include <new>
#include <utility>

#include "framework/CArchive.h"
#include "framework/FileError.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "model/SearchSettings.h"
#include "model/CFuncTreeDoc.h"
#include "model/CsvFile.h"
#include "model/DisplayedItems.h"
#include "model/ResultCsv.h"

namespace {

// Rows of a CSV file reach the list in batches of at most this many.
constexpr std::size_t kRowBatch = 1024;

void ReportOutOfMemory() { MessageBox(LoadString(ids::OutOfMemory), MB_ICONSTOP); }

}  // namespace

bool CSearchListDoc::CheckDisplayLimit() const {
  if (g_nDisplayedItems < DisplayedItemLimit()) return true;
  MessageBox(FormatString(ids::DisplayLimitDocuments, {std::to_string(DisplayedItemLimit())}),
             MB_ICONEXCLAMATION);
  return false;
}

bool CSearchListDoc::OnNewDocument() { return CheckDisplayLimit() && CDocument::OnNewDocument(); }

bool CSearchListDoc::OnOpenDocument(const std::string& path) {
  if (!CheckDisplayLimit() || !CDocument::OnOpenDocument(path)) return false;
  // Marks are taken from the store only after the open succeeded; with no store installed they
  // stay as they are.
  if (IncompleteListStore* store = IncompleteListStore::Installed()) m_savedMarks = store->Get(path);
  return true;
}

bool CSearchListDoc::OnSaveDocument(const std::string& path) {
  if (!CDocument::OnSaveDocument(path)) return false;
  // Stores the marks under the saved path, so that reopening it shows the list as incomplete.
  if (IncompleteListStore* store = IncompleteListStore::Installed()) store->Put(path, Incomplete());
  return true;
}

IncompleteMarks CSearchListDoc::Incomplete() const {
  IncompleteMarks marks = m_savedMarks;
  // A cut of the current rows overrides the saved limit, and stopped stays set once either source
  // sets it.
  if (m_rows.IsCut()) marks.cutAt = m_rows.CutAt();
  marks.stopped = marks.stopped || m_bStopped;
  return marks;
}

void CSearchListDoc::ForgetIncomplete() {
  m_bStopped = false;
  m_savedMarks = {};
}

std::string CSearchListDoc::MarkIfIncomplete(const std::string& text) const {
  const IncompleteMarks marks = Incomplete();
  std::string marked = text;
  // A current cut with other documents' rows names the limit and their count. Otherwise any saved
  // or current limit gets the plain cut mark, and stopped wraps whatever text results.
  if (m_rows.IsCut() && m_rows.OthersAtCut() > 0)
    marked = FormatString(ids::ListCutOthers,
                          {marked, std::to_string(marks.cutAt), std::to_string(m_rows.OthersAtCut())});
  else if (marks.cutAt != 0)
    marked = FormatString(ids::ListCut, {marked, std::to_string(marks.cutAt)});
  if (marks.stopped) marked = FormatString(ids::ListStopped, {marked});
  return marked;
}

std::string CSearchListDoc::GetFrameTitle() const { return MarkIfIncomplete(GetTitle()); }

void CSearchListDoc::DeleteContents() {
  m_rows.RemoveAllResults();
  m_conditions.clear();
  m_sortKeys.clear();
  m_bListingKnown = false;
  ForgetIncomplete();
}

void CSearchListDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    SearchSettings::Write(ar, m_strFolder, m_bSubFolders, m_strFileMask, m_nFileKind, m_conditions);
    std::vector<CSearchResult*> results = m_rows.GetResults();
    ar.WriteCount(results.size());
    for (const CSearchResult* result : results) ar.WriteObject(result);
    return;
  }

  // Everything is read before the document changes, so a damaged file leaves
  // no half-read settings behind. Objects stay alive until the end of the
  // read, as a back reference may name any of them.
  // Rows past the display limit are not read at all: one past it is enough
  // for the limit's message when the rows are inserted.
  SearchSettings settings = SearchSettings::Read(ar);
  std::vector<std::unique_ptr<CSearchResult>> results;
  const std::uint32_t count = ar.ReadCount();
  // With limit 1000 and 990 shown, room is 11: 11 rows are read, 10 fit and the 11th brings the
  // message. At or past the limit, one row is still read so the refusal is reported.
  const int room = DisplayedItemLimit() - g_nDisplayedItems + 1;
  for (std::uint32_t n = std::min(count, static_cast<std::uint32_t>(std::max(room, 1))); n > 0; --n)
    results.push_back(ReadOwnedObject<CSearchResult>(ar));

  m_strFolder = std::move(settings.folder);
  m_bSubFolders = settings.subFolders;
  m_strFileMask = std::move(settings.fileMask);
  m_nFileKind = settings.fileKind;
  m_conditions = std::move(settings.conditions);
  // A refusal has already shown its message here, so the result is not needed.
  m_rows.InsertResults(std::move(results));
}

bool CSearchListDoc::AddSearchRows(std::vector<std::unique_ptr<CSearchResult>> rows) {
  bool ok = false;
  try {
    // After bad_alloc ok stays false. The document is still marked modified, since rows may have
    // been added before the failure.
    ok = m_rows.InsertResults(std::move(rows));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
  SetModifiedFlag();
  return ok;
}

bool CSearchListDoc::ReadCsv(const std::string& path) {
  std::vector<std::unique_ptr<CSearchResult>> batch;
  bool refused = false;
  CsvRead read = ReadCsvFile(path, [&](std::vector<std::string>& fields) {
    // Fields that yield no result are skipped.
    if (auto result = ResultFromCsvFields(fields)) batch.push_back(std::move(result));
    if (batch.size() < kRowBatch) return true;
    // Exchanging empties the batch. Returning false stops the read at the first refusal.
    refused = !m_rows.InsertResults(std::exchange(batch, {}));  // a refusal was reported
    return !refused;
  });
  if (read == CsvRead::NotOpened) return false;
  // The last, partial batch is inserted unless a refusal already stopped the read.
  if (!refused && !m_rows.InsertResults(std::move(batch))) refused = true;
  SetModifiedFlag();
  // True only when the whole file was read and no row was refused.
  return read == CsvRead::Done && !refused;
}

bool CSearchListDoc::WriteCsv(const std::string& path) const {
  const std::vector<CSearchResult*> results = m_rows.GetResults();
  std::size_t next = 0;
  return WriteCsvFile(path, [&](std::string& line) {
    // Returning false ends the file after the last row.
    if (next == results.size()) return false;
    std::vector<std::string> columns = ResultCsvColumns(*results[next++]);
    line.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) line += ',';
      line += columns[i];
    }
    return true;
  });
}

bool CSearchListDoc::CreateFuncTree(CFuncMap& funcMap, CFuncTreeDoc& tree) const {
  std::vector<std::unique_ptr<CSearchCond>> conditions;
  try {
    // The copies are made before the tree is touched, so a bad_alloc leaves it as it was.
    for (const auto& condition : m_conditions) {
      conditions.push_back(std::make_unique<CSearchCond>());
      conditions.back()->Assign(*condition);
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  tree.m_strFolder = m_strFolder;
  tree.m_bSubFolders = m_bSubFolders;
  tree.m_strFileMask = m_strFileMask;
  tree.m_nFileKind = m_nFileKind;
  tree.m_conditions = std::move(conditions);
  // Moves funcMap's classes into the tree, leaving funcMap empty.
  tree.m_funcMap.ShareTopLevel(funcMap);
  // The tree reads source lines in this list's encoding.
  return tree.BuildFromKeywordList(m_rows, m_encoding);
}
