/*
 * Builds the result list for keyword or function search documents: a CResultListCtrl over a
 * CResultListModel, with a hit preview pane below it in a splitter. The constructor wires the
 * list's hooks and the model's signals to this view and registers its command and update handlers.
 * OnInitialUpdate then attaches the document's rows and the row icon. Most commands act on the
 * selected rows, and CurrentRow gives the focused row only when that row is also selected. HitOf
 * finds a keyword's hit columns and stores them in the result; the highlight delegate, the
 * preview, jumps and the editor hand-off all read them from there.
 */
#include "views/CSearchListView.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHelpEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStyleOptionTitleBar>
#include <QThreadPool>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/AfxIds.h"
#include "framework/CFindReplaceDialog.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CWaitCursor.h"
#include "framework/CWinApp.h"
#include "framework/HandOff.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/Resource.h"
#include "framework/StringTable.h"
#include "model/CSearchListDoc.h"
#include "model/CsvLine.h"
#include "model/DocKind.h"
#include "model/SearchSummary.h"
#include "search/HitInLine.h"
#include "platform/CodePage.h"
#include "views/CHitHighlightDelegate.h"
#include "views/CHitPreviewPane.h"
#include "views/CResultListCtrl.h"
#include "views/CResultListModel.h"
#include "views/CSkippedFilesDlg.h"
#include "views/CSortDlg.h"
#include "views/HitContext.h"
#include "views/ListText.h"
#include "views/RowCompare.h"

namespace {

// Indexes into the main window's image list, used for the row icon of each kind of list.
constexpr int kKeywordRowImage = 3;
constexpr int kFunctionRowImage = 2;
constexpr int kSearchListPopup = 0;  // of the context menus
// Titles handed out by ColumnTitle are cut to this many bytes.
constexpr std::size_t kTitleBytes = 255;

// Builds the tooltip body. A missing file gives one message, and any status other than Shown gives
// another. Otherwise the context lines go into a pre block, each one escaped and prefixed with its
// line number right-aligned in six places, with the hit's line in bold. Example: firstLine 40 with
// three lines numbers them 40, 41 and 42; with hitLine 41, the middle line is bold.
QString PreviewHtml(const HitContext& context, int hitLine) {
  if (context.status == HitContext::Missing) return ToQString(LoadString(IDS_PREVIEW_MISSING));
  if (context.status != HitContext::Shown) return ToQString(LoadString(IDS_PREVIEW_CHANGED));
  QString html = QStringLiteral("<pre style=\"margin:0\">");
  for (qsizetype i = 0; i < context.lines.size(); ++i) {
    const int number = context.firstLine + static_cast<int>(i);
    QString line = QStringLiteral("%1: %2").arg(number, 6).arg(context.lines[i].toHtmlEscaped());
    html += number == hitLine ? QStringLiteral("<b>%1</b>").arg(line) : line;
    // No newline follows the last line, so the block ends without an empty line.
    if (i + 1 < context.lines.size()) html += QLatin1Char('\n');
  }
  return html + QStringLiteral("</pre>");
}

// The 1-based character column of a row's hit in its line (1 when unknown).
int HitColumn(const CSearchResult& r) {
  // m_nMatchStart counts bytes of the stored line. The prefix before it is converted by ToUnicode,
  // and its length plus one is the column. Example: a start of 4 bytes over two double-byte
  // characters gives a 2-character prefix, so column 3. A start of zero or below, or one past the
  // end, gives 1.
  if (r.m_nMatchStart <= 0 || static_cast<std::size_t>(r.m_nMatchStart) > r.m_strText.size()) return 1;
  return static_cast<int>(platform::CodePage::ToUnicode(r.m_strText.substr(0, r.m_nMatchStart)).size()) + 1;
}

// Whether a point of a child frame is on its title's text (not on its
// buttons, nor below the title).
bool OnTitle(const QWidget& frame, const QWidget& content, const QPoint& at) {
  // The content widget's top, mapped into the frame, is where the title area ends; points at or
  // below it are not on the title.
  const int titleBottom = content.mapTo(&frame, QPoint(0, 0)).y();
  if (at.y() < 0 || at.y() >= titleBottom) return false;
  QStyleOptionTitleBar option;
  option.initFrom(&frame);
  option.rect = QRect(0, 0, frame.width(), titleBottom);
  option.text = frame.windowTitle();
  option.subControls = QStyle::SC_All;
  option.titleBarFlags = frame.windowFlags();
  option.titleBarState = static_cast<int>(frame.windowState());
  // The style hit-tests a title bar option built from the frame. The label, or no sub-control at
  // all, counts as title text, while any button does not.
  const QStyle::SubControl part =
      frame.style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, at, &frame);
  return part == QStyle::SC_TitleBarLabel || part == QStyle::SC_None;
}

}  // namespace

CSearchListView::CSearchListView(bool funcList)
    : m_bFuncList(funcList), m_list(new CResultListCtrl(this)), m_model(new CResultListModel(funcList, this)) {
  m_list->setModel(m_model);
  // Each column takes its width from the column table, and file columns are elided in the middle
  // so the file name stays visible.
  for (int c = 0; c < m_model->columnCount(); ++c) {
    m_list->setColumnWidth(c, m_model->Column(c).width);
    if (m_model->Column(c).field == kFileField) m_list->SetMiddleElided(c);
    // A keyword hit is highlighted in its line.
    if (!funcList && m_model->Column(c).lineText)
      m_list->setItemDelegateForColumn(c, new CHitHighlightDelegate(
                                              m_model,
                                              [this](int row, int* first, int* last) {
                                                // The delegate asks through HitOf, which may search
                                                // the line and store what it finds; a highlight is
                                                // drawn only when a start was found.
                                                const HitColumns hit = HitOf(row);
                                                *first = hit.start;
                                                *last = hit.end;
                                                return hit.start >= 0;
                                              },
                                              m_list));
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The list over the preview of its current row.
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(m_list);
  // The pane starts shown or hidden from the global setting, and ShowPreview keeps it in step
  // afterwards.
  m_preview = new CHitPreviewPane(splitter);
  splitter->addWidget(m_preview);
  // The list gets three parts of the height and the preview one, and neither can be collapsed to
  // nothing.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  m_preview->setVisible(CHitPreviewPane::Enabled());
  layout->addWidget(splitter);
  setFocusProxy(m_list);
  // Every change of current row refreshes the preview, including a move to no row, which passes
  // -1.
  QObject::connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this](const QModelIndex& current) { ShowPreview(current.row()); });

  // The hooks run at event time, so a drag takes the selection as it is when the drag starts.
  m_list->m_dragText = [this] { return ToQString(RowsDragText(SelectedResults())); };
  m_list->m_contextMenu = [this](bool keyboard, const QPoint& at) { ShowContextMenu(keyboard, at); };
  m_list->m_hover = [this](const QModelIndex& index, const QPoint& at) { return OnHover(index, at); };
  m_list->m_enter = [this] { OnEnter(); };
  // Rows go when the list is searched again, maybe with other conditions.
  QObject::connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_hitFinder.reset(); });
  // The hit finder is built from the document's conditions, so any removal or reset drops it and
  // HitOf builds a new one on next use.
  QObject::connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_hitFinder.reset(); });
  // A list that gets rows has a current row for the keys to start from.
  QObject::connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { SetFirstCurrent(); });
  // A double click jumps only from the focused row or a selected one; see OnDoubleClick.
  QObject::connect(m_list, &QAbstractItemView::doubleClicked, this,
                   [this](const QModelIndex& index) { OnDoubleClick(index); });
  // A header click sorts by that column alone, switching direction on repeated clicks; see
  // SortByColumn.
  QObject::connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });

  // Update handlers shared by several commands: enabled with a selection, always enabled, or never
  // enabled.
  auto needsSelection = [this](CCmdUI& ui) { ui.Enable(HasSelection()); };
  auto always = [](CCmdUI& ui) { ui.Enable(true); };
  auto never = [](CCmdUI& ui) { ui.Enable(false); };
  OnCommand(ID_EDIT_CUT, [this] { OnCut(); });
  OnUpdate(ID_EDIT_CUT, needsSelection);
  OnCommand(ID_EDIT_COPY, [this] { OnCopy(); });
  OnUpdate(ID_EDIT_COPY, needsSelection);
  OnUpdate(ID_EDIT_PASTE, never);
  OnCommand(ID_EDIT_CLEAR, [this] { OnDelete(); });
  OnUpdate(ID_EDIT_CLEAR, needsSelection);
  OnCommand(ID_EDIT_SELECT_ALL, [this] { OnSelectAll(); });
  OnUpdate(ID_EDIT_SELECT_ALL, always);
  OnCommand(ID_EDIT_FIND, [this] { OnFind(); });
  OnUpdate(ID_EDIT_FIND, always);
  OnCommand(ID_EDIT_REPEAT, [this] { OnFindNext(); });
  // Find Next is offered only once the application has a find string.
  OnUpdate(ID_EDIT_REPEAT, [](CCmdUI& ui) { ui.Enable(AfxGetApp() && AfxGetApp()->m_bFindStringGiven); });
  // The row with the focus is meant when none is selected, as for Enter.
  OnCommand(ID_JUMP_TO_HIT, [this] { OnEnter(); });
  // Enabled with a selection or with a focused row, since OnEnter selects the focused row before
  // it jumps.
  OnUpdate(ID_JUMP_TO_HIT, [this](CCmdUI& ui) { ui.Enable(HasSelection() || m_list->currentIndex().isValid()); });
  // Handing the current row's file to the desktop.
  auto current = [this]() -> const CSearchResult* {
    // CurrentRow is -1 unless the focused row is also selected, so these commands need both.
    const int row = CurrentRow();
    // HitOf stores a found start in the result, and HitColumn reads it from there.
    if (row >= 0) HitOf(row);  // the editor is given the hit's column
    return row >= 0 ? m_model->ResultAt(row) : nullptr;
  };
  auto hasCurrent = [current](CCmdUI& ui) { ui.Enable(current() != nullptr); };
  OnCommand(ID_OPEN_IN_EDITOR, [current] {
    if (const CSearchResult* r = current())
      HandOff::OpenInEditor(platform::CodePage::ToUtf8(r->m_strFile), ParseDecimal(r->m_strLine), HitColumn(*r));
  });
  OnUpdate(ID_OPEN_IN_EDITOR, hasCurrent);
  OnCommand(ID_COPY_FULL_PATH, [current] {
    if (const CSearchResult* r = current()) HandOff::CopyFullPath(platform::CodePage::ToUtf8(r->m_strFile));
  });
  OnUpdate(ID_COPY_FULL_PATH, hasCurrent);
  OnCommand(ID_OPEN_CONTAINING_FOLDER, [current] {
    if (const CSearchResult* r = current()) HandOff::OpenContainingFolder(platform::CodePage::ToUtf8(r->m_strFile));
  });
  OnUpdate(ID_OPEN_CONTAINING_FOLDER, hasCurrent);
  OnCommand(ID_VIEW_PREVIEW, [this] {
    // The setting is toggled first, and then ShowPreview shows or hides the pane and fills it for
    // the selected current row.
    CHitPreviewPane::SetEnabled(!CHitPreviewPane::Enabled());
    ShowPreview(CurrentRow());
  });
  OnUpdate(ID_VIEW_PREVIEW, [](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetCheck(CHitPreviewPane::Enabled());
  });
  OnCommand(ID_SORT, [this] { OnSort(); });
  OnUpdate(ID_SORT, always);
  OnCommand(ID_WRITE_CSV, [this] { OnWriteCsv(); });
  OnUpdate(ID_WRITE_CSV, always);
  OnCommand(ID_SKIPPED_FILES, [this] { OnSkippedFiles(); });
  // Skipped files are offered only when the search recorded some.
  OnUpdate(ID_SKIPPED_FILES, [this](CCmdUI& ui) { ui.Enable(GetDocument() && !GetDocument()->m_skippedFiles.empty()); });
  // The status pane shows the selected or found count, as worked out in StatusText.
  OnUpdate(ID_INDICATOR_STATUS, [this](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetText(StatusText());
  });
  // Result lists are not printed.
  OnUpdate(ID_FILE_PRINT, never);
  // Search again, the selected words and the structure search are the
  // application's.
}

// The model is detached from the document's rows before the view goes.
CSearchListView::~CSearchListView() { OnDocumentClosing(); }

CSearchListDoc* CSearchListView::GetDocument() const { return dynamic_cast<CSearchListDoc*>(CView::GetDocument()); }

CResultRows* CSearchListView::Rows() const { return m_model->Rows(); }

void CSearchListView::OnInitialUpdate() {
  if (CWinApp* app = AfxGetApp(); app && app->GetMainWnd()) {
    const QList<QPixmap>& images = app->GetMainWnd()->ImageList();
    // QList::value gives an empty pixmap for an index the list lacks, and such an icon is null, so
    // data() shows no picture.
    m_model->SetRowIcon(QIcon(images.value(m_bFuncList ? kFunctionRowImage : kKeywordRowImage)));
  }
  CSearchListDoc* doc = GetDocument();
  // Rows are attached only here, once the document is known; until then the model shows none.
  m_model->SetRows(doc ? &doc->Rows() : nullptr);
  ShowSortKeyInHeader();
  SetFirstCurrent();
  // The frame's events are filtered so that its title can show the search summary as a tooltip.
  if (CMDIChildWnd* frame = GetParentFrame()) frame->installEventFilter(this);
}

std::string CSearchListView::TitleTip() const {
  const CSearchListDoc* doc = GetDocument();
  return doc ? SearchSummary(*doc) : std::string();
}

bool CSearchListView::eventFilter(QObject* watched, QEvent* event) {
  CMDIChildWnd* frame = GetParentFrame();
  // Only tooltip events on this view's own frame are handled. A point off the title text gives an
  // empty tip, so the event falls through to the default handling.
  if (event->type() == QEvent::ToolTip && frame && watched == frame) {
    auto* help = static_cast<QHelpEvent*>(event);
    const std::string tip = OnTitle(*frame, *this, help->pos()) ? TitleTip() : std::string();
    if (!tip.empty()) {
      // Rich text, so that the lines keep their spaces; a keyword may hold '<'.
      const QString html = QStringLiteral("<p style=\"white-space:pre\">") + ToQString(tip).toHtmlEscaped() +
                           QStringLiteral("</p>");
      QToolTip::showText(help->globalPos(), html, frame);
      return true;
    }
  }
  return CView::eventFilter(watched, event);
}

void CSearchListView::SetFirstCurrent() {
  // Nothing changes on an empty list or when a current row already exists, so rows inserted later
  // never move the focus.
  if (m_model->rowCount() == 0 || m_list->currentIndex().isValid()) return;
  // Current without being selected: the status still counts every row,
  // and the keys move on from here.
  m_list->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
}

void CSearchListView::OnEnter() {
  const QModelIndex current = m_list->currentIndex();
  if (!current.isValid()) return;
  // The row under the focus is the one meant, selected or not.
  if (!m_list->selectionModel()->isRowSelected(current.row(), {}))
    m_list->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // JumpToResult goes through CurrentRow, which needs the focused row to be selected; that is why
  // the row is selected above.
  JumpToResult();
}

void CSearchListView::OnSkippedFiles() {
  const CSearchListDoc* doc = GetDocument();
  if (!doc || doc->m_skippedFiles.empty()) return;
  CSkippedFilesDlg dialog(doc->m_skippedFiles, this);
  DoModal(dialog);
}

void CSearchListView::OnDocumentClosing() { m_model->SetRows(nullptr); }

// Deactivation closes the application's find dialog if one is open; activation does nothing here.
void CSearchListView::OnActivateView(bool activate) {
  CWinApp* app = AfxGetApp();
  if (!activate && app && app->FindDialog()) app->CloseFindReplace();
}

bool CSearchListView::HasSelection() const { return m_list->selectionModel()->hasSelection(); }

int CSearchListView::GetSelectedCount() const {
  int count = 0;
  // Sums the heights of the selection ranges, without the sorting and merging that SelectedRows
  // does.
  for (const QItemSelectionRange& range : m_list->selectionModel()->selection()) count += range.height();
  return count;
}

std::vector<int> CSearchListView::SelectedRows() const {
  std::vector<int> rows;
  for (const QItemSelectionRange& range : m_list->selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  // Rows come out ascending and without repeats, which RemoveRows relies on to find runs.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

int CSearchListView::CurrentRow() const {
  const QModelIndex current = m_list->currentIndex();
  // A row that is current without being selected, as SetFirstCurrent leaves it, counts as no row.
  if (!current.isValid() || !m_list->selectionModel()->isRowSelected(current.row(), {})) return -1;
  return current.row();
}

std::vector<const CSearchResult*> CSearchListView::SelectedResults() const {
  std::vector<const CSearchResult*> results;
  for (int row : SelectedRows())
    if (const CSearchResult* result = m_model->ResultAt(row)) results.push_back(result);
  return results;
}

void CSearchListView::PutOnClipboard(const std::string& text) {
  auto* data = new QMimeData;
  data->setText(ToQString(text));
  // The clipboard takes ownership of the mime data.
  QApplication::clipboard()->setMimeData(data);
}

void CSearchListView::OnCopy() {
  if (!HasSelection()) return;
  CWaitCursor wait;
  PutOnClipboard(RowsCopyText(SelectedResults()));
}

void CSearchListView::OnCut() {
  if (!GetDocument() || !HasSelection()) return;
  CWaitCursor wait;
  // The row numbers are taken before the copy, and the same ascending list drives the removal.
  const std::vector<int> rows = SelectedRows();
  PutOnClipboard(RowsCopyText(SelectedResults()));
  RemoveRows(rows);
}

void CSearchListView::OnDelete() {
  if (!GetDocument() || !HasSelection()) return;
  CWaitCursor wait;
  RemoveRows(SelectedRows());
}

void CSearchListView::RemoveRows(const std::vector<int>& rows) {
  CResultRows* all = Rows();
  if (!all || rows.empty()) return;
  // Runs of neighbouring rows go at once, the last run first so that the
  // row numbers of the others stay.
  std::size_t end = rows.size();
  // Example: rows 1, 2, 3, 7 and 8 remove 7 to 8 first, then 1 to 3. Removing 1 to 3 first would
  // shift 7 and 8 down to 4 and 5.
  while (end > 0) {
    std::size_t begin = end - 1;
    while (begin > 0 && rows[begin - 1] + 1 == rows[begin]) --begin;
    all->RemoveResults(rows[begin], rows[end - 1]);
    end = begin;
  }
  // Both callers check the document before coming here.
  GetDocument()->SetModifiedFlag();
}

void CSearchListView::OnSelectAll() {
  if (m_model->rowCount() == 0) return;
  // One range covers every cell of every row; the current row is left where it is.
  const QItemSelection all(m_model->index(0, 0), m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1));
  m_list->selectionModel()->select(all, QItemSelectionModel::Select);
}

void CSearchListView::OnFind() {
  // Opens the application's find dialog with the direction and whole-word options hidden, using a
  // string chosen by the kind of list.
  if (CWinApp* app = AfxGetApp())
    app->ShowFindReplace(this, m_bFuncList ? IDS_FIND_FUNCTION : IDS_FIND_KEYWORD, true,
                         FR_HIDEUPDOWN | FR_HIDEWHOLEWORD);
}

void CSearchListView::OnFindReplace(CFindReplaceDialog& dialog) {
  CWinApp* app = AfxGetApp();
  // Acts only when the application reports that the dialog's event is a Find Next request.
  if (app && app->TakeFindNextRequest(dialog)) OnFindNext();
}

void CSearchListView::OnFindNext() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  CWaitCursor wait;
  const std::string& find = app->m_strFind;
  // The search runs downward from the row after the current one. With no selected current row,
  // CurrentRow is -1, so it starts at row 0. It does not wrap, and reaching the end shows the
  // not-found message.
  for (int row = CurrentRow() + 1, n = m_model->rowCount(); row < n; ++row) {
    const CSearchResult* result = m_model->ResultAt(row);
    // Only the name field is compared, matching case as the application's setting says.
    if (!result || !NameMatches(result->m_strName, find, app->m_bMatchCase != 0)) continue;
    const QModelIndex index = m_model->index(row, 0);
    // The found row becomes the only selection and the current row, so the next search continues
    // after it.
    m_list->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(index);
    return;
  }
  MessageBox(FormatString(IDS_TEXT_NOT_FOUND, {find}), MB_OK);
}

void CSearchListView::ShowPreview(int row) {
  // The pane's visibility follows the setting. It is given nullptr when hidden or on no row, so it
  // drops the previous row.
  const bool shown = CHitPreviewPane::Enabled();
  if (m_preview->isVisible() != shown) m_preview->setVisible(shown);
  // HitOf runs first so that the result carries its hit columns when the pane copies it.
  if (shown && row >= 0) HitOf(row);
  m_preview->ShowResult(shown && row >= 0 ? m_model->ResultAt(row) : nullptr);
}

HitColumns CSearchListView::HitOf(int row) {
  CSearchResult* result = m_model->ResultAt(row);
  if (!result) return {};
  // A stored start of zero or more is reused as is, so each line is searched at most until a hit
  // is found.
  if (result->m_nMatchStart >= 0) return {result->m_nMatchStart, result->m_nMatchEnd};
  const CSearchListDoc* doc = GetDocument();
  // Function lists, a missing document or empty conditions give the default HitColumns, with no
  // search.
  if (m_bFuncList || !doc || doc->m_conditions.empty()) return {};
  if (!m_hitFinder) m_hitFinder = std::make_unique<HitInLineFinder>(doc->m_conditions);
  // A hit that is not found is not stored, so the line is searched again on the next call.
  const HitColumns hit = m_hitFinder->Find(*result);
  if (hit.start >= 0) {
    result->m_nMatchStart = hit.start;
    result->m_nMatchEnd = hit.end;
  }
  return hit;
}

void CSearchListView::JumpToResult() {
  const int row = CurrentRow();
  const CSearchResult* result = m_model->ResultAt(row);
  CWinApp* app = AfxGetApp();
  if (!result || !app) return;
  CWaitCursor wait;
  // The hit is found before the file is opened, so the view is given both the line and the hit's
  // columns.
  const HitColumns hit = HitOf(row);
  CDocument* text = app->OpenDocumentOfKind(kDocKindEditText, platform::CodePage::ToUtf8(result->m_strFile), true);
  if (!text) return;  // the text document has reported why
  // The text document's first view is told the parsed line number and the hit's start and end.
  if (CView* view = text->GetFirstView()) view->ShowHit(ParseDecimal(result->m_strLine), hit.start, hit.end);
}

void CSearchListView::OnDoubleClick(const QModelIndex& index) {
  if (!index.isValid()) return;
  // A double click on a row that is neither focused nor selected does nothing.
  const bool focused = m_list->currentIndex().row() == index.row();
  if (focused || m_list->selectionModel()->isRowSelected(index.row(), {})) JumpToResult();
}

int CSearchListView::ColumnCount() const { return m_model->columnCount(); }

std::string CSearchListView::ColumnTitle(int column) const {
  // The title comes from the model's header text and is cut to kTitleBytes bytes.
  std::string title = FromQString(m_model->headerData(column, Qt::Horizontal).toString());
  if (title.size() > kTitleBytes) title.resize(kTitleBytes);
  return title;
}

void CSearchListView::SortByColumn(int column) {
  CSearchListDoc* doc = GetDocument();
  if (!doc || column < 0 || column >= ColumnCount()) return;
  // The new key is descending only if the column was already a key in ascending order. So clicks
  // on one column go ascending, descending, ascending, and any other keys are dropped.
  bool descending = std::any_of(doc->m_sortKeys.begin(), doc->m_sortKeys.end(), [column](const SortKey& key) {
    return key.nColumn == column && !key.bDescending;
  });
  doc->m_sortKeys.clear();
  doc->m_sortKeys.push_back({column, static_cast<std::int16_t>(descending ? 1 : 0), ColumnTitle(column)});
  SortRows();
}

void CSearchListView::OnSort() {
  CSearchListDoc* doc = GetDocument();
  if (!doc) return;
  CSortDlg dialog(*this, doc->m_sortKeys, this);
  // The dialog's keys replace the document's only when the dialog is accepted.
  if (DoModal(dialog) != QDialog::Accepted) return;
  doc->m_sortKeys = dialog.Keys();
  SortRows();
}

void CSearchListView::SortRows() {
  CSearchListDoc* doc = GetDocument();
  if (!doc) return;
  CWaitCursor wait;
  const std::vector<SortKey> keys = doc->m_sortKeys;
  auto compare = m_bFuncList ? CompareFuncRows : CompareKeyRows;
  // The comparators return a three-way result, and below zero puts a first; a copy of the
  // document's keys is passed to each compare.
  doc->Rows().Sort([&](const CSearchResult& a, const CSearchResult& b) { return compare(a, b, keys) < 0; });
  doc->SetModifiedFlag();
  ShowSortKeyInHeader();
  // The model moves the current index along with its result, and here it is scrolled back into
  // view.
  if (const QModelIndex current = m_list->currentIndex(); current.isValid()) m_list->scrollTo(current);
}

void CSearchListView::ShowSortKeyInHeader() {
  const CSearchListDoc* doc = GetDocument();
  QHeaderView* header = m_list->header();
  if (!doc || doc->m_sortKeys.empty()) {
    header->setSortIndicatorShown(false);
    return;
  }
  // Only the first key is shown in the header, as its column and direction.
  const SortKey& key = doc->m_sortKeys.front();
  header->setSortIndicator(key.nColumn, key.bDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
  header->setSortIndicatorShown(true);
}

void CSearchListView::OnWriteCsv() {
  CSearchListDoc* doc = GetDocument();
  if (!doc) return;
  FileDialogRequest request;
  request.open = false;
  request.filter = ToQString(LoadString(ids::CsvFilter));
  request.defaultSuffix = QStringLiteral("csv");
  // The save prompt suggests a name built from the document title; cancelling writes nothing.
  request.initialPath = ToQString(CsvExportName(doc->GetTitle()));
  request.parent = this;
  QString chosen;
  if (!PromptFileName(request, chosen)) return;
  CWaitCursor wait;
  doc->WriteCsv(QStringToPath(chosen));
}

void CSearchListView::ShowContextMenu(bool keyboard, const QPoint& at) {
  const int current = CurrentRow();
  // No menu opens without a selected current row.
  if (current < 0) return;
  QPoint position = at;
  if (keyboard) {
    // The middle of the visible part of the current row.
    const QRect client = m_list->viewport()->rect();
    QRect row = m_list->visualRect(m_model->index(current, 0));
    row.setLeft(client.left());
    row.setRight(client.right());
    const QRect shown = client.intersected(row);
    // When the row is scrolled out of view, the menu goes to the viewport's top-left corner
    // instead.
    position = m_list->viewport()->mapToGlobal(shown.isEmpty() ? client.topLeft() : shown.center());
  } else {
    const QModelIndex under = m_list->indexAt(m_list->viewport()->mapFromGlobal(at));
    if (!under.isValid()) return;
    // From the mouse, the menu opens only over the current row or a selected row.
    if (under.row() != m_list->currentIndex().row() && !m_list->selectionModel()->isRowSelected(under.row(), {}))
      return;
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // The position is clamped into the primary screen's available area, from 0 up to its right and
    // bottom edges.
    position.setX(std::clamp(position.x(), 0, std::max(0, area.right())));
    position.setY(std::clamp(position.y(), 0, std::max(0, area.bottom())));
  }
  CWinApp* app = AfxGetApp();
  // The menu is the search-list popup of the main window's context menus; with no main window,
  // nothing opens.
  QMenu* menu = app && app->GetMainWnd() ? app->GetMainWnd()->Popup(IDR_CONTEXT_MENUS, kSearchListPopup) : nullptr;
  if (menu) menu->exec(position);
}

std::string CSearchListView::StatusText() const {
  const int selected = GetSelectedCount();
  // Shows the selected count when rows are selected, and the total row count otherwise.
  std::string text =
      selected > 0
          ? FormatString(m_bFuncList ? IDS_FUNCS_SELECTED : IDS_KEYWORDS_SELECTED, {std::to_string(selected)})
          : FormatString(m_bFuncList ? IDS_FUNCS_FOUND : IDS_KEYWORDS_FOUND, {std::to_string(m_model->rowCount())});
  // What the search did not cover, so that it is never silent.
  const CSearchListDoc* doc = GetDocument();
  if (doc && !doc->m_skippedFiles.empty())
    text += FormatString(ids::SkippedCount, {std::to_string(doc->m_skippedFiles.size())});
  // The document may mark the text when the search did not finish.
  return doc ? doc->MarkIfIncomplete(text) : text;
}

bool CSearchListView::OnHover(const QModelIndex& index, const QPoint& at) {
  // Each hover bumps the serial, so an answer from an earlier worker finds a newer serial and is
  // dropped.
  const unsigned serial = ++m_previewSerial;
  if (!index.isValid()) {
    // Off any row, the tip is hidden and the event counts as handled.
    QToolTip::hideText();
    return true;
  }
  // Other cells show their own tip (the file's whole path), if any.
  if (!m_model->Column(index.column()).lineText) return false;
  const CSearchResult* result = m_model->ResultAt(index.row());
  // Returning true with no result keeps the list from showing any tip.
  if (!result) return true;
  const std::string path = platform::CodePage::ToUtf8(result->m_strFile);
  const int line = ParseDecimal(result->m_strLine);
  // The worker gets only copies of the path, line, stored text, row and position, and never
  // touches the result itself.
  const std::string stored = result->m_strText;
  const int row = index.row();
  // The file is read on a worker; the answer is shown only if the pointer
  // still rests on the same row.
  QPointer<CSearchListView> self(this);
  QThreadPool::globalInstance()->start([self, serial, path, line, stored, row, at] {
    HitContext context = ReadHitContext(path, line, stored);
    QMetaObject::invokeMethod(
        qApp,
        [self, serial, row, at, line, context = std::move(context)] {
          if (!self || self->m_previewSerial != serial) return;
          const QModelIndex under = self->m_list->indexAt(self->m_list->viewport()->mapFromGlobal(QCursor::pos()));
          // The tip is shown when the pointer is still over the same row or has not moved at all.
          if (under.row() != row && QCursor::pos() != at) return;
          QToolTip::showText(at, PreviewHtml(context, line), self->m_list->viewport());
        },
        Qt::QueuedConnection);
  });
  return true;
}
