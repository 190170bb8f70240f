/*
 * Builds the classic-style wizard with localized button texts and the page list for install or
 * uninstall. It then places itself once, centred over its owner and kept within the screen's free
 * area.
 */
#include "setup/SetupWizard.h"

#include <QScreen>

#include "framework/DialogUnits.h"
#include "setup/FolderPage.h"
#include "setup/ProgressPage.h"
#include "setup/SetupSession.h"
#include "setup/SetupStrings.h"
#include "setup/ShortcutPage.h"
#include "setup/TextPage.h"

namespace {
QString Text(unsigned id) { return QString::fromStdString(SetupText(id)); }
}  // namespace

SetupWizard::SetupWizard(SetupSession& session, QWidget* owner) : QWizard(owner) {
  setWizardStyle(QWizard::ClassicStyle);
  setOptions(QWizard::NoCancelButtonOnLastPage);
  setWindowTitle(Text(session.m_bUninstall ? setupids::UninstallCaption : setupids::SetupCaption));
  setButtonText(QWizard::BackButton, Text(setupids::ButtonBack));
  setButtonText(QWizard::NextButton, Text(setupids::ButtonNext));
  // Commit pages show the commit button in place of Next, so it gets the same text.
  setButtonText(QWizard::CommitButton, Text(setupids::ButtonNext));
  setButtonText(QWizard::FinishButton, Text(setupids::ButtonFinish));
  setButtonText(QWizard::CancelButton, Text(setupids::ButtonCancel));

  // Pages past a commit page cannot go back: nothing is undone.
  if (session.m_bUninstall) {
    auto* progress = new ProgressPage(session);
    progress->setCommitPage(true);
    addPage(progress);
    addPage(new TextPage(113, {setupids::UninstalledText}));
  } else {
    addPage(new TextPage(106, {setupids::WelcomeText, setupids::WelcomeContinue}));
    addPage(new FolderPage(session));
    addPage(new ShortcutPage(session));
    auto* ready = new TextPage(110, {setupids::ReadyText, setupids::ReadyContinue});
    ready->setCommitPage(true);
    addPage(ready);
    auto* progress = new ProgressPage(session);
    progress->setCommitPage(true);
    addPage(progress);
    addPage(new TextPage(109, {setupids::DoneText}));
  }
  // Pages of 210 x 154 dialog units.
  CDialogUnits units(font());
  // Every page gets the same minimum size, converted from dialog units with the wizard's font.
  for (int id : pageIds()) page(id)->setMinimumSize(units.Size(210, 154));
}

void SetupWizard::showEvent(QShowEvent* event) {
  QWizard::showEvent(event);
  // Only the first show places the wizard; later shows leave its position alone.
  if (m_bPlaced) return;
  m_bPlaced = true;
  // The wizard is sized first, so frameGeometry has the final size to centre.
  adjustSize();
  QWidget* owner = parentWidget();
  QScreen* screen = owner ? owner->screen() : this->screen();
  QRect area = screen ? screen->availableGeometry() : QRect();
  QRect frame = frameGeometry();
  // The wizard is centred over the owner's frame when there is an owner, else over the screen's
  // available area.
  QPoint centre = owner ? owner->frameGeometry().center() : area.center();
  frame.moveCenter(centre);
  if (area.isValid()) {
    // Kept on the screen.
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
  }
  move(frame.topLeft());
}
