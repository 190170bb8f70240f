/*
 * Builds the multi-line title tip of a result list from its document's search settings: the
 * folder, the masks with the file kind, the exclusions, the keywords with their option marks, then
 * the list file. The wording comes from the string table through LoadString and FormatString. The
 * exclusions are shown only when the document marks its listing as known.
 */
#include "model/SearchSummary.h"

#include <utility>
#include <vector>

#include "framework/StringTable.h"
#include "model/CSearchListDoc.h"
#include "model/FileKind.h"
#include "model/FileSize.h"
#include "platform/CodePage.h"

namespace {

// The separator is skipped while the output is still empty, so leading empty parts add nothing:
// {"", "a"} gives "a".
std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// Gives the exclude masks, size limit, ignore-file setting and hidden-file setting in that order.
// With none of them set, a single "nothing" text stands in so that the line is never blank.
std::string Excluded(const ListingOptions& listing) {
  std::vector<std::string> parts;
  if (!listing.excludeMasks.empty()) parts.push_back(listing.excludeMasks);
  if (listing.maxFileSize != 0)
    parts.push_back(FormatString(ids::TitleTipSizeLimit, {FormatFileSize(listing.maxFileSize)}));
  if (listing.ignoreFiles) parts.push_back(LoadString(ids::ViewExcludesIgnoreFiles));
  if (listing.skipHidden) parts.push_back(LoadString(ids::ViewExcludesHidden));
  if (parts.empty()) parts.push_back(LoadString(ids::ViewExcludesNothing));
  return FormatString(ids::TitleTipExcluded, {Join(parts, LoadString(ids::ViewExclusionsSeparator))});
}

}  // namespace

std::string OptionMarks(const CSearchCond& c) {
  const std::pair<std::int32_t, unsigned> options[] = {
      {c.m_nWildcard, ids::OptionMarkWildcard},         {c.m_nWholeWord, ids::OptionMarkWholeWord},
      {c.m_nIgnoreCase, ids::OptionMarkIgnoreCase},     {c.m_nIgnoreWidth, ids::OptionMarkIgnoreWidth},
      {c.m_nSkipComments, ids::OptionMarkSkipComments}, {c.m_nRegex, ids::OptionMarkRegex},
  };
  std::vector<std::string> marks;
  // Only a value of exactly 1 shows a mark; any other value shows none.
  for (auto [value, id] : options)
    if (value == 1) marks.push_back(LoadString(id));
  // Output-word values map onto consecutive string ids starting at OutputWordMarkNext, so those
  // ids must keep the order of the kOutput constants. Values outside the range add no mark.
  if (c.m_nOutputWord >= kOutputNextWord && c.m_nOutputWord <= kOutputSecondPreviousWord)
    marks.push_back(LoadString(ids::OutputWordMarkNext + static_cast<unsigned>(c.m_nOutputWord - kOutputNextWord)));
  return Join(marks, " ");
}

std::string SearchSummary(const CSearchListDoc& doc) {
  std::vector<std::string> lines;
  if (!doc.m_strFolder.empty()) {
    std::string folder = FormatString(ids::TitleTipFolder, {doc.m_strFolder});
    if (doc.m_bSubFolders) folder = FormatString(ids::TitleTipSubFolders, {folder});
    lines.push_back(folder);
    // File kinds outside Text..Java leave the kind text empty instead of loading an unrelated
    // string id.
    const bool known = doc.m_nFileKind >= kFileKindText && doc.m_nFileKind <= kFileKindJava;
    lines.push_back(FormatString(
        ids::TitleTipFiles,
        {doc.m_strFileMask, known ? LoadString(ids::FileKindFirst + static_cast<unsigned>(doc.m_nFileKind)) : ""}));
    // When the listing is not known, the exclusions are reported as unknown rather than shown with
    // the current settings.
    lines.push_back(doc.m_bListingKnown ? Excluded(doc.m_listing) : LoadString(ids::TitleTipExclusionsUnknown));
  }
  if (!doc.m_conditions.empty()) {
    lines.push_back(LoadString(ids::TitleTipKeywords));
    for (const auto& condition : doc.m_conditions) {
      // Null condition entries are skipped.
      if (!condition) continue;
      std::string line = "    " + condition->m_strKeyword;
      const std::string marks = OptionMarks(*condition);
      if (!marks.empty()) line += "  " + marks;
      lines.push_back(line);
    }
  }
  // This check comes before the file line is added, so a list with no folder and no keywords stays
  // empty even when it has a path.
  if (lines.empty()) return {};
  // The path is converted from UTF-8 to CP932 to match the other texts.
  if (!doc.GetPathName().empty()) lines.push_back(FormatString(ids::TitleTipListFile, {platform::CodePage::FromUtf8(doc.GetPathName())}));
  return Join(lines, "\n");
}
