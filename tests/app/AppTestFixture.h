/*
 * A gtest fixture giving each test a fresh application: SetUp zeroes the displayed-item count and
 * clears the stored settings, Start builds the app and records its shell opens, and TearDown
 * closes documents, deletes the main window and drops the app. Message boxes go into m_messages
 * and are answered from m_answers, while dialog state is reached through references into
 * m_dialogAnswers.
 */
#pragma once
// The whole application offscreen, started by each test, whose message boxes,
// modal dialogs, file dialogs and shell opens are answered and recorded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DialogAnswers.h"
#include "app/AppDialogs.h"
#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "framework/Resource.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CKeyListDoc.h"
#include "model/DisplayedItems.h"
#include "ControlLookup.h"

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// Line breaks in the string table are CRLF; they become LF so the text compares equal to what Qt
// widgets hold.
inline QString Str(unsigned id) { return ToQString(LoadString(id)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

inline void SelectKind(QDialog& dialog, int item) {
  auto* list = Control<QListWidget>(&dialog, IDC_KIND_LIST);
  list->clearSelection();
  // A negative item leaves the kind list with no selection.
  if (item >= 0) list->item(item)->setSelected(true);
}

class AppTest : public testing::Test {
 protected:
  void SetUp() override {
    g_nDisplayedItems = 0;
    // Erases everything stored by earlier tests or runs, so remembered folders, histories and
    // switches start empty.
    QSettings(QStringLiteral("Brelmor"), QStringLiteral("Korvane")).clear();
  }

  void TearDown() override {
    if (m_app) {
      m_app->CloseAllDocuments();
      delete m_app->GetMainWnd();
      m_app.reset();
    }
    // Runs pending deleteLater requests now, so widgets queued for deletion go before the next
    // test instead of piling up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  bool Start(const QStringList& args) {
    m_app = std::make_unique<CKorvaneApp>();
    // Nothing is opened: the path is recorded and the failure callback kept, so a test can call
    // m_openFailed to act out an open that failed.
    m_app->m_shellOpen = [this](const QString& path, std::function<void()> failed) {
      m_opened.push_back(path);
      m_openFailed = std::move(failed);
    };
    return m_app->InitInstance(args);
  }
  // Starts without a file, cancelling the New dialog shown at start.
  void StartEmpty() {
    ASSERT_TRUE(Start({}));
    // With no file given, start shows the New search dialog once, and the empty modal queue
    // rejects it.
    ASSERT_EQ(m_dialogs, QStringList{QString::number(IDD_NEW_SEARCH)});
    m_dialogs.clear();
  }
  CMainFrame* Frame() const { return m_app->MainFrame(); }

  std::string WriteFile(const QString& name, const std::string& bytes) {
    std::string path = QStringToPath(m_dir.filePath(name));
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A saved keyword result with one row per name.
  std::string WriteKeyList(const QString& name, const std::vector<std::string>& rows) {
    std::string path = QStringToPath(m_dir.filePath(name));
    CKeyListDoc doc;
    for (const std::string& r : rows) {
      auto result = std::make_unique<CSearchResult>();
      result->m_strName = r;
      result->m_strLine = "1";
      doc.Rows().InsertResult(std::move(result));
    }
    EXPECT_TRUE(doc.OnSaveDocument(path));
    doc.OnCloseDocument();
    return path;
  }
  void Run(unsigned command) { Frame()->RouteCommand(command); }
  bool Enabled(unsigned command) {
    QAction* action = Frame()->Action(command);
    // Refreshes the action's state from the current document and view first, since isEnabled alone
    // could be stale.
    Frame()->UpdateAction(action);
    return action->isEnabled();
  }
  QStringList TopMenus() const {
    QStringList labels;
    for (QAction* a : Frame()->menuBar()->actions()) labels << a->text();
    return labels;
  }

  QTemporaryDir m_dir;
  std::unique_ptr<CKorvaneApp> m_app;
  std::vector<std::pair<std::string, unsigned>> m_messages;
  std::deque<int> m_answers;
  ScopedMessageResponder m_responder{[this](const std::string& text, unsigned style) {
    m_messages.emplace_back(text, style);
    // Every box is recorded with its style; with no queued answer it gets Cancel.
    if (m_answers.empty()) return static_cast<int>(IDCANCEL);
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
  }};
  DialogAnswers m_dialogAnswers;
  // These references bind to m_dialogAnswers, which must stay declared above them so it is built
  // first.
  std::deque<std::function<int(QDialog&)>>& m_modal = m_dialogAnswers.modal;
  QStringList& m_dialogs = m_dialogAnswers.shown;
  std::deque<QString>& m_files = m_dialogAnswers.files;
  std::vector<FileDialogRequest>& m_fileRequests = m_dialogAnswers.fileRequests;
  QStringList m_opened;
  std::function<void()> m_openFailed;
};
