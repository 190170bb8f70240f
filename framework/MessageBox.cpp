/*
 * Keeps one process-wide responder behind a mutex. SetMessageResponder swaps it, and MessageBox
 * calls a copy of it, or the stderr default when none is installed.
 */
#include "framework/MessageBox.h"

#include <cstdio>
#include <mutex>

#include "platform/CodePage.h"

namespace {

std::mutex g_responderLock;  // guards g_responder
MessageResponder g_responder;

}  // namespace

MessageResponder SetMessageResponder(MessageResponder responder) {
  std::lock_guard<std::mutex> lock(g_responderLock);
  MessageResponder previous = std::move(g_responder);
  g_responder = std::move(responder);
  return previous;
}

int MessageBox(const std::string& text, unsigned style) {
  MessageResponder responder;
  {
    std::lock_guard<std::mutex> lock(g_responderLock);
    responder = g_responder;
  }
  // Called without the lock: a GUI responder may block while the user answers.
  return responder ? responder(text, style) : StderrMessageResponder(text, style);
}

int StderrMessageResponder(const std::string& text, unsigned style) {
  std::string utf8 = platform::CodePage::ToUtf8(text);
  std::fprintf(stderr, "%s\n", utf8.c_str());
  // Only the button bits choose the answer: MB_YESNOCANCEL | MB_ICONEXCLAMATION (0x33) masks to
  // 0x03 and gives IDCANCEL.
  switch (style & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_YESNO:
      return IDNO;
    default:
      return IDCANCEL;
  }
}
