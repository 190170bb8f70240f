/*
 * Maps each engine result code to a readable name through a fixed table searched front to back,
 * giving "unknown" for any code the table lacks.
 */
#include "engine/ResultCode.h"

namespace {

struct NamedCode {
  int code;
  const char* name;
};

// Each code appears once, so the first match found is the only one.
constexpr NamedCode kCodes[] = {
    {kZorbOk, "ok"},
    {kZorbStopped, "stopped"},
    {kZorbNoMemory, "out of memory"},
    {kZorbInvalidCall, "invalid call"},
    {kZorbReadFailed, "file not read completely"},
    {kZorbOutputFailed, "output file not written"},
    {kZorbFileMissing, "file does not exist"},
    {kZorbCannotOpen, "file cannot be opened"},
    {kZorbFileChanged, "file changed while read"},
    {kZorbTooLong, "line too long to search"},
};

}  // namespace

const char* ZorbResultName(int code) {
  for (const NamedCode& c : kCodes)
    if (c.code == code) return c.name;
  return "unknown";
}
