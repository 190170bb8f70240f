/*
 * Routes the framework's message-box calls to a QMessageBox whose icon and buttons come from
 * masked style bits, and maps the clicked button back to an ID* answer. The installed responder
 * falls back to standard error when no application object exists, and moves calls from other
 * threads onto the application's thread.
 */
#include "framework/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <vector>

#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"

namespace {

int ShowBox(const QString& caption, QWidget* owner, const std::string& text, unsigned style) {
  QMessageBox box(owner);
  box.setWindowTitle(caption);
  box.setText(ToQString(text));
  switch (style & MB_ICONMASK) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  struct Button { unsigned textId; QMessageBox::ButtonRole role; int answer; };
  std::vector<Button> buttons;
  // Any type without a case here, including plain MB_OK, gets a single OK button.
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{ids::ButtonOk, QMessageBox::AcceptRole, IDOK}, {ids::ButtonCancel, QMessageBox::RejectRole, IDCANCEL}}; break;
    case MB_YESNOCANCEL: buttons = {{ids::ButtonYes, QMessageBox::YesRole, IDYES}, {ids::ButtonNo, QMessageBox::NoRole, IDNO}, {ids::ButtonCancel, QMessageBox::RejectRole, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{ids::ButtonYes, QMessageBox::YesRole, IDYES}, {ids::ButtonNo, QMessageBox::NoRole, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{ids::ButtonRetry, QMessageBox::AcceptRole, IDRETRY}, {ids::ButtonCancel, QMessageBox::RejectRole, IDCANCEL}}; break;
    default: buttons = {{ids::ButtonOk, QMessageBox::AcceptRole, IDOK}}; break;
  }
  std::vector<std::pair<QAbstractButton*, int>> made;
  for (const Button& b : buttons) made.emplace_back(box.addButton(ToQString(LoadString(b.textId)), b.role), b.answer);
  box.setDefaultButton(static_cast<QPushButton*>(made.front().first));
  // Escape answers the box's way out: Cancel, else No, else OK.
  box.setEscapeButton(made.back().first);
  // The answer comes from clickedButton, not from exec's return value; if no listed button
  // matches, the last button's answer is returned, the same one Escape gives.
  box.exec();
  for (const auto& [button, answer] : made)
    if (box.clickedButton() == button) return answer;
  return made.back().second;
}

}  // namespace

void InstallQtMessageResponder(const QString& caption, QWidget* (*owner)()) {
  SetMessageResponder([caption, owner](const std::string& text, unsigned style) {
    QApplication* app = qApp;
    if (!app) return StderrMessageResponder(text, style);
    if (QThread::currentThread() == app->thread()) return ShowBox(caption, owner(), text, style);
    int answer = IDCANCEL;
    // BlockingQueuedConnection holds this thread until the box closes on the application's thread,
    // so capturing locals by reference stays valid; answer keeps IDCANCEL if the call cannot be
    // made.
    QMetaObject::invokeMethod(
        app, [&] { return ShowBox(caption, owner(), text, style); }, Qt::BlockingQueuedConnection, &answer);
    return answer;
  });
}
