#include "framework/Prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QRegularExpression>
#include <utility>

namespace {
// Both are installed and used on the user-interface thread only.
ModalResponder g_modalResponder;
FileDialogResponder g_fileDialogResponder;
}  // namespace

ModalResponder SetModalResponder(ModalResponder responder) {
  return std::exchange(g_modalResponder, std::move(responder));
}

int DoModal(QDialog& dialog) {
  if (g_modalResponder) {
    dialog.setModal(true);
    dialog.show();
    int result = g_modalResponder(dialog);
    dialog.hide();
    dialog.setResult(result);
    return result;
  }
  return dialog.exec();
}

FileDialogResponder SetFileDialogResponder(FileDialogResponder responder) {
  return std::exchange(g_fileDialogResponder, std::move(responder));
}

bool PromptFileName(const FileDialogRequest& request, QString& chosen) {
  if (g_fileDialogResponder) return g_fileDialogResponder(request, chosen);
  QFileDialog dialog(request.parent, request.title, request.initialPath, request.filter);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!request.defaultSuffix.isEmpty()) {
    dialog.setDefaultSuffix(request.defaultSuffix);
    // A name typed without an extension takes the one of the chosen filter
    // (SVG chosen: a picture, not the DOT text under a .dot name).
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
      static const QRegularExpression extension(QStringLiteral("\\(\\*\\.(\\w+)"));
      const QRegularExpressionMatch match = extension.match(filter);
      if (match.hasMatch()) dialog.setDefaultSuffix(match.captured(1));
    });
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = dialog.selectedFiles().front();
  return true;
}
