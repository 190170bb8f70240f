#pragma once
// The document of a function structure search (.ftr): the settings and
// conditions of the keyword search that found the calls, the function list
// the calls were checked against and the calls themselves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/CDocument.h"
#include "model/CFuncCallMap.h"
#include "model/CFuncMap.h"
#include "model/CResultRows.h"
#include "model/CSearchCond.h"
#include "model/DocKind.h"
#include "platform/TextEncoding.h"

class CFuncTreeDoc : public CDocument {
 public:
  // Told, on the user-interface thread, whenever the maps were emptied,
  // loaded, built or read from CSV, so that a tree showing them refills.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void FuncTreeReset() = 0;
  };

  CFuncTreeDoc() = default;
  DocKind GetDocKind() const { return kDocKindFuncTree; }
  void SetObserver(Observer* observer) { m_observer = observer; }

  // Both refused with message 60085 while the displayed-item limit is reached.
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  // Frees both maps and the conditions.
  void DeleteContents() override;

  // The .ftr layout.
  void Serialize(CArchive& ar) override;

  // Files a copy of every row that is a call, in display order, then adds
  // the top functions and marks the document modified. A row's file is read
  // (in `encoding`) where its line ends before telling. False when memory
  // ran out (message 60057 shown); what was filed stays.
  bool BuildFromKeywordList(const CResultRows& rows,
                            platform::EncodingChoice encoding = platform::EncodingChoice::Auto);
  // Files a keyword hit as a call from its function; false (the hit deleted)
  // when it is not a call of a listed function or the call is known already.
  bool AddCall(std::unique_ptr<CSearchResult> hit);
  // Files, under the empty caller, a copy of every listed function that no
  // function of its own class or module calls.
  void AddUncalledFunctions();

  // Function-structure CSV (file-system paths); reading fills the call map
  // only. False after a reported failure.
  bool ReadCsv(const std::string& path);
  bool WriteCsv(const std::string& path) const;

  std::string m_strFolder;  // CP932
  std::int32_t m_bSubFolders = 0;
  std::string m_strFileMask = "*.*";
  std::int32_t m_nFileKind = 0;  // a FileKind
  std::vector<std::unique_ptr<CSearchCond>> m_conditions;
  CFuncMap m_funcMap;
  CFuncCallMap m_callMap;

 private:
  void NotifyReset() {
    if (m_observer) m_observer->FuncTreeReset();
  }

  Observer* m_observer = nullptr;
};
