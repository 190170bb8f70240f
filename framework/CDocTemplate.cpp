/*
 * Implements a document kind. The constructor splits its resource string into the parts
 * GetDocString hands out, and MatchDocType ranks a path against the open documents and then the
 * extension. OpenDocumentFile makes and lists a document and its view, then starts it new or reads
 * the file, tearing everything down again on failure.
 */
#include "framework/CDocTemplate.h"

#include <algorithm>
#include <filesystem>

#include "framework/CDocument.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWaitCursor.h"
#include "framework/CWinApp.h"
#include "framework/StringTable.h"
#include "framework/MessageBox.h"
#include "platform/CodePage.h"

CDocTemplate::CDocTemplate(unsigned resourceId, std::function<CDocument*()> makeDocument,
                           std::function<CView*()> makeView)
    : m_nIDResource(resourceId), m_makeDocument(std::move(makeDocument)), m_makeView(std::move(makeView)) {
  // Splits at each '\n' and keeps empty parts so that positions stay aligned with DocStringIndex;
  // e.g. "A\n\nB" gives "A", "", "B", and text without '\n' gives one part.
  const std::string& text = LoadString(resourceId);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    m_strings.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

CDocTemplate::~CDocTemplate() {
  for (CDocument* doc : m_docList) delete doc;
}

bool CDocTemplate::GetDocString(std::string& out, DocStringIndex index) const {
  // An index past the parts yields an empty string, so a short resource text simply lacks its
  // trailing parts.
  out = static_cast<std::size_t>(index) < m_strings.size() ? m_strings[index] : std::string();
  return !out.empty();
}

bool SameFilePath(const std::string& a, const std::string& b) {
  std::error_code ec1, ec2;
  auto ca = std::filesystem::weakly_canonical(a, ec1);
  auto cb = std::filesystem::weakly_canonical(b, ec2);
  // When either path cannot be resolved, the strings are compared exactly instead.
  if (ec1 || ec2) return a == b;
  return ca == cb;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const std::string& path, CDocument*& match) const {
  match = nullptr;
  for (CDocument* doc : m_docList) {
    if (!doc->GetPathName().empty() && SameFilePath(doc->GetPathName(), path)) {
      match = doc;
      return yesAlreadyOpen;
    }
  }
  std::string ext;
  if (GetDocString(ext, filterExt)) {
    // The extension is ASCII; compare without regard to case as the user typed it.
    std::string utf8Ext = platform::CodePage::ToUtf8(ext);
    // Compares the extension with the end of path, ignoring case; e.g. ".txt" matches "NOTES.TXT".
    if (path.size() >= utf8Ext.size() &&
        std::equal(utf8Ext.rbegin(), utf8Ext.rend(), path.rbegin(),
                   [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); }))
      return yesAttemptNative;
  }
  return yesAttemptForeign;
}

void CDocTemplate::SetDefaultTitle(CDocument* document) {
  std::string name;
  GetDocString(name, fileNewName);
  // The counter only grows, so successive untitled documents get the name followed by 1, 2, 3 and
  // so on.
  document->SetTitle(name + std::to_string(++m_nUntitledCount));
}

CDocument* CDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
  CWinApp* app = AfxGetApp();
  CMDIFrameWnd* mainFrame = app ? app->GetMainWnd() : nullptr;
  CDocument* doc = m_makeDocument ? m_makeDocument() : nullptr;
  if (!doc) {
    MessageBox(LoadString(ids::FailedToCreateDoc), MB_ICONEXCLAMATION);
    return nullptr;
  }
  doc->SetDocTemplate(this);
  // The document is listed before it loads, so the failure path below can unlist it again.
  m_docList.push_back(doc);

  CView* view = m_makeView ? m_makeView() : nullptr;
  CMDIChildWnd* frame = nullptr;
  if (view) {
    view->AttachDocument(doc);
    if (mainFrame) frame = mainFrame->CreateChildFrame(view, m_nIDResource);
  }

  bool ok;
  if (path.empty()) {
    SetDefaultTitle(doc);
    ok = doc->OnNewDocument();
  } else {
    CWaitCursor wait;
    ok = doc->OnOpenDocument(path);
  }
  // Without an application no frame was made, since a frame needs the main window; the view, list
  // entry and document are undone here.
  if (!ok) {
    if (app) {
      app->CloseDocument(doc);
    } else {
      delete view;
      RemoveDocument(doc);
      delete doc;
    }
    return nullptr;
  }
  if (!path.empty() && app) app->SetPathName(doc, path);
  if (view) view->OnInitialUpdate();
  if (frame && mainFrame) mainFrame->InitialUpdateFrame(frame, makeVisible);
  return doc;
}

void CDocTemplate::RemoveDocument(CDocument* document) {
  // Only unlists and unlinks the document; deleting it is left to the caller.
  std::erase(m_docList, document);
  document->SetDocTemplate(nullptr);
}
