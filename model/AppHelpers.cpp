/*
 * Text helpers for CP932 strings that step through characters with platform::CountedCharLength, so
 * a double-byte pair is handled as one character. Sizes are formatted with locale-free two-decimal
 * numbers. File names are cut at the last separator byte. A per-character replacement compares
 * whole characters against a set.
 */
#include "model/AppHelpers.h"

#include <charconv>

#include "platform/LeadByte.h"
#include "platform/PathNames.h"

namespace {

constexpr char kBytesUnit[] = " \xCA\xDE\xB2\xC4";  // " ﾊﾞｲﾄ" in CP932

// Fixed two decimals without the locale's decimal mark.
std::string TwoDecimals(double value) {
  char buffer[64];
  // std::to_chars ignores the locale; if it fails, the number is an empty string.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::size_t CharLength(std::string_view text, std::size_t i) {
  return platform::CountedCharLength(reinterpret_cast<const unsigned char*>(text.data()) + i, text.size() - i);
}

bool ContainsChar(std::string_view set, std::string_view ch) {
  for (std::size_t i = 0; i < set.size();) {
    std::size_t n = CharLength(set, i);
    if (set.substr(i, n) == ch) return true;
    i += n;
  }
  return false;
}

}  // namespace

// Example: 1500 is at least 1000, so it is shown as 1500 / 1024, giving 1.46 KB. 999999 gives
// 976.56 KB.
std::string FormatFileSize(std::int32_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + kBytesUnit;
  if (bytes < 1000000) return TwoDecimals(bytes / 1024.0) + " KB";
  if (bytes < 1000000000) return TwoDecimals(bytes / 1048576.0) + " MB";
  return TwoDecimals(bytes / 1073741824.0) + " GB";
}

std::string GetFileNamePart(std::string_view path) {
  // Under the counting rule the separator byte is never a trail byte.
  static_assert(!platform::IsCountedPair(0x81, platform::PathNames::kSeparator));
  // A byte search is enough because the separator is not a trail byte of a pair, as the
  // static_assert checks for lead byte 0x81.
  std::size_t p = path.rfind(platform::PathNames::kSeparator);
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ReplaceEachChar(std::string_view text, std::string_view charSet, std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = CharLength(text, i);
    std::string_view ch = text.substr(i, n);
    // Whole characters are compared, so a single byte in charSet does not match the trail byte of
    // a pair. Each character scans the whole set.
    if (ContainsChar(charSet, ch))
      out += replacement;
    else
      out += ch;
    i += n;
  }
  return out;
}
