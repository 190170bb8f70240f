#pragma once
// Recognises the "{" that opens a function body from the tokens before it.
#include "engine/ScanState.h"

enum class HeaderLanguage { kCpp, kJava };

// ParserState::headerState while the symbol after "operator" is taken.
inline constexpr std::uint32_t kHeaderOperatorName = 4;

// Advances the header state machine by the current character; true when the
// current "{" opens a function definition. The candidate's name, class and
// start line are then in state.parser. Java keeps the class taken from its
// class declaration and ignores "::" qualifiers.
bool DetectHeader(ScanState& state, HeaderLanguage language);

// The same for n single-byte characters of one token (bytes for which
// IsHeaderTokenByte holds, none of them "/", a blank or a lead byte) at
// state.position, outside comments, literals and preprocessor lines. Such a
// run never completes a header.
void DetectHeaderTokenRun(ScanState& state, HeaderLanguage language, const unsigned char* bytes, std::uint32_t n);

// The byte belongs to a token unless it is a blank of the parser delimiter set.
bool IsHeaderTokenByte(unsigned char c);
