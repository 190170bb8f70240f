/*
 * Wraps a line-numbered plain-text editor that is handed the document's QTextDocument in
 * OnInitialUpdate and gets its own empty one back in OnDocumentClosing. The constructor binds
 * every command and update handler to the editor's live state. GoToLine, SelectColumns and ShowHit
 * make the document load only as far as the wanted line. Find, replace, jump and print finish
 * loading first because they need the whole text. Find and replace take the shared find string and
 * flags from the application object and step through the text with m_search, and the status and
 * encoding panes are rebuilt from the caret and the document on each update.
 */
#include "textview/CEditTextView.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "framework/AfxIds.h"
#include "framework/CFindReplaceDialog.h"
#include "framework/CMDIChildWnd.h"
#include "framework/HandOff.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CWaitCursor.h"
#include "framework/CWinApp.h"
#include "framework/FixedFont.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/Resource.h"
#include "framework/SettingsKey.h"
#include "framework/StringTable.h"
#include "framework/WindowPlacement.h"
#include "platform/TextEncoding.h"
#include "textview/CCaretEndRule.h"
#include "textview/CEditTextDoc.h"
#include "textview/CJumpLineDlg.h"
#include "textview/CNumberedTextEdit.h"

namespace {

// Tab stops are measured in this font, so changing the size also changes the tab width on screen
// and on paper.
constexpr qreal kFontPoints = 14.0;
constexpr qreal kPrintMarginInches = 0.5;
constexpr int kContextPopup = 2;  // "EditText" among the context menus
const QString kLineNumbersSetting = QStringLiteral("Settings/LineNumbers");

// With no stored value the line numbers are shown.
bool LineNumbersSetting() {
  return QSettings(kSettingsOrganization, kSettingsApplication).value(kLineNumbersSetting, true).toBool();
}

// Turns the document's encoding into the string id of its name for the encoding pane. A value
// outside the four cases falls back to the CP932 name.
unsigned EncodingName(platform::Encoding encoding) {
  switch (encoding) {
    case platform::Encoding::Cp932: return ids::EncodingCp932;
    case platform::Encoding::Utf8: return ids::EncodingUtf8;
    case platform::Encoding::Utf16Le: return ids::EncodingUtf16Le;
    case platform::Encoding::Utf16Be: return ids::EncodingUtf16Be;
  }
  return ids::EncodingCp932;
}

QFont EditorFont() {
  QFont font = FixedTextFont();
  font.setPointSizeF(kFontPoints);
  return font;
}

// The width of four spaces, measured for the given device, so the printer gets a value at its own
// resolution rather than the screen's.
qreal TabStopDistance(const QFont& font, QPaintDevice* device) {
  return QFontMetricsF(font, device).horizontalAdvance(QStringLiteral("    "));
}

// Gets key and mouse requests for the context menu to the view.
class ContextMenuFilter : public QObject {
 public:
  ContextMenuFilter(QObject* parent, std::function<void(QContextMenuEvent*)> show)
      : QObject(parent), m_show(std::move(show)) {}
  // Consumes every context-menu event, from mouse or keyboard, so the editor's built-in menu never
  // opens.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu) return false;
    m_show(static_cast<QContextMenuEvent*>(event));
    return true;
  }

 private:
  std::function<void(QContextMenuEvent*)> m_show;
};

}  // namespace

CEditTextView::CEditTextView() : m_edit(new CNumberedTextEdit(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_edit);
  setFocusProxy(m_edit);
  m_edit->setFont(EditorFont());
  m_edit->SetLineNumbersShown(LineNumbersSetting());
  ApplySettings();

  // A keyboard request has no meaningful pointer position, so the menu opens at the view's
  // top-left corner instead.
  auto* filter = new ContextMenuFilter(this, [this](QContextMenuEvent* event) {
    ShowContextMenu(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0)) : event->globalPos());
  });
  // The editor and its viewport both get the filter, so requests made with the keyboard and with
  // the mouse are both caught.
  m_edit->installEventFilter(filter);
  m_edit->viewport()->installEventFilter(filter);

  // Update handlers run each time menus or toolbars refresh, so enabling follows the current
  // selection and read-only state.
  auto hasSelection = [this](CCmdUI& ui) { ui.Enable(m_edit->textCursor().hasSelection()); };
  auto writable = [this](CCmdUI& ui) { ui.Enable(!m_edit->isReadOnly()); };
  // Handing the file to the desktop, at the caret.
  auto hasFile = [this](CCmdUI& ui) { ui.Enable(GetDocument() && !GetDocument()->GetPathName().empty()); };
  OnCommand(ID_OPEN_IN_EDITOR, [this] {
    if (!GetDocument() || GetDocument()->GetPathName().empty()) return;
    const QTextCursor cursor = m_edit->textCursor();
    // blockNumber and positionInBlock count from 0, so both get 1 added. The column is counted in
    // UTF-16 units of the line.
    HandOff::OpenInEditor(GetDocument()->GetPathName(), cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
  });
  OnUpdate(ID_OPEN_IN_EDITOR, hasFile);
  OnCommand(ID_COPY_FULL_PATH, [this] {
    if (GetDocument() && !GetDocument()->GetPathName().empty()) HandOff::CopyFullPath(GetDocument()->GetPathName());
  });
  OnUpdate(ID_COPY_FULL_PATH, hasFile);
  OnCommand(ID_OPEN_CONTAINING_FOLDER, [this] {
    if (GetDocument() && !GetDocument()->GetPathName().empty())
      HandOff::OpenContainingFolder(GetDocument()->GetPathName());
  });
  OnUpdate(ID_OPEN_CONTAINING_FOLDER, hasFile);
  OnCommand(ID_EDIT_UNDO, [this] { m_edit->undo(); });
  // Undo is off while the document loads, so Undo stays disabled until the last load step turns it
  // back on.
  OnUpdate(ID_EDIT_UNDO, [this](CCmdUI& ui) { ui.Enable(m_edit->document()->isUndoAvailable()); });
  OnCommand(ID_EDIT_REDO, [this] { m_edit->redo(); });
  OnUpdate(ID_EDIT_REDO, [this](CCmdUI& ui) { ui.Enable(m_edit->document()->isRedoAvailable()); });
  OnCommand(ID_EDIT_CUT, [this] { m_edit->cut(); });
  OnUpdate(ID_EDIT_CUT, [this](CCmdUI& ui) { ui.Enable(!m_edit->isReadOnly() && m_edit->textCursor().hasSelection()); });
  OnCommand(ID_EDIT_COPY, [this] { m_edit->copy(); });
  OnUpdate(ID_EDIT_COPY, hasSelection);
  OnCommand(ID_EDIT_PASTE, [this] { m_edit->paste(); });
  OnUpdate(ID_EDIT_PASTE, [this](CCmdUI& ui) { ui.Enable(m_edit->canPaste()); });
  OnCommand(ID_EDIT_CLEAR, [this] { m_edit->textCursor().removeSelectedText(); });
  // Delete is enabled only for a writable editor with a selection.
  OnUpdate(ID_EDIT_CLEAR, [this](CCmdUI& ui) { ui.Enable(!m_edit->isReadOnly() && m_edit->textCursor().hasSelection()); });
  OnCommand(ID_EDIT_SELECT_ALL, [this] { m_edit->selectAll(); });
  OnUpdate(ID_EDIT_SELECT_ALL, [](CCmdUI& ui) { ui.Enable(true); });
  OnCommand(ID_EDIT_FIND, [this] { OnFind(true); });
  OnUpdate(ID_EDIT_FIND, [](CCmdUI& ui) { ui.Enable(true); });
  OnCommand(ID_EDIT_REPLACE, [this] { OnFind(false); });
  // Replace needs a writable editor. Find stays enabled even while the text is read-only during
  // loading.
  OnUpdate(ID_EDIT_REPLACE, writable);
  OnCommand(ID_EDIT_REPEAT, [this] { OnFindNext(); });
  // Find Next is offered only once the application records that a find string has been given.
  OnUpdate(ID_EDIT_REPEAT, [](CCmdUI& ui) { ui.Enable(AfxGetApp() && AfxGetApp()->m_bFindStringGiven); });
  OnCommand(ID_JUMP_TO_LINE, [this] { OnJumpToLine(); });
  OnUpdate(ID_JUMP_TO_LINE, [](CCmdUI& ui) { ui.Enable(true); });
  OnCommand(ID_FILE_PRINT, [this] { OnPrint(); });
  OnUpdate(ID_FILE_PRINT, [](CCmdUI& ui) { ui.Enable(true); });
  OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnPrintPreview(); });
  OnUpdate(ID_FILE_PRINT_PREVIEW, [](CCmdUI& ui) { ui.Enable(true); });
  OnUpdate(ID_INDICATOR_STATUS, [this](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetText(StatusText());
  });
  OnUpdate(ID_INDICATOR_ENCODING, [this](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetText(EncodingText());
  });
  OnCommand(ID_VIEW_LINE_NUMBERS, [this] { OnLineNumbers(); });
  OnUpdate(ID_VIEW_LINE_NUMBERS, [this](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetCheck(m_edit->LineNumbersShown());
  });
}

QPlainTextEdit* CEditTextView::Editor() const { return m_edit; }

CEditTextView::~CEditTextView() = default;

CEditTextDoc* CEditTextView::GetDocument() const { return dynamic_cast<CEditTextDoc*>(CView::GetDocument()); }

void CEditTextView::ApplySettings() {
  // The document carries wrap and tab settings, so they follow it into the editor.
  m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The font is set on the document before the tab distance is measured, so both use the same
  // font.
  m_edit->document()->setDefaultFont(m_edit->font());
  m_edit->setTabStopDistance(TabStopDistance(m_edit->font(), m_edit));
}

void CEditTextView::OnInitialUpdate() {
  CEditTextDoc* doc = GetDocument();
  if (!doc) return;
  // The modified flag is saved before the editor is attached and restored afterwards, so attaching
  // the document and moving the caret never leave an untouched file marked as changed.
  bool modified = doc->TextDocument()->isModified();
  m_edit->setDocument(doc->TextDocument());
  ApplySettings();
  m_edit->moveCursor(QTextCursor::Start);
  doc->TextDocument()->setModified(modified);
  // The frame's title marks unsaved edits.
  QObject::connect(doc->TextDocument(), &QTextDocument::modificationChanged, this, [this] {
    if (CMDIChildWnd* frame = GetParentFrame()) frame->UpdateTitle();
    if (CWinApp* app = AfxGetApp(); app && app->GetMainWnd()) app->GetMainWnd()->UpdateFrameTitles();
  });
  // The timer may still be feeding load steps. The editor stays read-only until the document's
  // loaded handler runs after the last step.
  if (doc->IsLoading()) {
    // Read only till the text is whole, but the keys still move around it.
    m_edit->setReadOnly(true);
    m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    doc->SetLoadedHandler([this] { m_edit->setReadOnly(false); });
  }
  doc->m_bViewReady = 1;
}

// The handler is cleared first so a later load step cannot call into this view. The editor then
// falls back to a fresh empty document and gets its settings applied again.
void CEditTextView::OnDocumentClosing() {
  // The text belongs to the document, which is about to go.
  if (CEditTextDoc* doc = GetDocument()) doc->SetLoadedHandler(nullptr);
  m_edit->setDocument(nullptr);
  m_edit->setReadOnly(false);
  ApplySettings();
}

// Losing activation closes the shared find dialog, so the dialog never acts on a view that is no
// longer in front.
void CEditTextView::OnActivateView(bool activate) {
  CWinApp* app = AfxGetApp();
  if (!activate && app && app->FindDialog()) app->CloseFindReplace();
}

std::string CEditTextView::StatusText() {
  QTextCursor cursor = m_edit->textCursor();
  // The caret is taken from CCaretEndRule, which keeps the end that moved. Example: after ShowHit
  // selects 10..25 it reports 10; if the user then stretches the selection to 10..30, the end
  // moved, so it reports 30.
  long caret = CCaretEndRule::Caret(cursor.selectionStart(), cursor.selectionEnd());
  QTextBlock block = m_edit->document()->findBlock(static_cast<int>(caret));
  int line = block.isValid() ? block.blockNumber() : 0;
  // The column is the caret's offset in UTF-16 units from the block start. The line, the column
  // and the total line count are all shown 1-based.
  long column = block.isValid() ? caret - block.position() : 0;
  return FormatString(IDS_TEXT_STATUS, {std::to_string(line + 1), std::to_string(column + 1),
                                        std::to_string(m_edit->document()->blockCount())});
}

std::string CEditTextView::EncodingText() const {
  const CEditTextDoc* doc = GetDocument();
  if (!doc) return std::string();
  const platform::FileEncoding encoding = doc->Encoding();
  std::string name = LoadString(EncodingName(encoding.encoding));
  if (encoding.bom) name += LoadString(ids::EncodingWithBom);
  // While loading, only the encoding is shown, because the line-end style is known only after the
  // last step.
  if (doc->IsLoading()) return name;
  unsigned lineEnd = ids::LineEndNone;
  switch (doc->m_nLineEndStyle) {
    case kLineEndCrLf: lineEnd = ids::LineEndCrLf; break;
    case kLineEndLf: lineEnd = ids::LineEndLf; break;
    case kLineEndCr: lineEnd = ids::LineEndCr; break;
    // A style of -1 reads as mixed when the text has more than one line, and as none when a single
    // line has no line end.
    default: lineEnd = m_edit->document()->blockCount() > 1 ? ids::LineEndMixed : ids::LineEndNone; break;
  }
  return FormatString(ids::EncodingPane, {name, LoadString(lineEnd)});
}

// Flips the stored switch and applies it to every text view of every open document, this one
// included.
void CEditTextView::OnLineNumbers() {
  const bool shown = !m_edit->LineNumbersShown();
  QSettings(kSettingsOrganization, kSettingsApplication).setValue(kLineNumbersSetting, shown);
  // One switch for every text window.
  m_edit->SetLineNumbersShown(shown);
  if (CWinApp* app = AfxGetApp())
    for (CDocument* doc : app->AllDocuments())
      for (CView* view : doc->GetViews())
        if (auto* text = dynamic_cast<CEditTextView*>(view)) text->m_edit->SetLineNumbersShown(shown);
}

// The anchor goes at from and the caret at to, so the caret ends up at to even when from is
// greater.
void CEditTextView::SelectRange(int from, int to) {
  QTextCursor cursor = m_edit->textCursor();
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  m_edit->setTextCursor(cursor);
  m_edit->ensureCursorVisible();
}

bool CEditTextView::GoToLine(int line) {
  // A hit near the top of a large file shows before the rest is in.
  if (CEditTextDoc* doc = GetDocument()) doc->LoadThroughLine(line);
  QTextBlock block = m_edit->document()->findBlockByNumber(line - 1);
  if (!block.isValid()) {
    // No such line: only the selection goes.
    QTextCursor cursor = m_edit->textCursor();
    cursor.clearSelection();
    m_edit->setTextCursor(cursor);
    return false;
  }
  // An empty selection at the line start, then the line is scrolled to the middle of the window.
  SelectRange(block.position(), block.position());
  m_edit->centerCursor();
  return true;
}

// Cp932ColumnToIndex turns each CP932 byte column into a UTF-16 index of the line's text under the
// document's encoding. Adding 1 to the last column makes the end exclusive: columns 4..5 select
// from index(4) up to index(6). Negative columns count as 0, and with no document CP932 is
// assumed.
void CEditTextView::SelectColumns(int line, int startColumn, int endColumnInclusive) {
  if (CEditTextDoc* doc = GetDocument()) doc->LoadThroughLine(line);
  QTextBlock block = m_edit->document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  const QString text = block.text();
  const std::u16string_view units = Utf16Units(text);
  const platform::Encoding encoding = GetDocument() ? GetDocument()->Encoding().encoding : platform::Encoding::Cp932;
  auto index = [&](int column) {
    return static_cast<int>(
        platform::TextEncoding::Cp932ColumnToIndex(units, encoding, static_cast<std::size_t>(std::max(column, 0))));
  };
  SelectRange(block.position() + index(startColumn), block.position() + index(endColumnInclusive + 1));
}

bool CEditTextView::ShowHit(int line, int startColumn, int endColumnInclusive) {
  // A hit whose columns form no range, or whose line is missing even after loading up to it, falls
  // back to a plain GoToLine.
  if (startColumn < 0 || endColumnInclusive < startColumn) return GoToLine(line);
  if (CEditTextDoc* doc = GetDocument()) doc->LoadThroughLine(line);
  if (!m_edit->document()->findBlockByNumber(line - 1).isValid()) return GoToLine(line);
  SelectColumns(line, startColumn, endColumnInclusive);
  // The status names where the hit starts, not the end the selection reached.
  const QTextCursor selected = m_edit->textCursor();
  CCaretEndRule::Remember(selected.selectionStart(), selected.selectionEnd(), selected.selectionStart());
  m_edit->centerCursor();
  return true;
}

// MarkFresh restarts the search run. The shared dialog opens without its up/down choice.
void CEditTextView::OnFind(bool findOnly) {
  m_search.MarkFresh();
  if (CWinApp* app = AfxGetApp()) app->ShowFindReplace(this, 0, findOnly, FR_HIDEUPDOWN);
}

void CEditTextView::OnFindNext() {
  // Shows the wait cursor, since finding may first have to load the rest of the file.
  CWaitCursor wait;
  FindAndSelect();
}

void CEditTextView::NotFound() {
  CWinApp* app = AfxGetApp();
  MessageBox(FormatString(IDS_TEXT_NOT_FOUND, {app ? app->m_strFind : std::string()}), MB_OK);
  m_search.MarkFresh();
}

// The whole text is loaded first so a match beyond the loaded part is found. The cursor is a copy
// and is put back on the editor only on success, so a failed search leaves the selection as it
// was.
bool CEditTextView::FindAndSelect() {
  CWinApp* app = AfxGetApp();
  if (!app) return false;
  if (CEditTextDoc* doc = GetDocument()) doc->FinishLoading();
  QTextCursor cursor = m_edit->textCursor();
  if (!m_search.FindNext(cursor, ToQString(app->m_strFind), app->m_bMatchCase, app->m_bWholeWord)) {
    NotFound();
    return false;
  }
  m_edit->setTextCursor(cursor);
  m_edit->ensureCursorVisible();
  KeepDialogOffSelection();
  return true;
}

// Every dialog button arrives here. A closing dialog only clears the application's record of it,
// and only if it is the dialog recorded there.
void CEditTextView::OnFindReplace(CFindReplaceDialog& dialog) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  CWaitCursor wait;
  if (dialog.IsTerminating()) {
    if (app->FindDialog() == &dialog) app->ForgetFindDialog();
    return;
  }
  // The dialog's current values are copied into the application first, because FindAndSelect and
  // ReplaceAll read them from there.
  app->UpdateFindSettings();
  if (CEditTextDoc* doc = GetDocument()) doc->FinishLoading();
  if (dialog.ReplaceAll()) {
    ReplaceAll();
    return;
  }
  if (dialog.ReplaceCurrent()) {
    QTextCursor cursor = m_edit->textCursor();
    const Qt::CaseSensitivity cs = app->m_bMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The selection is replaced only when it equals the find string under the chosen case rule.
    // Otherwise the press only finds and selects the next match.
    if (cursor.hasSelection() && cursor.selectedText().compare(ToQString(app->m_strFind), cs) == 0) {
      cursor.insertText(ToQString(app->m_strReplace));
      m_edit->setTextCursor(cursor);
    }
  }
  FindAndSelect();
}

// Replaces every match from the caret onward inside a single edit block, then calls NotFound,
// which shows its message and restarts the search run.
void CEditTextView::ReplaceAll() {
  CWinApp* app = AfxGetApp();
  const QString what = ToQString(app->m_strFind);
  const QString with = ToQString(app->m_strReplace);
  // One step for undo, and one repaint at the end.
  QTextCursor step(m_edit->document());
  step.beginEditBlock();
  QTextCursor cursor = m_edit->textCursor();
  while (m_search.FindNext(cursor, what, app->m_bMatchCase, app->m_bWholeWord)) cursor.insertText(with);
  step.endEditBlock();
  m_edit->setTextCursor(cursor);
  NotFound();
}

void CEditTextView::KeepDialogOffSelection() {
  CFindReplaceDialog* dialog = AfxGetApp() ? AfxGetApp()->FindDialog() : nullptr;
  // Only a visible find dialog is moved.
  if (dialog && dialog->isVisible()) KeepWindowOffSelection(dialog);
}

void CEditTextView::KeepWindowOffSelection(QWidget* window) {
  QWidget* viewport = m_edit->viewport();
  auto selection = [&] {
    QRect caret = m_edit->cursorRect();
    caret.moveTopLeft(viewport->mapToGlobal(caret.topLeft()));
    return caret;
  };
  // The frame is measured once and compared with the selection before and after any scroll.
  const QRect frame = window->frameGeometry();
  // The window stays where the user has it (and where the next click will
  // go) when scrolling the text clears the line.
  const int shift =
      TextShiftToUncover(frame, selection(), QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()));
  if (shift != 0) {
    QScrollBar* bar = m_edit->verticalScrollBar();  // in lines: the editor does not wrap
    const int lineHeight = std::max(1, selection().height());
    // shift is in pixels and becomes whole lines, rounded away from zero by adding half a line.
    // Example: shift 50 with 20-pixel lines gives (50+10)/20 = 3, so the bar value drops by 3;
    // shift -50 gives -3, so it rises by 3.
    bar->setValue(bar->value() - (shift + (shift > 0 ? lineHeight / 2 : -lineHeight / 2)) / lineHeight);
  }
  // With no screen known, an empty rectangle is passed on.
  const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect();
  // The selection is measured again here because the scroll above may have moved it.
  const QPoint place = PlaceWindowOffLine(frame, selection(), QCursor::pos(), screen);
  if (place != frame.topLeft()) window->move(place);
}

void CEditTextView::OnJumpToLine() {
  // The text is loaded in full so the last line and the line count are final. The dialog starts at
  // the caret's 1-based line.
  if (CEditTextDoc* doc = GetDocument()) doc->FinishLoading();
  CJumpLineDlg dialog(m_edit->textCursor().blockNumber() + 1, window());
  if (DoModal(dialog) != QDialog::Accepted) return;
  // With the last-line box ticked, the block count is used as the line.
  GoToLine(dialog.m_bLastLine ? m_edit->document()->blockCount() : dialog.m_nLine);
}

void CEditTextView::ShowContextMenu(const QPoint& at) {
  CWinApp* app = AfxGetApp();
  // The menu is one popup of the main window's shared context-menu resource, so the view shows
  // nothing when there is no main window.
  QMenu* menu = app && app->GetMainWnd() ? app->GetMainWnd()->Popup(IDR_CONTEXT_MENUS, kContextPopup) : nullptr;
  if (!menu) return;
  QPoint point = at;
  if (QScreen* screen = this->screen()) {
    QRect all = screen->virtualGeometry();
    // The point is clamped to the whole virtual desktop, so a request made off-screen still opens
    // the menu on a screen.
    point.setX(std::clamp(point.x(), all.left(), all.right()));
    point.setY(std::clamp(point.y(), all.top(), all.bottom()));
  }
  emit menu->aboutToShow();
  menu->popup(point);
}

// Prints a clone, so the editor's own document keeps its no-wrap layout and screen metrics.
// Margins are half an inch on every side.
void CEditTextView::PrintTo(QPrinter* printer) {
  if (CEditTextDoc* doc = GetDocument()) doc->FinishLoading();
  printer->setPageMargins(QMarginsF(kPrintMarginInches, kPrintMarginInches, kPrintMarginInches, kPrintMarginInches),
                          QPageLayout::Inch);
  // A copy laid out for the page: the printer's margins only, long lines
  // wrapped, the editor's font and tab stops at the printer's resolution.
  std::unique_ptr<QTextDocument> copy(m_edit->document()->clone());
  copy->documentLayout()->setPaintDevice(printer);
  copy->setDefaultFont(m_edit->font());
  copy->setDocumentMargin(0);
  QTextOption option = copy->defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTabStopDistance(TabStopDistance(m_edit->font(), printer));
  copy->setDefaultTextOption(option);
  // The clone's page size is the printer's paintable area in device pixels, so the pages break
  // there.
  copy->setPageSize(QSizeF(printer->width(), printer->height()));
  copy->print(printer);
}

void CEditTextView::OnPrint() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // The dialog edits the application's single printer, so choices made in it carry over to later
  // prints and previews.
  QPrintDialog dialog(&app->Printer(), window());
  if (DoModal(dialog) != QDialog::Accepted) return;
  CWaitCursor wait;
  PrintTo(&app->Printer());
}

void CEditTextView::OnPrintPreview() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  QPrintPreviewDialog dialog(&app->Printer(), window());
  // The preview asks for pages through paintRequested, and PrintTo loads the rest of the text and
  // paints into whichever printer the preview gives it.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { PrintTo(printer); });
  DoModal(dialog);
}
