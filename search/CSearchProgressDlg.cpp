/*
 * The modal progress dialog for a search command, which starts a CCommandThread the first time it
 * is shown and passes it this dialog's ProgressChannel and stop token. The worker wakes the dialog
 * with a queued call onto the application's thread. OnWake drains at once when the channel is
 * urgent or 100 ms have passed; otherwise it arms a single-shot timer for the rest of the
 * interval. Each drain inserts row batches, adds skipped files to the document, shows new fields,
 * answers a question, and on the finish closes the dialog. Until the finish arrives, Cancel,
 * Escape and the close button only request a stop.
 */
#include "search/CSearchProgressDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <system_error>

#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CSearchListDoc.h"
#include "search/CCommandThread.h"
#include "search/CommandKind.h"
#include "search/ProgressChannel.h"
#include "search/ProgressEstimate.h"

namespace {

constexpr unsigned kDialogId = 113;
constexpr unsigned kStatusId = 1054;
constexpr unsigned kCurrentFileId = 1047;
constexpr unsigned kDoneId = 1052;
constexpr unsigned kBarId = 1036;
constexpr unsigned kRemainingId = 1053;
constexpr unsigned kCancelId = 2;
constexpr int kDrainIntervalMs = 100;

// Plain text, so paths and messages are shown as typed and never read as rich text.
QLabel* Label(QWidget* parent, const CDialogUnits& du, unsigned id, int x, int y, int cx, int cy) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  du.Place(label, id, x, y, cx, cy);
  return label;
}

}  // namespace

CSearchProgressDlg::CSearchProgressDlg(QWidget* parent, int command, CSearchListDoc* document)
    : QDialog(parent),
      m_nCommand(command),
      m_pDocument(document),
      m_stop(platform::StopToken::Create()),
      m_drainTimer(new QTimer(this)) {
  setObjectName(QString::number(kDialogId));
  setWindowTitle(QString::fromUtf8("ｷｰﾜｰﾄﾞ検索の実行"));
  setModal(true);
  CDialogUnits du(font());
  // Room for the texts at the font's real height, which may exceed a dialog unit's.
  setFixedSize(du.Size(219, 93));

  m_status = Label(this, du, kStatusId, 7, 7, 154, 8);
  auto* cancel = new QPushButton(ToQString(LoadString(ids::ButtonCancel)), this);
  du.Place(cancel, kCancelId, 172, 7, 40, 16);
  m_currentFile = Label(this, du, kCurrentFileId, 7, 27, 205, 8);
  m_done = Label(this, du, kDoneId, 7, 43, 205, 8);
  m_bar = new QProgressBar(this);
  m_bar->setTextVisible(false);
  m_bar->setRange(0, 100);
  m_bar->setValue(0);
  du.Place(m_bar, kBarId, 7, 59, 205, 8);
  m_remaining = Label(this, du, kRemainingId, 7, 73, 205, 8);
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

  // Known command kinds replace the title set above; any other value keeps it.
  switch (command) {
    case kCommandKeywordSearch: setWindowTitle(ToQString(LoadString(ids::KeywordSearchCaption))); break;
    case kCommandFunctionSearch: setWindowTitle(ToQString(LoadString(ids::FuncSearchCaption))); break;
    case kCommandStructureSearch: setWindowTitle(ToQString(LoadString(ids::StructureSearchCaption))); break;
    default: break;
  }

  m_drainTimer->setSingleShot(true);
  connect(m_drainTimer, &QTimer::timeout, this, [this] { Drain(); });
  // The worker's wake is a queued call; the pointer guards a dialog already gone.
  QPointer<CSearchProgressDlg> self(this);
  m_channel = std::make_shared<ProgressChannel>([self] {
    QMetaObject::invokeMethod(
        qApp, [self] { if (self) self->OnWake(); }, Qt::QueuedConnection);
  });
  Refresh();
}

CSearchProgressDlg::~CSearchProgressDlg() {
  m_channel->Detach();
  if (m_thread.joinable()) {
    // A finished command is only joined; a stop is requested only from one still running.
    if (!m_bFinished) SignalStop();
    m_thread.join();
  }
}

int CSearchProgressDlg::RunModal() { return exec(); }

void CSearchProgressDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!m_bStarted) {
    m_bStarted = true;
    Start();
  }
}

void CSearchProgressDlg::Start() {
  m_sinceDrain.start();
  // What this search leaves out; a search again starts the list afresh.
  if (m_pDocument) {
    m_pDocument->m_skippedFiles.clear();
    m_pDocument->ForgetIncomplete();
  }
  try {
    // The command's token was made with this dialog: a Cancel before the
    // thread runs is kept.
    CCommandThread command(m_nCommand, m_pDocument, m_channel.get(), m_stop);
    // Start runs a copy of the command, so this local may be destroyed when the try block ends.
    m_thread = command.Start();
  } catch (const std::system_error&) {
    // No thread: nothing runs and the document stays as it was.
    m_bFinished = true;
    // Queued, so the dialog closes from its event loop after showEvent has returned.
    QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
  }
}

void CSearchProgressDlg::SignalStop() {
  // The flag records that a stop was asked, which DrainOnce uses to mark the document as stopped.
  if (m_bStopSignalled) return;
  m_bStopSignalled = true;
  m_stop.RequestStop();
}

void CSearchProgressDlg::reject() {
  if (m_bFinished) {
    QDialog::reject();
    return;
  }
  SignalStop();
}

void CSearchProgressDlg::closeEvent(QCloseEvent* event) {
  if (m_bFinished) {
    QDialog::closeEvent(event);
    return;
  }
  // Ignoring the event keeps the window open until the worker reports its end.
  event->ignore();
  SignalStop();
}

void CSearchProgressDlg::OnWake() {
  if (m_bFinished) return;
  const qint64 since = m_sinceDrain.elapsed();
  // For example, a wake 30 ms after the last drain arms the timer for 70 ms, while one at 120 ms
  // drains at once; stopping the timer first prevents a second drain.
  if (m_channel->Urgent() || since >= kDrainIntervalMs) {
    m_drainTimer->stop();
    Drain();
  } else if (!m_drainTimer->isActive()) {
    m_drainTimer->start(static_cast<int>(kDrainIntervalMs - since));
  }
}

void CSearchProgressDlg::Drain() {
  if (m_bFinished) return;
  if (m_bDraining) {
    // Whatever came meanwhile waits until the open message box is answered.
    m_drainTimer->start(kDrainIntervalMs);
    return;
  }
  m_bDraining = true;
  DrainOnce();
  m_bDraining = false;
}

void CSearchProgressDlg::DrainOnce() {
  // Restarted before taking, so the interval counts from this drain.
  m_sinceDrain.restart();
  ProgressChannel::Delivery d = m_channel->Take();
  // Rows and skipped files go in before the question is answered and before the finish is handled,
  // so the last rows are in the document when the dialog closes.
  m_channel->InsertBatches(std::move(d.batches));
  if (m_pDocument)
    m_pDocument->m_skippedFiles.insert(m_pDocument->m_skippedFiles.end(), d.skipped.begin(), d.skipped.end());
  if (d.fields) {
    m_fields = std::move(*d.fields);
    Refresh();
  }
  if (d.question) m_channel->Answer(MessageBox(d.question->text, d.question->style));
  if (d.finished) {
    m_bFinished = true;
    // Stopped by the user: the list holds only what was found until then.
    if (m_bStopSignalled && m_pDocument) m_pDocument->m_bStopped = true;
    // Always Rejected, whether the command completed or was stopped.
    done(QDialog::Rejected);
  }
}

void CSearchProgressDlg::Refresh() {
  std::string remaining;
  // Only when this is 1 are the done text, remaining text and bar derived from the fields;
  // otherwise the done text is shown as received and the remaining text stays empty.
  if (m_fields.m_bTiming == 1) {
    m_fields.m_strDone = ProgressEstimate::DoneText(m_fields);
    remaining = ProgressEstimate::RemainingText(m_fields);
    ProgressBar bar = ProgressEstimate::Bar(m_fields);
    // A range of 0..0 would make Qt's bar a busy indicator.
    m_bar->setRange(0, bar.range > 0 ? static_cast<int>(bar.range) : 1);
    m_bar->setValue(static_cast<int>(bar.position));
  }
  m_status->setText(ToQString(m_fields.m_strStatus));
  m_currentFile->setText(ToQString(m_fields.m_strCurrentFile));
  m_done->setText(ToQString(m_fields.m_strDone));
  m_remaining->setText(ToQString(remaining));
}
