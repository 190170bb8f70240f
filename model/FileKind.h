#pragma once
#include <cstdint>

// The kind of files a search covers; also the engine's language digit.
enum FileKind : std::int32_t {
  kFileKindText = 0,
  kFileKindCpp = 1,
  kFileKindVisualBasic = 2,
  kFileKindJava = 3,
};
