/*
 * Runs the copy or delete work as a chain of timer steps on one page. initializePage reads the
 * lists, and FileStep handles one file per call and posts itself again. The shortcut and registry
 * steps follow, and Finish marks the page complete and moves on. The session supplies the
 * description, folders, choices and pause, while m_nNext and m_bDone carry the progress from step
 * to step.
 */
#include "setup/ProgressPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizard>

#include "setup/SetupMessage.h"
#include "setup/SetupSession.h"
#include "setup/SetupStrings.h"

ProgressPage::ProgressPage(SetupSession& session) : m_session(session) {
  setObjectName(session.m_bUninstall ? QStringLiteral("112") : QStringLiteral("111"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(
      QString::fromStdString(SetupText(session.m_bUninstall ? setupids::UninstallingText : setupids::CopyingText)), this);
  text->setWordWrap(true);
  layout->addWidget(text);
  layout->addStretch(1);
  m_pProgress = new QProgressBar(this);
  m_pProgress->setObjectName(QStringLiteral("1005"));
  m_pProgress->setTextVisible(false);
  layout->addWidget(m_pProgress);
  m_pCurrent = new QLabel(this);
  m_pCurrent->setObjectName(QStringLiteral("1006"));
  // A long path must not widen the page.
  m_pCurrent->setMinimumWidth(1);
  m_pCurrent->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(m_pCurrent);
  layout->addStretch(2);
}

void ProgressPage::initializePage() {
  // When ReadLists fails, it leaves both lists empty.
  if (!m_session.m_description.ReadLists(m_session.DescriptionPath(), m_session.m_strSourceFolder,
                                         m_session.m_strInstallFolder)) {
    // Nothing has been copied or deleted yet; the description is not followed at all.
    SetupMessage(setupids::DescriptionMissing, MB_OK, m_session.DescriptionName());
    // The reject is queued, so it runs from the event loop after initializePage has returned; the
    // lambda keeps the wizard pointer taken now.
    QTimer::singleShot(0, wizard(), [w = wizard()] { w->reject(); });
    return;
  }
  // There is one unit per listed file, so after each step the bar's value equals the number of
  // files handled, e.g. 1, 2, 3 for three files.
  m_pProgress->setRange(0, static_cast<int>(m_session.m_description.Files().size()));
  m_pProgress->setValue(0);
  m_nNext = 0;
  m_bDone = false;
  // The first file starts without the session's pause.
  QTimer::singleShot(0, this, [this] { FileStep(); });
}

// Each step runs from the event loop, so the page shows itself between steps
// and Cancel is heard.
void ProgressPage::Post(void (ProgressPage::*step)()) {
  // The timer is tied to this page, so a pending step is dropped if the page is destroyed first.
  QTimer::singleShot(m_session.m_nStepPauseMs, this, [this, step] { (this->*step)(); });
}

void ProgressPage::FileStep() {
  InstallDescription& d = m_session.m_description;
  if (m_nNext < d.Files().size()) {
    // The index is taken before the counter moves on, so m_nNext already counts this file when the
    // bar is updated.
    std::size_t i = m_nNext++;
    m_pCurrent->setText(QString::fromStdString(d.DestinationPath(i)));
    if (m_session.m_bUninstall) {
      // A failed delete does not stop the uninstall.
      d.DeleteFile(i);
    } else if (!d.CopyFile(i)) {
      wizard()->reject();  // the copy has said why; what was copied stays
      return;
    }
    m_pProgress->setValue(static_cast<int>(m_nNext));
    Post(&ProgressPage::FileStep);
    return;
  }
  if (m_session.m_bUninstall) {
    d.RemoveEmptyFolders(m_session.m_strInstallFolder);
    m_pCurrent->setText(QString::fromStdString(SetupText(setupids::RemovingShortcuts)));
    d.RemoveShortcuts(m_session.m_info.groupName);
    Post(&ProgressPage::RegistryStep);
  } else if (m_session.m_bStartMenu || m_session.m_bDesktop) {
    // This is called directly rather than posted, since the last file step has already paused;
    // with neither box chosen, the registry step follows at once.
    ShortcutStep();
  } else {
    RegistryStep();
  }
}

void ProgressPage::ShortcutStep() {
  m_pCurrent->setText(QString::fromStdString(SetupText(setupids::MakingShortcuts)));
  m_session.m_description.MakeShortcuts(m_session.m_bStartMenu, m_session.m_bDesktop, m_session.m_info.groupName);
  Post(&ProgressPage::RegistryStep);
}

void ProgressPage::RegistryStep() {
  m_pCurrent->setText(QString::fromStdString(SetupText(setupids::UpdatingRegistry)));
  platform::RegistryStore store(m_session.m_strRegistryFolder);
  if (m_session.m_bUninstall) {
    m_session.m_description.DeleteRegistryKeys(store);
  } else {
    m_session.m_description.WriteRegistry(store);
    // This comes after the description's entries and opens its own store.
    m_session.WriteInstallRecord();
  }
  Post(&ProgressPage::Finish);
}

void ProgressPage::Finish() {
  m_bDone = true;
  // isComplete now returns true; the signal makes the wizard ask again before next() moves on to
  // the last page.
  emit completeChanged();
  wizard()->next();
}
