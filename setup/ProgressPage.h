#pragma once
// Pages 111 and 112: copy (or delete) the listed files one per step, then
// make (or remove) the shortcuts and write (or delete) the registry entries,
// and go on to the last page by itself.
#include <QWizardPage>

class QLabel;
class QProgressBar;
class SetupSession;

class ProgressPage : public QWizardPage {
 public:
  explicit ProgressPage(SetupSession& session);
  void initializePage() override;
  bool isComplete() const override { return m_bDone; }

 private:
  void Post(void (ProgressPage::*step)());
  void FileStep();
  void ShortcutStep();
  void RegistryStep();
  void Finish();

  SetupSession& m_session;
  QProgressBar* m_pProgress;
  QLabel* m_pCurrent;
  std::size_t m_nNext = 0;
  bool m_bDone = false;
};
