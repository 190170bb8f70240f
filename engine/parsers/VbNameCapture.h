#pragma once
// The two names the Visual Basic parser takes character by character: a
// procedure's name after its declaration keywords, and the module name after
// "Attribute VB_Name = ".
#include <cstdint>

#include "engine/ScanState.h"

// Module-name capture state (ParserState::vbModuleState).
enum VbModuleState : std::uint32_t {
  kModuleUnseen = 0,
  kModuleAfterAttribute = 1,  // blanks and the opening quote are skipped
  kModuleInName = 2,
  kModuleDone = 9,  // only the first name attribute of a file counts
};

// Advances the procedure name by the current character while the declaration
// state expects one; true when the name has just been completed (it is then
// in state.parser.name).
bool CollectVbName(ScanState& state);

// Advances the module name by the current character.
void CaptureVbModule(ScanState& state);
