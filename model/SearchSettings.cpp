/*
 * Writes the folder, subfolder flag, mask, file kind and conditions to an archive, and reads them
 * back in the same order. Write and Read must change together.
 */
#include "model/SearchSettings.h"

#include "framework/CArchive.h"

void SearchSettings::Write(CArchive& ar, const std::string& folder, std::int32_t subFolders,
                           const std::string& fileMask, std::int32_t fileKind,
                           const std::vector<std::unique_ptr<CSearchCond>>& conditions) {
  ar.WriteString(folder);
  ar.WriteInt32(subFolders);
  ar.WriteString(fileMask);
  ar.WriteInt32(fileKind);
  // The count goes first so that Read knows how many objects follow.
  ar.WriteCount(conditions.size());
  for (const auto& condition : conditions) ar.WriteObject(condition.get());
}

SearchSettings SearchSettings::Read(CArchive& ar) {
  SearchSettings s;
  s.folder = ar.ReadString();
  s.subFolders = ar.ReadInt32();
  s.fileMask = ar.ReadString();
  s.fileKind = ar.ReadInt32();
  // Read takes the stored count but skips entries that read as no object, so conditions can end up
  // shorter than the count.
  for (std::uint32_t n = ar.ReadCount(); n > 0; --n) {
    // A no-object entry would leave a hole that every user of the array trips on.
    if (auto condition = ReadOwnedObject<CSearchCond>(ar)) s.conditions.push_back(std::move(condition));
  }
  return s;
}
