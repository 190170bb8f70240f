/*
 * A wizard page whose edit holds the installation folder, kept in the shared setup session.
 */
#pragma once
// Page 107: where to install.
#include <QWizardPage>

class QLineEdit;
class SetupSession;

class FolderPage : public QWizardPage {
 public:
  explicit FolderPage(SetupSession& session);
  void initializePage() override;
  bool validatePage() override;

 private:
  void OnBrowse();

  SetupSession& m_session;
  QLineEdit* m_pEdit;
};
