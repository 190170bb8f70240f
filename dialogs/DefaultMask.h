#pragma once
// The mask a search dialog offers for a file kind (a FileKind): all files
// for text, the language's source files otherwise. CP932.
#include <string>

std::string DefaultMask(int kind);
