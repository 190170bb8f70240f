#pragma once
// The data side of a document: contents, serialization through the archive,
// the modified flag and the file it was opened from or saved to. Windows,
// views and templates are added by the GUI layer around it.
#include <atomic>
#include <string>

#include "framework/CObject.h"

class CDocument : public CObject {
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

 private:
  std::atomic<bool> m_bModified{false};
  std::string m_strPathName;
};
