#pragma once
// The modal dialog shown while a search command runs: it starts the command
// thread when it opens, shows what the thread reports, asks the thread's
// questions, stops it on Cancel and closes when the command is over. The
// thread's reports, rows and questions arrive through a ProgressChannel and
// are taken on this dialog's thread at most every 100 ms, questions and the
// end at once.
#include <QDialog>
#include <QElapsedTimer>
#include <memory>
#include <thread>

#include "platform/StopToken.h"
#include "search/ProgressFields.h"

class CSearchListDoc;
class ProgressChannel;
class QLabel;
class QProgressBar;
class QTimer;

class CSearchProgressDlg : public QDialog {
 public:
  // command: a CommandKind; the document receives the rows and must outlive
  // the dialog.
  CSearchProgressDlg(QWidget* parent, int command, CSearchListDoc* document);
  // Stops a command still running and waits for its thread.
  ~CSearchProgressDlg() override;

  // Runs the command; returns when it is over (always QDialog::Rejected).
  int RunModal();

  // Asks the command to stop; a second call does nothing more.
  void SignalStop();
  // Cancel and Escape stop the command; the dialog stays until it has ended.
  void reject() override;

  // The texts and the bar as last shown (for tests and screenshots).
  const ProgressFields& Shown() const { return m_fields; }
  // The command's stop token (made with the dialog).
  const platform::StopToken& Token() const { return m_stop; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Start();
  void OnWake();
  void Drain();
  void DrainOnce();
  void Refresh();

  int m_nCommand;
  CSearchListDoc* m_pDocument;
  ProgressFields m_fields;
  platform::StopToken m_stop;  // this dialog's command's
  std::shared_ptr<ProgressChannel> m_channel;
  std::thread m_thread;
  bool m_bStarted = false;
  bool m_bStopSignalled = false;
  bool m_bFinished = false;
  // A drain is under way; its message boxes run the event loop, and a drain
  // inside them would insert rows past a refusal and ask again.
  bool m_bDraining = false;
  QElapsedTimer m_sinceDrain;
  QTimer* m_drainTimer;
  QLabel* m_status;
  QLabel* m_currentFile;
  QLabel* m_done;
  QLabel* m_remaining;
  QProgressBar* m_bar;
};
