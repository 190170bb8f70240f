#include "textview/CEditTextDoc.h"

#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <vector>

#include "framework/FileError.h"
#include "framework/MessageBox.h"
#include "framework/WholeFile.h"
#include "textview/CLineEndScanner.h"

namespace {

// Text put into the view at once; the rest follows in steps of this size
// (a step takes well under a tenth of a second).
constexpr qsizetype kLoadStep = 512 * 1024;

std::u16string_view Units(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// A step never ends between CR and LF (they would make two line ends) nor
// inside a surrogate pair.
qsizetype StepEnd(const QString& text, qsizetype from) {
  qsizetype end = std::min(text.size(), from + kLoadStep);
  while (end < text.size() && end > from &&
         ((text[end - 1] == u'\r' && text[end] == u'\n') || text[end - 1].isHighSurrogate()))
    ++end;
  return end;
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
  m_strPending.clear();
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
  QString text;
  {
    std::u16string decoded = platform::TextEncoding::Decode(file, encoding);
    bytes = {};
    text = QString::fromUtf16(decoded.data(), static_cast<qsizetype>(decoded.size()));
  }
  DeleteContents();
  m_encoding = encoding;
  m_nLineEndStyle = CLineEndScanner::Scan(Units(text));
  StartLoading(std::move(text));
  SetPathName(path);
  return true;
}

void CEditTextDoc::StartLoading(QString text) {
  m_strPending = std::move(text);
  m_nPendingAt = 0;
  // Loading is not an edit the user could undo.
  m_text->setUndoRedoEnabled(false);
  LoadStep();
  if (IsLoading()) m_loadTimer->start();
}

bool CEditTextDoc::LoadStep() {
  if (!IsLoading()) return false;
  qsizetype end = StepEnd(m_strPending, m_nPendingAt);
  QTextCursor cursor(m_text.get());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(m_strPending.mid(m_nPendingAt, end - m_nPendingAt));
  m_text->setModified(false);
  m_nPendingAt = end;
  if (IsLoading()) return true;
  m_strPending = QString();
  m_nPendingAt = 0;
  m_text->setUndoRedoEnabled(true);
  m_text->setModified(false);
  if (m_loaded) m_loaded();
  return false;
}

void CEditTextDoc::FinishLoading() {
  m_loadTimer->stop();
  while (LoadStep()) {
  }
}

std::string CEditTextDoc::FileBytes() {
  FinishLoading();
  // The raw text keeps every character as typed; blocks end in U+2029.
  QString text = m_text->toRawText();
  std::u16string_view eol = LineEndText(m_nLineEndStyle);
  if (eol.size() == 1) {
    text.replace(QChar::ParagraphSeparator, QChar(eol[0]));
  } else {
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  }
  return platform::TextEncoding::Encode(Units(text), m_encoding);
}

bool CEditTextDoc::OnSaveDocument(const std::string& path) {
  std::string data = FileBytes();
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
