#include "model/CFuncTreeDoc.h"

#include <new>
#include <string>
#include <string_view>
#include <unordered_set>

#include "framework/CArchive.h"
#include "framework/CTextFile.h"
#include "framework/FileError.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "model/SearchSettings.h"
#include "model/CsvFile.h"
#include "model/CsvLine.h"
#include "model/DisplayedItems.h"
#include "model/FileLines.h"
#include "model/FuncTreeCsv.h"
#include "model/StructureSearch.h"

namespace {

bool CheckDisplayLimit() {
  if (g_nDisplayedItems < DisplayedItemLimit()) return true;
  MessageBox(FormatString(ids::DisplayLimitDocuments, {std::to_string(DisplayedItemLimit())}),
             MB_ICONEXCLAMATION);
  return false;
}

void ReportTreeOutOfMemory() { MessageBox(LoadString(ids::OutOfMemory), MB_ICONSTOP); }

}  // namespace

bool CFuncTreeDoc::OnNewDocument() { return CheckDisplayLimit() && CDocument::OnNewDocument(); }

bool CFuncTreeDoc::OnOpenDocument(const std::string& path) {
  return CheckDisplayLimit() && CDocument::OnOpenDocument(path);
}

void CFuncTreeDoc::DeleteContents() {
  m_funcMap.DeleteAll();
  m_callMap.DeleteAll();
  m_conditions.clear();
  NotifyReset();
}

void CFuncTreeDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    SearchSettings::Write(ar, m_strFolder, m_bSubFolders, m_strFileMask, m_nFileKind, m_conditions);
    m_funcMap.Serialize(ar);
    m_callMap.Serialize(ar);
    return;
  }

  // Read whole before the document changes; the objects live until the end
  // of the read, as a back reference may name any of them.
  SearchSettings settings = SearchSettings::Read(ar);
  CFuncMap funcMap;
  funcMap.Serialize(ar);
  CFuncCallMap callMap;
  callMap.Serialize(ar);

  m_strFolder = std::move(settings.folder);
  m_bSubFolders = settings.subFolders;
  m_strFileMask = std::move(settings.fileMask);
  m_nFileKind = settings.fileKind;
  m_conditions = std::move(settings.conditions);
  m_funcMap.Swap(funcMap);
  m_callMap.Swap(callMap);
  NotifyReset();
}

bool CFuncTreeDoc::BuildFromKeywordList(const CResultRows& rows, platform::EncodingChoice encoding) {
  bool ok = true;
  // The hits come file by file: one file's lines are kept at a time.
  FileLines file;
  std::string loaded;
  bool readable = false;
  const SourceLines lines = [&](const std::string& path, std::uint32_t number) -> std::optional<std::string_view> {
    if (path != loaded) {
      loaded = path;
      readable = file.Load(path, encoding);
    }
    if (!readable || number == 0 || number > file.Count()) return std::nullopt;
    return file.Line(number);
  };
  try {
    for (const CSearchResult* row : rows.GetResults()) {
      if (!IsCallSite(*row, m_nFileKind, lines)) continue;  // a member, variable or text of that name
      auto copy = std::make_unique<CSearchResult>();
      copy->Assign(*row);
      AddCall(std::move(copy));
    }
    AddUncalledFunctions();
  } catch (const std::bad_alloc&) {
    ReportTreeOutOfMemory();
    ok = false;
  }
  SetModifiedFlag();
  NotifyReset();
  return ok;
}

bool CFuncTreeDoc::AddCall(std::unique_ptr<CSearchResult> hit) {
  if (hit->m_strFunction.empty()) return false;                          // outside any function
  if (hit->m_strFunction == hit->m_strName) return false;                // its own name in its body
  if (!m_funcMap.Contains(hit->m_strClass, hit->m_strFunction)) return false;  // caller not listed
  if (!m_funcMap.Contains(hit->m_strClass, hit->m_strName)) hit->m_bOtherModule = 1;
  if (m_funcMap.ContainsModule(hit->m_strName)) return false;  // a class name, e.g. a constructor
  return m_callMap.Add(std::move(hit));  // only the first hit of a caller on a callee
}

void CFuncTreeDoc::AddUncalledFunctions() {
  // Every (class, callee) once, instead of asking every caller of the class
  // for every listed function: a large project has thousands of both.
  std::unordered_set<std::string> called;
  auto key = [](std::string_view cls, std::string_view name) {
    std::string k(cls);
    k += '\0';
    k += name;
    return k;
  };
  m_callMap.ForEach([&](const std::string& cls, const std::string&, const std::string& callee, const CSearchResult*) {
    called.insert(key(cls, callee));
  });
  m_funcMap.ForEach([&](const std::string& cls, const std::string& name, const CSearchResult* result) {
    if (!called.insert(key(cls, name)).second) return;
    auto top = std::make_unique<CSearchResult>();
    top->Assign(*result);
    top->m_strFunction.clear();
    m_callMap.Add(std::move(top));
  });
}

bool CFuncTreeDoc::ReadCsv(const std::string& path) {
  CsvRead read = ReadCsvFile(path, [this](std::vector<std::string>& fields) {
    if (auto result = FuncTreeResultFromCsvFields(fields)) m_callMap.Add(std::move(result));
    return true;
  });
  if (read == CsvRead::NotOpened) return false;
  SetModifiedFlag();
  NotifyReset();
  return read == CsvRead::Done;
}

bool CFuncTreeDoc::WriteCsv(const std::string& path) const {
  std::vector<const CSearchResult*> results;
  m_callMap.ForEach([&](const std::string&, const std::string&, const std::string&, const CSearchResult* result) {
    results.push_back(result);
  });
  std::size_t next = 0;
  return WriteCsvFile(path, [&](std::string& line) {
    if (next == results.size()) return false;
    line = FuncTreeCsvLine(*results[next++]);
    return true;
  });
}
