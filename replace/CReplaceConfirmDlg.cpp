/*
 * Walks the given files line by line, finds each occurrence of the conditions' search strings with
 * the ZorbFind engine, selects it in the file's editor view, and lets the user skip it, replace
 * it, or replace all. Start joins the search strings into newline-separated keyword and option
 * lists, prepares the engine, and finds the first occurrence before the dialog shows. Between
 * FindNext calls, m_nFile, m_nLine and m_nColumn hold the position, with the column counted in
 * CP932 bytes. A file whose window is still hidden when opened is closed again if the walk leaves
 * it without showing an occurrence. The dialog ends itself, accepted after the last file and
 * rejected on cancel or error.
 */
#include "replace/CReplaceConfirmDlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "engine/api/ZorbFind.h"
#include "engine/api/ZorbSearch.h"
#include "framework/AfxIds.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CWaitCursor.h"
#include "framework/CWinApp.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/AppHelpers.h"
#include "model/CReplaceCond.h"
#include "model/DocKind.h"
#include "model/LineReplacer.h"
#include "platform/CodePage.h"
#include "platform/TextEncoding.h"
#include "textview/CEditTextDoc.h"
#include "textview/CEditTextView.h"

namespace {

// Plain text, keyword hits, no output file.
constexpr char kFindMode[] = "000";
// The found word, case-sensitive, no width folding, whole words only.
constexpr char kFindOptions[] = "00010000";

CEditTextView* TextViewOf(CEditTextDoc* doc) {
  // A null document, or a first view of another type, gives null, and callers treat that as
  // failure.
  return doc ? dynamic_cast<CEditTextView*>(doc->GetFirstView()) : nullptr;
}

QLineEdit* ReadOnlyEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

CReplaceConfirmDlg::CReplaceConfirmDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QString::number(IDD));
  setWindowTitle(QString::fromUtf8("ﾏﾙﾁ置換"));
  CDialogUnits du(font());
  setFixedSize(du.Size(313, 86));

  const struct {
    const char* text;
    int x, y, cx;
  } labels[] = {
      {"検索したﾌｧｲﾙ名  :", 7, 9, 62},         {"見つかった文字列 :", 7, 27, 62}, {"置換する文字列(&P) :", 7, 45, 62},
      {"見つかった箇所数  :", 7, 66, 62}, {"置換した箇所数  :", 120, 66, 60},
  };
  // The labels are kept by index so the replace field can take the third label as its buddy for
  // the mnemonic.
  QLabel* label[std::size(labels)];
  for (std::size_t i = 0; i < std::size(labels); ++i) {
    label[i] = new QLabel(QString::fromUtf8(labels[i].text), this);
    du.Place(label[i], 0, labels[i].x, labels[i].y, labels[i].cx, 8);
  }
  m_file = ReadOnlyEdit(this);
  du.Place(m_file, IDC_FILE, 72, 7, 160, 13);
  m_found = ReadOnlyEdit(this);
  du.Place(m_found, IDC_FOUND_TEXT, 72, 25, 160, 13);
  m_replace = new QLineEdit(this);
  du.Place(m_replace, IDC_REPLACE_TEXT, 72, 43, 160, 13);
  label[2]->setBuddy(m_replace);
  m_foundCount = ReadOnlyEdit(this);
  du.Place(m_foundCount, IDC_FOUND_COUNT, 72, 64, 40, 13);
  m_replacedCount = ReadOnlyEdit(this);
  du.Place(m_replacedCount, IDC_REPLACED_COUNT, 186, 64, 46, 13);

  m_findNext = new QPushButton(QString::fromUtf8("次を検索(&F)"), this);
  du.Place(m_findNext, IDC_FIND_NEXT, 240, 7, 66, 14);
  m_findNext->setDefault(true);
  m_replaceNext = new QPushButton(QString::fromUtf8("置換して次に(&R)"), this);
  du.Place(m_replaceNext, IDC_REPLACE_NEXT, 240, 25, 66, 14);
  m_replaceAll = new QPushButton(QString::fromUtf8("すべて置換(&A)"), this);
  du.Place(m_replaceAll, IDC_REPLACE_ALL, 240, 43, 66, 14);
  auto* cancel = new QPushButton(ToQString(LoadString(ids::ButtonCancel)), this);
  du.Place(cancel, IDCANCEL_CONTROL, 240, 64, 66, 14);

  connect(m_findNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
  connect(m_replaceNext, &QPushButton::clicked, this, [this] { OnReplaceNext(); });
  connect(m_replaceAll, &QPushButton::clicked, this, [this] { OnReplaceAll(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  UpdateFields();
}

CReplaceConfirmDlg::~CReplaceConfirmDlg() {
  // Release runs only after a successful prepare, so each prepare is paired with exactly one
  // release.
  if (m_bPrepared) ZorbFindRelease();
}

int CReplaceConfirmDlg::DoModalWalk() {
  // If Start already ended the dialog (no occurrence, cancel or error), its result is returned and
  // the dialog is never shown.
  if (!Start()) return result();
  return DoModal(*this);
}

bool CReplaceConfirmDlg::Start() {
  CWaitCursor wait;
  std::string keywords, options;
  std::vector<std::string> finds;
  for (const CReplaceCond* cond : m_conditions) {
    // The separator goes before every entry except the first. Both lists grow together, so keyword
    // n lines up with options line n, and the engine's hit index maps back to m_conditions[n].
    if (!keywords.empty() || !options.empty()) {
      keywords += '\n';
      options += '\n';
    }
    keywords += cond->m_strFind;
    options += kFindOptions;
    finds.push_back(cond->m_strFind);
  }
  // The placeholder is passed to each line's CP932 conversion. An empty one counts as a failure,
  // the same as a failed prepare.
  m_strPlaceholder = LineReplacer::Placeholder(finds);
  if (m_strPlaceholder.empty() ||
      ZorbFindPrepare(kFindMode, keywords.c_str(), options.c_str(), kGeneralDelimiters) != 0) {
    MessageBox(LoadString(ids::ReplaceSearchError), MB_ICONSTOP);
    // Opens without an occurrence; only Cancel is left to press.
    DisableButtons();
    // Returning true makes DoModalWalk still show the dialog, so the user sees it in its disabled
    // state.
    return true;
  }
  m_bPrepared = true;
  return FindNext();
}

void CReplaceConfirmDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first occurrence was selected before the dialog could be placed.
  if (m_pShownView) m_pShownView->KeepWindowOffSelection(this);
}

void CReplaceConfirmDlg::reject() {
  m_bCancel = true;
  QDialog::reject();
}

bool CReplaceConfirmDlg::Pump() {
  // Before the dialog shows, the user has no window to click into yet: only
  // painting and timers go through.
  QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  // Cancel is only seen here, after its queued click has been handled, so every long loop in the
  // walk calls Pump.
  return !m_bCancel;
}

CDocument* CReplaceConfirmDlg::OpenCurrentFile() {
  CWinApp* app = AfxGetApp();
  const std::string& path = m_files[m_nFile];
  for (;;) {
    // With no application object every attempt fails, so only the user's Cancel gets out of this
    // loop.
    CDocument* doc = app ? app->OpenDocumentOfKind(kDocKindEditText, platform::CodePage::ToUtf8(path), false) : nullptr;
    if (doc) {
      CEditTextView* view = TextViewOf(dynamic_cast<CEditTextDoc*>(doc));
      CMDIChildWnd* frame = view ? view->GetParentFrame() : nullptr;
      // Only a document this walk opened is still hidden.
      m_pUnseen = frame && frame->isHidden() ? view->GetDocument() : nullptr;
      return doc;
    }
    int answer = MessageBox(FormatString(ids::ReplaceCannotOpen, {GetFileNamePart(path)}),
                            MB_RETRYCANCEL | MB_ICONEXCLAMATION);
    // Any answer but Retry gives up on this file; FindNext then moves on to the next file.
    if (answer != IDRETRY) return nullptr;
  }
}

void CReplaceConfirmDlg::CloseIfUnseen(CEditTextDoc* doc) {
  // Only the still-hidden document the walk opened is closed. A document the user already had
  // open, or one whose occurrence was shown, stays open.
  if (doc && doc == m_pUnseen) {
    if (CWinApp* app = AfxGetApp()) app->CloseDocument(doc);
  }
  // Cleared in every case, so a stale pointer never matches a later document.
  m_pUnseen = nullptr;
}

bool CReplaceConfirmDlg::EndWithError(CEditTextDoc* doc) {
  MessageBox(LoadString(ids::ReplaceSearchError), MB_ICONSTOP);
  CloseIfUnseen(doc);
  QDialog::reject();
  // Returning false stops callers such as the replace-all loop.
  return false;
}

void CReplaceConfirmDlg::NextFile() {
  ++m_nFile;
  // A new file starts at its first line and byte 0.
  m_nLine = 0;
  m_nColumn = 0;
}

bool CReplaceConfirmDlg::FindNext() {
  while (m_nFile < m_files.size()) {
    if (!Pump()) return false;
    CDocument* opened = OpenCurrentFile();
    if (!opened) {
      // The user chose not to retry a file that cannot be opened.
      NextFile();
      continue;
    }
    auto* doc = dynamic_cast<CEditTextDoc*>(opened);
    CEditTextView* view = TextViewOf(doc);
    if (!view) return EndWithError(doc);
    // The walk reads every line, so the text must be whole.
    doc->FinishLoading();
    const platform::Encoding encoding = doc->Encoding().encoding;
    QTextDocument* text = doc->TextDocument();
    // m_nLine is not reset on entry, so a later call goes on in the line of the last occurrence;
    // the column goes back to 0 only when moving to the next line.
    for (; m_nLine < text->blockCount(); ++m_nLine, m_nColumn = 0) {
      if (!Pump()) {
        CloseIfUnseen(doc);
        QDialog::reject();
        return false;
      }
      const QString line = text->findBlockByNumber(m_nLine).text();
      if (line.isEmpty()) continue;
      // Each line is converted to CP932 bytes, so both the engine and m_nColumn work in CP932 byte
      // offsets.
      const std::string bytes = platform::TextEncoding::ToCp932(Utf16Units(line), encoding, m_strPlaceholder);
      // Nothing can start at or behind the line's end.
      if (m_nColumn >= static_cast<int>(bytes.size())) continue;
      int hits = 0, start = 0, end = 0, index = 0;
      if (ZorbFindNext(bytes.c_str(), m_nColumn, &hits, &start, &end, &index) != 0) return EndWithError(doc);
      if (hits == 0) continue;
      // An index outside the conditions leaves no search or replacement string to show, so it ends
      // the walk as an error.
      if (index < 0 || static_cast<std::size_t>(index) >= m_conditions.size()) return EndWithError(doc);
      // end is treated as the hit's last byte, so the next search starts one byte past it.
      // Example: a hit at bytes 4 to 6 sets m_nColumn to 7.
      m_nColumn = end + 1;
      m_strFile = m_files[m_nFile];
      m_strFound = m_conditions[static_cast<std::size_t>(index)]->m_strFind;
      m_strReplace = m_conditions[static_cast<std::size_t>(index)]->m_strReplace;
      ++m_nFoundCount;
      UpdateFields();
      ShowOccurrence(doc, start, end);
      return true;
    }
    // No more hits in this file: it is closed if unseen, and the walk goes on with the next file's
    // first line.
    CloseIfUnseen(doc);
    NextFile();
  }
  // Running out of files accepts the dialog; false tells callers there is no current occurrence.
  done(QDialog::Accepted);
  return false;
}

void CReplaceConfirmDlg::ShowOccurrence(CEditTextDoc* doc, int start, int end) {
  CEditTextView* view = TextViewOf(doc);
  CWinApp* app = AfxGetApp();
  CMDIFrameWnd* main = app ? app->GetMainWnd() : nullptr;
  CMDIChildWnd* frame = view->GetParentFrame();
  if (frame && main) {
    // A hidden frame belongs to a document the walk opened. InitialUpdateFrame shows it, and
    // clearing m_pUnseen below means it is no longer closed afterwards.
    if (frame->isHidden()) {
      main->InitialUpdateFrame(frame, true);
    } else if (main->MDIGetActive() != frame) {
      main->ActivateFrameOf(view);
    }
  }
  m_pUnseen = nullptr;
  // Lines are passed counting from 1, while m_nLine counts from 0.
  view->SelectColumns(m_nLine + 1, start, end);
  m_pShownView = view;
  // Until the dialog is visible, showEvent does this placing once it appears.
  if (isVisible()) {
    view->KeepWindowOffSelection(this);
    // Showing the window moved the keyboard into it; the user answers here.
    activateWindow();
  }
}

void CReplaceConfirmDlg::ReplaceCurrent() {
  CWinApp* app = AfxGetApp();
  // m_nFile past the end means the walk is over and there is nothing to replace.
  if (!app || m_nFile >= m_files.size()) return;
  auto* doc = dynamic_cast<CEditTextDoc*>(
      app->OpenDocumentOfKind(kDocKindEditText, platform::CodePage::ToUtf8(m_files[m_nFile]), true));
  CEditTextView* view = TextViewOf(doc);
  if (!view) return;
  // An edited replacement is for this occurrence only.
  m_strReplace = FromQString(m_replace->text());
  QString replacement = ToQString(m_strReplace);
  // A byte that is no character in the file's encoding (an escape) would be
  // saved raw into UTF-8 or UTF-16: asked once per file, as saving asks; with
  // the user's leave it goes in as "?", otherwise the occurrence stays.
  if (!platform::TextEncoding::CanWrite(Utf16Units(replacement), doc->Encoding().encoding)) {
    // The answer is kept per file path, so the question comes once per file however many
    // occurrences it has.
    auto answer = m_unwritableAnswers.find(m_files[m_nFile]);
    if (answer == m_unwritableAnswers.end())
      answer = m_unwritableAnswers
                   .emplace(m_files[m_nFile],
                            CEditTextDoc::AskToWriteUnencodable(platform::CodePage::ToUtf8(m_files[m_nFile])))
                   .first;
    // Declining leaves this occurrence as it is. FindNext still moves past it, because m_nColumn
    // was already set behind the hit.
    if (!answer->second) return;
    for (QChar& c : replacement)
      if (platform::CodePage::IsEscape(c.unicode())) c = QLatin1Char('?');
  }
  QPlainTextEdit* edit = view->Editor();
  QTextCursor cursor = edit->textCursor();
  cursor.insertText(replacement);
  edit->setTextCursor(cursor);
  // Go on behind the inserted text, so nothing in it is found again.
  const QTextBlock block = doc->TextDocument()->findBlockByNumber(m_nLine);
  const QString line = block.text();
  // The cursor's offset within the line, in UTF-16 units, is turned back into a CP932 byte column,
  // the unit FindNext searches in.
  m_nColumn = static_cast<int>(platform::TextEncoding::IndexToCp932Column(
      Utf16Units(line), doc->Encoding().encoding, static_cast<std::size_t>(cursor.position() - block.position())));
  // Each file appears once in m_replacedFiles, in the order of its first replacement.
  if (std::find(m_replacedFiles.begin(), m_replacedFiles.end(), m_files[m_nFile]) == m_replacedFiles.end())
    m_replacedFiles.push_back(m_files[m_nFile]);
  ++m_nReplacedCount;
  UpdateFields();
}

void CReplaceConfirmDlg::UpdateFields() {
  m_file->setText(ToQString(m_strFile));
  m_found->setText(ToQString(m_strFound));
  m_replace->setText(ToQString(m_strReplace));
  m_foundCount->setText(QString::number(m_nFoundCount));
  m_replacedCount->setText(QString::number(m_nReplacedCount));
}

void CReplaceConfirmDlg::DisableButtons() {
  // The focus is remembered so EnableButtons can restore it, because disabling the focused button
  // moves focus elsewhere.
  m_pFocusBeforeDisable = focusWidget();
  for (QWidget* control : std::initializer_list<QWidget*>{m_replace, m_findNext, m_replaceNext, m_replaceAll})
    control->setEnabled(false);
}

void CReplaceConfirmDlg::EnableButtons() {
  for (QWidget* control : std::initializer_list<QWidget*>{m_replace, m_findNext, m_replaceNext, m_replaceAll})
    control->setEnabled(true);
  if (m_pFocusBeforeDisable && QApplication::focusWidget() != m_pFocusBeforeDisable)
    m_pFocusBeforeDisable->setFocus();
}

void CReplaceConfirmDlg::OnFindNext() {
  // The buttons stay disabled while FindNext runs, because Pump lets clicks through and a second
  // click would enter FindNext again; Cancel stays enabled.
  DisableButtons();
  FindNext();
  EnableButtons();
}

void CReplaceConfirmDlg::OnReplaceNext() {
  DisableButtons();
  // The replacement comes first and the search follows, so the next occurrence is shown straight
  // after.
  ReplaceCurrent();
  FindNext();
  EnableButtons();
}

void CReplaceConfirmDlg::OnReplaceAll() {
  DisableButtons();
  // Ends with the dialog: accepted after the last file, rejected on cancel or error.
  do {
    // A declined unencodable replacement skips only that occurrence, and the loop goes on with the
    // next one. The buttons are never enabled again, because every way out of the loop has already
    // ended the dialog.
    ReplaceCurrent();
  } while (FindNext());
}
