#pragma once
// Any file opened as text. The text lives in a QTextDocument that the view
// shows; reading keeps the file's encoding and line-end style, saving writes
// both back, so untouched text is saved byte for byte.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/CDocument.h"
#include "platform/TextEncoding.h"
#include "textview/CLineEndScanner.h"

class QTextDocument;
class QTimer;

class CEditTextDoc : public CDocument {
 public:
  CEditTextDoc();
  ~CEditTextDoc() override;

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  void DeleteContents() override;

  QTextDocument* TextDocument() const { return m_text.get(); }

  // A large file goes into the text document in steps while the window stays
  // usable; anything that needs the whole text finishes the loading first.
  bool IsLoading() const { return m_nPendingAt < m_pending.size(); }
  void FinishLoading();
  // Loads only as far as needed for a 1-based line to be complete.
  void LoadThroughLine(int line);
  // Called once the whole text is in (the view keeps it read-only till then).
  void SetLoadedHandler(std::function<void()> handler) { m_loaded = std::move(handler); }

  // The file's bytes for the current text: its encoding, its byte-order mark
  // and every line end in the document's style. *complete is false when a
  // character has no form in the encoding (it is written as "?").
  std::string FileBytes(bool* complete = nullptr);

  // Asks whether characters that the encoding of the file at path cannot
  // hold may be written as "?"; true when the user agrees.
  static bool AskToWriteUnencodable(const std::string& path);

  // The file's encoding and byte-order mark, written back on saving.
  platform::FileEncoding Encoding() const { return m_encoding; }

  // LineEndStyle: -1 unknown or mixed, 0 CR LF, 1 LF, 2 CR; known once the
  // whole text is in.
  int m_nLineEndStyle = -1;
  // Set by the view at the end of its initial update.
  int m_bViewReady = 0;

 private:
  bool LoadStep();

  std::unique_ptr<QTextDocument> m_text;
  QTimer* m_loadTimer;  // owned by m_text
  std::vector<unsigned char> m_pending;  // the file's bytes not yet in
  std::size_t m_nPendingAt = 0;
  CLineEndScanner m_scanner;
  platform::FileEncoding m_encoding;
  std::function<void()> m_loaded;
};
