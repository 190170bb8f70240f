/*
 * The application object. Its constructor binds each menu command to a handler and to an enable or
 * check rule. InitInstance checks the platform and the engine version, loads saved settings into
 * members, registers the four document templates, creates the main frame, and then opens a file or
 * runs New. A document's kind is found by matching its template's document name against
 * kKindNames. Every search passes through RunSearch, which copies the current encoding and
 * file-listing settings onto the document before the runner in m_runSearch executes it. Setting
 * changes are written to QSettings as they happen, and closed views can be queued and deleted a
 * few items per timer tick.
 */
#include "app/CKorvaneApp.h"

#include "app/BuildIndexCommand.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTextBrowser>
#include <QDir>
#include <QTimer>
#include <QUrl>
#include <sys/utsname.h>

#include "app/AppDialogs.h"
#include "app/CDisplayLimitDlg.h"
#include "app/CEditorSettingDlg.h"
#include "app/CMainFrame.h"
#include "app/CManualWindow.h"
#include "app/FuncSearchCommands.h"
#include "app/IncompleteListSettings.h"
#include "app/KeywordSearchCommands.h"
#include "app/MultiReplaceCommand.h"
#include "engine/api/ZorbSearch.h"
#include "framework/AfxIds.h"
#include "framework/CDocTemplate.h"
#include "framework/CFindReplaceDialog.h"
#include "framework/CMDIChildWnd.h"
#include "framework/HandOff.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/Resource.h"
#include "framework/SettingsKey.h"
#include "framework/ShellOpen.h"
#include "framework/StringTable.h"
#include "model/CFuncListDoc.h"
#include "model/CFuncTreeDoc.h"
#include "model/CKeyListDoc.h"
#include "model/CSearchListDoc.h"
#include "model/DisplayedItems.h"
#include "model/LongPathForm.h"
#include "search/CSearchProgressDlg.h"
#include "textview/CEditTextDoc.h"
#include "textview/CEditTextView.h"
#include "views/CFuncListView.h"
#include "views/CFuncTreeView.h"
#include "views/CKeyListView.h"

namespace {

// IsKind indexes this table directly by kind number, so the order of the entries follows the kind
// numbers from the keyword list to the text document.
const char* const kKindNames[] = {"KeyList", "FuncList", "FuncTree", "EditText"};

// Kinds outside the table's range, such as none, never match any template.
bool IsKind(const CDocTemplate& t, int kind) {
  if (kind < kDocKindKeyList || kind > kDocKindEditText) return false;
  std::string name;
  t.GetDocString(name, CDocTemplate::docName);
  return name == kKindNames[kind];
}

// The most items one timer tick asks the front view to delete, so a large view is torn down over
// many passes of the event loop.
constexpr int kDisposalItemsPerStep = 200;

const QString kEncodingSetting = QStringLiteral("Settings/Encoding");
const QString kDisplayLimitSetting = QStringLiteral("Settings/Display Limit");
const QString kTreeLimitSetting = QStringLiteral("Settings/Tree Limit");
const QString kExcludeSetting = QStringLiteral("Settings/ExcludeMasks");
const QString kExcludeHistorySetting = QStringLiteral("Settings/ExcludeHistory");
const QString kIgnoreFilesSetting = QStringLiteral("Settings/IgnoreFiles");
const QString kSkipHiddenSetting = QStringLiteral("Settings/SkipHidden");
const QString kMaxFileSizeSetting = QStringLiteral("Settings/MaxFileSize");
// Cap on remembered exclude-mask entries, applied both when loading and in TakeExcludeMasks.
constexpr std::size_t kExcludeHistorySize = 10;
const QString kFolderHistorySetting = QStringLiteral("Settings/FolderHistory");
const QString kMaskHistorySetting = QStringLiteral("Settings/MaskHistory");
const QString kKeywordHistorySetting = QStringLiteral("Settings/KeywordHistory");

// A missing key yields an empty list, which is assigned to the history as is.
void LoadHistory(const QSettings& settings, const QString& key, InputHistory& history) {
  std::vector<std::string> entries;
  for (const QString& entry : settings.value(key).toStringList()) entries.push_back(FromQString(entry));
  history.Assign(entries);
}

void SaveHistory(QSettings& settings, const QString& key, const InputHistory& history) {
  QStringList entries;
  for (const std::string& entry : history.Entries()) entries << ToQString(entry);
  settings.setValue(key, entries);
}

}  // namespace

// The cast assumes the running application object is a CKorvaneApp.
CKorvaneApp* KorvaneApp() { return static_cast<CKorvaneApp*>(AfxGetApp()); }

CKorvaneApp::CKorvaneApp() {
  // The desktop opener used by OnHelp, stored in a member so it can be replaced.
  m_shellOpen = ShellOpen;
  OnCommand(ID_APP_ABOUT, [this] { OnAbout(); });
  OnCommand(ID_CLOSE_ALL, [this] { OnCloseAll(); });
  OnCommand(ID_SAVE_ALL, [this] { OnSaveAll(); });
  OnCommand(ID_FILE_NEW, [this] { OnNewSearch(); });
  OnCommand(ID_READ_CSV, [this] { OnReadCsv(); });
  OnCommand(ID_HELP_MANUAL, [this] { OnHelp(); });
  OnCommand(ID_DISPLAY_LIMIT, [this] { OnDisplayLimit(); });
  OnUpdate(ID_DISPLAY_LIMIT, [](CCmdUI& ui) { ui.Enable(true); });
  OnCommand(ID_EDITOR_SETTING, [this] {
    CEditorSettingDlg dialog(HandOff::EditorSetting(), MainFrame());
    // The new command is handed over only when the dialog is accepted.
    if (DoModal(dialog) == QDialog::Accepted) HandOff::SetEditorSetting(dialog.m_command);
  });
  OnUpdate(ID_EDITOR_SETTING, [](CCmdUI& ui) { ui.Enable(true); });
  OnCommand(ID_DETECT_ENCODING, [this] { OnDetectEncoding(); });
  OnUpdate(ID_DETECT_ENCODING, [this](CCmdUI& ui) {
    ui.Enable(true);
    // The check mark means automatic encoding detection is on.
    ui.SetCheck(m_encoding == platform::EncodingChoice::Auto);
  });
  OnCommand(ID_HONOUR_IGNORE_FILES, [this] {
    // Each listing toggle flips the flag and saves all listing settings immediately.
    m_listing.ignoreFiles = !m_listing.ignoreFiles;
    SaveListingSettings();
  });
  OnUpdate(ID_HONOUR_IGNORE_FILES, [this](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetCheck(m_listing.ignoreFiles);
  });
  OnCommand(ID_SKIP_HIDDEN, [this] {
    m_listing.skipHidden = !m_listing.skipHidden;
    SaveListingSettings();
  });
  OnUpdate(ID_SKIP_HIDDEN, [this](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetCheck(m_listing.skipHidden);
  });
  OnCommand(ID_KEYWORD_SEARCH, [this] { OnKeywordSearch(); });
  OnCommand(ID_BUILD_INDEX, [this] { RunBuildIndexCommand(*this); });
  // Search again acts on the active result list by its kind; a function list
  // needs a search to run. The selected words need selected rows.
  OnCommand(ID_SEARCH_AGAIN, [this] { OnSearchAgain(); });
  OnUpdate(ID_SEARCH_AGAIN, [this](CCmdUI& ui) { ui.Enable(CanActOnActiveList()); });
  OnCommand(ID_SEARCH_SELECTED_WORDS, [this] { OnSearchSelectedWords(); });
  OnUpdate(ID_SEARCH_SELECTED_WORDS, [this](CCmdUI& ui) {
    // Needs an active list view of a result-list kind with at least one selected row.
    auto* list = MainFrame() ? dynamic_cast<CSearchListView*>(MainFrame()->GetActiveView()) : nullptr;
    ui.Enable(list && (ActiveKind() == kDocKindKeyList || ActiveKind() == kDocKindFuncList) &&
              list->GetSelectedCount() > 0);
  });
  // Multi-replace works on the active keyword list's rows.
  OnCommand(ID_MULTI_REPLACE, [this] { RunMultiReplaceCommand(*this); });
  OnUpdate(ID_MULTI_REPLACE, [this](CCmdUI& ui) { ui.Enable(ActiveKind() == kDocKindKeyList); });
  OnCommand(ID_FUNC_SEARCH, [this] { OnFuncSearch(); });
  OnUpdate(ID_FUNC_SEARCH, [this](CCmdUI& ui) { ui.Enable(CanRunSearches()); });
  // The function structure acts on the active result list; from a function
  // list it needs a search to run.
  OnCommand(ID_FUNC_STRUCTURE_SEARCH, [this] { OnFuncStructureSearch(); });
  OnUpdate(ID_FUNC_STRUCTURE_SEARCH, [this](CCmdUI& ui) { ui.Enable(CanActOnActiveList()); });
}

CKorvaneApp::~CKorvaneApp() = default;

CMainFrame* CKorvaneApp::MainFrame() const { return static_cast<CMainFrame*>(GetMainWnd()); }

bool CKorvaneApp::InitInstance(const QStringList& args) {
  // 1. The operating system.
  struct utsname name;
  // Start-up stops if uname fails; otherwise the platform id is fixed at 2.
  if (::uname(&name) != 0) return false;
  m_nPlatformId = 2;

  // 2. The engine must be the one this program was built for.
  int major = -1, minor = -1, revision = -1;
  ZorbGetVersion(&major, &minor, &revision);
  // Only engine version 0.1.0 exactly is accepted; any other version shows the stop message and
  // aborts start-up.
  if (major != 0 || minor != 1 || revision != 0) {
    MessageBox(LoadString(IDS_ENGINE_VERSION), MB_ICONSTOP);
    return false;
  }
  // 3, 4: no component library or control settings to prepare here.

  // 5. Settings: the recent-file list, and beside it what saved lists miss.
  LoadStdProfileSettings(6);
  // The store is static so it outlives InitInstance, because Install is handed its address.
  static IncompleteListSettings incompleteLists;
  IncompleteListStore::Install(&incompleteLists);
  {
    // Only "cp932" turns detection off; anything else, or nothing, is automatic.
    const QString saved = QSettings(kSettingsOrganization, kSettingsApplication).value(kEncodingSetting).toString();
    m_encoding = saved == QLatin1String(platform::TextEncoding::ChoiceName(platform::EncodingChoice::Cp932))
                     ? platform::EncodingChoice::Cp932
                     : platform::EncodingChoice::Auto;
    const QVariant limit = QSettings(kSettingsOrganization, kSettingsApplication).value(kDisplayLimitSetting);
    // A missing value falls back to the default; either way, SetDisplayedItemLimit decides the
    // limit that applies.
    SetDisplayedItemLimit(limit.isValid() ? limit.toInt() : kDefaultDisplayedItemLimit);
    const QVariant treeLimit = QSettings(kSettingsOrganization, kSettingsApplication).value(kTreeLimitSetting);
    SetTreeItemLimit(treeLimit.isValid() ? treeLimit.toInt() : kDefaultTreeItemLimit);
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    m_listing.excludeMasks = FromQString(settings.value(kExcludeSetting).toString());
    // Only the first kExcludeHistorySize saved entries are kept.
    for (const QString& masks : settings.value(kExcludeHistorySetting).toStringList())
      if (m_excludeHistory.size() < kExcludeHistorySize) m_excludeHistory.push_back(FromQString(masks));
    // Missing values default to not honouring ignore files, not skipping hidden files, and a
    // maximum file size of 0.
    m_listing.ignoreFiles = settings.value(kIgnoreFilesSetting, false).toBool();
    m_listing.skipHidden = settings.value(kSkipHiddenSetting, false).toBool();
    m_listing.maxFileSize = settings.value(kMaxFileSizeSetting, 0).toULongLong();
    LoadHistory(settings, kFolderHistorySetting, m_folderHistory);
    LoadHistory(settings, kMaskHistorySetting, m_maskHistory);
    LoadHistory(settings, kKeywordHistorySetting, m_keywordHistory);
  }

  // 6. The document kinds; EditText first, so that any other file is text.
  AddDocTemplate(new CDocTemplate(IDR_EDITTEXT, [] { return new CEditTextDoc; }, [] { return new CEditTextView; }));
  AddDocTemplate(new CDocTemplate(IDR_KEYLIST, [] { return new CKeyListDoc; }, [] { return new CKeyListView; }));
  AddDocTemplate(new CDocTemplate(IDR_FUNCLIST, [] { return new CFuncListDoc; }, [] { return new CFuncListView; }));
  AddDocTemplate(new CDocTemplate(IDR_FUNCTREE, [] { return new CFuncTreeDoc; }, [] { return new CFuncTreeView; }));

  // Searches run behind the progress dialog; tests put their own runner here.
  m_runSearch = [this](int command, CSearchListDoc& doc) {
    CSearchProgressDlg progress(MainFrame(), command, &doc);
    progress.RunModal();
  };

  // 7. The main window.
  auto* frame = new CMainFrame;
  // If the frame fails to load, it is deleted and start-up fails.
  if (!frame->LoadFrame()) {
    delete frame;
    return false;
  }
  SetMainWnd(frame);

  // 8. The command line: one optional file; switches are not used here.
  QString file;
  // The first argument that does not start with '-' is the file to open; later arguments are
  // ignored.
  for (const QString& arg : args) {
    if (arg.startsWith(QLatin1Char('-'))) continue;
    file = arg;
    break;
  }

  // 9. Show the window at once.
  frame->show();
  frame->repaint();
  // Idle updates start once the window is shown, so the update handlers registered in the
  // constructor begin setting menu and tool-bar states.
  StartIdleUpdates();

  // 10, 11. Open the file, or run New.
  if (!file.isEmpty()) {
    std::string longPath;
    // Start-up fails when the path cannot be converted to its long form or when the document fails
    // to open.
    if (!GetLongPathForm(QStringToPath(file), longPath)) return false;
    return OpenDocumentFile(longPath) != nullptr;
  }
  // New is routed through the frame, so it follows the same command path as the menu item.
  frame->RouteCommand(ID_FILE_NEW);
  return true;
}

int CKorvaneApp::ExitInstance() {
  m_lastConditions.clear();
  return 0;
}

// An empty path makes the matching template create a new, visible, untitled document; returns null
// when no template matches the kind.
CDocument* CKorvaneApp::CreateDocumentOfKind(int kind) {
  for (const auto& t : GetDocTemplates())
    if (IsKind(*t, kind)) return t->OpenDocumentFile(std::string(), true);
  return nullptr;
}

// Templates are checked in registration order. A template already holding the path returns that
// document, whatever its kind, and its view's frame is activated when makeVisible is set;
// otherwise the first template of the requested kind opens the path.
CDocument* CKorvaneApp::OpenDocumentOfKind(int kind, const std::string& path, bool makeVisible) {
  if (kind < kDocKindKeyList || kind > kDocKindEditText) return nullptr;
  for (const auto& t : GetDocTemplates()) {
    CDocument* open = nullptr;
    if (t->MatchDocType(path, open) == CDocTemplate::yesAlreadyOpen) {
      if (makeVisible)
        if (CView* view = open->GetFirstView()) MainFrame()->ActivateFrameOf(view);
      return open;
    }
    if (IsKind(*t, kind)) return t->OpenDocumentFile(path, makeVisible);
  }
  return nullptr;
}

// Returns an open document only when the template holding it is of the requested kind.
CDocument* CKorvaneApp::FindOpenDocument(int kind, const std::string& path) const {
  for (const auto& t : GetDocTemplates()) {
    CDocument* open = nullptr;
    if (t->MatchDocType(path, open) == CDocTemplate::yesAlreadyOpen && IsKind(*t, kind)) return open;
  }
  return nullptr;
}

// A null document, or one without a template, counts as no kind.
int CKorvaneApp::KindOf(const CDocument* document) {
  if (!document || !document->GetDocTemplate()) return kDocKindNone;
  for (int kind = kDocKindKeyList; kind <= kDocKindEditText; ++kind)
    if (IsKind(*document->GetDocTemplate(), kind)) return kind;
  return kDocKindNone;
}

// Maps "no kind" to 255, the value the New and CSV dialogs take for none.
int CKorvaneApp::ActiveKind() const {
  int kind = KindOf(GetMainWnd() ? GetMainWnd()->GetActiveDocument() : nullptr);
  return kind == kDocKindNone ? 255 : kind;
}

// Returns false and leaves the view untouched when there is no frame or the program is exiting.
// Otherwise the view is hidden, reparented to the main frame so it no longer depends on its old
// parent, and queued together with a flag saying whether it is a function structure view.
bool CKorvaneApp::DisposeViewInBackground(CView* view) {
  CMainFrame* frame = MainFrame();
  if (!frame || m_bExit) return false;
  view->hide();
  view->setParent(frame);
  view->hide();
  m_disposalQueue.push_back({view, dynamic_cast<CFuncTreeView*>(view) != nullptr});
  // The timer is created once, as a child of the frame. Interval 0 makes it fire on each pass of
  // the event loop, and it stops itself when DisposalStep reports nothing left.
  if (!m_disposalTimer) {
    m_disposalTimer = new QTimer(frame);
    m_disposalTimer->setInterval(0);
    QObject::connect(m_disposalTimer, &QTimer::timeout, m_disposalTimer, [this] {
      if (!DisposalStep()) m_disposalTimer->stop();
    });
  }
  m_disposalTimer->start();
  return true;
}

// Drops queue entries whose view pointer has become null, then works only on the front view. That
// view is deleted once DeleteSomeItems reports it has no items left. Returns whether any entries
// remain.
bool CKorvaneApp::DisposalStep() {
  if (m_bExit) return false;
  while (!m_disposalQueue.empty() && !m_disposalQueue.front().view) m_disposalQueue.pop_front();
  if (m_disposalQueue.empty()) return false;
  CView* view = m_disposalQueue.front().view;
  if (view->DeleteSomeItems(kDisposalItemsPerStep)) {
    m_disposalQueue.pop_front();
    delete view;
  }
  return !m_disposalQueue.empty();
}

// Stops the timer and blocks further disposal; views still in the queue stay where they are.
void CKorvaneApp::SetExitFlag() {
  m_bExit = true;
  if (m_disposalTimer) m_disposalTimer->stop();
}

void CKorvaneApp::NotBuilt() { MessageBox(LoadString(IDS_NOT_BUILT), MB_ICONINFORMATION); }

// The mapping works as follows. Kind 0 without the check box runs a keyword search, and kind 0
// with it searches the selected words. Kind 2 builds a function structure, and kind 1 runs a
// function search. Cancelling the dialog does nothing.
void CKorvaneApp::OnNewSearch() {
  CMainFrame* frame = MainFrame();
  int activeKind = ActiveKind();
  QPointer<CView> activeView = frame ? frame->GetActiveView() : nullptr;
  int include = 0;
  // include becomes 1 only when the active view is a result list with selected rows.
  if (activeKind == kDocKindKeyList || activeKind == kDocKindFuncList)
    if (auto* list = dynamic_cast<CSearchListView*>(activeView.data())) include = list->GetSelectedCount() > 0;

  CNewSearchDlg dialog(activeKind, include, frame);
  if (DoModal(dialog) != QDialog::Accepted) return;
  if (dialog.m_nKind == 0 && !dialog.m_nIncludeSelection) {
    OnKeywordSearch();
  } else if (dialog.m_nKind == 0) {
    OnSearchSelectedWords();
  } else if (dialog.m_nKind == 2) {
    OnFuncStructureSearch();
  } else if (dialog.m_nKind == 1) {
    OnFuncSearch();
  }
}

void CKorvaneApp::OnKeywordSearch() { RunNewKeywordSearch(*this); }

// A keyword list can always be acted on; a function list only when CanRunSearches allows it.
bool CKorvaneApp::CanActOnActiveList() const {
  const int kind = ActiveKind();
  return kind == kDocKindKeyList || (kind == kDocKindFuncList && CanRunSearches());
}

void CKorvaneApp::OnSearchAgain() {
  auto* doc = dynamic_cast<CSearchListDoc*>(MainFrame()->GetActiveDocument());
  if (!doc) return;
  if (ActiveKind() == kDocKindKeyList) {
    SearchAgainKeywordList(*this, *doc);
  } else if (ActiveKind() == kDocKindFuncList && CanRunSearches()) {
    SearchFuncListAgain(*this, *doc);
  }
}

void CKorvaneApp::OnSearchSelectedWords() {
  CMainFrame* frame = MainFrame();
  auto* list = frame ? dynamic_cast<CSearchListView*>(frame->GetActiveView()) : nullptr;
  auto* doc = frame ? dynamic_cast<CSearchListDoc*>(frame->GetActiveDocument()) : nullptr;
  if (!list || !doc) return;
  std::vector<std::string> words;
  // Selected row numbers at or past the document's row count are skipped; the names are collected
  // in the order GetSelectedRows gives.
  for (int row : list->GetSelectedRows())
    if (row < doc->Rows().GetCount()) words.push_back(doc->Rows().GetAt(row)->m_strName);
  SearchSelectedWords(*this, *doc, words);
}

// Executes the search as a blocking call through m_runSearch, then refreshes the frame titles.
void CKorvaneApp::RunSearch(int command, CSearchListDoc& doc) {
  doc.m_encoding = m_encoding;  // every search started here reads files as the View menu says
  doc.m_listing = m_listing;    // and leaves out what the settings of the moment say
  doc.m_bListingKnown = true;
  if (m_runSearch) m_runSearch(command, doc);
  // A list cut at the display limit says so in its caption at once.
  if (MainFrame()) MainFrame()->UpdateFrameTitles();
}

void CKorvaneApp::OnFuncSearch() {
  if (CanRunSearches()) {
    RunFuncSearch(*this);
  } else {
    NotBuilt();
  }
}

void CKorvaneApp::OnFuncStructureSearch() {
  auto* doc = dynamic_cast<CSearchListDoc*>(MainFrame() ? MainFrame()->GetActiveDocument() : nullptr);
  const int kind = ActiveKind();
  if (!doc || (kind != kDocKindKeyList && kind != kDocKindFuncList)) return;
  // From a function list that cannot run searches, the user gets the not-built message instead.
  if (kind == kDocKindFuncList && !CanRunSearches()) {
    NotBuilt();
    return;
  }
  SearchFuncStructure(*this, *doc);
}

// Mode and kind come first, then the file. In new mode the document is created only after a file
// is chosen, so cancelling the file prompt creates nothing. In add mode the kind is the active
// one, so an active text document, or none, reads nothing.
void CKorvaneApp::OnReadCsv() {
  CMainFrame* frame = MainFrame();
  int activeKind = ActiveKind();
  CDocument* active = frame ? frame->GetActiveDocument() : nullptr;
  CCsvImportDlg dialog(activeKind, frame);
  if (DoModal(dialog) != QDialog::Accepted) return;

  FileDialogRequest request;
  request.open = true;
  request.filter = QString::fromUtf8("ｶﾝﾏｾﾊﾟﾚｰﾀ (*.csv)");
  request.defaultSuffix = QStringLiteral("csv");
  request.parent = frame;
  QString chosen;
  if (!PromptFileName(request, chosen)) return;

  CDocument* doc = dialog.m_mode == CCsvImportDlg::modeNew ? CreateDocumentOfKind(dialog.m_nKind) : active;
  if (!doc) return;
  std::string path = QStringToPath(chosen);
  if (dialog.m_nKind == kDocKindKeyList || dialog.m_nKind == kDocKindFuncList) {
    if (auto* list = dynamic_cast<CSearchListDoc*>(doc)) list->ReadCsv(path);
  } else if (dialog.m_nKind == kDocKindFuncTree) {
    if (auto* tree = dynamic_cast<CFuncTreeDoc*>(doc)) tree->ReadCsv(path);
  }
}

// Documents are closed only when SaveAllModified reports that every modified document was dealt
// with.
void CKorvaneApp::OnCloseAll() {
  if (SaveAllModified()) CloseAllDocuments();
}

// Works on a copy of each template's document list. A modified document without a path goes
// through SaveModified; one with a path is saved straight to it.
void CKorvaneApp::OnSaveAll() {
  for (const auto& t : GetDocTemplates()) {
    std::vector<CDocument*> docs = t->GetDocuments();
    for (CDocument* doc : docs) {
      if (!doc->IsModified()) continue;
      if (doc->GetPathName().empty()) {
        SaveModified(doc);
      } else {
        DoSave(doc, doc->GetPathName());
      }
    }
  }
}

// The manual path is relative to the executable's folder. The opener receives a fallback that
// shows the manual in the program's own window.
void CKorvaneApp::OnHelp() {
  const QString manual = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/manual.html"));
  m_shellOpen(manual, [this, manual] { ShowManual(manual); });
}

// One manual window is reused through m_manual and is created again only when that pointer no
// longer holds a text browser.
void CKorvaneApp::ShowManual(const QString& path) {
  // A missing manual shows nothing, as when the desktop opens it.
  if (!QFileInfo::exists(path)) return;
  auto* browser = qobject_cast<QTextBrowser*>(m_manual.data());
  if (!browser) {
    // A window of the main window's: it goes when the program ends.
    browser = new CManualWindow(MainFrame());
    browser->setWindowTitle(ToQString(LoadString(IDR_MAINFRAME)));
    browser->resize(820, 640);
    if (QWidget* frame = MainFrame()) browser->move(frame->frameGeometry().topLeft() + QPoint(40, 40));
    m_manual = browser;
  }
  browser->setSource(QUrl::fromLocalFile(path));
  browser->show();
  browser->raise();
  browser->activateWindow();
}

void CKorvaneApp::OnAbout() {
  CAboutDlg dialog(MainFrame());
  DoModal(dialog);
}

// Saves the values the setters return, not the raw numbers from the dialog.
void CKorvaneApp::OnDisplayLimit() {
  CDisplayLimitDlg dialog(DisplayedItemLimit(), TreeItemLimit(), MainFrame());
  if (DoModal(dialog) != QDialog::Accepted) return;
  QSettings settings(kSettingsOrganization, kSettingsApplication);
  settings.setValue(kDisplayLimitSetting, SetDisplayedItemLimit(dialog.m_nLimit));
  settings.setValue(kTreeLimitSetting, SetTreeItemLimit(dialog.m_nTreeLimit));
}

// Flips between automatic detection and CP932 and saves the choice by its name, which InitInstance
// compares against on the next start.
void CKorvaneApp::OnDetectEncoding() {
  m_encoding = m_encoding == platform::EncodingChoice::Auto ? platform::EncodingChoice::Cp932
                                                            : platform::EncodingChoice::Auto;
  QSettings(kSettingsOrganization, kSettingsApplication)
      .setValue(kEncodingSetting, QString::fromLatin1(platform::TextEncoding::ChoiceName(m_encoding)));
}

// Non-empty masks move to the front of the history with any duplicate removed, and the history is
// then cut to the cap; for example, [a, b] followed by taking b gives [b, a]. Empty masks change
// the current setting but leave the history alone.
void CKorvaneApp::TakeExcludeMasks(const std::string& masks) {
  m_listing.excludeMasks = masks;
  if (!masks.empty()) {
    std::erase(m_excludeHistory, masks);
    m_excludeHistory.insert(m_excludeHistory.begin(), masks);
    if (m_excludeHistory.size() > kExcludeHistorySize) m_excludeHistory.resize(kExcludeHistorySize);
  }
  SaveListingSettings();
}

void CKorvaneApp::TakeMaxFileSize(std::uint64_t bytes) {
  m_listing.maxFileSize = bytes;
  SaveListingSettings();
}

// All listing settings and the exclude history are written together, so every toggle saves the
// full set.
void CKorvaneApp::SaveListingSettings() const {
  QSettings settings(kSettingsOrganization, kSettingsApplication);
  settings.setValue(kExcludeSetting, ToQString(m_listing.excludeMasks));
  QStringList history;
  for (const std::string& masks : m_excludeHistory) history << ToQString(masks);
  settings.setValue(kExcludeHistorySetting, history);
  settings.setValue(kIgnoreFilesSetting, m_listing.ignoreFiles);
  settings.setValue(kSkipHiddenSetting, m_listing.skipHidden);
  settings.setValue(kMaxFileSizeSetting, static_cast<qulonglong>(m_listing.maxFileSize));
}

// Adds the folder, the mask and every keyword to their histories, then saves all three.
void CKorvaneApp::RememberSearch(const std::string& folder, const std::string& mask,
                                 const std::vector<std::string>& keywords) {
  m_folderHistory.Add(folder);
  m_maskHistory.Add(mask);
  m_keywordHistory.AddAll(keywords);
  QSettings settings(kSettingsOrganization, kSettingsApplication);
  SaveHistory(settings, kFolderHistorySetting, m_folderHistory);
  SaveHistory(settings, kMaskHistorySetting, m_maskHistory);
  SaveHistory(settings, kKeywordHistorySetting, m_keywordHistory);
}
