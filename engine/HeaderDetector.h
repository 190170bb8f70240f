#pragma once
// Recognises the "{" that opens a function body from the tokens before it.
#include "engine/ScanState.h"

enum class HeaderLanguage { kCpp, kJava };

// Advances the header state machine by the current character; true when the
// current "{" opens a function definition. The candidate's name, class and
// start line are then in state.parser. Java keeps the class taken from its
// class declaration and ignores "::" qualifiers.
bool DetectHeader(ScanState& state, HeaderLanguage language);
