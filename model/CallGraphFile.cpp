/*
 * Picks by the ending of the path how a DOT graph is saved. Any other name gets the text written
 * as its bytes. A .svg name has the text piped to dot, which renders the SVG to the path itself.
 */
#include "model/CallGraphFile.h"

#include <string_view>
#include <vector>

#include "framework/WholeFile.h"
#include "model/CompareCallNodes.h"
#include "platform/RunProgram.h"

bool IsSvgName(const std::string& path) {
  // Only ASCII letters are folded, so .SVG and .Svg also count; a name shorter than four bytes
  // never does.
  return path.size() >= 4 && CompareAsciiNoCase(std::string_view(path).substr(path.size() - 4), ".svg") == 0;
}

CallGraphSave SaveCallGraph(const std::string& dotText, const std::string& path, std::string* errors, int* fileError,
                            const std::atomic<bool>* stop) {
  if (!IsSvgName(path)) {
    std::vector<unsigned char> bytes(dotText.begin(), dotText.end());
    return WriteWholeFile(path, bytes, fileError) ? CallGraphSave::Saved : CallGraphSave::WriteFailed;
  }
  if (!platform::IsProgramOnPath("dot")) return CallGraphSave::NoDotProgram;
  const int status = platform::RunProgram({"dot", "-Tsvg", "-o", path}, dotText, errors, stop);
  if (status == platform::kProgramStopped) return CallGraphSave::Stopped;
  // An exit status of -1 is reported the same way as dot missing from the path.
  if (status == -1) return CallGraphSave::NoDotProgram;
  return status == 0 ? CallGraphSave::Saved : CallGraphSave::DotFailed;
}
