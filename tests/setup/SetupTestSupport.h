#pragma once
// Shared pieces of the setup tests: a home folder of their own, files
// written in one call, and message boxes that answer and record.
#include <QTemporaryDir>
#include <set>
#include <string>
#include <vector>

#include "framework/MessageBox.h"

// A temporary home folder; HOME and the XDG folders point into it while the
// object lives. The installer changes the working folder: it is put back.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  std::string Path() const { return m_dir.path().toStdString(); }
  std::string operator/(const std::string& rel) const { return Path() + "/" + rel; }
  // Every file and folder below the home, relative to it.
  std::set<std::string> Tree() const;

 private:
  QTemporaryDir m_dir;
  std::vector<std::pair<std::string, std::string>> m_saved;
  std::string m_workingFolder;
};

void WriteFile(const std::string& path, const std::string& text, bool executable = false);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

// Answers every message box with a fixed answer and keeps the texts (UTF-8).
class MessageRecorder {
 public:
  explicit MessageRecorder(int answer = IDOK);
  std::vector<std::string> texts;
  int answer;

 private:
  ScopedMessageResponder m_responder;
};

// The text of a setup string, as a message box shows it (UTF-8).
std::string Message(unsigned id, const std::string& arg = std::string());
