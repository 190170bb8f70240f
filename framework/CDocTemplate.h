#pragma once
// A document kind: its strings (resource text split at '\n'), its menu and
// icon number, and how to make its document and view. Holds the open
// documents of the kind.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDocument;
class CView;

class CDocTemplate {
 public:
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative, yesAlreadyOpen };

  CDocTemplate(unsigned resourceId, std::function<CDocument*()> makeDocument, std::function<CView*()> makeView);
  ~CDocTemplate();
  CDocTemplate(const CDocTemplate&) = delete;
  CDocTemplate& operator=(const CDocTemplate&) = delete;

  unsigned GetResourceId() const { return m_nIDResource; }
  // The part of the template's string (CP932); false when it is empty.
  bool GetDocString(std::string& out, DocStringIndex index) const;

  // yesAlreadyOpen with the document when one of ours holds path; then by the
  // file's extension; any other file is worth a try.
  Confidence MatchDocType(const std::string& path, CDocument*& match) const;

  // An empty path makes a new document. Returns nothing after a failure, which
  // the document has reported.
  CDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true);

  const std::vector<CDocument*>& GetDocuments() const { return m_docList; }
  void RemoveDocument(CDocument* document);

 private:
  void SetDefaultTitle(CDocument* document);

  unsigned m_nIDResource;
  std::vector<std::string> m_strings;
  std::function<CDocument*()> m_makeDocument;
  std::function<CView*()> m_makeView;
  std::vector<CDocument*> m_docList;  // owned; deleted when closed
  unsigned m_nUntitledCount = 0;
};

// Two paths name the same file (after following links and dots).
bool SameFilePath(const std::string& a, const std::string& b);
