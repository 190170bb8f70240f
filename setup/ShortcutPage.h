/*
 * Declares a setup wizard page that holds a reference to the shared SetupSession and two check box
 * pointers, and overrides initializePage.
 */
#pragma once
// Page 108: which shortcuts to make.
#include <QWizardPage>

class QCheckBox;
class SetupSession;

class ShortcutPage : public QWizardPage {
 public:
  explicit ShortcutPage(SetupSession& session);
  void initializePage() override;

 private:
  SetupSession& m_session;
  QCheckBox* m_pStartMenu;
  QCheckBox* m_pDesktop;
};
