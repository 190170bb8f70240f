/*
 * The wizard page that asks for the installation folder. It shows the session's folder when
 * entered and lets the user type or browse for one. On Next it stores the full path in the session
 * before deciding whether the page may be left.
 */
#include "setup/FolderPage.h"

#include <sys/stat.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/PathNames.h"
#include "setup/BrowseForFolder.h"
#include "setup/SetupMessage.h"
#include "setup/SetupSession.h"
#include "setup/SetupStrings.h"

namespace {
constexpr int kMaxFolderChars = 259;  // a path buffer of 260 with its terminating zero
}

FolderPage::FolderPage(SetupSession& session) : m_session(session) {
  setObjectName(QStringLiteral("107"));
  auto* layout = new QGridLayout(this);
  auto* text = new QLabel(QString::fromStdString(SetupText(setupids::FolderText)), this);
  text->setWordWrap(true);
  layout->addWidget(text, 0, 0, 1, 2);
  layout->setRowStretch(1, 1);
  auto* label = new QLabel(QString::fromStdString(SetupText(setupids::FolderLabel)), this);
  layout->addWidget(label, 2, 0, 1, 2);
  m_pEdit = new QLineEdit(this);
  m_pEdit->setObjectName(QStringLiteral("1001"));
  m_pEdit->setMaxLength(kMaxFolderChars);
  label->setBuddy(m_pEdit);
  layout->addWidget(m_pEdit, 3, 0);
  auto* browse = new QPushButton(QString::fromStdString(SetupText(setupids::FolderBrowse)), this);
  browse->setObjectName(QStringLiteral("1002"));
  layout->addWidget(browse, 3, 1);
  layout->setRowStretch(4, 1);
  connect(browse, &QPushButton::clicked, this, &FolderPage::OnBrowse);
}

// Runs each time the page is entered, so a folder stored by an earlier visit is shown again.
void FolderPage::initializePage() { m_pEdit->setText(QString::fromStdString(m_session.m_strInstallFolder)); }

void FolderPage::OnBrowse() {
  std::string chosen;
  // A cancelled browse leaves the typed text as it was.
  if (BrowseForFolder(this, SetupText(setupids::BrowseTitle), m_pEdit->text().toStdString(), &chosen))
    m_pEdit->setText(QString::fromStdString(chosen));
}

bool FolderPage::validatePage() {
  std::string typed = m_pEdit->text().toStdString();
  if (typed.empty()) {
    // An empty folder keeps the user on the page with the focus back in the edit.
    SetupMessage(setupids::FolderEmpty);
    m_pEdit->setFocus();
    return false;
  }
  // A relative folder is taken from the current folder, the program-files folder.
  m_session.m_strInstallFolder = platform::PathNames::FullPath(typed);
  struct stat st {};
  // An existing folder passes without a question; anything else, a file of that name included,
  // asks.
  if (stat(m_session.m_strInstallFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  // The folder is made when the first file is copied.
  return SetupMessage(setupids::AskCreateFolder, MB_OKCANCEL) == IDOK;
}
