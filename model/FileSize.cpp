/*
 * Converts between a byte count and its typed form with an optional K, M or G suffix.
 * FormatFileSize picks the largest unit that divides the count exactly.
 */
#include "model/FileSize.h"

bool ParseFileSize(const std::string& text, std::uint64_t* bytes) {
  std::string digits = text;
  unsigned shift = 0;
  if (!digits.empty()) {
    switch (digits.back()) {
      case 'k': case 'K': shift = 10; break;
      case 'm': case 'M': shift = 20; break;
      case 'g': case 'G': shift = 30; break;
      default: break;
    }
    if (shift) digits.pop_back();
  }
  // At most 12 digits keeps stoull in range. The digit check also refuses the signs and leading
  // spaces that stoull would accept.
  if (digits.empty() || digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const std::uint64_t n = std::stoull(digits) << shift;
  if (n == 0) return false;
  *bytes = n;
  return true;
}

std::string FormatFileSize(std::uint64_t bytes) {
  if (bytes == 0) return {};
  const char suffixes[] = "GMK";
  // Tries G, then M, then K: 2097152 gives "2M", not "2048K", and 1536 is no whole K, so it gives
  // "1536".
  for (int i = 0; i < 3; ++i) {
    const unsigned shift = 30 - 10 * i;
    const std::uint64_t unit = std::uint64_t{1} << shift;
    // Past 12 digits a suffixed form would not parse back.
    if (bytes % unit == 0 && bytes / unit < 1000000000000ULL) return std::to_string(bytes / unit) + suffixes[i];
  }
  return std::to_string(bytes);
}
