/*
 * Runs the application-level steps of the document framework. The constructor registers this
 * object as the global application and binds the file, recent-file and exit commands. Opening lets
 * the document templates rate the path. Saving goes from DoFileSave or DoSaveAs through DoSave,
 * PromptSaveName and CDocument::OnSaveDocument, after which SetPathName renames the document and
 * records it in the recent-file list. Closing takes a document's views and frames apart before
 * deleting it, and the single find/replace dialog is held through a QPointer whose fields are
 * copied into the shared find state.
 */
#include "framework/CWinApp.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/AfxIds.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CFindReplaceDialog.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWaitCursor.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "platform/CodePage.h"

namespace {
// Set by the constructor and cleared by the destructor of the same object; AfxGetApp returns it,
// so it is null before any application object exists.
CWinApp* g_app = nullptr;

// Example: "All files (*.*)" becomes "All files (*)"; other patterns pass through unchanged.
QString QtFilter(const std::string& cp932Filter) {
  // "(*.*)" would leave out files without a dot here.
  return ToQString(cp932Filter).replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
}

// The text after the last separator (file-system bytes).
std::string NamePart(const std::string& path) {
  // Example: "/tmp/x/b.txt" gives "b.txt". A path with no slash is returned whole, and one ending
  // in a slash gives an empty name.
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

CWinApp* AfxGetApp() { return g_app; }

CWinApp::CWinApp() {
  g_app = this;
  OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
  OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
  // Each recent-file command maps to a zero-based list index, so ID_FILE_MRU_FILE1 + 2 opens the
  // third entry.
  OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](unsigned id) { OnOpenRecentFile(id); });
  OnUpdateRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](CCmdUI& ui) {
    int index = static_cast<int>(ui.m_nID - ID_FILE_MRU_FILE1);
    // Slots at or beyond the list's size are always hidden. For example, with GetSize() 4, ids
    // from ID_FILE_MRU_FILE1 + 4 onward never show.
    if (index >= m_recentFiles.GetSize()) {
      ui.Show(false);
      return;
    }
    const QStringList& files = m_recentFiles.Files();
    if (files.isEmpty()) {
      // The first entry stands for the list, greyed; the rest are hidden.
      ui.Show(index == 0);
      ui.Enable(false);
      return;
    }
    // With entries present, only slots that hold an entry show, each labelled with the list's
    // display name converted to CP932.
    ui.Show(index < files.size());
    if (index < files.size()) {
      ui.SetText(FromQString(m_recentFiles.GetDisplayName(index)));
      ui.Enable(true);
    }
  });
  // Exit only asks the main window to close; without a main window it does nothing.
  OnCommand(ID_APP_EXIT, [this] {
    if (m_pMainWnd) m_pMainWnd->close();
  });
}

CWinApp::~CWinApp() {
  // Clears the global only while it still points here, so a newer application object stays
  // registered.
  if (g_app == this) g_app = nullptr;
}

// The template is owned by m_templates from here on and is deleted with the application.
void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) { m_templates.emplace_back(docTemplate); }

void CWinApp::LoadStdProfileSettings(int recentFiles) {
  // Replaces the list built in the header with one of the given size, then loads its stored
  // entries.
  m_recentFiles = CRecentFileList(recentFiles);
  m_recentFiles.ReadList();
}

void CWinApp::StartIdleUpdates() {
  // A second call does nothing, so only one timer ever runs. The timer is parented to the main
  // window, so this belongs after SetMainWnd; each 150 ms tick calls OnIdleUpdate only while a
  // main window is set.
  if (m_idleTimer) return;
  m_idleTimer = new QTimer(m_pMainWnd);
  m_idleTimer->setInterval(150);
  QObject::connect(m_idleTimer, &QTimer::timeout, m_idleTimer, [this] {
    if (m_pMainWnd) m_pMainWnd->OnIdleUpdate();
  });
  m_idleTimer->start();
}

std::vector<CDocument*> CWinApp::AllDocuments() const {
  std::vector<CDocument*> docs;
  // The result is a copy in template order, so callers such as CloseAllDocuments may close
  // documents while walking it.
  for (const auto& t : m_templates) docs.insert(docs.end(), t->GetDocuments().begin(), t->GetDocuments().end());
  return docs;
}

CDocument* CWinApp::OpenDocumentFile(const std::string& path) {
  CDocTemplate* best = nullptr;
  CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
  CDocument* open = nullptr;
  for (const auto& t : m_templates) {
    CDocument* match = nullptr;
    CDocTemplate::Confidence c = t->MatchDocType(path, match);
    // Strict > lets the earlier template win a tie. A template that reports the file already open,
    // rated above all earlier ones, ends the search.
    if (c > bestMatch) {
      bestMatch = c;
      best = t.get();
      if (c == CDocTemplate::yesAlreadyOpen) {
        open = match;
        break;
      }
    }
  }
  if (open) {
    // An already-open document is returned as it is, with its first view's frame activated.
    if (CView* view = open->GetFirstView(); view && m_pMainWnd) m_pMainWnd->ActivateFrameOf(view);
    return open;
  }
  // No template rated the path above noAttempt, so nothing is opened and null is returned.
  if (!best) return nullptr;
  return best->OpenDocumentFile(path, true);
}

bool CWinApp::SaveModified(CDocument* document) {
  // Unmodified documents pass without a question. The question names a saved document by its path
  // in CP932, and a never-saved one by its title.
  if (!document->IsModified()) return true;
  std::string name = document->GetPathName().empty() ? document->GetTitle()
                                                     : platform::CodePage::FromUtf8(document->GetPathName());
  // Yes saves and returns that save's result, Cancel returns false, and any other answer returns
  // true without saving. The default stderr responder answers IDCANCEL to this style, so closing
  // stops without a GUI.
  switch (MessageBox(FormatString(ids::AskToSave, {name}), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
      return false;
    case IDYES:
      return DoFileSave(document);
    default:
      return true;
  }
}

bool CWinApp::DoFileSave(CDocument* document) {
  const std::string& path = document->GetPathName();
  struct stat st;
  // A file the user may not write goes through Save As, as a new name.
  if (path.empty() || (::stat(path.c_str(), &st) == 0 && ::access(path.c_str(), W_OK) != 0))
    return DoSave(document, std::string());
  return DoSave(document, path);
}

bool CWinApp::PromptSaveName(CDocument* document, const std::vector<std::string>& exportFilters,
                             std::string& chosenPath) {
  CDocTemplate* t = document->GetDocTemplate();
  std::string filter, ext;
  FileDialogRequest request;
  request.open = false;
  request.title = ToQString(LoadString(ids::SaveFileTitle));
  // The document's own format comes first. defaultSuffix drops the first character of filterExt,
  // so ".txt" becomes "txt".
  if (t && t->GetDocString(filter, CDocTemplate::filterName) && t->GetDocString(ext, CDocTemplate::filterExt)) {
    request.filter = QtFilter(filter);
    request.defaultSuffix = ToQString(ext).mid(1);
  }
  for (const std::string& other : exportFilters)
    request.filter += (request.filter.isEmpty() ? "" : ";;") + QtFilter(other);
  request.filter += (request.filter.isEmpty() ? "" : ";;") + QtFilter(LoadString(ids::AllFilter));
  std::string proposal = document->GetPathName();
  // A saved document proposes its own path. An unsaved one proposes its title cut at the first
  // forbidden character, plus the extension: title "a:b" with ".txt" gives "a.txt".
  if (proposal.empty()) {
    proposal = platform::CodePage::ToUtf8(document->GetTitle());
    // Characters a file name cannot hold end the proposed name.
    if (auto cut = proposal.find_first_of("/\\:*?\"<>|"); cut != std::string::npos) proposal.resize(cut);
    proposal += platform::CodePage::ToUtf8(ext);
  }
  request.initialPath = PathToQString(proposal);
  request.parent = m_pMainWnd;
  QString chosen;
  if (!PromptFileName(request, chosen)) return false;
  chosenPath = QStringToPath(chosen);
  return true;
}

bool CWinApp::DoSave(CDocument* document, const std::string& path, bool replace) {
  std::string newName = path;
  // An empty path asks for a name, offering no export formats.
  if (newName.empty() && !PromptSaveName(document, {}, newName)) return false;
  {
    // The wait cursor is restored on both return paths by scope, so the name dialog above is shown
    // without it.
    CWaitCursor wait;
    if (!document->OnSaveDocument(newName)) return false;
  }
  // With replace false a copy is written, and the document keeps its path, title and recent-file
  // entry.
  if (replace) SetPathName(document, newName);
  return true;
}

bool CWinApp::DoSaveAs(CDocument* document, CView* view) {
  const std::vector<std::string> exports = view ? view->SaveAsExportFilters() : std::vector<std::string>();
  std::string newName;
  if (!PromptSaveName(document, exports, newName)) return false;
  // The chosen suffix is compared, ignoring case, with every "*.ext" in the export filters. For
  // example, "out.CSV" matches "CSV files (*.csv)" and goes to ExportAs. An empty or unmatched
  // suffix saves the document itself. view is reached only when exports is non-empty, which needs
  // a view.
  const QString suffix = QFileInfo(PathToQString(newName)).suffix();
  for (const std::string& filter : exports) {
    static const QRegularExpression extensions(QStringLiteral("\\*\\.(\\w+)"));
    for (const QRegularExpressionMatch& m : extensions.globalMatch(ToQString(filter)))
      if (!suffix.isEmpty() && suffix.compare(m.captured(1), Qt::CaseInsensitive) == 0) return view->ExportAs(newName);
  }
  return DoSave(document, newName);
}

void CWinApp::SetPathName(CDocument* document, const std::string& path) {
  // The document and the recent-file list get the absolute form, while the title comes from the
  // name part of the path as given, in CP932.
  QString full = QFileInfo(PathToQString(path)).absoluteFilePath();
  document->SetPathName(QStringToPath(full));
  document->SetTitle(platform::CodePage::FromUtf8(NamePart(path)));
  m_recentFiles.Add(full);
  m_recentFiles.WriteList();
  // Frame titles are refreshed last, once both path and title are set.
  if (m_pMainWnd) m_pMainWnd->UpdateFrameTitles();
}

bool CWinApp::SaveAllModified() {
  // Stops at the first refusal, and documents asked before it may already be saved.
  for (CDocument* doc : AllDocuments())
    if (!SaveModified(doc)) return false;
  return true;
}

void CWinApp::CloseDocument(CDocument* document) {
  // A copy, because DetachDocument removes each view from the document's own list while this loop
  // runs.
  std::vector<CView*> views = document->GetViews();
  for (CView* view : views) {
    // Each view hears of the closing before it is detached, and is detached before its window is
    // disposed.
    view->OnDocumentClosing();
    view->DetachDocument();
    CMDIChildWnd* frame = view->GetParentFrame();
    // DisposeViewInBackground is asked only when the view wants it. A kept view is released from
    // its frame before the frame is deleted, and a frameless view is deleted only when not kept.
    bool kept = view->DisposeInBackground() && DisposeViewInBackground(view);
    if (kept && frame) frame->ReleaseView();
    if (frame) {
      if (m_pMainWnd) m_pMainWnd->RemoveChildFrame(frame);
      // deleteLater leaves the actual deletion to the event loop, after this call has returned.
      frame->deleteLater();
    } else if (!kept) {
      view->deleteLater();
    }
  }
  // The document is closed and taken off its template's list before deletion, so AllDocuments no
  // longer returns it.
  document->OnCloseDocument();
  if (CDocTemplate* t = document->GetDocTemplate()) t->RemoveDocument(document);
  delete document;
  // The main window is told only after deletion, when the active child may have changed.
  if (m_pMainWnd) m_pMainWnd->OnActiveChildChanged();
}

void CWinApp::CloseAllDocuments() {
  // Closes every document without asking; SaveAllModified has to come first when edits should be
  // kept.
  for (CDocument* doc : AllDocuments()) CloseDocument(doc);
}

void CWinApp::OnFileNew() {
  // New uses the first template added, with an empty path; with no templates it does nothing.
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(std::string(), true);
}

void CWinApp::OnFileOpen() {
  FileDialogRequest request;
  request.open = true;
  request.title = ToQString(LoadString(ids::OpenFileTitle));
  QStringList filters;
  // A template without a filterName string adds no filter; the all-files filter ends the list.
  for (const auto& t : m_templates) {
    std::string filter;
    if (t->GetDocString(filter, CDocTemplate::filterName)) filters << QtFilter(filter);
  }
  filters << QtFilter(LoadString(ids::AllFilter));
  request.filter = filters.join(QStringLiteral(";;"));
  request.parent = m_pMainWnd;
  QString chosen;
  if (!PromptFileName(request, chosen)) return;
  OpenDocumentFile(QStringToPath(chosen));
}

QPrinter& CWinApp::Printer() {
  // Created on first use, so printer set-up and the views share one printer for the rest of the
  // run.
  if (!m_printer) m_printer = std::make_unique<QPrinter>();
  return *m_printer;
}

void CWinApp::OnFilePrintSetup() {
  QPageSetupDialog dialog(&Printer(), m_pMainWnd);
  DoModal(dialog);
}

void CWinApp::OnOpenRecentFile(unsigned id) {
  int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
  // An index past the current entries does nothing.
  if (index >= m_recentFiles.Files().size()) return;
  QString path = m_recentFiles.Files()[index];
  if (!OpenDocumentFile(QStringToPath(path))) {
    // A file that no longer opens leaves the list.
    m_recentFiles.Remove(m_recentFiles.Files().indexOf(path));
    m_recentFiles.WriteList();
  }
}

void CWinApp::ShowFindReplace(CView* view, unsigned titleId, bool findOnly, unsigned extraFlags) {
  // Only one dialog exists: any earlier one is closed first.
  CloseFindReplace();
  // Searches start downwards with the last-used options; for example, m_bMatchCase 1 adds
  // FR_MATCHCASE. The view becomes the dialog's parent, and titleId 0 keeps the dialog's own
  // title.
  unsigned flags = extraFlags | FR_DOWN;
  if (m_bMatchCase) flags |= FR_MATCHCASE;
  if (m_bWholeWord) flags |= FR_WHOLEWORD;
  auto* dialog = new CFindReplaceDialog(findOnly, m_strFind, m_strReplace, flags, view);
  if (titleId != 0) dialog->setWindowTitle(ToQString(LoadString(titleId)));
  m_pFindDialog = dialog;
  dialog->show();
}

void CWinApp::CloseFindReplace() {
  // The dialog closes later, but the pointer is dropped at once, so a new dialog can be recorded
  // while the old one is still closing.
  if (m_pFindDialog) m_pFindDialog->PostClose();
  m_pFindDialog = nullptr;
}

bool CWinApp::TakeFindNextRequest(CFindReplaceDialog& dialog) {
  if (dialog.IsTerminating()) {
    // A dialog replaced by a new one closes later; the new one stays known.
    if (m_pFindDialog == &dialog) ForgetFindDialog();
    return false;
  }
  // A notification that is neither closing nor find-next returns false and leaves the shared find
  // state untouched.
  if (!dialog.FindNext()) return false;
  UpdateFindSettings();
  return true;
}

void CWinApp::UpdateFindSettings() {
  // Nothing is copied once the dialog is forgotten or destroyed, since QPointer becomes null when
  // its object is deleted.
  if (!m_pFindDialog) return;
  m_strFind = m_pFindDialog->GetFindString();
  m_strReplace = m_pFindDialog->GetReplaceString();
  m_bMatchCase = m_pFindDialog->MatchCase() ? 1 : 0;
  m_bWholeWord = m_pFindDialog->MatchWholeWord() ? 1 : 0;
  // Records that the fields have been taken at least once.
  m_bFindStringGiven = 1;
}
