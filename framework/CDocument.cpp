/*
 * Default new, open, save and close handling of a document; open and save pass the contents
 * through Serialize on an archive over the whole file's bytes.
 */
#include "framework/CDocument.h"

#include <new>
#include <vector>

#include "framework/CArchive.h"
#include "framework/FileError.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/WholeFile.h"

bool CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnOpenDocument(const std::string& path) {
  std::vector<unsigned char> bytes;
  int error = 0;
  // Holds the string id of the message to show; zero means the open succeeded.
  unsigned failure = 0;
  if (!ReadWholeFile(path, bytes, &error)) {
    failure = ids::FailedToOpenDoc;
  } else {
    DeleteContents();
    try {
      CArchive ar(bytes.data(), bytes.size());
      Serialize(ar);
    } catch (const CArchiveException& e) {
      failure = e.MessageId();
    } catch (const std::bad_alloc&) {
      failure = ids::FailedToOpenDoc;
    }
  }
  if (failure) {
    MessageBox(LoadString(failure), MB_ICONEXCLAMATION);
    // Clears whatever a partly read archive filled in; the path name and modified flag keep their
    // old values.
    DeleteContents();
    return false;
  }
  m_strPathName = path;
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnSaveDocument(const std::string& path) {
  std::vector<unsigned char> bytes;
  int error = 0;
  try {
    CArchive ar(bytes);
    Serialize(ar);
  } catch (const std::exception&) {
    MessageBox(FileErrorText(0, path), MB_ICONEXCLAMATION);
    return false;
  }
  if (!WriteWholeFile(path, bytes, &error)) {
    ReportFileError(error, path, MB_ICONEXCLAMATION);
    return false;
  }
  m_strPathName = path;
  SetModifiedFlag(false);
  return true;
}

void CDocument::OnCloseDocument() { DeleteContents(); }
