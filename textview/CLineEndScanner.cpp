/*
 * Classifies a text's line ends as they stream in. Feed walks each block and holds a trailing CR
 * over to the next block. Each line end goes to Found, which records the first kind and latches
 * mixed at the first different one. Finish settles a held CR, and Scan drives the whole cycle.
 */
#include "textview/CLineEndScanner.h"

void CLineEndScanner::Found(int style) {
  if (m_bMixed) return;
  // kLineEndMixed also means "nothing found yet" while m_bMixed is false, so the first line end
  // sets the style.
  if (m_nStyle == kLineEndMixed) {
    m_nStyle = style;
  } else if (m_nStyle != style) {
    m_nStyle = kLineEndMixed;
    m_bMixed = true;
  }
}

bool CLineEndScanner::Feed(std::u16string_view block) {
  for (std::size_t i = 0; i < block.size() && !m_bMixed; ++i) {
    char16_t c = block[i];
    if (m_bPendingCr) {
      m_bPendingCr = false;
      if (c == u'\n') {
        Found(kLineEndCrLf);
        continue;
      }
      Found(kLineEndCr);
      if (m_bMixed) break;
    }
    if (c == u'\r') {
      m_bPendingCr = true;
    } else if (c == u'\n') {
      Found(kLineEndLf);
    }
  }
  return !m_bMixed;
}

int CLineEndScanner::Finish() {
  if (m_bPendingCr) {
    m_bPendingCr = false;
    Found(kLineEndCr);
  }
  return m_nStyle;
}

int CLineEndScanner::Scan(std::u16string_view text, std::size_t blockSize) {
  CLineEndScanner scanner;
  for (std::size_t at = 0; at < text.size(); at += blockSize)
    if (!scanner.Feed(text.substr(at, blockSize))) break;
  return scanner.Finish();
}

std::u16string_view LineEndText(int style) {
  switch (style) {
    case kLineEndLf:
      return u"\n";
    case kLineEndCr:
      return u"\r";
    default:
      return u"\r\n";
  }
}
