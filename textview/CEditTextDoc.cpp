#include "textview/CEditTextDoc.h"

#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <vector>

#include "framework/FileError.h"
#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "framework/Resource.h"
#include "framework/StringTable.h"
#include "framework/WholeFile.h"
#include "platform/CodePage.h"
#include "textview/CLineEndScanner.h"

namespace {

// The file's bytes go into the view in steps of about this size, each ending
// after a line feed (so no character and no CR LF pair is cut); the first
// step happens at once, the rest while the window stays usable (a step takes
// a few hundredths of a second).
constexpr std::size_t kLoadStep = 512 * 1024;

std::size_t StepEnd(const std::vector<unsigned char>& bytes, std::size_t from, platform::Encoding encoding) {
  const std::size_t size = bytes.size();
  if (size - from <= kLoadStep) return size;
  if (encoding == platform::Encoding::Utf16Le || encoding == platform::Encoding::Utf16Be) {
    // Whole units from the step's start; a line feed unit is 0A 00 or 00 0A.
    const std::size_t low = encoding == platform::Encoding::Utf16Le ? 0 : 1;
    for (std::size_t at = from + kLoadStep; at + 1 < size; at += 2)
      if (bytes[at + low] == 0x0A && bytes[at + 1 - low] == 0) return at + 2;
    return size;
  }
  // A line feed byte is never part of a CP932 or UTF-8 character.
  for (std::size_t at = from + kLoadStep; at < size; ++at)
    if (bytes[at] == 0x0A) return at + 1;
  return size;
}

}  // namespace

CEditTextDoc::CEditTextDoc() : m_text(std::make_unique<QTextDocument>()) {
  m_text->setDocumentLayout(new QPlainTextDocumentLayout(m_text.get()));
  m_loadTimer = new QTimer(m_text.get());
  m_loadTimer->setInterval(0);
  QObject::connect(m_loadTimer, &QTimer::timeout, m_text.get(), [this] {
    if (!LoadStep()) m_loadTimer->stop();
  });
  QObject::connect(m_text.get(), &QTextDocument::modificationChanged, m_text.get(),
                   [this](bool changed) { SetModifiedFlag(changed); });
}

CEditTextDoc::~CEditTextDoc() = default;

void CEditTextDoc::DeleteContents() {
  m_loadTimer->stop();
  m_pending = {};
  m_nPendingAt = 0;
  m_text->clear();
  m_nLineEndStyle = kLineEndMixed;
  m_encoding = {};
}

bool CEditTextDoc::OnNewDocument() {
  DeleteContents();
  m_text->setModified(false);
  return CDocument::OnNewDocument();
}

bool CEditTextDoc::OnOpenDocument(const std::string& path) {
  std::vector<unsigned char> bytes;
  int error = 0;
  if (!ReadWholeFile(path, bytes, &error)) {
    ReportFileError(error, path, MB_ICONEXCLAMATION);
    return false;
  }
  const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const platform::FileEncoding encoding = platform::TextEncoding::Detect(file);
  DeleteContents();
  m_encoding = encoding;
  m_pending = std::move(bytes);
  m_nPendingAt = platform::TextEncoding::BomLength(encoding);
  m_scanner = CLineEndScanner();
  // Loading is not an edit the user could undo.
  m_text->setUndoRedoEnabled(false);
  LoadStep();
  if (IsLoading()) m_loadTimer->start();
  SetPathName(path);
  return true;
}

bool CEditTextDoc::LoadStep() {
  if (!IsLoading()) return false;
  const std::size_t end = StepEnd(m_pending, m_nPendingAt, m_encoding.encoding);
  const std::string_view bytes(reinterpret_cast<const char*>(m_pending.data()) + m_nPendingAt, end - m_nPendingAt);
  const std::u16string decoded = platform::TextEncoding::Decode(bytes, {m_encoding.encoding, false});
  m_scanner.Feed(decoded);
  QTextCursor cursor(m_text.get());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QString::fromUtf16(decoded.data(), static_cast<qsizetype>(decoded.size())));
  m_text->setModified(false);
  m_nPendingAt = end;
  if (IsLoading()) return true;
  m_pending = {};
  m_nPendingAt = 0;
  m_nLineEndStyle = m_scanner.Finish();
  m_text->setUndoRedoEnabled(true);
  m_text->setModified(false);
  if (m_loaded) m_loaded();
  return false;
}

void CEditTextDoc::LoadThroughLine(int line) {
  // Every step ends with a line end, so all but the last block are whole.
  while (IsLoading() && m_text->blockCount() <= line) LoadStep();
}

void CEditTextDoc::FinishLoading() {
  m_loadTimer->stop();
  while (LoadStep()) {
  }
}

std::string CEditTextDoc::FileBytes(bool* complete) {
  FinishLoading();
  // The raw text keeps every character as typed; blocks end in U+2029.
  QString text = m_text->toRawText();
  const std::u16string_view eol = LineEndText(m_nLineEndStyle);
  text.replace(QChar::ParagraphSeparator, QString::fromUtf16(eol.data(), static_cast<qsizetype>(eol.size())));
  return platform::TextEncoding::Encode(Utf16Units(text), m_encoding, complete);
}

bool CEditTextDoc::AskToWriteUnencodable(const std::string& path) {
  return MessageBox(FormatString(IDS_TEXT_CANNOT_ENCODE, {platform::CodePage::FromUtf8(path)}),
                    MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

bool CEditTextDoc::OnSaveDocument(const std::string& path) {
  bool complete = true;
  std::string data = FileBytes(&complete);
  // Typed characters the file's encoding cannot hold are not dropped unasked.
  if (!complete && !AskToWriteUnencodable(path)) return false;
  std::vector<unsigned char> bytes(data.begin(), data.end());
  data = {};
  int error = 0;
  if (!WriteWholeFile(path, bytes, &error)) {
    ReportFileError(error, path, MB_ICONEXCLAMATION);
    return false;
  }
  SetPathName(path);
  m_text->setModified(false);
  SetModifiedFlag(false);
  return true;
}
