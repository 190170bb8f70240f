/*
 * Builds the keyword search dialog: folder, file kind, mask, exclusions, size limit, and a list of
 * condition rows whose options are edited on two tab pages. The rows own copies of the caller's
 * conditions. Selecting rows loads their merged values into the keyword edit and the pages. Edits
 * are written back to those rows when the selection changes, on Update, on save and on OK.
 * m_shownRows and m_shownValues record which rows the pages show and what the pages showed, so
 * that only real changes are applied. OK checks every field and replaces the caller's conditions
 * with copies of the rows.
 */
#include "dialogs/CKeywordSearchDlg.h"

#include "dialogs/CIndexIndicator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <new>

#include "dialogs/BrowseForFolder.h"
#include "dialogs/CConditionRow.h"
#include "dialogs/CExcludeMaskBox.h"
#include "dialogs/CHistoryDropDown.h"
#include "dialogs/DefaultMask.h"
#include "dialogs/MaskList.h"
#include "dialogs/CLabelEditDelegate.h"
#include "dialogs/COutputWordPage.h"
#include "dialogs/CSearchOptionsPage.h"
#include "dialogs/RegexKeywordCheck.h"
#include "dialogs/TrimRight.h"
#include "framework/CWaitCursor.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/ConditionSetCsv.h"
#include "model/FileSize.h"
#include "platform/CodePage.h"

namespace {

// Number of entries in the file-type combo, whose names come from consecutive string ids starting
// at FileKindFirst.
constexpr int kFileKindCount = 4;
const char* const kCsvFilter = "ｶﾝﾏｾﾊﾟﾚｰﾀ (*.csv)";

QString Str(unsigned id) { return ToQString(LoadString(id)); }

// The file dialog that loads (open) or saves a condition set.
FileDialogRequest CsvRequest(QWidget* parent, bool open) {
  FileDialogRequest request;
  request.open = open;
  request.filter = QString::fromUtf8(kCsvFilter);
  request.defaultSuffix = QStringLiteral("csv");
  request.parent = parent;
  return request;
}

// Keywords and masks are searched as CP932 bytes; a character without a CP932
// form would silently become '?', a wildcard in masks and a wrong keyword.
bool HasCp932Form(const QString& text) {
  QList<uint> ucs4 = text.toUcs4();
  bool complete = true;
  // Only the completeness flag matters; the converted text is dropped.
  platform::CodePage::FromUnicode(std::u32string(ucs4.begin(), ucs4.end()), &complete);
  return complete;
}

// What the View menu leaves out, e.g. "表示ﾒﾆｭｰの除外: .gitignore に従う, 隠しﾌｧｲﾙを除く".
QString ViewExclusionsText(bool ignoreFiles, bool skipHidden) {
  QStringList parts;
  if (ignoreFiles) parts << Str(ids::ViewExcludesIgnoreFiles);
  if (skipHidden) parts << Str(ids::ViewExcludesHidden);
  // With nothing left out, the text says so instead of ending after the prefix.
  if (parts.empty()) parts << Str(ids::ViewExcludesNothing);
  return Str(ids::ViewExclusionsPrefix) + parts.join(Str(ids::ViewExclusionsSeparator));
}

QLabel* Label(QWidget* parent, const CDialogUnits& du, const char* text, int x, int y, int cx, int cy,
              bool right = false) {
  return du.Label(parent, QString::fromUtf8(text), x, y, cx, cy,
                  (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

}  // namespace

// Only builds and connects the controls. Values, including the caller's conditions, are read in
// Initialize at the first show.
CKeywordSearchDlg::CKeywordSearchDlg(QWidget* parent, Conditions* conditions)
    : QDialog(parent), m_conditions(conditions) {
  setObjectName(QStringLiteral("109"));
  setWindowTitle(QString::fromUtf8("ｷｰﾜｰﾄﾞ検索"));
  CDialogUnits du(font());
  setFixedSize(du.Size(287, 288));

  auto* folderLabel = Label(this, du, "検索するﾌｫﾙﾀﾞ(&F):", 7, 7, 54, 8, true);
  m_folder = new QLineEdit(this);
  du.Place(m_folder, 1022, 64, 5, 133, 13);
  folderLabel->setBuddy(m_folder);
  m_folderDrop = new CHistoryDropDown(m_folder);
  auto* browse = du.Button(this, 1006, QStringLiteral("..."), 201, 5, 12, 13);
  auto* kindLabel = Label(this, du, "ﾌｧｲﾙﾀｲﾌﾟ(&T):", 7, 25, 54, 8, true);
  m_kind = new QComboBox(this);
  du.Place(m_kind, 1018, 64, 23, 133, 13);
  kindLabel->setBuddy(m_kind);
  auto* maskLabel = Label(this, du, "検索するﾌｧｲﾙ(&I):", 7, 43, 54, 8, true);
  m_mask = new QComboBox(this);
  m_mask->setEditable(true);
  m_mask->setInsertPolicy(QComboBox::NoInsert);
  // A typed mask is searched as typed; the masks to choose from are in the drop-down.
  m_mask->setCompleter(nullptr);
  du.Place(m_mask, 1017, 64, 40, 133, 13);
  maskLabel->setBuddy(m_mask);
  // The exclude box takes the subfolder box's row; that box moves below it.
  m_exclude = new CExcludeMaskBox(this, du, 64, 57, 133);
  // The size limit and the View menu's exclusions sit under the exclude
  // masks, so all that leaves files out is seen together.
  auto* sizeLabel = du.Label(this, Str(ids::SizeLimitLabel), 7, 76, 54, 8, Qt::AlignRight | Qt::AlignVCenter);
  m_sizeLimit = new QLineEdit(this);
  du.Place(m_sizeLimit, 1062, 64, 74, 40, 13);
  m_sizeLimit->setToolTip(Str(ids::SizeLimitTip));
  sizeLabel->setBuddy(m_sizeLimit);
  m_viewExclusions = new QLineEdit(this);
  m_viewExclusions->setReadOnly(true);
  m_viewExclusions->setFocusPolicy(Qt::NoFocus);
  du.Place(m_viewExclusions, 1063, 108, 74, 120, 13);
  m_subFolders = new QCheckBox(QString::fromUtf8("ｻﾌﾞﾌｫﾙﾀﾞも検索(&S)"), this);
  du.Place(m_subFolders, 1014, 68, 91, 98, 9);
  // Whether the folder has a search index, and how fresh it is.
  du.Place(new CIndexIndicator(this, m_folder), 1060, 168, 92, 63, 8);
  auto* listLabel = Label(this, du, "検索条件(&L):", 7, 103, 54, 8);
  m_count = new QLabel(this);
  m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  du.Place(m_count, 1045, 72, 103, 48, 8);
  Label(this, du, "件", 127, 103, 9, 8);
  m_list = new QTreeWidget(this);
  du.Place(m_list, 1032, 7, 113, 129, 147);
  listLabel->setBuddy(m_list);
  auto* add = du.Button(this, 1001, QString::fromUtf8("追加(&A)"), 7, 268, 42, 14);
  m_delete = du.Button(this, 1003, QString::fromUtf8("削除(&D)"), 55, 268, 42, 14);
  auto* keywordLabel = Label(this, du, "検索するｷｰﾜｰﾄﾞ(&K):", 148, 104, 71, 8);
  m_keyword = new QLineEdit(this);
  du.Place(m_keyword, 1023, 149, 115, 131, 13);
  keywordLabel->setBuddy(m_keyword);
  m_keywordDrop = new CHistoryDropDown(m_keyword);
  m_tabs = new QTabWidget(this);
  du.Place(m_tabs, 1056, 149, 139, 131, 121);
  m_update = du.Button(this, 1002, QString::fromUtf8("更新(&U)"), 148, 268, 42, 14);
  auto* ok = du.Button(this, 1, QString::fromUtf8("検索"), 234, 7, 47, 15);
  ok->setDefault(true);
  auto* cancel = du.Button(this, 2, Str(ids::ButtonCancel), 234, 27, 46, 16);
  auto* load = du.Button(this, 1007, QString::fromUtf8("読込み(&O)..."), 234, 51, 46, 16);
  auto* save = du.Button(this, 1005, QString::fromUtf8("保存(&V)..."), 234, 72, 46, 16);

  m_list->setColumnCount(2);
  m_list->setHeaderLabels({Str(ids::ConditionColumn), Str(ids::ConditionOptionsColumn)});
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Editing starts only from OnAdd or a double click, and the delegate reports the typed text with
  // the row's index.
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->header()->setSectionsClickable(true);
  m_list->header()->setStretchLastSection(false);
  m_labelEdit = new CLabelEditDelegate(m_list, [this](int row, const QString& text) { OnLabelEdited(row, text); });
  m_list->setItemDelegate(m_labelEdit);

  m_options = new CSearchOptionsPage(m_tabs);
  m_output = new COutputWordPage(m_tabs);
  m_tabs->addTab(m_options, Str(ids::TabConditions));
  m_tabs->addTab(m_output, Str(ids::TabOutputWord));
  m_tabs->setCurrentIndex(0);

  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_update, &QPushButton::clicked, this, [this] { OnUpdate(); });
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
  // Opens the keyword editor of the double-clicked row when that row is selected or current.
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item && (item->isSelected() || m_list->currentItem() == item)) m_list->editItem(item, 0);
  });
  // Each header click sorts in the order opposite to the last one.
  connect(m_list->header(), &QHeaderView::sectionClicked, this, [this] { SortRows(); });
  // activated fires only for the user's choice, so UpdateData setting the index does not reset the
  // mask.
  connect(m_kind, &QComboBox::activated, this, [this] { OnFileKindChanged(); });
  // textEdited ignores UpdateData's setText but does fire for an entry chosen from the history
  // drop-down.
  connect(m_keyword, &QLineEdit::textEdited, this, [this] { OnKeywordChanged(); });
}

CKeywordSearchDlg::~CKeywordSearchDlg() {
  // The rows go with the list; their removal must not reach the selection logic.
  m_list->disconnect(this);
  // The rows are deleted with the list, so no pointer to them is kept.
  m_shownRows.clear();
}

void CKeywordSearchDlg::showEvent(QShowEvent* event) {
  // Runs once; Initialize sets the flag first.
  if (!m_bInitialized) Initialize();
  QDialog::showEvent(event);
}

void CKeywordSearchDlg::Initialize() {
  CWaitCursor wait;
  m_bInitialized = true;
  m_mask->lineEdit()->setMaxLength(260);
  m_folder->setMaxLength(260);
  m_keyword->setMaxLength(259);
  // An empty folder starts at the process's current directory.
  if (m_strFolder.empty()) m_strFolder = platform::CodePage::FromUtf8(QStringToPath(QDir::currentPath()));
  FillMaskList(m_mask, m_maskHistory, m_strFileMask);
  m_folderDrop->SetEntries(m_folderHistory);
  m_keywordDrop->SetEntries(m_keywordHistory);
  // A new row's keyword is typed in the list: the keywords searched before complete it.
  QStringList keywords;
  for (const std::string& keyword : m_keywordHistory) keywords << ToQString(keyword);
  // The same history feeds the keyword edit's drop-down and the completer of a row's label editor.
  m_labelEdit->SetCompletions(keywords);
  m_exclude->Fill(m_excludeHistory, m_strExcludeMask);
  // The limit is shown as text; accept parses the field back with ParseFileSize.
  m_sizeLimit->setText(ToQString(FormatFileSize(m_nMaxFileSize)));
  // The View menu's settings are shown here, not changed; the field is read-only and takes no
  // focus.
  m_viewExclusions->setText(ViewExclusionsText(m_bIgnoreFiles, m_bSkipHidden));
  m_viewExclusions->setToolTip(m_viewExclusions->text() + QLatin1Char('\n') + Str(ids::ViewExclusionsTip));
  // The items must exist before UpdateData below selects the kind by its index.
  for (int i = 0; i < kFileKindCount; ++i) m_kind->addItem(Str(ids::FileKindFirst + static_cast<unsigned>(i)));
  // Rows get copies and null entries are skipped, so the caller's conditions change only when OK
  // assigns the new set.
  for (const auto& condition : *m_conditions) {
    if (!condition) continue;
    auto copy = std::make_unique<CSearchCond>();
    copy->Assign(*condition);
    m_list->addTopLevelItem(new CConditionRow(std::move(copy)));
  }
  // Conditions given twice with the same keyword collapse to one row before the count is shown.
  SortAndRemoveDuplicates();
  ShowCount();
  UpdateData(false);
  m_options->SetFileKind(m_nFileKind);
  // With nothing selected yet, this disables the keyword, the pages and the row buttons, and
  // records no shown rows.
  OnSelectionChanged();
}

// true reads the controls into the members, false writes the members to the controls. The list,
// the exclude box and the size limit are handled elsewhere.
void CKeywordSearchDlg::UpdateData(bool save) {
  if (save) {
    m_strFolder = FromQString(m_folder->text());
    m_bSubFolders = m_subFolders->isChecked() ? 1 : 0;
    m_strFileMask = FromQString(m_mask->currentText());
    // No current item reads as kind 0.
    m_nFileKind = m_kind->currentIndex() < 0 ? 0 : m_kind->currentIndex();
    m_strKeyword = FromQString(m_keyword->text());
    return;
  }
  m_folder->setText(ToQString(m_strFolder));
  m_subFolders->setChecked(m_bSubFolders != 0);
  m_mask->setEditText(ToQString(m_strFileMask));
  // A kind outside 0..3 shows as the first entry without changing m_nFileKind.
  m_kind->setCurrentIndex(m_nFileKind >= 0 && m_nFileKind < kFileKindCount ? m_nFileKind : 0);
  m_keyword->setText(ToQString(m_strKeyword));
}

CConditionRow* CKeywordSearchDlg::Row(int index) const {
  // Only CConditionRow items are added to the list, so the cast holds; an index past the end gives
  // null.
  return static_cast<CConditionRow*>(m_list->topLevelItem(index));
}

// The rows come in list order, not in the order they were selected.
std::vector<CConditionRow*> CKeywordSearchDlg::SelectedRows() const {
  std::vector<CConditionRow*> rows;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    if (Row(i)->isSelected()) rows.push_back(Row(i));
  return rows;
}

void CKeywordSearchDlg::ShowCount() { m_count->setText(QString::number(m_list->topLevelItemCount())); }

// The marks column fits its widest text plus 12 pixels, and the keyword column gets the rest. For
// example, 40-pixel marks give column 1 a width of 52, and in a 200-pixel viewport column 0 gets
// max(widest + 10, 148).
void CKeywordSearchDlg::FitColumn() {
  // The marks keep the room they need; the keyword takes the rest.
  const QFontMetrics metrics = m_list->fontMetrics();
  int widest = 0;
  int marks = metrics.horizontalAdvance(m_list->headerItem()->text(1));
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
    widest = std::max(widest, metrics.horizontalAdvance(Row(i)->text(0)));
    marks = std::max(marks, metrics.horizontalAdvance(Row(i)->text(1)));
  }
  marks += 12;
  m_list->setColumnWidth(1, marks);
  m_list->setColumnWidth(0, std::max(widest + 10, m_list->viewport()->width() - marks));
}

// The first selected row's condition is copied and each further one is merged into it. The result
// fills the keyword edit and both pages.
void CKeywordSearchDlg::OnSelectionChanged() {
  CWaitCursor wait;
  // What was ticked or typed for the rows shown before goes to them first.
  ApplyPendingEdits();
  // Keeps the folder, mask and kind typed so far, because UpdateData(false) below rewrites every
  // control from the members.
  UpdateData(true);
  std::vector<CConditionRow*> rows = SelectedRows();
  std::unique_ptr<CSearchCond> working;
  for (CConditionRow* row : rows) {
    // Rows still being labelled have no condition and add nothing.
    if (!row->Condition()) continue;
    if (!working) {
      working = std::make_unique<CSearchCond>();
      working->Assign(*row->Condition());
    } else {
      working->Merge(*row->Condition());
    }
  }
  const bool any = !rows.empty();
  m_options->SetFileKind(m_nFileKind);
  if (working) {
    m_strKeyword = working->m_strKeyword;
    m_options->Load(*working);
    m_output->Load(*working);
  } else {
    m_strKeyword.clear();
    m_options->Clear();
    m_output->Clear();
  }
  UpdateData(false);
  // A disabled keyword edit makes PageValues read an empty keyword.
  m_keyword->setEnabled(any && !m_strKeyword.empty());
  m_options->Enable(any);
  m_output->setEnabled(any);
  m_delete->setEnabled(any);
  m_update->setEnabled(any);
  // These values are the baseline that ApplyPendingEdits compares against.
  m_shownRows = rows;
  m_shownValues = PageValues();
}

CSearchCond CKeywordSearchDlg::PageValues() {
  CSearchCond values;
  values.m_strKeyword = m_keyword->isEnabled() ? FromQString(m_keyword->text()) : std::string();
  m_options->Read(values);
  m_output->Read(values);
  return values;
}

// Returns true when nothing changed or everything was applied. Returns false when a pattern is
// refused, or when the keyword has no CP932 form; in that case the other options are still
// applied.
bool CKeywordSearchDlg::ApplyPendingEdits() {
  std::vector<CConditionRow*> rows;
  // Only rows still in the list that hold a condition take the edits.
  for (CConditionRow* row : m_shownRows)
    if (m_list->indexOfTopLevelItem(row) >= 0 && row->Condition()) rows.push_back(row);
  if (rows.empty()) return true;
  CSearchCond edited = PageValues();
  // Comparing with what was shown means that merely reselecting rows does not rewrite them with
  // their merged values.
  if (edited.m_strKeyword == m_shownValues.m_strKeyword &&
      edited.GetOptionString() == m_shownValues.GetOptionString())
    return true;
  bool keywordTaken = true;
  if (!edited.m_strKeyword.empty() && !HasCp932Form(m_keyword->text())) {
    MessageBox(LoadString(ids::NoCp932Form), MB_OK);
    // The refused keyword is dropped so that the other options still apply.
    edited.m_strKeyword.clear();
    keywordTaken = false;
  }
  // An emptied keyword edit leaves the keyword as it was (Apply keeps it).
  if (!ApplyToRows(rows, edited)) return false;
  // A refused keyword stays pending, so that OK asks again.
  if (keywordTaken) m_shownValues = PageValues();
  return keywordTaken;
}

// All or nothing: every row is first tried on a scratch copy, so one refused pattern leaves every
// row unchanged.
bool CKeywordSearchDlg::ApplyToRows(const std::vector<CConditionRow*>& rows, const CSearchCond& edited) {
  // A pattern that does not compile is refused before any row changes.
  for (CConditionRow* row : rows) {
    if (!row->Condition()) continue;
    CSearchCond check;
    check.Assign(*row->Condition());
    check.Apply(edited);
    if (!AcceptRegexKeyword(check)) return false;
  }
  for (CConditionRow* row : rows) {
    if (!row->Condition()) continue;
    row->Condition()->Apply(edited);
    row->ShowKeyword();
  }
  FitColumn();
  return true;
}

// The new kind replaces the mask with its default and is passed to the options page. The page is
// enabled again only if it was already on, so a page with no rows selected stays disabled.
void CKeywordSearchDlg::OnFileKindChanged() {
  UpdateData(true);
  m_strFileMask = DefaultMask(m_nFileKind);
  m_mask->setEditText(ToQString(m_strFileMask));
  m_options->SetFileKind(m_nFileKind);
  if (m_options->IsPageEnabled()) m_options->Enable(true);
}

// Re-enables the options page when it is on, so that it follows the typed keyword.
void CKeywordSearchDlg::OnKeywordChanged() {
  UpdateData(true);
  if (m_options->IsPageEnabled()) m_options->Enable(true);
}

// The new row has no condition until OnLabelEdited takes its label; an empty or refused label
// deletes it.
void CKeywordSearchDlg::OnAdd() {
  auto* row = new CConditionRow;
  m_list->addTopLevelItem(row);
  m_list->setFocus();
  m_list->setCurrentItem(row);
  m_list->editItem(row, 0);
}

void CKeywordSearchDlg::OnLabelEdited(int index, const QString& text) {
  CConditionRow* row = Row(index);
  if (!row) return;
  if (!text.isEmpty() && !HasCp932Form(text)) {
    // Refused like a cancelled edit: a new row goes, a row keeps its keyword.
    MessageBox(LoadString(ids::NoCp932Form), MB_OK);
    // Only a row that was never labelled is deleted; a labelled row keeps its condition.
    if (!row->Condition()) DeleteNewRow(row);
    ShowCount();
    m_list->setFocus();
  } else if (!text.isEmpty()) {
    CSearchCond check;
    // An existing row's options are checked together with the new keyword before anything changes.
    if (row->Condition()) check.Assign(*row->Condition());
    check.m_strKeyword = FromQString(text);
    if (!AcceptRegexKeyword(check)) {
      m_list->setFocus();
      FitColumn();
      OnSelectionChanged();
      return;
    }
    // Only a new row gets a fresh, default-constructed condition.
    if (!row->Condition()) row->SetCondition(std::make_unique<CSearchCond>());
    row->Condition()->m_strKeyword = FromQString(text);
    row->ShowKeyword();
    ShowCount();
  } else if (!row->Condition()) {
    // An empty label deletes a new row; on a labelled row it changes nothing.
    DeleteNewRow(row);
    ShowCount();
  }
  FitColumn();
  // Reloads the pages, since the edited row's keyword may have changed.
  OnSelectionChanged();
}

// Removed from m_shownRows first, so ApplyPendingEdits never reaches the deleted row.
void CKeywordSearchDlg::DeleteNewRow(CConditionRow* row) {
  std::erase(m_shownRows, row);
  delete row;
}

// Deletes every selected row together with any edits not yet applied to them, then reloads the now
// empty selection.
void CKeywordSearchDlg::OnDelete() {
  std::vector<CConditionRow*> rows = SelectedRows();
  if (rows.empty()) return;
  ForgetShownRows();  // their pending edits go with them
  for (CConditionRow* row : rows) delete row;
  ShowCount();
  FitColumn();
  OnSelectionChanged();
}

void CKeywordSearchDlg::OnUpdate() {
  std::vector<CConditionRow*> rows = SelectedRows();
  if (rows.empty()) return;
  UpdateData(true);
  // Unlike a change of selection, Update refuses an empty keyword while the keyword edit is on.
  if (m_keyword->isEnabled() && m_strKeyword.empty()) {
    MessageBox(LoadString(ids::NoKeyword), MB_OK);
    m_keyword->setFocus();
    return;
  }
  if (m_keyword->isEnabled() && !HasCp932Form(m_keyword->text())) {
    MessageBox(LoadString(ids::NoCp932Form), MB_OK);
    m_keyword->setFocus();
    return;
  }
  if (!ApplyToRows(rows, PageValues())) {
    m_keyword->setFocus();
    return;
  }
  // The applied values become the new baseline.
  m_shownValues = PageValues();
}

void CKeywordSearchDlg::SortRows() {
  // The order flips after each sort, so after SortAndRemoveDuplicates the next header click sorts
  // descending.
  m_list->sortItems(0, m_bAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  m_bAscending = !m_bAscending;
}

// Pending edits go into their rows before the shown rows are forgotten, so the edits are kept even
// if their row is removed as a duplicate. The list is then sorted ascending.
void CKeywordSearchDlg::SortAndRemoveDuplicates() {
  ApplyPendingEdits();
  ForgetShownRows();
  m_bAscending = true;
  SortRows();
  const std::string* kept = nullptr;
  for (int i = 0; i < m_list->topLevelItemCount();) {
    CConditionRow* row = Row(i);
    const std::string keyword = row->Condition() ? row->Condition()->m_strKeyword : FromQString(row->text(0));
    // A row is removed only when its keyword equals, byte for byte, that of the last kept row,
    // e.g. "abc", "abc", "abd" keep the first and the third.
    if (kept && *kept == keyword) {
      delete row;
      // i stays the same, because the next row has moved into this index.
      continue;
    }
    // A row with no condition resets the comparison, so the row after it is never removed.
    kept = row->Condition() ? &row->Condition()->m_strKeyword : nullptr;
    ++i;
  }
  FitColumn();
}

void CKeywordSearchDlg::OnLoad() {
  QString chosen;
  if (!PromptFileName(CsvRequest(this, true), chosen)) return;
  ForgetShownRows();
  // Loading replaces every row; a cancelled file dialog returned above and left the list as it
  // was.
  m_list->clear();
  Conditions read;
  ReadConditionSet(QStringToPath(chosen), read);  // reports its own failures
  for (auto& condition : read) m_list->addTopLevelItem(new CConditionRow(std::move(condition)));
  SortAndRemoveDuplicates();
  ShowCount();
  OnSelectionChanged();
}

void CKeywordSearchDlg::OnSave() {
  // A refused edit cancels the save before the file dialog opens.
  if (!ApplyPendingEdits()) return;
  QString chosen;
  if (!PromptFileName(CsvRequest(this, false), chosen)) return;
  std::vector<const CSearchCond*> conditions;
  // Unlabelled rows are not written.
  for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    if (Row(i)->Condition()) conditions.push_back(Row(i)->Condition());
  WriteConditionSet(QStringToPath(chosen), conditions);
}

void CKeywordSearchDlg::OnBrowse() {
  UpdateData(true);
  // Browsing starts at the typed folder when it is a directory, otherwise at the current
  // directory.
  QFileInfo folder(PathToQString(platform::CodePage::ToUtf8(m_strFolder)));
  QString initial = folder.isDir() ? folder.absoluteFilePath() : QDir::currentPath();
  QString chosen;
  if (!BrowseForFolder(this, Str(ids::BrowseFolderTitle), initial, chosen)) return;
  m_strFolder = platform::CodePage::FromUtf8(QStringToPath(chosen));
  m_folder->setText(ToQString(m_strFolder));
}

// Checks, in order, the folder, the mask, the exclude masks, the size limit, the pending edits,
// the row count and each pattern. At the first failure it focuses that field and keeps the dialog
// open.
void CKeywordSearchDlg::accept() {
  CWaitCursor wait;
  UpdateData(true);
  TrimRight(m_strFolder);
  if (m_strFolder.empty()) {
    MessageBox(LoadString(ids::NoFolderGiven), MB_OK);
    m_folder->setFocus();
    return;
  }
  bool representable = true;
  QFileInfo folder(PathToQString(platform::CodePage::ToUtf8(m_strFolder)));
  // The absolute path must convert fully to CP932, as the folder is kept in CP932; otherwise it is
  // treated as no such folder.
  const std::string full = platform::CodePage::FromUtf8(QStringToPath(folder.absoluteFilePath()), &representable);
  if (!folder.isDir() || !representable) {
    MessageBox(LoadString(ids::NoSuchFolder), MB_OK);
    m_folder->setFocus();
    return;
  }
  m_strFolder = full;
  TrimRight(m_strFileMask);
  if (m_strFileMask.empty()) {
    MessageBox(LoadString(ids::NoMaskGiven), MB_OK);
    m_mask->setFocus();
    return;
  }
  if (!HasCp932Form(m_mask->currentText())) {
    MessageBox(LoadString(ids::NoCp932Form), MB_OK);
    m_mask->setFocus();
    return;
  }
  if (!m_exclude->Masks(m_strExcludeMask)) {
    MessageBox(LoadString(ids::NoCp932Form), MB_OK);
    m_exclude->setFocus();
    return;
  }
  // The command line's syntax; empty is no limit.
  const std::string sizeText = FromQString(m_sizeLimit->text().trimmed());
  std::uint64_t maxFileSize = 0;
  // A size that does not parse selects the text for retyping, and m_nMaxFileSize keeps its old
  // value.
  if (!sizeText.empty() && !ParseFileSize(sizeText, &maxFileSize)) {
    MessageBox(LoadString(ids::BadSizeLimit), MB_OK);
    m_sizeLimit->setFocus();
    m_sizeLimit->selectAll();
    return;
  }
  m_nMaxFileSize = maxFileSize;
  // Shows the trimmed folder and mask before the row checks, which may still keep the dialog open.
  UpdateData(false);
  if (!ApplyPendingEdits()) {
    m_keyword->setFocus();
    return;
  }
  // The count includes a row still being labelled, which the loop below skips.
  if (m_list->topLevelItemCount() == 0) {
    MessageBox(LoadString(ids::NoConditions), MB_OK);
    m_list->setFocus();
    return;
  }
  // The set is built aside and moved in only after every pattern has passed, so a refusal leaves
  // the caller's conditions as they were.
  Conditions out;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
    if (!Row(i)->Condition()) continue;
    // Every row is checked again, including rows not edited in this dialog.
    if (!AcceptRegexKeyword(*Row(i)->Condition())) {
      m_list->setCurrentItem(Row(i));
      m_list->setFocus();
      return;
    }
    auto copy = std::make_unique<CSearchCond>();
    copy->Assign(*Row(i)->Condition());
    out.push_back(std::move(copy));
  }
  *m_conditions = std::move(out);
  QDialog::accept();
}
