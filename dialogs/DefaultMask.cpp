#include "dialogs/DefaultMask.h"

#include "framework/StringTable.h"
#include "model/FileKind.h"

namespace {
// The last of the six masks the dialogs list: all files.
constexpr unsigned kMaskAllFiles = ids::MaskCpp + 5;
}  // namespace

std::string DefaultMask(int kind) {
  switch (kind) {
    case kFileKindCpp: return LoadString(ids::MaskCpp);
    case kFileKindVisualBasic: return LoadString(ids::MaskVisualBasic);
    case kFileKindJava: return LoadString(ids::MaskJava);
    default: return LoadString(kMaskAllFiles);
  }
}
