#pragma once
// Builds or updates the index of a folder on a thread of its own and shows
// how far it got, with Cancel (the index then stays as it was).
#include <QDialog>

#include <mutex>
#include <string>
#include <thread>

#include "index/IndexBuilder.h"
#include "platform/StopToken.h"
#include "search/TreeIndexer.h"

class QLabel;
class QProgressBar;
class QTimer;

class CIndexProgressDlg : public QDialog {
 public:
  // fsFolder: the folder to index (file-system bytes).
  CIndexProgressDlg(QWidget* parent, std::string fsFolder);
  ~CIndexProgressDlg() override;

  // Runs the indexing; the result is then told in a message box. Accepted
  // when the index was written.
  int RunModal();
  TreeIndexer::Outcome Outcome() const { return m_outcome; }

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void Refresh();
  void Finish();

  std::string m_folder;
  platform::StopToken m_stop;
  TreeIndexer m_indexer;
  std::thread m_thread;
  std::mutex m_mutex;  // guards what the thread reports
  IndexBuilder::Counts m_counts;
  bool m_listing = true;
  bool m_done = false;
  bool m_started = false;
  TreeIndexer::Outcome m_outcome = TreeIndexer::Outcome::Stopped;
  QLabel* m_status;
  QProgressBar* m_bar;
  QTimer* m_timer;
};
