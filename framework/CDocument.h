#pragma once
// The data side of a document: contents, serialization through the archive,
// the modified flag and the file it was opened from or saved to. Windows,
// views and templates are added by the GUI layer around it.
#include <atomic>
#include <string>

#include <vector>

#include "framework/CCmdTarget.h"

class CDocTemplate;
class CView;

class CDocument : public CCmdTarget {
 public:
  CDocument() = default;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // Paths are file-system paths.
  virtual bool OnNewDocument();
  // Reads the file through Serialize. Format errors report "unexpected file
  // format", other failures "could not be opened"; the contents are then empty.
  virtual bool OnOpenDocument(const std::string& path);
  // Writes Serialize's bytes; a failure is reported with the file error text.
  virtual bool OnSaveDocument(const std::string& path);
  virtual void OnCloseDocument();
  // Frees the contents.
  virtual void DeleteContents() {}

  // The modified flag may be set from a worker thread while a search runs.
  void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
  bool IsModified() const { return m_bModified; }

  const std::string& GetPathName() const { return m_strPathName; }
  void SetPathName(const std::string& path) { m_strPathName = path; }

  // The window title (CP932), kept by the GUI layer.
  const std::string& GetTitle() const { return m_strTitle; }
  void SetTitle(const std::string& title) { m_strTitle = title; }
  // The caption of the document's windows: the title and what the document
  // has to say about its state.
  virtual std::string GetFrameTitle() const { return m_strTitle; }

  // The template that made the document and the views that show it, owned by
  // the GUI layer; none for a document made without windows.
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  void SetDocTemplate(CDocTemplate* docTemplate) { m_pDocTemplate = docTemplate; }
  const std::vector<CView*>& GetViews() const { return m_viewList; }
  CView* GetFirstView() const { return m_viewList.empty() ? nullptr : m_viewList.front(); }
  void AddView(CView* view) { m_viewList.push_back(view); }
  void RemoveView(CView* view) { std::erase(m_viewList, view); }

 private:
  std::atomic<bool> m_bModified{false};
  std::string m_strPathName;
  std::string m_strTitle;
  CDocTemplate* m_pDocTemplate = nullptr;
  std::vector<CView*> m_viewList;
};
