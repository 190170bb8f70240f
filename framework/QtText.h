#pragma once
// The one place where byte strings become displayed text and back.
#include <QString>
#include <string>
#include <string_view>

// CP932 bytes <-> displayed text, losslessly (see platform/CodePage.h).
QString ToQString(std::string_view cp932);
// complete, when given, is cleared when a character has no CP932 form.
std::string FromQString(const QString& text, bool* complete = nullptr);

// The UTF-16 units of text, viewed in place (valid while text lives unchanged).
std::u16string_view Utf16Units(const QString& text);

// File-system paths (UTF-8 bytes on this platform) <-> displayed text.
QString PathToQString(const std::string& path);
std::string QStringToPath(const QString& path);
