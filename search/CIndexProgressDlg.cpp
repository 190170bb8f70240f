/*
 * Runs a TreeIndexer on a worker thread started the first time the dialog is shown, and shows its
 * progress. The worker's callback writes the counts and the listing flag under m_mutex, and at the
 * end it sets the outcome and the done flag. A 100 ms timer copies those under the same lock in
 * Refresh, which calls Finish once done is set. Finish joins the worker, tells the outcome in a
 * message box and closes the dialog. Cancel only requests the stop, so the dialog stays open until
 * the worker reports that it is done.
 */
#include "search/CIndexProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "platform/CodePage.h"

namespace {

constexpr unsigned kIndexDialogId = 140;
constexpr unsigned kIndexStatusId = 1054;
constexpr unsigned kIndexBarId = 1036;
constexpr unsigned kIndexCancelId = 2;

}  // namespace

CIndexProgressDlg::CIndexProgressDlg(QWidget* parent, std::string fsFolder)
    : QDialog(parent), m_folder(std::move(fsFolder)), m_stop(platform::StopToken::Create()), m_timer(new QTimer(this)) {
  setObjectName(QString::number(kIndexDialogId));
  setWindowTitle(ToQString(LoadString(ids::IndexTitle)));
  setModal(true);
  CDialogUnits du(font());
  setFixedSize(du.Size(219, 58));
  m_status = new QLabel(this);
  m_status->setTextFormat(Qt::PlainText);
  du.Place(m_status, kIndexStatusId, 7, 7, 160, 8);
  auto* cancel = new QPushButton(ToQString(LoadString(ids::ButtonCancel)), this);
  du.Place(cancel, kIndexCancelId, 172, 7, 40, 16);
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  m_bar = new QProgressBar(this);
  m_bar->setTextVisible(false);
  m_bar->setRange(0, 0);  // busy while the files are listed
  du.Place(m_bar, kIndexBarId, 7, 35, 205, 8);
  m_timer->setInterval(100);
  connect(m_timer, &QTimer::timeout, this, [this] { Refresh(); });
  // Shows the listing text before any report arrives, because m_listing starts true.
  Refresh();
}

CIndexProgressDlg::~CIndexProgressDlg() {
  if (m_thread.joinable()) {
    m_stop.RequestStop();
    m_thread.join();
  }
}

int CIndexProgressDlg::RunModal() { return exec(); }

void CIndexProgressDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_started) return;
  m_started = true;
  m_timer->start();
  // The lambda captures this; the destructor stops and joins a thread still running, so the worker
  // never outlives the dialog.
  m_thread = std::thread([this] {
    const TreeIndexer::Outcome outcome =
        m_indexer.Run(m_folder, nullptr, 0, m_stop, [this](const IndexBuilder::Counts& c, bool listing) {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_counts = c;
          m_listing = listing;
        });
    // Set after Run returns, so once Refresh sees done the outcome is final; Finish reads it after
    // the join without locking.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outcome = outcome;
    m_done = true;
  });
}

void CIndexProgressDlg::reject() {
  // Cancel asks the run to stop; the dialog closes once it has.
  m_stop.RequestStop();
  // Before the worker starts there is nothing to wait for, so the dialog closes at once;
  // afterwards Finish closes it.
  if (!m_started) QDialog::reject();
}

void CIndexProgressDlg::Refresh() {
  IndexBuilder::Counts c;
  bool listing, done;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    c = m_counts;
    listing = m_listing;
    done = m_done;
  }
  if (listing) {
    m_status->setText(ToQString(LoadString(ids::IndexListing)));
  } else {
    m_status->setText(
        ToQString(FormatString(ids::IndexReading, {std::to_string(c.read), std::to_string(c.toRead)})));
    m_bar->setRange(0, 1000);
    // Scaled to 0..1000: 250 read of 1000 gives 250, and nothing to read shows a full bar.
    m_bar->setValue(c.toRead ? static_cast<int>(1000 * c.read / c.toRead) : 1000);
  }
  if (done) Finish();
}

void CIndexProgressDlg::Finish() {
  m_timer->stop();
  if (m_thread.joinable()) m_thread.join();
  const IndexBuilder::Counts& c = m_indexer.Result();
  switch (m_outcome) {
    case TreeIndexer::Outcome::Done:
      MessageBox(FormatString(ids::IndexDone, {std::to_string(c.listed), std::to_string(c.read)}),
                 MB_OK | MB_ICONINFORMATION);
      // Only a completed run is Accepted; Stopped and Failed fall through to Rejected.
      done(QDialog::Accepted);
      return;
    case TreeIndexer::Outcome::Stopped:
      MessageBox(LoadString(ids::IndexStopped), MB_OK | MB_ICONINFORMATION);
      break;
    case TreeIndexer::Outcome::Failed:
      MessageBox(FormatString(ids::IndexFailed, {platform::CodePage::FromUtf8(m_indexer.Error())}),
                 MB_OK | MB_ICONSTOP);
      break;
  }
  done(QDialog::Rejected);
}
