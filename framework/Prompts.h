#pragma once
// Modal dialogs and file dialogs run through installable hooks, so that a
// program without a user (the tests) can answer them the way MessageBox is
// answered.
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Runs the dialog modally; the result is the dialog's (QDialog::Accepted or
// QDialog::Rejected). A responder gets the dialog shown and set up, and
// returns the result instead of waiting for a user.
using ModalResponder = std::function<int(QDialog& dialog)>;
ModalResponder SetModalResponder(ModalResponder responder);
int DoModal(QDialog& dialog);

struct FileDialogRequest {
  bool open = true;          // open or save
  QString title;             // empty: the dialog's own
  QString filter;            // "name (*.ext);;name2 (*.x)"
  QString defaultSuffix;     // without the dot
  QString initialPath;
  QWidget* parent = nullptr;
};
// Returns false when cancelled; otherwise the chosen path.
using FileDialogResponder = std::function<bool(const FileDialogRequest& request, QString& chosen)>;
FileDialogResponder SetFileDialogResponder(FileDialogResponder responder);
bool PromptFileName(const FileDialogRequest& request, QString& chosen);
