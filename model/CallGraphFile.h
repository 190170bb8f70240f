#pragma once
// Saves a DOT graph: as it is for a .dot name, drawn by Graphviz's dot for
// a .svg name.
#include <string>

enum class CallGraphSave { Saved, NoDotProgram, DotFailed, WriteFailed };

// path is a file-system path; on DotFailed *errors holds what dot said, on
// WriteFailed *fileError the errno.
CallGraphSave SaveCallGraph(const std::string& dotText, const std::string& path, std::string* errors, int* fileError);

// Whether the name asks for a picture (.svg) rather than the DOT text.
bool IsSvgName(const std::string& path);
