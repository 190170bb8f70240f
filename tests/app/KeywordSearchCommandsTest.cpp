// The keyword search commands through the real window: a new search (30016,
// New), F5 into the same list and the selected words (30017, New with its
// check box), each running behind the real progress dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "AppTestFixture.h"
#include "dialogs/CExcludeMaskBox.h"
#include "dialogs/CKeywordSearchDlg.h"
#include "framework/AfxIds.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CSearchListDoc.h"
#include "model/SkippedFile.h"
#include "views/CResultListModel.h"
#include "views/CSearchListView.h"

namespace {

QStringList Rows(CKeywordSearchDlg& dialog) {
  auto* list = Control<QTreeWidget>(&dialog, 1032);
  QStringList rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) rows << list->topLevelItem(i)->text(0);
  return rows;
}

// Answers the keyword search dialog: checks it, adds keywords, and presses
// 検索 (or Cancel when ok is false).
std::function<int(QDialog&)> AnswerKeywordSearch(QStringList add, std::function<void(CKeywordSearchDlg&)> check,
                                                 bool ok = true, QString folder = {}) {
  return [=](QDialog& dialog) {
    auto* d = dynamic_cast<CKeywordSearchDlg*>(&dialog);
    EXPECT_NE(d, nullptr) << dialog.objectName().toStdString();
    if (!d) return static_cast<int>(QDialog::Rejected);
    if (check) check(*d);
    if (!folder.isEmpty()) Control<QLineEdit>(d, 1022)->setText(folder);
    for (const QString& keyword : add) {
      d->OnAdd();
      d->OnLabelEdited(Control<QTreeWidget>(d, 1032)->topLevelItemCount() - 1, keyword);
    }
    if (!ok) return static_cast<int>(QDialog::Rejected);
    Control<QPushButton>(d, IDOK_CONTROL)->click();
    return d->result();
  };
}

class KeywordSearchCommandsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    StartEmpty();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(U("src")));
    WriteFile(U("src/a.txt"), "alpha beta\r\n");
    WriteFile(U("src/b.txt"), "beta\r\n\x95\x5C beta\r\n");  // 表: a second byte that is a backslash
    m_folder = m_dir.filePath(U("src"));
  }
  CSearchListDoc* ActiveList() const { return dynamic_cast<CSearchListDoc*>(Frame()->GetActiveDocument()); }
  CSearchListView* ActiveView() const { return dynamic_cast<CSearchListView*>(Frame()->GetActiveView()); }
  static std::vector<std::string> Keywords(const CSearchListDoc& doc) {
    std::vector<std::string> out;
    for (const auto& c : doc.m_conditions) out.push_back(c->m_strKeyword);
    return out;
  }

  QString m_folder;
};

}  // namespace

TEST_F(KeywordSearchCommandsTest, NewSearchThenF5SearchesAgainIntoTheSameList) {
  ASSERT_TRUE(Enabled(ID_KEYWORD_SEARCH));
  m_modal.push_back(AnswerKeywordSearch({U("beta")}, {}, true, m_folder));
  Run(ID_KEYWORD_SEARCH);
  CSearchListDoc* doc = ActiveList();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(CKorvaneApp::KindOf(doc), kDocKindKeyList);
  EXPECT_EQ(doc->Rows().GetCount(), 3);
  EXPECT_EQ(Keywords(*doc), std::vector<std::string>{"beta"});
  EXPECT_EQ(doc->m_strFolder, FromQString(m_folder));
  // The application remembers a copy of the conditions and the settings.
  ASSERT_EQ(m_app->m_lastConditions.size(), 1u);
  EXPECT_NE(m_app->m_lastConditions[0].get(), doc->m_conditions[0].get());
  EXPECT_EQ(m_app->m_strFolder, doc->m_strFolder);
  EXPECT_TRUE(m_messages.empty());

  // F5 shows the list's own conditions and settings; one keyword more.
  doc->SetModifiedFlag(false);
  ASSERT_TRUE(Enabled(ID_SEARCH_AGAIN));
  m_modal.push_back(AnswerKeywordSearch({U("alpha")}, [this](CKeywordSearchDlg& d) {
    EXPECT_EQ(Rows(d), QStringList{U("beta")});
    EXPECT_EQ(Control<QLineEdit>(&d, 1022)->text(), m_folder);
  }));
  Run(ID_SEARCH_AGAIN);
  EXPECT_EQ(ActiveList(), doc);
  EXPECT_EQ(m_app->AllDocuments().size(), 1u);
  EXPECT_EQ(doc->Rows().GetCount(), 4);  // emptied first: 3 beta and 1 alpha
  EXPECT_EQ(Keywords(*doc), (std::vector<std::string>{"beta", "alpha"}));
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(ActiveView()->Model()->rowCount(), 4);

  // Cancelled, F5 changes nothing.
  doc->SetModifiedFlag(false);
  m_modal.push_back(AnswerKeywordSearch({U("gamma")}, {}, false));
  Run(ID_SEARCH_AGAIN);
  EXPECT_EQ(doc->Rows().GetCount(), 4);
  EXPECT_EQ(Keywords(*doc), (std::vector<std::string>{"beta", "alpha"}));
  EXPECT_FALSE(doc->IsModified());

  // New with the keyword kind starts from what the application remembers.
  m_modal.push_back([](QDialog& dialog) {
    SelectKind(dialog, 0);
    dialog.accept();
    return dialog.result();
  });
  m_modal.push_back(AnswerKeywordSearch({}, [this](CKeywordSearchDlg& d) {
    EXPECT_EQ(Rows(d), QStringList{U("beta")});
    EXPECT_EQ(Control<QLineEdit>(&d, 1022)->text(), m_folder);
  }, false));
  Run(ID_FILE_NEW);
  EXPECT_TRUE(m_modal.empty());
  EXPECT_EQ(m_app->AllDocuments().size(), 1u);
}

TEST_F(KeywordSearchCommandsTest, SelectedWordsSearchIntoANewListWithTheListsSettings) {
  m_modal.push_back(AnswerKeywordSearch({U("alpha"), U("beta")}, {}, true, m_folder));
  Run(ID_KEYWORD_SEARCH);
  CSearchListDoc* first = ActiveList();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->Rows().GetCount(), 4);
  first->m_strFileMask = "*.txt";  // the list's own settings go to the dialog
  m_app->m_strFileMask = "*.*";
  m_app->m_lastConditions.clear();

  CSearchListView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Enabled(ID_SEARCH_SELECTED_WORDS));
  view->OnSelectAll();
  ASSERT_TRUE(Enabled(ID_SEARCH_SELECTED_WORDS));

  // New with its check box opens the same dialog; cancelled, nothing is made.
  m_modal.push_back([](QDialog& dialog) {
    SelectKind(dialog, 0);
    Control<QCheckBox>(&dialog, IDC_INCLUDE_SELECTION)->setChecked(true);
    dialog.accept();
    return dialog.result();
  });
  QStringList shown;
  m_modal.push_back(AnswerKeywordSearch({}, [&shown](CKeywordSearchDlg& d) { shown = Rows(d); }, false));
  Run(ID_FILE_NEW);
  EXPECT_EQ(shown, (QStringList{U("alpha"), U("beta")}));  // one row per word
  EXPECT_EQ(m_app->AllDocuments().size(), 1u);

  // 30017 with OK: a new list with the words, searched.
  view->OnSelectAll();
  m_modal.push_back(AnswerKeywordSearch({}, [this](CKeywordSearchDlg& d) {
    EXPECT_EQ(Rows(d), (QStringList{U("alpha"), U("beta")}));
    EXPECT_EQ(Control<QLineEdit>(&d, 1022)->text(), m_folder);
    EXPECT_EQ(Control<QComboBox>(&d, 1017)->currentText(), U("*.txt"));
  }));
  Run(ID_SEARCH_SELECTED_WORDS);
  CSearchListDoc* second = ActiveList();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(m_app->AllDocuments().size(), 2u);
  EXPECT_EQ(second->Rows().GetCount(), 4);
  EXPECT_EQ(first->Rows().GetCount(), 4);
  // The settings are remembered, the conditions are not.
  EXPECT_EQ(m_app->m_strFileMask, "*.txt");
  EXPECT_TRUE(m_app->m_lastConditions.empty());
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(KeywordSearchCommandsTest, FolderGoneBeforeF5KeepsTheDialogOpenAndTheRows) {
  m_modal.push_back(AnswerKeywordSearch({U("beta")}, {}, true, m_folder));
  Run(ID_KEYWORD_SEARCH);
  CSearchListDoc* doc = ActiveList();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->Rows().GetCount(), 3);
  ASSERT_TRUE(QDir(m_folder).removeRecursively());

  bool stayedOpen = false;
  m_modal.push_back([&stayedOpen](QDialog& dialog) {
    Control<QPushButton>(&dialog, IDOK_CONTROL)->click();
    stayedOpen = dialog.result() != QDialog::Accepted;
    return static_cast<int>(QDialog::Rejected);
  });
  Run(ID_SEARCH_AGAIN);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].first, LoadString(ids::NoSuchFolder));
  EXPECT_EQ(doc->Rows().GetCount(), 3);
}

// The exclude masks are the application's: the dialog shows the current ones
// with the earlier ones in its drop-down, every search (F5 too) leaves out
// what they say, and the window's settings last to the next start.
TEST_F(KeywordSearchCommandsTest, ExclusionsApplyToEverySearchAndAreKeptWithTheSettings) {
  WriteFile(U("src/.hidden.txt"), "beta\r\n");
  auto exclude = [](CKeywordSearchDlg& d) { return Control<QComboBox>(&d, CExcludeMaskBox::IDC_EXCLUDE_MASK); };
  m_modal.push_back(AnswerKeywordSearch({U("beta")}, [&](CKeywordSearchDlg& d) {
    EXPECT_EQ(exclude(d)->currentText(), QString());
    exclude(d)->setEditText(U("b.txt;none/"));
  }, true, m_folder));
  Run(ID_SKIP_HIDDEN);
  Run(ID_KEYWORD_SEARCH);
  CSearchListDoc* doc = ActiveList();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Rows().GetCount(), 1);  // a.txt only: b.txt excluded, .hidden.txt hidden
  EXPECT_EQ(doc->m_listing.excludeMasks, "b.txt;none/");
  EXPECT_TRUE(doc->m_listing.skipHidden);

  // F5 shows the masks of the moment; emptied, nothing but hidden names stays out.
  m_modal.push_back(AnswerKeywordSearch({}, [&](CKeywordSearchDlg& d) {
    EXPECT_EQ(exclude(d)->currentText(), U("b.txt;none/"));
    ASSERT_EQ(exclude(d)->count(), 1);
    EXPECT_EQ(exclude(d)->itemText(0), U("b.txt;none/"));
    exclude(d)->setEditText(QString());
  }));
  Run(ID_SEARCH_AGAIN);
  EXPECT_EQ(doc->Rows().GetCount(), 3);
  Run(ID_SKIP_HIDDEN);
  m_modal.push_back(AnswerKeywordSearch({}, {}));
  Run(ID_SEARCH_AGAIN);
  EXPECT_EQ(doc->Rows().GetCount(), 4);

  // Kept for the next start: the masks used, and the window's switches.
  Run(ID_HONOUR_IGNORE_FILES);
  m_app->CloseAllDocuments();
  delete m_app->GetMainWnd();
  m_app.reset();
  m_dialogs.clear();
  StartEmpty();
  EXPECT_TRUE(m_app->m_listing.ignoreFiles);
  EXPECT_FALSE(m_app->m_listing.skipHidden);
  EXPECT_EQ(m_app->m_listing.excludeMasks, "");
  EXPECT_EQ(m_app->m_excludeHistory, std::vector<std::string>{"b.txt;none/"});
}

// The size limit typed in the dialog leaves larger files out (listed as
// skipped), is offered again and lasts to the next start; the dialog states
// the View menu's exclusions beside it.
TEST_F(KeywordSearchCommandsTest, SizeLimitFromTheDialogSkipsLargerFilesAndIsKept) {
  WriteFile(U("src/big.txt"), "beta\r\n" + std::string(5000, 'x') + "\r\n");
  auto size = [](CKeywordSearchDlg& d) { return Control<QLineEdit>(&d, 1062); };
  auto viewLine = [](CKeywordSearchDlg& d) { return Control<QLineEdit>(&d, 1063)->text(); };
  Run(ID_SKIP_HIDDEN);
  m_modal.push_back(AnswerKeywordSearch({U("beta")}, [&](CKeywordSearchDlg& d) {
    EXPECT_EQ(size(d)->text(), QString());
    EXPECT_EQ(viewLine(d), ToQString(LoadString(ids::ViewExclusionsPrefix) + LoadString(ids::ViewExcludesHidden)));
    size(d)->setText(U("4K"));
  }, true, m_folder));
  Run(ID_KEYWORD_SEARCH);
  CSearchListDoc* doc = ActiveList();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Rows().GetCount(), 3);  // a.txt and b.txt; big.txt is over 4096 bytes
  EXPECT_EQ(doc->m_listing.maxFileSize, 4096u);
  const std::string big = QStringToPath(m_dir.filePath(U("src/big.txt")));
  EXPECT_EQ(doc->m_skippedFiles, (std::vector<SkippedFile>{{big, SkipReason::TooLarge}}));

  // Kept for the next start, and offered in the dialog as typed.
  Run(ID_SKIP_HIDDEN);
  m_app->CloseAllDocuments();
  delete m_app->GetMainWnd();
  m_app.reset();
  m_dialogs.clear();
  StartEmpty();
  EXPECT_EQ(m_app->m_listing.maxFileSize, 4096u);
  m_modal.push_back(AnswerKeywordSearch({U("beta")}, [&](CKeywordSearchDlg& d) {
    EXPECT_EQ(size(d)->text(), U("4K"));
    EXPECT_EQ(viewLine(d), ToQString(LoadString(ids::ViewExclusionsPrefix) + LoadString(ids::ViewExcludesNothing)));
    size(d)->clear();  // no limit
  }, true, m_folder));
  Run(ID_KEYWORD_SEARCH);
  doc = ActiveList();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Rows().GetCount(), 4);
  EXPECT_TRUE(doc->m_skippedFiles.empty());
  EXPECT_EQ(m_app->m_listing.maxFileSize, 0u);
  EXPECT_TRUE(m_messages.empty());
}

// A search that runs adds its folder, mask and keywords to the histories the
// dialogs offer, most recent first; a cancelled dialog adds nothing; they
// last to the next start. The function search adds its folder and mask.
TEST_F(KeywordSearchCommandsTest, SearchedFoldersMasksAndKeywordsAreOfferedAgainAfterARestart) {
  const std::string folder = FromQString(m_folder);
  m_modal.push_back(AnswerKeywordSearch({U("beta"), U("alpha")}, [](CKeywordSearchDlg& d) {
    EXPECT_TRUE(d.m_folderHistory.empty());
    EXPECT_TRUE(d.m_keywordHistory.empty());
    Control<QComboBox>(&d, 1017)->setEditText(U("*.txt"));
  }, true, m_folder));
  Run(ID_KEYWORD_SEARCH);
  ASSERT_NE(ActiveList(), nullptr);
  // Cancelled: neither the typed folder nor the new keyword is kept.
  m_modal.push_back(AnswerKeywordSearch({U("gamma")}, {}, false, m_dir.path()));
  Run(ID_KEYWORD_SEARCH);
  // In the order of the dialog's rows, the first on top.
  EXPECT_EQ(m_app->m_keywordHistory.Entries(), (std::vector<std::string>{"beta", "alpha"}));
  EXPECT_EQ(m_app->m_folderHistory.Entries(), std::vector<std::string>{folder});

  m_app->CloseAllDocuments();
  delete m_app->GetMainWnd();
  m_app.reset();
  m_dialogs.clear();
  StartEmpty();
  m_modal.push_back(AnswerKeywordSearch({}, [&](CKeywordSearchDlg& d) {
    EXPECT_EQ(d.m_folderHistory, std::vector<std::string>{folder});
    EXPECT_EQ(d.m_maskHistory, std::vector<std::string>{"*.txt"});
    EXPECT_EQ(d.m_keywordHistory, (std::vector<std::string>{"beta", "alpha"}));
    EXPECT_EQ(Control<QComboBox>(&d, 1017)->itemText(0), U("*.txt"));
  }, false));
  Run(ID_KEYWORD_SEARCH);
  EXPECT_TRUE(m_modal.empty());

  // A function search in another folder puts that folder and its mask first.
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(U("c")));
  WriteFile(U("c/m.c"), "int main(void)\n{\n    return 0;\n}\n");
  m_modal.push_back([&](QDialog& dialog) {
    Control<QLineEdit>(&dialog, 1022)->setText(m_dir.filePath(U("c")));
    Control<QPushButton>(&dialog, IDOK_CONTROL)->click();
    return dialog.result();
  });
  Run(ID_FUNC_SEARCH);
  EXPECT_EQ(m_app->m_folderHistory.Entries(), (std::vector<std::string>{FromQString(m_dir.filePath(U("c"))), folder}));
  EXPECT_EQ(m_app->m_maskHistory.Entries(), (std::vector<std::string>{"*.c;*.cpp;*.h", "*.txt"}));
  EXPECT_EQ(m_app->m_keywordHistory.Entries().size(), 2u);
}
