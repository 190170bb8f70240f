#include "framework/ShellOpen.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

void ShellOpen(const QString& path, std::function<void()> failed) {
  const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (launcher.isEmpty()) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) QTimer::singleShot(0, std::move(failed));
    return;
  }
  // The launcher reports through its exit status, which the desktop service
  // call does not pass on. The process has no parent: a browser it started
  // must outlive this program.
  auto* process = new QProcess;
  process->setProgram(launcher);
  process->setArguments({path});
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
    if (status != QProcess::NormalExit || code != 0) failed();
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    failed();
    process->deleteLater();
  });
  process->start();
}
