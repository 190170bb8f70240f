#pragma once
// The application object: start-up, the four document kinds, the services
// documents and views share (documents by kind, the one find dialog, the last
// search settings, the background disposal of closed views) and the
// application's own commands.
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/CFindReplaceDialog.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "model/CSearchCond.h"
#include "model/ListingOptions.h"
#include "model/DocKind.h"
#include "model/InputHistory.h"
#include "platform/TextEncoding.h"

class CFindReplaceDialog;
class CMainFrame;
class CSearchListDoc;
class QTimer;

class CKorvaneApp : public CWinApp {
 public:
  CKorvaneApp();
  ~CKorvaneApp() override;

  // args: the program's arguments without the program name. False ends the
  // program (after any message the failing step showed).
  bool InitInstance(const QStringList& args);
  int ExitInstance() override;

  CMainFrame* MainFrame() const;

  CDocument* CreateDocumentOfKind(int kind) override;
  CDocument* OpenDocumentOfKind(int kind, const std::string& path, bool makeVisible) override;
  CDocument* FindOpenDocument(int kind, const std::string& path) const override;
  // The kind of a document by its template's name; kDocKindNone (-1) for none.
  static int KindOf(const CDocument* document);
  // The active document's kind, 255 when there is none.
  int ActiveKind() const;

  // Last search settings of this run (never saved).
  std::vector<std::unique_ptr<CSearchCond>> m_lastConditions;
  std::string m_strFolder;
  int m_bSubFolders = 0;
  std::string m_strFileMask = "*.*";
  int m_nFileKind = 0;
  // How the searches started here read their files: each file's own
  // encoding (detected) or CP932 for all. Saved in the settings; a search
  // document takes it as its m_encoding.
  platform::EncodingChoice m_encoding = platform::EncodingChoice::Auto;
  // What the searches started here leave out of their listings, and the
  // exclude masks used before (most recent first). Saved in the settings; a
  // search document takes them as its m_listing, also when searched again.
  ListingOptions m_listing;
  std::vector<std::string> m_excludeHistory;
  // A search dialog's exclude masks after OK: the current ones from now on,
  // and first in the history.
  void TakeExcludeMasks(const std::string& masks);
  // The keyword search dialog's size limit after OK (0: none), kept like the masks.
  void TakeMaxFileSize(std::uint64_t bytes);
  // The folders, masks and keywords searched before, most recent first,
  // for the search dialogs' drop-downs. Saved in the settings. A search that
  // runs adds its own (RememberSearch); a cancelled dialog adds nothing.
  InputHistory m_folderHistory;
  InputHistory m_maskHistory;
  InputHistory m_keywordHistory;
  void RememberSearch(const std::string& folder, const std::string& mask, const std::vector<std::string>& keywords);

  // Runs a search command (a CommandKind) into doc behind the progress
  // display; none installed: the commands that search stay disabled.
  std::function<void(int command, CSearchListDoc& doc)> m_runSearch;
  bool CanRunSearches() const { return static_cast<bool>(m_runSearch); }
  // Search again and the function structure act on a keyword list, or on a
  // function list when a search can run.
  bool CanActOnActiveList() const;
  void RunSearch(int command, CSearchListDoc& doc);

  // 1: the small-systems family, 2: the NT family; always 2 here.
  int m_nPlatformId = 0;

  // Background disposal of closed views: emptied a few items at a time when
  // the user-interface thread is idle; the exit flag stops it.
  bool DisposeViewInBackground(CView* view) override;
  bool IsDisposing() const { return !m_disposalQueue.empty(); }
  void SetExitFlag();
  bool ExitFlag() const { return m_bExit; }
  // One step of the disposal; false when nothing is left to do.
  bool DisposalStep();

  // How help and other files are opened with the desktop; tests replace it.
  // failed is called when the desktop could not open the file.
  std::function<void(const QString& path, std::function<void()> failed)> m_shellOpen;
  // Korvane's own window for the manual, when the desktop has none.
  void ShowManual(const QString& path);

  // The application's commands.
  void OnNewSearch();
  void OnKeywordSearch();
  void OnSearchAgain();
  void OnSearchSelectedWords();
  void OnFuncSearch();
  void OnFuncStructureSearch();
  void OnReadCsv();
  void OnCloseAll();
  void OnSaveAll();
  void OnHelp();
  void OnAbout();
  void OnDetectEncoding();
  void OnDisplayLimit();
  void SaveListingSettings() const;

 private:
  void NotBuilt();

  struct PendingViewDisposal {
    QPointer<CView> view;
    bool isTree;
  };
  std::deque<PendingViewDisposal> m_disposalQueue;  // UI thread only
  QTimer* m_disposalTimer = nullptr;
  bool m_bExit = false;
  QPointer<QWidget> m_manual;
};

CKorvaneApp* KorvaneApp();
