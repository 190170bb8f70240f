#pragma once
// The one entry point for message boxes. What answers it is installable: the
// GUI shows a dialog, a program without windows prints, tests record.
#include <functional>
#include <string>

// Buttons and icons, combinable as style = buttons | icon.
enum : unsigned {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_RETRYCANCEL = 0x05,
  MB_TYPEMASK = 0x0F,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONMASK = 0xF0,
};

// Answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

// text is CP932; the result is one of the answers above.
using MessageResponder = std::function<int(const std::string& text, unsigned style)>;

// Installs a responder and returns the one it replaces. An empty responder
// restores the default, StderrMessageResponder. Safe to call from any thread.
MessageResponder SetMessageResponder(MessageResponder responder);

// Shows text (CP932) with the given style through the installed responder.
int MessageBox(const std::string& text, unsigned style = MB_OK);

// Prints the text to stderr in UTF-8 and answers as a user who only dismisses:
// IDOK for OK-style boxes, otherwise IDCANCEL (or IDNO for yes/no).
int StderrMessageResponder(const std::string& text, unsigned style);

// Installs a responder for the lifetime of the object.
class ScopedMessageResponder {
 public:
  explicit ScopedMessageResponder(MessageResponder responder)
      : m_previous(SetMessageResponder(std::move(responder))) {}
  ~ScopedMessageResponder() { SetMessageResponder(std::move(m_previous)); }
  ScopedMessageResponder(const ScopedMessageResponder&) = delete;
  ScopedMessageResponder& operator=(const ScopedMessageResponder&) = delete;

 private:
  MessageResponder m_previous;
};
