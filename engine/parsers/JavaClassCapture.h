#pragma once
// Takes the class name of a Java class declaration after the word "class".
#include "engine/ScanState.h"

// Capture states of ParserState::javaCaptureState.
enum JavaCaptureState : std::uint32_t {
  kCaptureIdle = 0,
  kCaptureAfterKeyword = 1,  // "class" just matched
  kCaptureBeforeName = 2,
  kCaptureInName = 3,
  kCaptureAfterName = 4,
  kCaptureComplete = 5,  // the class's "{" was seen
};

// Advances the capture by the current character; from the character after
// the class's "{" on, the captured name is the class of every function found.
void CaptureJavaClass(ScanState& state);

// The class, interface or enum whose "{" was just counted: it names the
// functions found until its closing brace.
void EnterJavaClass(ParserState& parser, const char* name, std::uint32_t length);
