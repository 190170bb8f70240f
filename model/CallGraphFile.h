#pragma once
// Saves a DOT graph: as it is for a .dot name, drawn by Graphviz's dot for
// a .svg name.
#include <atomic>
#include <string>

enum class CallGraphSave { Saved, NoDotProgram, DotFailed, WriteFailed, Stopped };

// path is a file-system path; on DotFailed *errors holds what dot said, on
// WriteFailed *fileError the errno. Drawing a large graph takes a while:
// setting *stop kills dot (Stopped; dot writes its file only at the end).
CallGraphSave SaveCallGraph(const std::string& dotText, const std::string& path, std::string* errors, int* fileError,
                            const std::atomic<bool>* stop = nullptr);

// Whether the name asks for a picture (.svg) rather than the DOT text.
bool IsSvgName(const std::string& path);
