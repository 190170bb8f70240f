#pragma once
// The application: document templates, the main window, the open and save
// steps that ask the user, the recent-file list and the idle updates.
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "framework/CCmdTarget.h"
#include "framework/CFindReplaceDialog.h"
#include "framework/CRecentFileList.h"

class CDocTemplate;
class CDocument;
class CMDIFrameWnd;
class CView;
class QPrinter;
class QTimer;

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual bool InitInstance() { return true; }
  virtual int ExitInstance() { return 0; }

  void AddDocTemplate(CDocTemplate* docTemplate);  // takes ownership
  const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }
  CMDIFrameWnd* GetMainWnd() const { return m_pMainWnd; }
  void SetMainWnd(CMDIFrameWnd* frame) { m_pMainWnd = frame; }

  // Opens path (a file-system path) with the template that fits it best; a
  // document that is already open is activated instead.
  CDocument* OpenDocumentFile(const std::string& path);

  // The save question for one document; false when the user cancelled or
  // saving failed.
  virtual bool SaveModified(CDocument* document);
  // Save (asks for a name when there is none) and save as.
  bool DoFileSave(CDocument* document);
  bool DoSave(CDocument* document, const std::string& path, bool replace = true);
  // Save As from view: the document's own format and the view's export
  // formats to choose from.
  bool DoSaveAs(CDocument* document, CView* view);
  // Sets the path, the title from its name and enters it in the recent files.
  void SetPathName(CDocument* document, const std::string& path);
  // Asks for every modified document; false when the user cancelled.
  bool SaveAllModified();
  // Closes without asking: frames go, the document closes and is deleted.
  void CloseDocument(CDocument* document);
  void CloseAllDocuments();
  std::vector<CDocument*> AllDocuments() const;

  CRecentFileList& RecentFiles() { return m_recentFiles; }
  void LoadStdProfileSettings(int recentFiles);

  // A view whose document closed; true when the application took its window.
  virtual bool DisposeViewInBackground(CView* /*view*/) { return false; }

  void StartIdleUpdates();

  // Documents by kind (a DocKind); the program's application object knows
  // the kinds. Paths are file-system paths.
  virtual CDocument* CreateDocumentOfKind(int /*kind*/) { return nullptr; }
  virtual CDocument* OpenDocumentOfKind(int /*kind*/, const std::string& /*path*/, bool /*makeVisible*/) {
    return nullptr;
  }
  // The open document of that kind that holds path; none when not open.
  virtual CDocument* FindOpenDocument(int /*kind*/, const std::string& /*path*/) const { return nullptr; }

  // The one find/replace dialog of the program, owned by view (texts CP932).
  void ShowFindReplace(CView* view, unsigned titleId, bool findOnly, unsigned extraFlags);
  void CloseFindReplace();
  // Takes the dialog's fields into the find state below.
  void UpdateFindSettings();
  CFindReplaceDialog* FindDialog() const { return m_pFindDialog.data(); }
  void ForgetFindDialog() { m_pFindDialog = nullptr; }
  // A find-only dialog's notification: forgets a closing dialog, takes the
  // fields of a find-next request; true when the view should find next.
  bool TakeFindNextRequest(CFindReplaceDialog& dialog);

  // Find state shared by every view.
  std::string m_strFind;
  std::string m_strReplace;
  int m_bMatchCase = 1;
  int m_bWholeWord = 0;
  int m_bFindStringGiven = 0;

  // The printer that printer set-up configures and the views print on.
  QPrinter& Printer();

 protected:
  void OnFileNew();
  void OnFileOpen();
  void OnFilePrintSetup();
  void OnOpenRecentFile(unsigned id);

  CMDIFrameWnd* m_pMainWnd = nullptr;

 private:
  // The save dialog for document, its own format first, then exportFilters.
  bool PromptSaveName(CDocument* document, const std::vector<std::string>& exportFilters, std::string& chosenPath);

  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  CRecentFileList m_recentFiles{4};
  std::unique_ptr<QPrinter> m_printer;
  QTimer* m_idleTimer = nullptr;
  QPointer<CFindReplaceDialog> m_pFindDialog;
};

CWinApp* AfxGetApp();
