/*
 * Converts CP932 bytes to and from QString through UCS-4 code points, views a QString's UTF-16
 * storage in place, and converts paths with Qt's local file-name encoding.
 */
#include "framework/QtText.h"

#include <QFile>

#include "platform/CodePage.h"

QString ToQString(std::string_view cp932) {
  std::u32string u = platform::CodePage::ToUnicode(cp932);
  return QString::fromUcs4(u.data(), static_cast<qsizetype>(u.size()));
}

std::string FromQString(const QString& text, bool* complete) {
  QList<uint> ucs4 = text.toUcs4();
  std::u32string u(ucs4.begin(), ucs4.end());
  return platform::CodePage::FromUnicode(u, complete);
}

// text.size() counts UTF-16 units, which is exactly the length of the utf16() buffer.
std::u16string_view Utf16Units(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString PathToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string QStringToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
