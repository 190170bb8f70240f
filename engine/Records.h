#pragma once
// The engine's two result records. Fixed sizes keep each array one block.
#include <cstdint>

inline constexpr std::uint32_t kWordBytes = 256;
inline constexpr std::uint32_t kNameBytes = 128;

struct HitRecord {
  std::uint32_t line;
  char word[kWordBytes + 1];
  char className[kNameBytes + 1];
  char function[kNameBytes + 1];
  char lineText[kWordBytes + 1];
  std::uint32_t wordStart;
  std::uint32_t wordEnd;
  std::uint32_t hitWordStart;
  std::uint32_t lineCount;
  std::uint32_t stepCount;
  // Kept in memory only (no file holds them): where the keyword matched,
  // first and last byte, and where the hit's line starts.
  std::uint32_t matchStart;
  std::uint32_t matchEnd;
  std::uint32_t lineStart;
  std::uint32_t condition;  // index of the keyword item that matched
};

struct FunctionRecord {
  std::uint32_t startLine;        // line of the header's "("
  std::uint32_t startLineMarker;  // line-break marker before the start line
  std::uint32_t startLineEnd;     // offset of the start line's last byte
  std::uint32_t endLine;
  char name[kNameBytes + 1];
  char className[kNameBytes + 1];
  std::uint32_t startPosition;  // body's first character
  std::uint32_t endPosition;    // body's last character
  std::uint32_t stepCount;
};
