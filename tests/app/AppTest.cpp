/*
 * Drives the whole application through its main frame under gtest: each test starts the
 * application through the fixture, runs menu commands by id and then checks documents, menus,
 * titles, settings and files. Dialogs, message boxes and file choosers are answered from queues
 * filled before the command runs: handlers pushed onto m_modal are taken in order, one per modal
 * dialog, and return its result code, while m_answers and m_files answer message boxes and file
 * dialogs. m_dialogs, m_messages and m_fileRequests record what appeared. The Restart helper
 * rebuilds the application so that saved settings can be read back; one plain test checks the menu
 * resources for repeated access keys.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QStatusTipEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QFile>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <map>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QStatusBar>
#include <QScreen>
#include <QSpinBox>
#include <QTreeWidget>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/AppResources.h"
#include "app/AppDialogs.h"
#include "app/CDisplayLimitDlg.h"
#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "framework/CMDIChildWnd.h"
#include "dialogs/CFuncSearchDlg.h"
#include "dialogs/CSelectFuncListDlg.h"
#include "search/CCommandThread.h"
#include "model/CSearchListDoc.h"
#include "model/CFuncTreeDoc.h"
#include "views/CFuncTreeCtrl.h"
#include "views/CFuncTreeView.h"
#include "views/CResultListCtrl.h"
#include "views/CSearchListView.h"
#include "textview/CEditTextView.h"
#include "framework/Resource.h"
#include "framework/AfxIds.h"
#include "framework/CDocTemplate.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CKeyListDoc.h"
#include "model/DisplayedItems.h"
#include "platform/CodePage.h"

#include "AppTestFixture.h"

TEST_F(AppTest, StartWithoutFileShowsTheWindowThenTheNewDialog) {
  bool windowShownFirst = false;
  // The handler runs while the New dialog is modal, so reading the frame's visibility here shows
  // whether the frame came up before the dialog.
  m_modal.push_back([&](QDialog& dialog) {
    windowShownFirst = Frame()->isVisible();
    EXPECT_EQ(dialog.windowTitle(), U("新規作成"));
    EXPECT_TRUE(Control<QPushButton>(&dialog, IDOK_CONTROL)->isEnabled());  // Enter takes the first icon
    EXPECT_FALSE(Control<QCheckBox>(&dialog, IDC_INCLUDE_SELECTION)->isEnabled());
    EXPECT_EQ(Control<QPlainTextEdit>(&dialog, IDC_DESCRIPTION)->toPlainText(), Str(IDS_NEW_DESCRIPTION));
    // Rejecting the dialog leaves the application with no document, as checked below.
    return QDialog::Rejected;
  });
  // An empty argument list means no file named on the command line.
  ASSERT_TRUE(Start({}));
  EXPECT_TRUE(windowShownFirst);
  EXPECT_EQ(m_dialogs, QStringList{QString::number(IDD_NEW_SEARCH)});
  EXPECT_TRUE(m_app->AllDocuments().empty());
  // The menu with no document open has only the File, View and Help popups.
  EXPECT_EQ(Frame()->CurrentMenuResource(), 128u);
  EXPECT_EQ(Frame()->windowTitle(), U("Korvane"));
  EXPECT_EQ(TopMenus(), (QStringList{U("ﾌｧｲﾙ(&F)"), U("表示(&V)"), U("ﾍﾙﾌﾟ(&H)")}));
}

TEST_F(AppTest, StartWithAFileOpensItByExtension) {
  // Each case names a file, the menu resource expected while it is active and the document kind. A
  // name without extension opens as text just as .txt does; only .kls gives a keyword list.
  struct Case {
    QString name;
    unsigned menu;
    int kind;
  } cases[] = {
      {U("hits.kls"), IDR_KEYLIST, kDocKindKeyList},
      {U("notes.txt"), IDR_EDITTEXT, kDocKindEditText},
      {U("README"), IDR_EDITTEXT, kDocKindEditText},
  };
  for (const Case& c : cases) {
    // Keyword list files are written in their own format; every other name gets one CRLF line of
    // text.
    std::string path = c.name.endsWith(U(".kls")) ? WriteKeyList(c.name, {"alpha"}) : WriteFile(c.name, "x\r\n");
    ASSERT_TRUE(Start({PathToQString(path)})) << c.name.toStdString();
    EXPECT_TRUE(m_dialogs.isEmpty());
    CDocument* doc = Frame()->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CKorvaneApp::KindOf(doc), c.kind);
    EXPECT_EQ(Frame()->CurrentMenuResource(), c.menu);
    EXPECT_EQ(Frame()->windowTitle(), U("Korvane - ") + c.name);
    // The opened file takes the front of the recent file list.
    EXPECT_EQ(m_app->RecentFiles().Files().value(0), PathToQString(path));
    // Rebuilding the fixture by hand lets each case start a fresh application, since the loop runs
    // inside one test.
    TearDown();
    SetUp();
  }
}

TEST_F(AppTest, StartWithABareFileNameOpensItFromTheCurrentFolder) {
  WriteFile(U("plain.txt"), "abc");
  QString previous = QDir::currentPath();
  // A bare name is resolved against the current folder at start, so the folder is switched only
  // around Start and put back straight after.
  QDir::setCurrent(m_dir.path());
  ASSERT_TRUE(Start({U("plain.txt")}));
  QDir::setCurrent(previous);
  ASSERT_NE(Frame()->GetActiveDocument(), nullptr);
  EXPECT_EQ(Frame()->GetActiveDocument()->GetTitle(), "plain.txt");
}

TEST_F(AppTest, StartWithAMissingFileEndsWithoutAMessage) {
  // Start reports false for a file that does not exist, and neither a message box nor a dialog
  // appears.
  EXPECT_FALSE(Start({m_dir.filePath(U("missing.kls"))}));
  EXPECT_TRUE(m_messages.empty());
  EXPECT_TRUE(m_dialogs.isEmpty());
}

TEST_F(AppTest, MenusFollowTheActiveDocumentKind) {
  StartEmpty();
  std::string text = WriteFile(U("a.txt"), "text");
  std::string keys = WriteKeyList(U("k.kls"), {"w"});
  CDocument* textDoc = m_app->OpenDocumentFile(text);
  ASSERT_NE(textDoc, nullptr);
  EXPECT_EQ(Frame()->CurrentMenuResource(), unsigned(IDR_EDITTEXT));
  // A text document brings Edit and Window popups, five top-level menus in all.
  EXPECT_EQ(TopMenus(), (QStringList{U("ﾌｧｲﾙ(&F)"), U("編集(&E)"), U("表示(&V)"), U("ｳｨﾝﾄﾞｳ(&W)"), U("ﾍﾙﾌﾟ(&H)")}));
  // Save all has one key in every menu, and the text menu's other items keep theirs apart.
  QMenu* file = Frame()->Popup(IDR_EDITTEXT, 0);
  // Emitting aboutToShow lets the frame refresh the popup's items before they are read.
  emit file->aboutToShow();
  EXPECT_EQ(Frame()->Action(ID_SAVE_ALL)->text(), U("すべて保存(&V)"));
  QStringList mnemonics;
  for (QAction* a : file->actions()) {
    // Collects the character after the first '&' of each item; a set built from them must be as
    // large as the list, so no key repeats within the popup.
    const qsizetype at = a->text().indexOf(QLatin1Char('&'));
    if (at >= 0) mnemonics << a->text().mid(at + 1, 1);
  }
  EXPECT_EQ(mnemonics.size(), QSet<QString>(mnemonics.begin(), mnemonics.end()).size())
      << mnemonics.join(' ').toStdString();

  ASSERT_NE(m_app->OpenDocumentFile(keys), nullptr);
  EXPECT_EQ(Frame()->CurrentMenuResource(), unsigned(IDR_KEYLIST));
  emit Frame()->Popup(IDR_KEYLIST, 0)->aboutToShow();
  EXPECT_EQ(Frame()->Action(ID_SAVE_ALL)->text(), U("すべて保存(&V)"));
  QStringList editLabels;
  // Items of the key list menu's second popup are identified by object name, which holds the
  // command id as a number.
  for (QAction* a : Frame()->Popup(IDR_KEYLIST, 1)->actions())
    if (!a->isSeparator()) editLabels << a->objectName();
  EXPECT_TRUE(editLabels.contains(QString::number(ID_MULTI_REPLACE)));
  EXPECT_FALSE(editLabels.contains(QString::number(ID_EDIT_UNDO)));

  // Opening the same file again only activates its window.
  EXPECT_EQ(m_app->OpenDocumentFile(text), textDoc);
  EXPECT_EQ(Frame()->CurrentMenuResource(), unsigned(IDR_EDITTEXT));
  EXPECT_EQ(m_app->AllDocuments().size(), 2u);

  Run(ID_CLOSE_ALL);
  // Closed frames are deleted later; flushing DeferredDelete lets the document list and the menu
  // reach their final state.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(m_app->AllDocuments().empty());
  EXPECT_EQ(Frame()->CurrentMenuResource(), unsigned(IDR_MAINFRAME));
}

TEST_F(AppTest, CommandsAreEnabledOnlyWhereSomethingHandlesThem) {
  StartEmpty();
  EXPECT_TRUE(Enabled(ID_FILE_NEW));
  EXPECT_TRUE(Enabled(ID_FILE_OPEN));
  EXPECT_TRUE(Enabled(ID_READ_CSV));
  EXPECT_TRUE(Enabled(ID_APP_ABOUT));
  EXPECT_FALSE(Enabled(ID_FILE_SAVE));
  EXPECT_FALSE(Enabled(ID_FILE_CLOSE));
  EXPECT_TRUE(Enabled(ID_KEYWORD_SEARCH));
  EXPECT_FALSE(Enabled(ID_SEARCH_AGAIN));  // no keyword list active
  EXPECT_TRUE(Enabled(ID_FUNC_SEARCH));  // runs behind the progress dialog
  EXPECT_FALSE(Enabled(ID_SORT));

  m_app->OpenDocumentFile(WriteKeyList(U("k.kls"), {"w"}));
  EXPECT_TRUE(Enabled(ID_FILE_SAVE));
  EXPECT_TRUE(Enabled(ID_FILE_SAVE_AS));
  EXPECT_TRUE(Enabled(ID_FILE_CLOSE));
  // With a key list active, Clear and Next Pane still have nothing handling them, so they stay
  // disabled.
  EXPECT_FALSE(Enabled(ID_EDIT_CLEAR));
  EXPECT_FALSE(Enabled(ID_NEXT_PANE));
  // UpdateAllActions also refreshes the status bar; pane 1 then shows the active list's own status
  // text for one keyword.
  Frame()->UpdateAllActions();
  EXPECT_EQ(Frame()->Pane(1)->objectName(), QString::number(ID_INDICATOR_STATUS));
  EXPECT_EQ(Frame()->Pane(1)->text(), U("1個のｷｰﾜｰﾄﾞが見つかりました。"));  // the list's own status
  // Shortcuts and status texts come with the actions.
  EXPECT_EQ(Frame()->Action(ID_EDIT_CUT)->shortcuts(),
            (QList<QKeySequence>{QKeySequence(U("Ctrl+X")), QKeySequence(U("Shift+Delete"))}));
  EXPECT_EQ(Frame()->Action(ID_FILE_NEW)->statusTip(), U("新規にﾌｧｲﾙを作成"));
  EXPECT_EQ(Frame()->Action(ID_FILE_NEW)->toolTip(), U("新規ﾌｧｲﾙ"));
  EXPECT_EQ(Frame()->Action(ID_MULTI_REPLACE)->shortcuts(), (QList<QKeySequence>{QKeySequence(U("Ctrl+R"))}));
}

TEST_F(AppTest, NewDialogRules) {
  StartEmpty();
  std::string text = WriteFile(U("t.txt"), "x");
  std::string keys = WriteKeyList(U("k.kls"), {"one", "two"});
  // One choice in the New dialog's kind list: the item index, with -1 clearing the choice, and the
  // expected enabled state of the include-selection box and of OK.
  struct Step {
    int item;
    bool includeEnabled;
    bool okEnabled;
  };
  // Each case sets the active document and an optional row selection before the dialog opens, then
  // walks its steps. Item 2 can be confirmed only with a keyword list active; item 0 enables
  // Include only when rows are selected.
  struct Case {
    const char* name;
    std::string open;
    bool selectRow;
    bool includeChecked;
    std::vector<Step> steps;
  } cases[] = {
      // Nothing selected: OK stands for the icon with the keys, as Enter does.
      {"no document", "", false, false, {{0, false, true}, {1, false, true}, {2, false, false}, {-1, false, true}}},
      {"text active", text, false, false, {{0, false, true}, {2, false, false}}},
      {"keyword rows selected", keys, true, true, {{0, true, true}, {1, false, true}, {2, false, true}, {0, true, true}}},
      {"keyword nothing selected", keys, false, false, {{0, false, true}, {2, false, true}}},
  };
  // Every case starts from no document, so the active one is only what the case opens.
  for (const Case& c : cases) {
    m_app->CloseAllDocuments();
    if (!c.open.empty()) m_app->OpenDocumentFile(c.open);
    if (c.selectRow) {
      // Selects row 1 of the active key list as a whole row, which makes item 0 start with Include
      // checked.
      auto* list = static_cast<CSearchListView*>(Frame()->GetActiveView())->List();
      list->selectionModel()->select(list->model()->index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Capturing c by reference holds because Run below consumes the handler within this iteration.
    m_modal.push_back([&](QDialog& dialog) {
      auto* include = Control<QCheckBox>(&dialog, IDC_INCLUDE_SELECTION);
      auto* ok = Control<QPushButton>(&dialog, IDOK_CONTROL);
      EXPECT_EQ(include->isChecked(), c.includeChecked) << c.name;
      // Include starts disabled in every case, even when already checked; only choosing item 0
      // with rows selected enables it.
      EXPECT_FALSE(include->isEnabled()) << c.name;
      for (const Step& s : c.steps) {
        SelectKind(dialog, s.item);
        EXPECT_EQ(include->isEnabled(), s.includeEnabled) << c.name << " item " << s.item;
        EXPECT_EQ(ok->isEnabled(), s.okEnabled) << c.name << " item " << s.item;
        // The description follows the choice: string IDS_NEW_DESCRIPTION + 1 + item, so item 2
        // reads IDS_NEW_DESCRIPTION + 3 and item -1 reads IDS_NEW_DESCRIPTION itself, the text
        // shown before any choice.
        EXPECT_EQ(Control<QPlainTextEdit>(&dialog, IDC_DESCRIPTION)->toPlainText(),
                  Str(IDS_NEW_DESCRIPTION + 1 + s.item))
            << c.name;
      }
      return QDialog::Rejected;
    });
    Run(ID_FILE_NEW);
    // An empty queue shows that the New dialog really opened and used the handler.
    EXPECT_TRUE(m_modal.empty()) << c.name;
  }
}

TEST_F(AppTest, NewDialogChoicesOpenTheirDialogs) {
  StartEmpty();
  // A function structure with no result active cannot be confirmed at all.
  m_modal.push_back([](QDialog& dialog) {
    // accept() is called directly, past the disabled OK; the command must still end without a
    // message.
    SelectKind(dialog, 2);
    dialog.accept();
    return dialog.result();
  });
  Run(ID_FILE_NEW);
  EXPECT_TRUE(m_messages.empty());

  // Items 0 and 1 open the keyword and the function search dialog; cancelled,
  // they make nothing.
  const struct {
    // The object name expected for the dialog each item leads to.
    int item;
    const char* dialog;
  } kCases[] = {{0, "109"}, {1, "108"}};
  for (const auto& c : kCases) {
    QString opened;
    // The first handler chooses the kind and accepts the New dialog; the second receives the
    // dialog that follows and cancels it.
    m_modal.push_back([&c](QDialog& dialog) {
      SelectKind(dialog, c.item);
      dialog.accept();
      return dialog.result();
    });
    m_modal.push_back([&opened](QDialog& dialog) {
      opened = dialog.objectName();
      return int(QDialog::Rejected);
    });
    Run(ID_FILE_NEW);
    EXPECT_EQ(opened, c.dialog) << c.item;
    EXPECT_TRUE(m_messages.empty()) << c.item;
    EXPECT_TRUE(m_app->AllDocuments().empty()) << c.item;
  }
}

// Without a mouse: the first icon has the keys, and Enter takes it.
TEST_F(AppTest, NewDialogEnterTakesTheFirstIcon) {
  StartEmpty();
  QString opened;
  m_modal.push_back([](QDialog& dialog) {
    auto* list = Control<QListWidget>(&dialog, IDC_KIND_LIST);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // OK looks as Enter acts: the first icon may be taken.
    EXPECT_TRUE(Control<QPushButton>(&dialog, IDOK_CONTROL)->isEnabled());
    EXPECT_EQ(list->currentRow(), 0);
    // Return on the list, not a click on OK, accepts with the current row's kind; the next handler
    // then sees the dialog that kind opens.
    QTest::keyClick(list, Qt::Key_Return);
    return dialog.result();
  });
  m_modal.push_back([&opened](QDialog& dialog) {
    opened = dialog.objectName();
    return int(QDialog::Rejected);
  });
  Run(ID_FILE_NEW);
  EXPECT_EQ(opened, QStringLiteral("109"));  // the keyword search dialog
}

TEST_F(AppTest, CsvImportDialogLabelAndRadioFollowTheActiveDocument) {
  StartEmpty();
  std::string text = WriteFile(U("t.txt"), "x");
  std::string keys = WriteKeyList(U("k.kls"), {"w"});
  // For each active document: whether adding to the active document is offered, and its label when
  // it is. Only a keyword list offers it.
  struct Case {
    std::string open;
    bool addVisible;
    const char* label;
  } cases[] = {
      {"", false, nullptr},
      {text, false, nullptr},
      {keys, true, "ｱｸﾃｨﾌﾞされている ｷｰﾜｰﾄﾞ一覧 へ追加する(&A)"},
  };
  for (const Case& c : cases) {
    m_app->CloseAllDocuments();
    if (!c.open.empty()) m_app->OpenDocumentFile(c.open);
    m_modal.push_back([&](QDialog& dialog) {
      auto* createNew = Control<QRadioButton>(&dialog, IDC_CREATE_NEW);
      auto* add = Control<QRadioButton>(&dialog, IDC_ADD_TO_ACTIVE);
      auto* ok = Control<QPushButton>(&dialog, IDOK_CONTROL);
      auto* list = Control<QListWidget>(&dialog, IDC_KIND_LIST);
      // The dialog opens set to create a new document with no kind chosen, so OK starts off.
      EXPECT_TRUE(createNew->isChecked());
      EXPECT_FALSE(ok->isEnabled());
      EXPECT_EQ(add->isVisible(), c.addVisible);
      if (c.label) {
        EXPECT_EQ(add->text(), U(c.label));
      }
      SelectKind(dialog, 1);
      EXPECT_TRUE(ok->isEnabled());
      // Selecting -1 clears the kind, and OK goes off again.
      SelectKind(dialog, -1);
      EXPECT_FALSE(ok->isEnabled());
      if (c.addVisible) {
        // Adding to the active list needs no kind: the kind list is disabled and OK turns on
        // although the choice was cleared.
        add->setChecked(true);
        EXPECT_FALSE(list->isEnabled());
        EXPECT_TRUE(ok->isEnabled());
      }
      return QDialog::Rejected;
    });
    Run(ID_READ_CSV);
    // Rejected, so no file dialog was asked for.
    EXPECT_TRUE(m_fileRequests.empty());
  }
}

TEST_F(AppTest, CsvImportAddsRowsToTheActiveDocumentOrANewOne) {
  StartEmpty();
  // Two CSV lines: a full row whose name field holds raw multibyte text, and a two-field line that
  // yields no row.
  std::string csv = WriteFile(U("rows.csv"), "\x95\x5C,12,Cls,Func,,,text,/src/a.c\r\nshort,line\r\n");
  CDocument* keys = m_app->OpenDocumentFile(WriteKeyList(U("k.kls"), {"w"}));
  ASSERT_NE(keys, nullptr);

  m_modal.push_back([](QDialog& dialog) {
    Control<QRadioButton>(&dialog, IDC_ADD_TO_ACTIVE)->setChecked(true);
    dialog.accept();
    return dialog.result();
  });
  // The file dialog's answer is queued before the command that asks for it.
  m_files.push_back(PathToQString(csv));
  Run(ID_READ_CSV);
  ASSERT_EQ(m_fileRequests.size(), 1u);
  EXPECT_EQ(m_fileRequests[0].filter, U("ｶﾝﾏｾﾊﾟﾚｰﾀ (*.csv)"));
  EXPECT_EQ(m_fileRequests[0].defaultSuffix, U("csv"));
  auto& rows = static_cast<CKeyListDoc*>(keys)->Rows();
  // The row already there plus one from the file; the short line is dropped.
  ASSERT_EQ(rows.GetCount(), 2);
  EXPECT_EQ(rows.GetAt(1)->m_strName, "\x95\x5C");
  auto* view = static_cast<CSearchListView*>(keys->GetFirstView());
  EXPECT_EQ(view->List()->model()->rowCount(), 2);
  // The view shows the same bytes converted through ToQString, so list and document agree.
  EXPECT_EQ(view->List()->model()->index(1, 0).data().toString(), ToQString("\x95\x5C"));

  // New function list from the same file.
  m_modal.push_back([](QDialog& dialog) {
    // Kind 1 with create-new selected gives a new function list.
    SelectKind(dialog, 1);
    dialog.accept();
    return dialog.result();
  });
  m_files.push_back(PathToQString(csv));
  Run(ID_READ_CSV);
  CDocument* created = Frame()->GetActiveDocument();
  ASSERT_NE(created, keys);
  EXPECT_EQ(CKorvaneApp::KindOf(created), kDocKindFuncList);
  EXPECT_EQ(static_cast<CSearchListDoc*>(created)->Rows().GetCount(), 1);
  // A new document's title is the kind name, string IDS_KIND_NAME + 1, followed by its counter,
  // here 1.
  EXPECT_EQ(created->GetTitle(), LoadString(IDS_KIND_NAME + 1) + "1");
}

TEST_F(AppTest, CloseSequenceAsksAboutModifiedDocuments) {
  StartEmpty();
  std::string path = WriteKeyList(U("k.kls"), {"w"});
  CDocument* doc = m_app->OpenDocumentFile(path);
  auto* rows = &static_cast<CKeyListDoc*>(doc)->Rows();
  // A blank row plus the modified flag gives the close something unsaved.
  rows->InsertResult(std::make_unique<CSearchResult>());
  doc->SetModifiedFlag();

  // Cancel in the save prompt stops the close and the frame stays shown.
  m_answers = {IDCANCEL};
  EXPECT_FALSE(Frame()->close());
  EXPECT_TRUE(Frame()->isVisible());
  ASSERT_EQ(m_messages.size(), 1u);
  // The prompt is the AskToSave text with the path converted from UTF-8, asked with Yes, No and
  // Cancel and an exclamation icon.
  EXPECT_EQ(m_messages[0].first, FormatString(ids::AskToSave, {platform::CodePage::FromUtf8(path)}));
  EXPECT_EQ(m_messages[0].second, unsigned(MB_YESNOCANCEL | MB_ICONEXCLAMATION));

  // Yes saves the list and lets the close finish: no document left and the exit flag set.
  m_answers = {IDYES};
  EXPECT_TRUE(Frame()->close());
  EXPECT_FALSE(Frame()->isVisible());
  EXPECT_TRUE(m_app->AllDocuments().empty());
  EXPECT_TRUE(m_app->ExitFlag());
  // A separate document reads the saved file back: the original row plus the added one.
  CKeyListDoc reread;
  ASSERT_TRUE(reread.OnOpenDocument(path));
  EXPECT_EQ(reread.Rows().GetCount(), 2);
  reread.OnCloseDocument();
  // The bar layout was saved on the way out.
  EXPECT_TRUE(QSettings(U("Brelmor"), U("Korvane")).contains(U("Control/Bar State/Layout")));
}

TEST_F(AppTest, SaveAllSavesDocumentsWithAPathAndAsksForTheOthers) {
  StartEmpty();
  std::string path = WriteKeyList(U("k.kls"), {"w"});
  // One modified document with a path, and one untitled function list made in memory.
  CDocument* named = m_app->OpenDocumentFile(path);
  static_cast<CKeyListDoc*>(named)->Rows().InsertResult(std::make_unique<CSearchResult>());
  named->SetModifiedFlag();
  CDocument* untitled = m_app->CreateDocumentOfKind(kDocKindFuncList);
  ASSERT_NE(untitled, nullptr);
  untitled->SetModifiedFlag();

  QString target = m_dir.filePath(U("saved.fls"));
  // Yes answers the save question for the untitled document; the file dialog then returns target.
  m_answers = {IDYES};
  m_files.push_back(target);
  Run(ID_SAVE_ALL);
  // Both end saved, but only the untitled one needed a question and a file dialog.
  EXPECT_FALSE(named->IsModified());
  EXPECT_FALSE(untitled->IsModified());
  ASSERT_EQ(m_messages.size(), 1u);  // only the untitled one was asked about
  ASSERT_EQ(m_fileRequests.size(), 1u);
  EXPECT_FALSE(m_fileRequests[0].open);
  // The save dialog starts from the untitled document's title with the function list extension.
  EXPECT_TRUE(m_fileRequests[0].initialPath.endsWith(U("関数検索1.fls")));
  // After saving, path and title follow the chosen file.
  EXPECT_EQ(untitled->GetPathName(), QStringToPath(target));
  EXPECT_EQ(untitled->GetTitle(), "saved.fls");
  EXPECT_TRUE(QFile::exists(target));
}

TEST_F(AppTest, RecentFilesKeepTheSixNewestAndFeedTheMenu) {
  StartEmpty();
  std::vector<std::string> paths;
  // Seven files for a list of six: the oldest, f0, drops out.
  for (int i = 0; i < 7; ++i) paths.push_back(WriteFile(QStringLiteral("f%1.txt").arg(i), "x"));
  for (const std::string& p : paths) m_app->OpenDocumentFile(p);
  QStringList files = m_app->RecentFiles().Files();
  ASSERT_EQ(files.size(), 6);
  // Newest first: f6 leads and f1 is last.
  EXPECT_EQ(files.front(), PathToQString(paths[6]));
  EXPECT_EQ(files.back(), PathToQString(paths[1]));
  QSettings settings(U("Brelmor"), U("Korvane"));
  // The list is written to the program's settings, newest in File1.
  EXPECT_EQ(settings.value(U("Recent File List/File1")).toString(), PathToQString(paths[6]));

  emit Frame()->Popup(IDR_EDITTEXT, 0)->aboutToShow();
  QAction* first = Frame()->Action(ID_FILE_MRU_FILE1);
  EXPECT_TRUE(first->isVisible());
  // Entries start with an access-key number and end with the file name.
  EXPECT_TRUE(first->text().startsWith(U("&1 ")));
  EXPECT_TRUE(first->text().endsWith(U("f6.txt")));

  // A recent file that is gone leaves the list when chosen.
  m_app->CloseAllDocuments();
  QFile::remove(PathToQString(paths[6]));
  // Choosing the entry of the deleted f6 shows one message and leaves five entries.
  Run(ID_FILE_MRU_FILE1);
  EXPECT_EQ(m_app->RecentFiles().Files().size(), 5);
  EXPECT_EQ(m_messages.size(), 1u);

  // An empty list shows the greyed placeholder only.
  while (!m_app->RecentFiles().Files().isEmpty()) m_app->RecentFiles().Remove(0);
  emit Frame()->Popup(IDR_MAINFRAME, 0)->aboutToShow();
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(first->isEnabled());
  EXPECT_EQ(first->text(), U("最新のﾌｧｲﾙ"));
  // The second slot and those after it hide.
  EXPECT_FALSE(Frame()->Action(ID_FILE_MRU_FILE1 + 1)->isVisible());
}

TEST_F(AppTest, DroppedFilesOpenAsByFileOpen) {
  StartEmpty();
  std::string path = WriteKeyList(U("dropped.kls"), {"w"});
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(PathToQString(path))});
  // The frame must accept a drag carrying a local file URL before the drop is sent; the drop then
  // opens the file.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Frame(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Frame(), &drop);
  ASSERT_NE(Frame()->GetActiveDocument(), nullptr);
  EXPECT_EQ(Frame()->GetActiveDocument()->GetTitle(), "dropped.kls");
}

TEST_F(AppTest, DeleteKeyGoesToTheTextEditorOnly) {
  StartEmpty();
  m_app->OpenDocumentFile(WriteFile(U("t.txt"), "abc"));
  auto* textView = dynamic_cast<CEditTextView*>(Frame()->GetActiveView());
  ASSERT_NE(textView, nullptr);
  // ShortcutOverride starts ignored; a widget that accepts it keeps Delete for itself instead of
  // letting the frame's Delete shortcut fire.
  QKeyEvent overrideInText(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
  overrideInText.ignore();
  QCoreApplication::sendEvent(textView->Editor(), &overrideInText);
  EXPECT_TRUE(overrideInText.isAccepted());

  m_app->OpenDocumentFile(WriteKeyList(U("k.kls"), {"w"}));
  auto* listView = dynamic_cast<CSearchListView*>(Frame()->GetActiveView());
  ASSERT_NE(listView, nullptr);
  QKeyEvent overrideInList(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
  overrideInList.ignore();
  QCoreApplication::sendEvent(listView->List(), &overrideInList);
  // The list leaves the event ignored, so Delete reaches the frame's command.
  EXPECT_FALSE(overrideInList.isAccepted());
}

namespace {
// A view that records each find notification as FR_DIALOGTERM, FR_FINDNEXT or 0; on anything but
// termination it also has the application store the dialog's settings.
class FindTargetView : public CView {
 public:
  void OnFindReplace(CFindReplaceDialog& dialog) override {
    notifications.push_back(dialog.IsTerminating() ? unsigned{FR_DIALOGTERM}
                            : dialog.FindNext()    ? unsigned{FR_FINDNEXT}
                                                   : 0u);
    if (!dialog.IsTerminating()) KorvaneApp()->UpdateFindSettings();
  }
  // Notifications in the order received.
  std::vector<unsigned> notifications;
};
}  // namespace

TEST_F(AppTest, OneFindDialogWhoseSettingsCarryOverOnlyWhenReported) {
  StartEmpty();
  FindTargetView first, second;
  // Nothing reported yet, so the first dialog starts with empty text.
  EXPECT_FALSE(m_app->m_bFindStringGiven);
  // For the first view: keyword title, match case on, direction and whole word hidden, and no
  // replace field.
  m_app->ShowFindReplace(&first, IDS_FIND_KEYWORD, true, FR_HIDEUPDOWN | FR_HIDEWHOLEWORD);
  CFindReplaceDialog* dialog = m_app->FindDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), Str(IDS_FIND_KEYWORD));
  EXPECT_TRUE(Control<QCheckBox>(dialog, IDC_MATCH_CASE)->isChecked());  // match case starts on
  EXPECT_TRUE(Control<QCheckBox>(dialog, IDC_WHOLE_WORD)->isHidden());
  EXPECT_EQ(FindControl<QLineEdit>(dialog, IDC_REPLACE_WITH), nullptr);

  Control<QLineEdit>(dialog, IDC_FIND_WHAT)->setText(ToQString("\x95\x5C"));
  Control<QCheckBox>(dialog, IDC_MATCH_CASE)->setChecked(false);
  // Find Next notifies the view, which copies text and match case into the application.
  Control<QPushButton>(dialog, IDC_FIND_NEXT)->click();
  EXPECT_EQ(first.notifications, std::vector<unsigned>{FR_FINDNEXT});
  EXPECT_EQ(m_app->m_strFind, "\x95\x5C");
  EXPECT_EQ(m_app->m_bMatchCase, 0);
  EXPECT_TRUE(m_app->m_bFindStringGiven);
  // Typed but never reported, so the next dialog must not take it over.
  Control<QLineEdit>(dialog, IDC_FIND_WHAT)->setText(U("typed, never sent"));

  // A second view's dialog replaces the first and starts from what was reported.
  m_app->ShowFindReplace(&second, 0, false, 0);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(first.notifications, (std::vector<unsigned>{FR_FINDNEXT, FR_DIALOGTERM}));
  CFindReplaceDialog* replace = m_app->FindDialog();
  ASSERT_NE(replace, nullptr);
  // With 0 as title id the replace title is used, and the replace field is present.
  EXPECT_EQ(replace->windowTitle(), Str(ids::ReplaceTitle));
  // It starts from the reported text and match case off, not from what was typed later.
  EXPECT_EQ(Control<QLineEdit>(replace, IDC_FIND_WHAT)->text(), ToQString("\x95\x5C"));
  EXPECT_FALSE(Control<QCheckBox>(replace, IDC_MATCH_CASE)->isChecked());
  EXPECT_NE(Control<QLineEdit>(replace, IDC_REPLACE_WITH), nullptr);
  // Closing sends only the termination notice to the second view.
  m_app->CloseFindReplace();
  QCoreApplication::processEvents();
  EXPECT_EQ(second.notifications, std::vector<unsigned>{FR_DIALOGTERM});
}

TEST_F(AppTest, ClosedTreeViewIsEmptiedInStepsUntilTheExitFlag) {
  StartEmpty();
  std::string csv;
  // Each of the 450 CSV rows names a function in the same module; the tree shows them as 450
  // children of one top node, more than one disposal step deletes.
  for (int i = 0; i < 450; ++i) csv += "top" + std::to_string(i) + ",1,Mod,,,,t,/a.c,0\r\n";
  std::string csvPath = WriteFile(U("tree.csv"), csv);
  struct Case {
    bool exitFirst;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    CDocument* doc = m_app->CreateDocumentOfKind(kDocKindFuncTree);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(static_cast<CFuncTreeDoc*>(doc)->ReadCsv(csvPath));
    // QPointer turns null when the view is deleted, which tells the test when disposal has
    // finished.
    QPointer<CView> view = doc->GetFirstView();
    QTreeWidget* tree = static_cast<CFuncTreeView*>(view.data())->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    tree->topLevelItem(0)->setExpanded(true);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 450);
    // Closing hands the tree view over for disposal in steps instead of deleting it with its
    // frame.
    m_app->CloseDocument(doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(view);  // handed over, not destroyed with its frame
    EXPECT_TRUE(m_app->IsDisposing());
    if (c.exitFirst) {
      // With the exit flag set, disposal stops at once: DisposalStep returns false and the view
      // keeps items.
      m_app->SetExitFlag();
      EXPECT_FALSE(m_app->DisposalStep());
      EXPECT_TRUE(view);
      EXPECT_GT(static_cast<CFuncTreeView*>(view.data())->Tree()->topLevelItemCount(), 0);
    } else {
      int steps = 0;
      while (m_app->DisposalStep()) ++steps;
      EXPECT_GE(steps, 2);  // more items than one step deletes
      EXPECT_FALSE(view);
    }
  }
}

TEST_F(AppTest, HelpOpensTheManualBesideTheProgramAndAboutShowsTheVersion) {
  StartEmpty();
  Run(ID_HELP_MANUAL);
  // The request records the manual's path beside the executable under help/ instead of opening it.
  ASSERT_EQ(m_opened.size(), 1);
  EXPECT_EQ(m_opened[0], QDir(QCoreApplication::applicationDirPath()).filePath(U("help/manual.html")));
  // No program of the desktop opened it: Korvane shows it in a window of its own.
  auto manualWindows = [] {
    // Counts the visible QTextBrowser top-level windows.
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* browser = qobject_cast<QTextBrowser*>(w); browser && browser->isVisible()) ++n;
    return n;
  };
  EXPECT_EQ(manualWindows(), 0);
  // m_openFailed is the callback left for a failed desktop open; calling it shows the built-in
  // browser.
  ASSERT_TRUE(m_openFailed);
  m_openFailed();
  EXPECT_EQ(manualWindows(), 1);
  Run(ID_HELP_MANUAL);
  m_openFailed();
  EXPECT_EQ(manualWindows(), 1);  // the same window again
  // Esc and Ctrl+W close it, like other viewers.
  for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
    Run(ID_HELP_MANUAL);
    m_openFailed();
    ASSERT_EQ(manualWindows(), 1);
    // The key goes to the visible browser window itself.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QTextBrowser*>(w) && w->isVisible()) QTest::keyClick(w, key.key(), key.keyboardModifiers());
    EXPECT_EQ(manualWindows(), 0) << key.toCombined();
  }
  Run(ID_HELP_MANUAL);
  m_openFailed();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QTextBrowser*>(w)) {
      EXPECT_FALSE(static_cast<QTextBrowser*>(w)->toPlainText().isEmpty());
      EXPECT_EQ(w->parentWidget(), Frame());  // it ends with the program
      w->close();
    }

  QStringList texts;
  m_modal.push_back([&](QDialog& dialog) {
    // Collects every label text of the About box to find the version line.
    for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    return QDialog::Accepted;
  });
  Run(ID_APP_ABOUT);
  EXPECT_EQ(m_dialogs, QStringList{QString::number(IDD_ABOUTBOX)});
  EXPECT_TRUE(texts.contains(U("Korvane Version 2.00")));
}

TEST_F(AppTest, WindowCommandsArrangeTheChildWindows) {
  StartEmpty();
  Frame()->resize(800, 600);
  m_app->OpenDocumentFile(WriteFile(U("a.txt"), "a"));
  m_app->OpenDocumentFile(WriteFile(U("b.txt"), "b"));
  QList<QMdiSubWindow*> windows = Frame()->MdiArea()->subWindowList();
  ASSERT_EQ(windows.size(), 2);
  // Horizontal tiling stacks the windows at full viewport width, one directly under the other;
  // vertical tiling puts them side by side at full height.
  QRect area = Frame()->MdiArea()->viewport()->rect();
  Run(ID_WINDOW_TILE_HORZ);
  EXPECT_EQ(windows[0]->width(), area.width());
  EXPECT_EQ(windows[0]->geometry().bottom() + 1, windows[1]->geometry().top());
  Run(ID_WINDOW_TILE_VERT);
  EXPECT_EQ(windows[0]->height(), area.height());
  EXPECT_EQ(windows[0]->geometry().right() + 1, windows[1]->geometry().left());
  Run(ID_WINDOW_CASCADE);
  // Cascading only has to put the two windows at different corners.
  EXPECT_NE(windows[0]->geometry().topLeft(), windows[1]->geometry().topLeft());
}

// Many windows: the cascade keeps each one large, the Window menu gives keys
// to the first nine only and tells files of one name apart by their folders,
// and Ctrl+W closes the active document.
TEST_F(AppTest, ManyWindowsStayLargeAndDistinctInTheWindowMenu) {
  StartEmpty();
  Frame()->resize(1200, 850);
  QDir(m_dir.path()).mkdir(U("other"));
  // Eleven files f0 to f10 plus a second f0.txt in another folder: twelve windows, two sharing a
  // name.
  for (int i = 0; i < 11; ++i) m_app->OpenDocumentFile(WriteFile(U("f%1.txt").arg(i), "x"));
  m_app->OpenDocumentFile(WriteFile(U("other/f0.txt"), "y"));
  const QList<QMdiSubWindow*> windows = Frame()->MdiArea()->subWindowList();
  ASSERT_EQ(windows.size(), 12);
  const QRect area = Frame()->MdiArea()->viewport()->rect();
  Run(ID_WINDOW_CASCADE);
  for (QMdiSubWindow* w : windows) {
    // Each cascaded window keeps at least two thirds of the viewport's width and height and stays
    // inside it.
    EXPECT_GE(w->width() * 3, area.width() * 2);
    EXPECT_GE(w->height() * 3, area.height() * 2);
    EXPECT_TRUE(area.contains(w->geometry()));
  }

  // Popup 3 of the text menu lists the windows as its checkable items.
  QMenu* menu = Frame()->Popup(IDR_EDITTEXT, 3);
  emit menu->aboutToShow();
  QStringList items;
  for (QAction* a : menu->actions())
    if (a->isCheckable()) items << a->text();
  ASSERT_EQ(items.size(), 12);
  // Only 1 to 9 get '&'; 10 and on are plain numbers.
  EXPECT_TRUE(items[8].startsWith(U("&9 ")));
  EXPECT_TRUE(items[9].startsWith(U("10 ")));
  EXPECT_TRUE(items[10].startsWith(U("11 ")));
  // Both f0.txt entries show their folder after two spaces; f1.txt is unique and shows none.
  EXPECT_EQ(items[0], U("&1 f0.txt  (%1)").arg(m_dir.path()));
  EXPECT_EQ(items[11], U("12 f0.txt  (%1)").arg(m_dir.filePath(U("other"))));
  EXPECT_EQ(items[1], U("&2 f1.txt"));

  // Ctrl+W and Ctrl+F4 close the active document; Ctrl+Y redoes.
  const QList<QKeySequence> close = Frame()->Action(ID_FILE_CLOSE)->shortcuts();
  EXPECT_TRUE(close.contains(QKeySequence(U("Ctrl+W"))) && close.contains(QKeySequence(U("Ctrl+F4"))));
  EXPECT_TRUE(Frame()->Action(ID_EDIT_REDO)->shortcuts().contains(QKeySequence(U("Ctrl+Y"))));
  // No child window's own menu claims them as well (a key claimed twice does nothing).
  for (QMdiSubWindow* w : Frame()->MdiArea()->subWindowList())
    for (QAction* a : w->systemMenu()->actions()) EXPECT_TRUE(a->shortcuts().isEmpty()) << a->text().toStdString();
  Run(ID_FILE_CLOSE);
  // Closing the active window leaves eleven documents.
  EXPECT_EQ(m_app->AllDocuments().size(), 11u);
  auto* text = dynamic_cast<CEditTextView*>(Frame()->GetActiveView());
  ASSERT_NE(text, nullptr);
  // Typing then Undo changes the text; Redo is enabled and brings the typed text back.
  text->Editor()->insertPlainText(U("typed"));
  const QString typed = text->Editor()->toPlainText();
  Run(ID_EDIT_UNDO);
  EXPECT_NE(text->Editor()->toPlainText(), typed);
  ASSERT_TRUE(Enabled(ID_EDIT_REDO));
  Run(ID_EDIT_REDO);
  EXPECT_EQ(text->Editor()->toPlainText(), typed);
}

// A restart: the frame closes (saving its layout) and a new application starts.
void Restart(std::unique_ptr<CKorvaneApp>& app, const std::function<void()>& start) {
  // Closing the frame saves its layout; documents close before the frame is deleted, and the
  // application object goes before deferred deletes are flushed and start() builds a new one.
  app->MainFrame()->close();
  app->CloseAllDocuments();
  delete app->GetMainWnd();
  app.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  start();
}

TEST_F(AppTest, StatusBarAndWindowPlaceSurviveARestart) {
  StartEmpty();
  EXPECT_TRUE(Frame()->statusBar()->isVisible());
  // Geometry set before a restart must come back exactly.
  Frame()->setGeometry(140, 120, 700, 500);
  const QRect placed = Frame()->geometry();
  Restart(m_app, [this] { StartEmpty(); });
  EXPECT_TRUE(Frame()->statusBar()->isVisible());
  EXPECT_EQ(Frame()->geometry(), placed);

  // Hidden from the View menu stays hidden; shown again stays shown.
  Run(ID_VIEW_STATUS_BAR);
  Restart(m_app, [this] { StartEmpty(); });
  EXPECT_FALSE(Frame()->statusBar()->isVisible());
  Run(ID_VIEW_STATUS_BAR);
  Restart(m_app, [this] { StartEmpty(); });
  EXPECT_TRUE(Frame()->statusBar()->isVisible());
}

TEST_F(AppTest, NewDialogAndChildWindowsOpenOverTheMainWindow) {
  QRect frame, dialog;
  // The handler runs while the New dialog shows at start, so it takes both geometries at that
  // moment.
  m_modal.push_back([&](QDialog& d) {
    frame = Frame()->frameGeometry();
    dialog = d.frameGeometry();
    return QDialog::Rejected;
  });
  ASSERT_TRUE(Start({}));
  // The window has a place of its own before it shows, centred on the screen.
  QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The frame's centre lies within 40 pixels, measured as Manhattan length, of the available
  // screen area's centre.
  EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 40);
  // The New dialog is placed over the frame: its centre lies inside it.
  EXPECT_TRUE(frame.contains(dialog.center())) << dialog.x() << "," << dialog.y();

  Frame()->resize(700, 500);
  for (int i = 0; i < 5; ++i) m_app->OpenDocumentFile(WriteFile(QStringLiteral("c%1.txt").arg(i), "text"));
  const QRect area = Frame()->MdiArea()->viewport()->rect();
  // Large, stepping down from the corner, never past the area's edge.
  QPoint previous(-1, -1);
  for (QMdiSubWindow* child : Frame()->MdiArea()->subWindowList()) {
    const std::string title = child->windowTitle().toStdString();
    EXPECT_TRUE(area.contains(child->geometry())) << title;
    // Each child covers at least three quarters of the area in both directions and sits at a
    // different position from the one before it.
    EXPECT_GE(child->width(), area.width() * 3 / 4) << title;
    EXPECT_GE(child->height(), area.height() * 3 / 4) << title;
    EXPECT_NE(child->pos(), previous) << title;
    previous = child->pos();
  }
}

TEST_F(AppTest, ToolBarHintGoesWhenThePointerLeavesTheButton) {
  StartEmpty();
  auto* bar = Frame()->findChild<QToolBar*>(QString::number(ID_VIEW_TOOLBAR));
  QWidget* button = bar->widgetForAction(Frame()->Action(ID_APP_ABOUT));
  ASSERT_NE(button, nullptr);
  // Puts the real pointer over the About button; the assert makes sure it hit the button before
  // the rest relies on it.
  QCursor::setPos(button->mapToGlobal(button->rect().center()));
  ASSERT_EQ(QApplication::widgetAt(QCursor::pos()), button);
  // A status tip event sent to the button puts its hint into the frame's message pane.
  QStatusTipEvent tip(Frame()->Action(ID_APP_ABOUT)->statusTip());
  QCoreApplication::sendEvent(button, &tip);
  const QString hint = Frame()->MessageText();
  EXPECT_NE(hint, Str(ids::IdleMessage));
  // The idle update keeps the hint while the pointer is over the button.
  Frame()->OnIdleUpdate();
  EXPECT_EQ(Frame()->MessageText(), hint);  // still on the button
  // The pointer goes without a leave notice reaching the button.
  QCursor::setPos(Frame()->MdiArea()->mapToGlobal(Frame()->MdiArea()->rect().center()));
  // After the pointer moves away with no leave event, the idle update alone must bring back the
  // idle message.
  Frame()->OnIdleUpdate();
  EXPECT_EQ(Frame()->MessageText(), Str(ids::IdleMessage));
}

TEST_F(AppTest, EncodingDetectionIsOnUntilTurnedOffAndStaysSo) {
  StartEmpty();
  QAction* detect = Frame()->Action(ID_DETECT_ENCODING);
  // It sits in the View menu.
  QMenu* view = nullptr;
  for (QAction* top : Frame()->menuBar()->actions())
    if (top->text() == U("表示(&V)")) view = top->menu();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->actions().contains(detect));
  // The check mark comes from the application's encoding choice, Auto at start.
  Frame()->UpdateAction(detect);
  EXPECT_TRUE(detect->isEnabled());
  EXPECT_TRUE(detect->isChecked());
  EXPECT_EQ(m_app->m_encoding, platform::EncodingChoice::Auto);

  // Toggling switches to Cp932, which a restart keeps.
  Run(ID_DETECT_ENCODING);
  EXPECT_EQ(m_app->m_encoding, platform::EncodingChoice::Cp932);
  Restart(m_app, [this] { StartEmpty(); });
  EXPECT_EQ(m_app->m_encoding, platform::EncodingChoice::Cp932);
  detect = Frame()->Action(ID_DETECT_ENCODING);
  Frame()->UpdateAction(detect);
  EXPECT_FALSE(detect->isChecked());

  // Every search the window starts reads its files so.
  std::vector<platform::EncodingChoice> given;
  // Replaces the search runner to capture the encoding each search document is given.
  m_app->m_runSearch = [&given](int, CSearchListDoc& doc) { given.push_back(doc.m_encoding); };
  CKeyListDoc doc;
  // Each RunSearch hands the current choice to the document: Cp932 first, Auto after toggling
  // back.
  m_app->RunSearch(kCommandFunctionSearch, doc);
  Run(ID_DETECT_ENCODING);
  m_app->RunSearch(kCommandFunctionSearch, doc);
  EXPECT_EQ(given, (std::vector<platform::EncodingChoice>{platform::EncodingChoice::Cp932,
                                                          platform::EncodingChoice::Auto}));
  m_app->m_runSearch = nullptr;

  Restart(m_app, [this] { StartEmpty(); });
  // The change back to Auto is kept across the restart as well.
  EXPECT_EQ(m_app->m_encoding, platform::EncodingChoice::Auto);
}

namespace {

// The search runs on this thread here; the window's progress display is not
// part of these tests.
void RunCommandHere(int command, CSearchListDoc& doc) {
  // Installed as m_runSearch, so the search has finished when the command returns and its results
  // can be checked at once.
  CCommandThread thread(command, &doc, nullptr);
  thread.Run();
}

std::string MaskOf(CFuncSearchDlg& d) {
  // The file mask combo's current text as a std::string.
  return FromQString(Control<QComboBox>(&d, CFuncSearchDlg::IDC_FILE_MASK)->currentText());
}

template <class Dialog>
std::function<int(QDialog&)> AnswerFuncSearch(const QString& folder, std::function<void(Dialog&)> check = {}) {
  // A modal handler for a dialog of type Dialog: it runs the optional check, types folder into the
  // folder field and clicks OK, returning the dialog's result. A dialog of another type fails the
  // test and is rejected.
  return [folder, check](QDialog& dialog) {
    auto* d = dynamic_cast<Dialog*>(&dialog);
    EXPECT_NE(d, nullptr);
    if (!d) return static_cast<int>(QDialog::Rejected);
    if (check) check(*d);
    Control<QLineEdit>(d, CFuncSearchDlg::IDC_FOLDER)->setText(folder);
    Control<QPushButton>(d, IDOK_CONTROL)->click();
    return d->result();
  };
}

}  // namespace

// Function search, structure search from its list, and the saved .ftr: the
// whole road of a user with a small C project.
TEST_F(AppTest, FunctionSearchToStructureToSavedFtr) {
  StartEmpty();
  EXPECT_TRUE(Enabled(ID_FUNC_SEARCH));
  m_app->m_runSearch = RunCommandHere;
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(U("src")));
  // main calls f, f calls g twice, g calls nothing: three functions in one chain.
  WriteFile(U("src/main.c"), "int main(void)\n{\n    return f(1);\n}\n");
  WriteFile(U("src/calc.c"), "int f(int x)\n{\n    return g(x) + g(x);\n}\nint g(int x)\n{\n    return x;\n}\n");
  // Settings as a keyword search over text files leaves them; the function search must switch to C
  // sources.
  m_app->m_nFileKind = 0;  // as after a keyword search in text files
  m_app->m_strFileMask = "*.txt";

  ASSERT_TRUE(Enabled(ID_FUNC_SEARCH));
  m_modal.push_back(AnswerFuncSearch<CFuncSearchDlg>(m_dir.filePath(U("src")), [](CFuncSearchDlg& d) {
    EXPECT_EQ(FromQString(d.windowTitle()), LoadString(ids::FuncSearchTitle));
    EXPECT_TRUE(Control<QRadioButton>(&d, CFuncSearchDlg::IDC_LANG_CPP)->isChecked());
  }));
  Run(ID_FUNC_SEARCH);
  auto* list = dynamic_cast<CSearchListDoc*>(Frame()->GetActiveDocument());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(CKorvaneApp::KindOf(list), kDocKindFuncList);
  // One row per function found.
  EXPECT_EQ(list->Rows().GetCount(), 3);
  // The search used the C source mask and the application keeps it, with file kind 1.
  EXPECT_EQ(list->m_strFileMask, "*.c;*.cpp;*.h");
  EXPECT_EQ(m_app->m_strFileMask, "*.c;*.cpp;*.h");  // remembered
  EXPECT_EQ(m_app->m_nFileKind, 1);

  ASSERT_TRUE(Enabled(ID_FUNC_STRUCTURE_SEARCH));
  // Structure search from the active function list builds a tree document.
  Run(ID_FUNC_STRUCTURE_SEARCH);
  auto* tree = dynamic_cast<CFuncTreeDoc*>(Frame()->GetActiveDocument());
  ASSERT_NE(tree, nullptr);
  auto* view = dynamic_cast<CFuncTreeView*>(Frame()->GetActiveView());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Tree()->topLevelItemCount(), 1);
  std::string outline;
  ASSERT_TRUE(view->OutlineText(view->Tree()->topLevelItem(0), outline));
  // The outline is tab-indented with CRLF: a root node, then main, f and g each one level deeper;
  // g appears once although f calls it twice.
  EXPECT_EQ(platform::CodePage::ToUtf8(outline), "ｸﾞﾛｰﾊﾞﾙ\r\n\tmain\r\n\t\tf\r\n\t\t\tg");
  EXPECT_EQ(tree->m_conditions.size(), 3u);
  // The keyword search on the way closed with the structure made: it does
  // not stay behind in the display limit.
  EXPECT_EQ(m_app->AllDocuments(), (std::vector<CDocument*>{list, tree}));
  // The global counter holds exactly the list's three rows and the tree's items.
  EXPECT_EQ(g_nDisplayedItems, 3 + view->ItemCount());

  const std::string saved = QStringToPath(m_dir.filePath(U("calls.ftr")));
  ASSERT_TRUE(m_app->DoSave(tree, saved));
  CFuncTreeDoc reopened;
  ASSERT_TRUE(reopened.OnOpenDocument(saved));
  EXPECT_EQ(reopened.m_callMap.GetCount(), 3u);  // main on top, main -> f, f -> g
  ASSERT_NE(reopened.m_callMap.Lookup("", "f", "g"), nullptr);
  EXPECT_EQ(reopened.m_callMap.Lookup("", "f", "g")->m_strLine, "3");
  EXPECT_NE(reopened.m_funcMap.Lookup("", "g"), nullptr);

  // F5 on the function list searches again into it, with its own settings.
  Frame()->ActivateFrameOf(list->GetFirstView());
  list->SetModifiedFlag(false);
  ASSERT_TRUE(Enabled(ID_SEARCH_AGAIN));
  m_modal.push_back(AnswerFuncSearch<CFuncSearchDlg>(m_dir.filePath(U("src")), [](CFuncSearchDlg& d) {
    // The dialog starts from the list's own mask.
    EXPECT_EQ(MaskOf(d), "*.c;*.cpp;*.h");
  }));
  Run(ID_SEARCH_AGAIN);
  // Still three rows: the old ones were removed before the search added its results.
  EXPECT_EQ(list->Rows().GetCount(), 3);  // emptied first
  EXPECT_TRUE(list->IsModified());
}

TEST_F(AppTest, StructureOfAListWithoutFolderAsksForItsSources) {
  StartEmpty();
  m_app->m_runSearch = RunCommandHere;
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(U("src")));
  WriteFile(U("src/a.c"), "void a(void)\n{\n    b();\n}\nvoid b(void)\n{\n}\n");
  // A function list read from CSV names no folder.
  std::string csv = WriteFile(U("list.csv"), "a,1,,a,3,1,void a(void),/x/a.c\r\nb,5,,b,2,0,void b(void),/x/a.c\r\n");
  auto* list = dynamic_cast<CSearchListDoc*>(m_app->CreateDocumentOfKind(kDocKindFuncList));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->ReadCsv(csv));
  list->SetModifiedFlag(false);

  m_modal.push_back(AnswerFuncSearch<CFuncSearchDlg>(m_dir.filePath(U("src")), [](CFuncSearchDlg& d) {
    EXPECT_EQ(FromQString(d.windowTitle()), LoadString(ids::FuncStructureTitle));
  }));
  // With no folder, the command shows NoStructureSources and asks for the sources through the
  // structure dialog answered here.
  Run(ID_FUNC_STRUCTURE_SEARCH);
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0], std::make_pair(LoadString(ids::NoStructureSources), unsigned(MB_OK)));
  // The chosen folder is stored in the list without marking it modified.
  EXPECT_EQ(list->m_strFolder, FromQString(m_dir.filePath(U("src"))));
  EXPECT_FALSE(list->IsModified());
  auto* tree = dynamic_cast<CFuncTreeDoc*>(Frame()->GetActiveDocument());
  ASSERT_NE(tree, nullptr);
  // The tree comes from src/a.c, where a calls b.
  EXPECT_NE(tree->m_callMap.Lookup("", "a", "b"), nullptr);
}

TEST_F(AppTest, StructureFromAKeywordListPicksAnOpenFunctionList) {
  StartEmpty();
  auto* keys = dynamic_cast<CSearchListDoc*>(m_app->CreateDocumentOfKind(kDocKindKeyList));
  ASSERT_NE(keys, nullptr);
  auto hit = std::make_unique<CSearchResult>();
  hit->m_strName = "b";
  hit->m_strFunction = "a";
  hit->m_strLine = "3";
  hit->m_strFile = "/x/a.c";
  // A keyword hit inside function a; building its structure needs a function list.
  keys->Rows().InsertResult(std::move(hit));

  // No function list open: only Cancel.
  m_modal.push_back([](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), QString::number(CSelectFuncListDlg::IDD));
    // No function list to offer, so OK stays off.
    EXPECT_FALSE(Control<QPushButton>(&dialog, IDOK_CONTROL)->isEnabled());
    return static_cast<int>(QDialog::Rejected);
  });
  Run(ID_FUNC_STRUCTURE_SEARCH);
  // Cancelled, so no tree document was made.
  EXPECT_EQ(m_app->AllDocuments().size(), 1u);

  // Two lists, sorted by title; the second is the one with the functions.
  auto* other = m_app->CreateDocumentOfKind(kDocKindFuncList);
  other->SetTitle("zeta");
  auto* list = dynamic_cast<CSearchListDoc*>(m_app->CreateDocumentOfKind(kDocKindFuncList));
  list->SetTitle("alpha");
  for (const char* name : {"a", "b"}) {
    auto f = std::make_unique<CSearchResult>();
    f->m_strName = f->m_strFunction = name;
    f->m_strLine = "1";
    list->Rows().InsertResult(std::move(f));
  }
  Frame()->ActivateFrameOf(keys->GetFirstView());
  m_modal.push_back([&](QDialog& dialog) {
    auto* combo = Control<QComboBox>(&dialog, CSelectFuncListDlg::IDC_FUNC_LISTS);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), U("alpha"));
    EXPECT_EQ(Control<QLabel>(&dialog, CSelectFuncListDlg::IDC_ACTIVE_TITLE)->text(), ToQString(keys->GetTitle()));
    // OK takes the first entry, alpha, which holds a and b.
    Control<QPushButton>(&dialog, IDOK_CONTROL)->click();
    return dialog.result();
  });
  Run(ID_FUNC_STRUCTURE_SEARCH);
  auto* tree = dynamic_cast<CFuncTreeDoc*>(Frame()->GetActiveDocument());
  ASSERT_NE(tree, nullptr);
  EXPECT_NE(tree->m_callMap.Lookup("", "a", "b"), nullptr);
  // An empty caller names top-level entries; a has no caller.
  EXPECT_NE(tree->m_callMap.Lookup("", "", "a"), nullptr);  // nobody calls a
  EXPECT_EQ(list->Rows().GetCount(), 2);  // the list keeps its rows
}

// The display limit is a setting of the View menu, with the memory it costs
// beside it, and it lasts across a restart; Cancel changes nothing.
TEST_F(AppTest, DisplayLimitIsASettingThatLasts) {
  StartEmpty();
  EXPECT_EQ(DisplayedItemLimit(), kDefaultDisplayedItemLimit);
  ASSERT_TRUE(Enabled(ID_DISPLAY_LIMIT));
  m_modal.push_back([](QDialog& dialog) {
    auto* limit = Control<QSpinBox>(&dialog, CDisplayLimitDlg::IDC_LIMIT);
    EXPECT_EQ(limit->value(), kDefaultDisplayedItemLimit);
    EXPECT_EQ(limit->maximum(), kMaxDisplayedItemLimit);
    // Setting the maximum updates the memory label to MemoryNote for it.
    limit->setValue(kMaxDisplayedItemLimit);
    EXPECT_EQ(FromQString(Control<QLabel>(&dialog, CDisplayLimitDlg::IDC_MEMORY)->text()),
              CDisplayLimitDlg::MemoryNote(kMaxDisplayedItemLimit));
    auto* treeLimit = Control<QSpinBox>(&dialog, CDisplayLimitDlg::IDC_TREE_LIMIT);
    EXPECT_EQ(treeLimit->value(), kDefaultTreeItemLimit);
    treeLimit->setValue(50000);
    Control<QPushButton>(&dialog, IDOK_CONTROL)->click();
    return dialog.result();
  });
  Run(ID_DISPLAY_LIMIT);
  EXPECT_EQ(DisplayedItemLimit(), kMaxDisplayedItemLimit);
  EXPECT_EQ(TreeItemLimit(), 50000);
  // MemoryNote gives the bytes per row and the total in MiB rounded to nearest: rows times bytes,
  // plus half a MiB (1 << 19), shifted right by 20. A total of 1572864 bytes, for example, becomes
  // 2097152 and then 2.
  EXPECT_EQ(CDisplayLimitDlg::MemoryNote(kMaxDisplayedItemLimit),
            FormatString(ids::DisplayLimitMemory,
                         {std::to_string(kDisplayedRowBytes),
                          std::to_string((5000000LL * kDisplayedRowBytes + (1 << 19)) >> 20)}));

  m_modal.push_back([](QDialog& dialog) {
    Control<QSpinBox>(&dialog, CDisplayLimitDlg::IDC_LIMIT)->setValue(20000);
    // Rejecting leaves the limit as it was despite the spin box edit.
    return static_cast<int>(QDialog::Rejected);
  });
  Run(ID_DISPLAY_LIMIT);
  EXPECT_EQ(DisplayedItemLimit(), kMaxDisplayedItemLimit);

  // The in-memory limits are reset before the restart, so values read afterwards must come from
  // the saved settings.
  SetDisplayedItemLimit(kDefaultDisplayedItemLimit);
  SetTreeItemLimit(kDefaultTreeItemLimit);
  m_dialogs.clear();
  Restart(m_app, [this] { StartEmpty(); });
  EXPECT_EQ(DisplayedItemLimit(), kMaxDisplayedItemLimit);
  EXPECT_EQ(TreeItemLimit(), 50000);
  // Puts the in-memory limits back to their defaults.
  SetDisplayedItemLimit(kDefaultDisplayedItemLimit);
  SetTreeItemLimit(kDefaultTreeItemLimit);
}

// A list the limit cut says so in its caption, the main window's title and
// its status text, until a new search empties it.
TEST_F(AppTest, ListCutAtTheLimitIsMarkedInItsTitleAndStatus) {
  StartEmpty();
  SetDisplayedItemLimit(kMinDisplayedItemLimit);
  // With the smallest limit and all but one slot counted for other lists, two new rows overflow it
  // by one.
  g_nDisplayedItems = kMinDisplayedItemLimit - 1;  // other lists hold the rest
  auto* doc = dynamic_cast<CSearchListDoc*>(m_app->CreateDocumentOfKind(kDocKindKeyList));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<CSearchListView*>(doc->GetFirstView());
  const std::string title = doc->GetTitle();
  std::vector<std::unique_ptr<CSearchResult>> rows;
  for (const char* name : {"a", "b"}) {
    rows.push_back(std::make_unique<CSearchResult>());
    rows.back()->m_strName = name;
  }
  doc->Rows().InsertResults(std::move(rows));
  ASSERT_EQ(m_messages.size(), 1u);
  // One message, built by DisplayLimitMessage from the 9999 rows counted elsewhere.
  EXPECT_EQ(m_messages[0].first, DisplayLimitMessage(9999));
  // The idle update refreshes captions and status.
  Frame()->OnIdleUpdate();
  // The mark says how many rows the other lists hold.
  const std::string marked = FormatString(ids::ListCutOthers, {title, "10000", "9999"});
  EXPECT_EQ(FromQString(view->GetParentFrame()->windowTitle()), marked);
  EXPECT_TRUE(Frame()->windowTitle().endsWith(ToQString(marked)));
  // The status text for one keyword found, wrapped in the same mark.
  EXPECT_EQ(view->StatusText(),
            FormatString(ids::ListCutOthers, {FormatString(IDS_KEYWORDS_FOUND, {"1"}), "10000", "9999"}));

  // Emptying the list removes the mark and the status reports zero found.
  doc->Rows().RemoveAllResults();
  Frame()->OnIdleUpdate();
  EXPECT_EQ(FromQString(view->GetParentFrame()->windowTitle()), title);
  EXPECT_EQ(view->StatusText(), FormatString(IDS_KEYWORDS_FOUND, {"0"}));
  SetDisplayedItemLimit(kDefaultDisplayedItemLimit);
}

// Alt and a letter must reach one item: within each popup of every menu
// (context menus included), and among each menu's top-level popups.
TEST(MenuResourceTest, NoTwoItemsOfAPopupShareAnAccessKey) {
  // The upper-cased character after the first '&', or a null QChar when there is none or '&' is
  // last.
  auto key = [](const char* label) {
    const QString text = QString::fromUtf8(label);
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    return amp >= 0 && amp + 1 < text.size() ? text.at(amp + 1).toUpper() : QChar();
  };
  for (const MenuResource& menu : MenuResources()) {
    // Keys of the top-level popups; each nested popup gets a map of its own while it is open.
    std::map<QChar, std::string> top;
    std::vector<std::map<QChar, std::string>> open;  // the popups being read, innermost last
    for (const MenuEntry& e : menu.entries) {
      // EndPopup closes the innermost open popup; an unmatched one is ignored.
      if (e.kind == MenuEntry::EndPopup) {
        if (!open.empty()) open.pop_back();
        continue;
      }
      // Entries other than popups and items take no key.
      if (e.kind != MenuEntry::Popup && e.kind != MenuEntry::Item) continue;
      const QChar k = key(e.label);
      // A popup's own key counts in its parent's scope, and a new scope then opens for its items.
      auto& scope = open.empty() ? top : open.back();
      if (!k.isNull()) {
        auto [it, added] = scope.emplace(k, e.label);
        // emplace refuses a repeated key, and it->second names the earlier label.
        EXPECT_TRUE(added) << "menu " << menu.id << ": " << it->second << " and " << e.label;
      }
      if (e.kind == MenuEntry::Popup) open.emplace_back();
    }
  }
}

// Titles name the file as the file system has it (a name CP932 cannot write
// included), mark unsaved edits, and a maximised window does not repeat the
// name in the main window's title.
TEST_F(AppTest, TitlesShowTheRealNameAndMarkEditsOnce) {
  StartEmpty();
  // The file name holds a character CP932 cannot write, so the title must come from the Unicode
  // name.
  const QString name = QString::fromUtf8("emoji😀.c");
  CDocument* doc = m_app->OpenDocumentFile(WriteFile(name, "int x;\n"));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<CEditTextView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  QMdiSubWindow* child = Frame()->MdiArea()->activeSubWindow();
  ASSERT_NE(child, nullptr);
  const QString program = Str(IDR_MAINFRAME);
  EXPECT_EQ(child->windowTitle(), name);
  EXPECT_EQ(Frame()->windowTitle(), program + U(" - ") + name);

  // Inserting text marks the document modified; child and main titles gain " *".
  view->Editor()->textCursor().insertText(QStringLiteral("// "));
  EXPECT_EQ(child->windowTitle(), name + U(" *"));
  EXPECT_EQ(Frame()->windowTitle(), program + U(" - ") + name + U(" *"));

  // Maximised, the main title still shows the name once, with its mark.
  child->showMaximized();
  QCoreApplication::processEvents();
  EXPECT_EQ(Frame()->windowTitle(), program + U(" - ") + name + U(" *"));
  // Undo back to the saved text drops the mark in both titles.
  view->Editor()->document()->undo();
  EXPECT_EQ(child->windowTitle(), name);
  EXPECT_EQ(Frame()->windowTitle(), program + U(" - ") + name);
  // Back at normal size, the main title is unchanged.
  child->showNormal();
  QCoreApplication::processEvents();
  EXPECT_EQ(Frame()->windowTitle(), program + U(" - ") + name);
}
