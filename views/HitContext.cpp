#include "views/HitContext.h"

#include <algorithm>
#include <fstream>

#include "platform/TextEncoding.h"

namespace {

// Bigger files are previewed from their first part only.
constexpr std::streamsize kMaxPreviewBytes = 32 << 20;
// The engine keeps at most this much of a line.
constexpr std::size_t kStoredLineBytes = 256;
constexpr qsizetype kShownChars = 256;

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

QString Shown(std::u16string_view text) {
  QString line = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  line.replace(QLatin1Char('\t'), QStringLiteral("    "));
  if (line.size() > kShownChars) line = line.left(kShownChars) + QStringLiteral("...");
  return line;
}

}  // namespace

HitContext ReadHitContext(const std::string& path, int line, const std::string& storedText, int context) {
  HitContext out;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return out;  // Missing
  const std::streamsize size = std::min<std::streamsize>(in.tellg(), kMaxPreviewBytes);
  in.seekg(0);
  std::string bytes(static_cast<std::size_t>(std::max<std::streamsize>(size, 0)), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));

  const platform::FileEncoding encoding = platform::TextEncoding::Detect(bytes);
  const std::u16string text = platform::TextEncoding::Decode(bytes, encoding);
  const int first = std::max(1, line - context);
  const int last = line + context;
  out.firstLine = first;
  out.status = HitContext::NoSuchLine;

  // Line breaks as the search counts them: CR, LF, or a CR LF / LF CR pair.
  std::size_t start = 0;
  for (int number = 1; number <= last; ++number) {
    if (number > 1 && start >= text.size()) break;  // no line after the last break
    std::size_t end = start;
    while (end < text.size() && !IsBreak(text[end])) ++end;
    const std::u16string_view lineText(text.data() + start, end - start);
    if (number >= first) out.lines << Shown(lineText);
    if (number == line) {
      std::string cp932 = platform::TextEncoding::ToCp932(lineText, encoding.encoding);
      if (cp932.size() > kStoredLineBytes) cp932.resize(kStoredLineBytes);
      out.status = cp932 == storedText.substr(0, kStoredLineBytes) ? HitContext::Shown : HitContext::Changed;
    }
    if (end == text.size()) break;
    std::size_t next = end + 1;
    if (next < text.size() && IsBreak(text[next]) && text[next] != text[end]) ++next;
    start = next;
  }
  return out;
}
