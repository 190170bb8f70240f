/*
 * Records a function the parser has found: a new record takes the candidate's start line, name and
 * class, starting and ending at the current position, and becomes the current function, while a
 * function still open is closed on the line before it.
 */
#include "engine/parsers/FunctionRecords.h"

#include <cstring>

#include "engine/ResultCode.h"

int OpenFunctionRecord(ScanState& s, const char* className, std::uint32_t classLength,
                       std::uint32_t unclosedEnd) {
  ParserState& p = s.parser;
  FunctionRecord* f = s.functions.Append();
  // Nothing is changed when the record cannot be appended.
  if (!f) return kZorbNoMemory;
  f->startLine = p.candidateLine;
  f->startLineMarker = p.candidateMarker;
  f->startLineEnd = p.candidateLineEnd;
  f->endLine = p.candidateLine;
  std::memcpy(f->name, p.name, p.nameLength);
  f->name[p.nameLength] = '\0';
  std::memcpy(f->className, className, classLength);
  f->className[classLength] = '\0';
  f->startPosition = f->endPosition = s.position;
  f->stepCount = 0;

  s.inFunctionBody = true;
  s.nonBlankCount = 0;
  if (p.currentFunction >= 0) {
    FunctionRecord& open = s.functions[static_cast<std::uint32_t>(p.currentFunction)];
    open.endLine = f->startLine - 1;
    open.endPosition = unclosedEnd;
  }
  p.currentFunction = static_cast<std::int32_t>(s.functions.Count() - 1);
  return kZorbOk;
}
