#pragma once
// The document of a keyword or function result list: the settings of the
// search that made it, its conditions and its rows in display order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/CDocument.h"
#include "model/CResultRows.h"
#include "model/CSearchCond.h"
#include "model/DocKind.h"
#include "model/IncompleteListStore.h"
#include "model/ListingOptions.h"
#include "model/SkippedFile.h"
#include "model/SortKey.h"
#include "platform/TextEncoding.h"

class CFuncMap;
class CFuncTreeDoc;

class CSearchListDoc : public CDocument {
 public:
  CSearchListDoc() = default;
  virtual DocKind GetDocKind() const = 0;

  // Both refused with message 60085 while the displayed-item limit is reached.
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  // Frees rows, conditions and sort keys.
  void DeleteContents() override;

  bool OnSaveDocument(const std::string& path) override;

  // The title, marked when the list does not hold all its search found.
  std::string GetFrameTitle() const override;
  // text marked as a list cut at the display limit, or whose search was
  // stopped, when this one is.
  std::string MarkIfIncomplete(const std::string& text) const;
  // Whether the list is cut or stopped, now or as it was saved.
  IncompleteMarks Incomplete() const;
  // A search fills the list afresh: the marks of the one before go.
  void ForgetIncomplete();

  // The .kls / .fls layout.
  void Serialize(CArchive& ar) override;

  // Appends one searched file's rows in order, on the thread that owns the
  // document: the window's (its progress dialog inserts a command's rows
  // there), or the command's own where no window shows it. False when a row
  // is refused (the search then stops); rows added before stay.
  bool AddSearchRows(std::vector<std::unique_ptr<CSearchResult>> rows);

  // Result-list CSV (file-system paths). False after a reported failure.
  bool ReadCsv(const std::string& path);
  bool WriteCsv(const std::string& path) const;

  // Fills tree, a new function structure document, from these rows: copies
  // of the settings and conditions, the classes of funcMap (which is left
  // empty) and the calls. False after a reported lack of memory; funcMap is
  // then either untouched or empty, and the tree keeps what was filed.
  bool CreateFuncTree(CFuncMap& funcMap, CFuncTreeDoc& tree) const;

  CResultRows& Rows() { return m_rows; }
  const CResultRows& Rows() const { return m_rows; }

  std::string m_strFolder;  // CP932; empty: not made by a search
  std::int32_t m_bSubFolders = 0;
  std::string m_strFileMask = "*.*";
  std::int32_t m_nFileKind = 0;  // a FileKind
  std::vector<std::unique_ptr<CSearchCond>> m_conditions;
  std::vector<SortKey> m_sortKeys;  // not saved
  // How the searched files are read: detected per file, or one encoding for
  // all. Not saved: the files keep their own encodings; the searcher chooses.
  platform::EncodingChoice m_encoding = platform::EncodingChoice::Auto;
  // What the listing leaves out. Not saved either: set from the
  // application's settings for every search.
  ListingOptions m_listing;
  // A search has filled this list in this run, so m_listing is what it left
  // out; a list read from a file cannot know that.
  bool m_bListingKnown = false;
  // The files the last search into this list left out. Not saved.
  std::vector<SkippedFile> m_skippedFiles;
  // The last search into this list was stopped before its end.
  bool m_bStopped = false;

 private:
  bool CheckDisplayLimit() const;

  CResultRows m_rows;
  IncompleteMarks m_savedMarks;  // read beside the file this list was opened from
};
