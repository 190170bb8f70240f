/*
 * Collects two Visual Basic names one character per call: a procedure's name after its declaration
 * keywords, and the module name after the name attribute. CollectVbName grows parser.token until a
 * delimiter arrives or the buffer is full. It then moves the token into parser.name and returns
 * true on that step only. It clears both whenever the declaration state expects no name.
 * CaptureVbModule appends to vbModule until a blank, quote or line break ends the name, or until
 * it would overflow kNameBytes, and then marks the capture done.
 */
#include "engine/parsers/VbNameCapture.h"

#include <cstring>

#include "engine/parsers/VbParser.h"
#include "platform/LeadByte.h"

namespace {

void ClearTokenAndName(ParserState& p) {
  p.tokenLength = p.nameLength = 0;
  p.token[0] = p.name[0] = '\0';
}

// Both bytes of a double-byte character.
std::uint32_t CharBytes(const ScanState& s) {
  return static_cast<std::uint32_t>(platform::MatchedCharLength(s.text + s.position, s.length - s.position));
}

}  // namespace

bool CollectVbName(ScanState& s) {
  ParserState& p = s.parser;
  const unsigned char c = s.text[s.position];
  const bool lineBreak = s.lineBreak != kNoBreak;
  // A character outside the kDeclName state, or a line break on a continuation line, discards what
  // was collected so far.
  if (p.vbDeclState != kDeclName || (s.continuationLine && lineBreak)) {
    ClearTokenAndName(p);
    return false;
  }
  if (c == '\t' || c == ' ' || lineBreak) {
    if (p.tokenLength == 0) {  // blanks before the name
      p.separator = true;
      return false;
    }
    // A lone "_" at a line end that did not continue the line.
    if (lineBreak && p.tokenLength == 1 && p.token[0] == '_') {
      ClearTokenAndName(p);
      return false;
    }
  }
  if (!s.parserDelimiters.member[c]) {
    const std::uint32_t n = CharBytes(s);
    // A character that would exceed kNameBytes is not added. The name completes with what the
    // token already holds.
    if (p.tokenLength + n <= kNameBytes) {
      std::memcpy(p.token + p.tokenLength, s.text + s.position, n);
      p.tokenLength += n;
      p.token[p.tokenLength] = '\0';
      return false;
    }
  }
  // A delimiter, or a full token: the name is complete.
  std::memcpy(p.name, p.token, p.tokenLength + 1);
  p.nameLength = p.tokenLength;
  p.tokenLength = 0;
  p.token[0] = '\0';
  return true;
}

void CaptureVbModule(ScanState& s) {
  ParserState& p = s.parser;
  const unsigned char c = s.text[s.position];
  // Before the name starts, these bytes leave the state at kModuleAfterAttribute, so leading
  // blanks and the opening quote are skipped.
  if (c == '\t' || c == ' ' || c == '"' || c == '\r' || c == '\n') {
    if (p.vbModuleState == kModuleInName) p.vbModuleState = kModuleDone;
    return;
  }
  const std::uint32_t n = CharBytes(s);
  if (p.vbModuleLength + n > kNameBytes) {
    p.vbModuleState = kModuleDone;
    return;
  }
  p.vbModuleState = kModuleInName;
  std::memcpy(p.vbModule + p.vbModuleLength, s.text + s.position, n);
  p.vbModuleLength += n;
  p.vbModule[p.vbModuleLength] = '\0';
}
