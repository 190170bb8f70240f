#pragma once
// Answers, for as long as it lives, the modal dialogs and file dialogs that
// the program under test opens: a modal dialog goes to the next queued answer
// (none left: Cancel), a file dialog takes the next queued name (none left:
// Cancel). The window test fixtures of app and views each hold one.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "framework/Prompts.h"

class DialogAnswers {
 public:
  DialogAnswers();
  ~DialogAnswers();
  DialogAnswers(const DialogAnswers&) = delete;
  DialogAnswers& operator=(const DialogAnswers&) = delete;

  std::deque<std::function<int(QDialog&)>> modal;
  QStringList shown;  // object names of the modal dialogs, in order
  std::deque<QString> files;
  std::vector<FileDialogRequest> fileRequests;

 private:
  ModalResponder m_previousModal;
  FileDialogResponder m_previousFiles;
};
