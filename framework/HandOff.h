#pragma once
// Handing a file to the desktop: the external editor (a user setting run
// without a shell; see model/EditorCommand.h), the clipboard and the file
// manager.
#include <QString>
#include <string>

class HandOff {
 public:
  // The editor setting, "xdg-open {file}" when none is saved.
  static QString EditorSetting();
  static void SetEditorSetting(const QString& command);

  // path UTF-8; line and column 1-based. Says why on failure.
  static bool OpenInEditor(const std::string& path, int line, int column);
  static void CopyFullPath(const std::string& path);
  // The folder that holds the file, in the desktop's file manager.
  static void OpenContainingFolder(const std::string& path);
};
