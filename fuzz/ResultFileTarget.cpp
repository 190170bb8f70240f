// The three result files (.kls, .fls, .ftr) as loaders meet them: any bytes.
// A file that opens saves, and what it saves opens again and saves to the same
// bytes; every row given back leaves the displayed-item count where it was.
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "model/CFuncListDoc.h"
#include "model/CFuncTreeDoc.h"
#include "model/CKeyListDoc.h"
#include "model/DisplayedItems.h"

namespace {

std::unique_ptr<CDocument> NewDocument(int kind) {
  switch (kind) {
    case 0: return std::make_unique<CKeyListDoc>();
    case 1: return std::make_unique<CFuncListDoc>();
    default: return std::make_unique<CFuncTreeDoc>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InstallQuietResponder();
  fuzz::Input in(data, size);
  const int kind = in.Byte() % 3;
  const bool nearLimit = in.Byte() & 1;  // the display limit a row or two away
  g_nDisplayedItems = nearLimit ? DisplayedItemLimit() - 2 : 0;
  const int before = g_nDisplayedItems;
  fuzz::WriteFile(fuzz::ScratchPath(0), in.Rest());
  {
    auto doc = NewDocument(kind);
    if (doc->OnOpenDocument(fuzz::ScratchPath(0))) {
      fuzz::Check(g_nDisplayedItems <= DisplayedItemLimit(), "rows past the display limit");
      fuzz::Check(doc->OnSaveDocument(fuzz::ScratchPath(1)), "a loaded document does not save");
      doc.reset();
      auto again = NewDocument(kind);
      fuzz::Check(again->OnOpenDocument(fuzz::ScratchPath(1)), "a saved document does not open");
      fuzz::Check(again->OnSaveDocument(fuzz::ScratchPath(2)), "a reloaded document does not save");
      const std::string first = fuzz::ReadFile(fuzz::ScratchPath(1));
      fuzz::Check(first == fuzz::ReadFile(fuzz::ScratchPath(2)), "save, open, save changes the bytes", first);
    }
  }
  fuzz::Check(g_nDisplayedItems == before, "displayed-item count not given back");
  g_nDisplayedItems = 0;
  return 0;
}
