#pragma once
// An application with the text document kind and a main window, answers to
// message boxes that are recorded, and file helpers for the replace tests.
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/CMDIFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/MessageBox.h"
#include "ControlLookup.h"

// Documents of the kind EditText open as the program opens them: an open
// one is found by its path, a new one opened seen or unseen.
class TextApp : public CWinApp {
 public:
  TextApp();
  ~TextApp() override;
  CDocument* OpenDocumentOfKind(int kind, const std::string& path, bool makeVisible) override;
  CDocument* FindOpenDocument(int kind, const std::string& path) const override;
  CMDIFrameWnd* Frame() const { return m_frame; }

 private:
  CMDIFrameWnd* m_frame;
};

struct ShownMessage {
  std::string text;  // CP932
  unsigned style;
};

// Records every message box and answers from a queue (then the default:
// OK, or Cancel where there is one).
class MessageRecorder {
 public:
  MessageRecorder();
  std::vector<ShownMessage> shown;
  std::deque<int> answers;

 private:
  ScopedMessageResponder m_responder;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// Text written in UTF-8 in the source, as CP932 bytes.
std::string Cp932(const char* utf8);
