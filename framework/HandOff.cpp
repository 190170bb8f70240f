/*
 * Hands files to the desktop. The editor command is read from QSettings, with
 * EditorCommand::kDefault as the default. platform::EditorCommand::Arguments turns it into a
 * program and its arguments for the path, line and column, and that program is started detached.
 * Paths go to the clipboard in absolute form, and folders go to ShellOpen. Failures show the
 * EditorFailed message naming the command or folder.
 */
#include "framework/HandOff.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QStringList>

#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "framework/SettingsKey.h"
#include "framework/ShellOpen.h"
#include "framework/StringTable.h"
#include "platform/EditorCommand.h"

namespace {

const QString kEditorSetting = QStringLiteral("Settings/External Editor");

void Refuse(const QString& what) {
  MessageBox(FormatString(ids::EditorFailed, {FromQString(what)}), MB_ICONEXCLAMATION);
}

}  // namespace

QString HandOff::EditorSetting() {
  return QSettings(kSettingsOrganization, kSettingsApplication)
      .value(kEditorSetting, QString::fromUtf8(platform::EditorCommand::kDefault))
      .toString();
}

void HandOff::SetEditorSetting(const QString& command) {
  QSettings(kSettingsOrganization, kSettingsApplication).setValue(kEditorSetting, command);
}

bool HandOff::OpenInEditor(const std::string& path, int line, int column) {
  const QString setting = EditorSetting();
  // Line and column below 1 are raised to 1. An empty word list means the setting could not be
  // used, and it is reported.
  const std::vector<std::string> words =
      platform::EditorCommand::Arguments(setting.toStdString(), path, line < 1 ? 1 : line, column < 1 ? 1 : column);
  if (words.empty()) {
    Refuse(setting);
    return false;
  }
  QStringList arguments;
  // Word 0 is the program, and each later word is passed as a separate argument.
  for (std::size_t i = 1; i < words.size(); ++i) arguments << QString::fromStdString(words[i]);
  // Started directly, never through a shell.
  if (!QProcess::startDetached(QString::fromStdString(words[0]), arguments)) {
    Refuse(setting);
    return false;
  }
  return true;
}

void HandOff::CopyFullPath(const std::string& path) {
  QGuiApplication::clipboard()->setText(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
}

void HandOff::OpenContainingFolder(const std::string& path) {
  const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
  ShellOpen(folder, [folder] { Refuse(folder); });
}
