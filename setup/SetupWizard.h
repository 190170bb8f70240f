#pragma once
// The wizard of one run: 106, 107, 108, 110, 111, 109 to install; 112, 113
// to uninstall. Centred over its owner when it first shows.
#include <QWizard>

class SetupSession;

class SetupWizard : public QWizard {
 public:
  SetupWizard(SetupSession& session, QWidget* owner);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool m_bPlaced = false;
};
