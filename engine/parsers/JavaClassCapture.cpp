#include "engine/parsers/JavaClassCapture.h"

#include <cstring>

#include "platform/LeadByte.h"

namespace {

bool EndsName(unsigned char c) { return c == '\t' || c == ' ' || c == '"' || c == '\r' || c == '\n'; }

// Appends the current character; false when it does not fit. The type
// parameters count their angle brackets, so that they are taken whole.
bool Append(ScanState& s) {
  ParserState& p = s.parser;
  const unsigned char c = s.text[s.position];
  if (c == '<') ++p.javaCaptureDepth;
  else if (c == '>' && p.javaCaptureDepth > 0) --p.javaCaptureDepth;
  const auto n = static_cast<std::uint32_t>(platform::MatchedCharLength(s.text + s.position, s.length - s.position));
  if (p.javaCaptureLength + n > kNameBytes) return false;
  std::memcpy(p.javaCapture + p.javaCaptureLength, s.text + s.position, n);
  p.javaCaptureLength += n;
  p.javaCapture[p.javaCaptureLength] = '\0';
  return true;
}

}  // namespace

void EnterJavaClass(ParserState& p, const char* name, std::uint32_t length) {
  std::memcpy(p.className, name, length);
  p.className[length] = '\0';
  p.classLength = length;
  // It lasts until the brace that closes its "{", which the brace depth
  // already counts.
  if (p.javaClassCount == kJavaClassLevels) return;
  auto& level = p.javaClasses[p.javaClassCount++];
  level.depth = p.javaBraceDepth;
  level.length = length;
  std::memcpy(level.name, name, length);
  level.name[length] = '\0';
}

void CaptureJavaClass(ScanState& s) {
  ParserState& p = s.parser;
  const unsigned char c = s.text[s.position];
  switch (p.javaCaptureState) {
    case kCaptureBeforeName:
      if (EndsName(c)) break;
      Append(s);
      p.javaCaptureState = kCaptureInName;
      break;
    case kCaptureInName:
      // Blanks inside the type parameters (class A<K, V>) are the name's;
      // their line breaks are left out.
      if (p.javaCaptureDepth > 0 && (c == '\r' || c == '\n')) break;
      if (EndsName(c) && p.javaCaptureDepth == 0) p.javaCaptureState = kCaptureAfterName;
      else if (c == '{') p.javaCaptureState = kCaptureComplete;
      else if (!Append(s)) p.javaCaptureState = kCaptureIdle;  // too long for a name
      break;
    case kCaptureAfterName:
      // "class" used in an expression (Foo.class), not a declaration.
      if (c == '(' || c == ')' || c == ';' || c == '}') p.javaCaptureState = kCaptureIdle;
      else if (c == '{') p.javaCaptureState = kCaptureComplete;
      break;
    case kCaptureComplete:
      p.javaCaptureState = kCaptureIdle;
      EnterJavaClass(p, p.javaCapture, p.javaCaptureLength);
      break;
    default:
      break;
  }
}
