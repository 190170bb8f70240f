/*
 * Installs test responders for modal and file dialogs on construction, keeping the ones they
 * replace; the destructor puts those back, so instances nest and each test leaves the hooks as it
 * found them.
 */
#include "DialogAnswers.h"

#include <QDialog>

DialogAnswers::DialogAnswers() {
  m_previousModal = SetModalResponder([this](QDialog& dialog) {
    shown.push_back(dialog.objectName());
    if (modal.empty()) return static_cast<int>(QDialog::Rejected);
    auto answer = std::move(modal.front());
    modal.pop_front();
    return answer(dialog);
  });
  m_previousFiles = SetFileDialogResponder([this](const FileDialogRequest& request, QString& chosen) {
    fileRequests.push_back(request);
    if (files.empty()) return false;
    chosen = files.front();
    files.pop_front();
    return true;
  });
}

DialogAnswers::~DialogAnswers() {
  SetModalResponder(std::move(m_previousModal));
  SetFileDialogResponder(std::move(m_previousFiles));
}
