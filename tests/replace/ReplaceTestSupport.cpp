/*
 * Builds the test application with one text document template and a shown main window, answers
 * message boxes from a queue while recording each one, and reads and writes files byte for byte.
 * TextApp checks the template's path match before opening, so asking for a path that is already
 * open returns that same document instead of a second one.
 */
#include "ReplaceTestSupport.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CView.h"
#include "framework/Resource.h"
#include "model/DocKind.h"
#include "platform/CodePage.h"
#include "textview/CEditTextDoc.h"
#include "textview/CEditTextView.h"

TextApp::TextApp() : m_frame(new CMDIFrameWnd) {
  // The only template added; OpenDocumentOfKind and FindOpenDocument both take
  // GetDocTemplates().front() and rely on it being this one.
  AddDocTemplate(new CDocTemplate(IDR_EDITTEXT, [] { return new CEditTextDoc; }, [] { return new CEditTextView; }));
  SetMainWnd(m_frame);
  m_frame->resize(900, 700);
  m_frame->show();
}

TextApp::~TextApp() {
  // Documents are closed while the frame still exists, and the main window is cleared before the
  // frame is deleted.
  CloseAllDocuments();
  SetMainWnd(nullptr);
  delete m_frame;
}

CDocument* TextApp::OpenDocumentOfKind(int kind, const std::string& path, bool makeVisible) {
  if (kind != kDocKindEditText) return nullptr;
  CDocTemplate& text = *GetDocTemplates().front();
  CDocument* open = nullptr;
  // An already open document is returned as it is, only brought forward when makeVisible is set
  // and it has a view.
  if (text.MatchDocType(path, open) == CDocTemplate::yesAlreadyOpen) {
    if (makeVisible && open->GetFirstView()) m_frame->ActivateFrameOf(open->GetFirstView());
    return open;
  }
  return text.OpenDocumentFile(path, makeVisible);
}

CDocument* TextApp::FindOpenDocument(int kind, const std::string& path) const {
  CDocument* open = nullptr;
  if (kind == kDocKindEditText && GetDocTemplates().front()->MatchDocType(path, open) == CDocTemplate::yesAlreadyOpen)
    return open;
  return nullptr;
}

MessageRecorder::MessageRecorder()
    : m_responder([this](const std::string& text, unsigned style) {
        shown.push_back({text, style});
        // Queued answers are used first, in order. Once the queue is empty, the style's type
        // decides: MB_OK gives IDOK and every other type gives IDCANCEL. For example,
        // MB_RETRYCANCEL | MB_ICONEXCLAMATION masks to MB_RETRYCANCEL and gets IDCANCEL.
        if (!answers.empty()) {
          int answer = answers.front();
          answers.pop_front();
          return answer;
        }
        const unsigned type = style & MB_TYPEMASK;
        return type == MB_OK ? static_cast<int>(IDOK) : static_cast<int>(IDCANCEL);
      }) {}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // Binary mode keeps CR LF and CP932 bytes unchanged; the temporary stream is flushed and closed
  // at the end of the statement.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Cp932(const char* utf8) { return platform::CodePage::FromUtf8(utf8); }
