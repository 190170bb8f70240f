#pragma once
// An application with its main window, offscreen, whose message boxes,
// modal dialogs and file dialogs are answered by the test.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogAnswers.h"
#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "model/CSearchCond.h"
#include "model/CSearchResult.h"

class CSearchListView;

class ViewsTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  CMainFrame* Frame() const { return m_app->MainFrame(); }
  std::string WriteFile(const QString& name, const std::string& bytes);
  // A saved result list (.kls or .fls by name) holding rows, and conditions.
  std::string WriteList(const QString& name, const std::vector<CSearchResult>& rows,
                        const std::vector<CSearchCond>& conditions = {});
  // Opens a saved list and returns its view.
  CSearchListView* Open(const std::string& path);
  void Run(unsigned command);
  bool Enabled(unsigned command);
  void SelectRows(CSearchListView* view, const std::vector<int>& rows, int current = -1);
  static std::vector<std::string> Names(CSearchListView* view);

  QTemporaryDir m_dir;
  std::unique_ptr<CKorvaneApp> m_app;
  std::vector<std::pair<std::string, unsigned>> m_messages;
  ScopedMessageResponder m_responder{[this](const std::string& text, unsigned style) {
    m_messages.emplace_back(text, style);
    return static_cast<int>(IDOK);
  }};
  DialogAnswers m_dialogAnswers;
  std::deque<std::function<int(QDialog&)>>& m_modal = m_dialogAnswers.modal;
  std::deque<QString>& m_files = m_dialogAnswers.files;
  std::vector<FileDialogRequest>& m_fileRequests = m_dialogAnswers.fileRequests;
};

// A row with a name, a line number and a file; other fields as given.
CSearchResult MakeRow(const std::string& name, const std::string& line, const std::string& file = "/none",
                      const std::string& text = "");
