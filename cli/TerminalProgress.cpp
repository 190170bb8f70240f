#include "cli/TerminalProgress.h"

#include <cstdio>

#include "platform/CodePage.h"
#include "search/ProgressEstimate.h"

namespace {

std::string Utf8(const std::string& cp932) { return platform::CodePage::ToUtf8(cp932); }

// Keeps the line to a terminal's width by cutting the path from the left.
std::string Tail(const std::string& text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t cut = text.size() - max;
  while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
  return "..." + text.substr(cut);
}

// Why a file was not searched, as the line on standard error says it.
const char* SkipWording(SkipReason reason) {
  switch (reason) {
    case SkipReason::NotText: break;
    case SkipReason::TooLarge: return "larger than --max-filesize";
    case SkipReason::Unreadable: return "cannot be read";
    case SkipReason::BrokenLink: return "a link to nothing";
    case SkipReason::LinkLoop: return "a loop of links";
    case SkipReason::NotRegular: return "a pipe, socket or device";
    case SkipReason::Changed: return "it changed while it was read";
    case SkipReason::TooLong: return "a line too long to search in one piece";
    case SkipReason::NameHasNoCp932Form: return "the name has no Shift-JIS form";
  }
  return "not text";
}

}  // namespace

void TerminalProgress::Refresh() {
  if (!m_draw) return;
  std::string line;
  if (m_fields.m_bTiming) {
    ProgressBar bar = ProgressEstimate::Bar(m_fields);
    const int width = 20;
    int filled = bar.range ? static_cast<int>(static_cast<double>(bar.position) / bar.range * width) : 0;
    line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(width - filled), '.') + "] " + Utf8(m_fields.m_strStatus) +
           "  " + Utf8(ProgressEstimate::DoneText(m_fields)) + "  " +
           Utf8(ProgressEstimate::RemainingText(m_fields)) + "  " + Tail(Utf8(m_fields.m_strCurrentFile), 40);
  } else {
    line = Utf8(m_fields.m_strStatus) + "  " + Utf8(m_fields.m_strDone);
  }
  std::fprintf(stderr, "\r\x1b[2K%s", line.c_str());
  std::fflush(stderr);
  m_lineOpen = true;
}

void TerminalProgress::ClearLine() {
  if (!m_lineOpen) return;
  std::fputs("\r\x1b[2K", stderr);
  std::fflush(stderr);
  m_lineOpen = false;
}

void TerminalProgress::EndLine() {
  if (!m_lineOpen) return;
  std::fputc('\n', stderr);
  m_lineOpen = false;
}

void TerminalProgress::FileSkipped(const std::string& fileSystemPath, SkipReason reason) {
  EndLine();
  if (reason == SkipReason::NotText) return;  // left out quietly, as by other search tools
  // The rows found before it go out first: in one stream the two keep their order.
  std::fflush(stdout);
  std::fprintf(stderr, "korvane-cli: not searched (%s): %s\n", SkipWording(reason), fileSystemPath.c_str());
  // Asked for, not an error.
  if (reason != SkipReason::TooLarge) m_notSearched = true;
}

void TerminalProgress::IgnoreFilesUnreadable(const std::string& why) {
  EndLine();
  std::fflush(stdout);
  std::fprintf(stderr, "korvane-cli: the ignore files are not honoured: %s\n", why.c_str());
}
