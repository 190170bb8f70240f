/*
 * Turns the command thread's progress fields into what a display shows. The remaining time comes
 * from the rate so far, is written in Japanese units and converted to CP932, and the bar scales
 * byte counts into a 16-bit range.
 */
#include "search/ProgressEstimate.h"

#include <cmath>
#include <cstdio>

#include "framework/StringTable.h"
#include "model/AppHelpers.h"
#include "platform/CodePage.h"

namespace {

std::string TwoDigits(std::uint32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u", n);
  return buf;
}

}  // namespace

std::uint32_t ProgressEstimate::RemainingSeconds(const ProgressFields& f) {
  // Elapsed time per done byte. With start 0, now 10000 and 1000 of 4000 bytes done, the rate is
  // 10 and left is 3000, and ceil(30000 × 0.001) gives 30.
  double rate = f.m_nDoneBytes ? static_cast<double>(f.m_nNowTime - f.m_nStartTime) / f.m_nDoneBytes : 0.0;
  double left = static_cast<double>(f.m_nTotalBytes) - static_cast<double>(f.m_nDoneBytes);
  double seconds = std::ceil(rate * left * 0.001);
  // Done beyond the total makes left negative, which ends at 0.
  return seconds > 0 ? static_cast<std::uint32_t>(seconds) : 0;
}

std::string ProgressEstimate::FormatDuration(std::uint32_t seconds) {
  const std::uint32_t hours = seconds / 3600 % 24, minutes = seconds / 60 % 60, secs = seconds % 60;
  std::string utf8;
  if (seconds >= 3600) utf8 = TwoDigits(hours) + "時間" + TwoDigits(minutes) + "分";
  else if (seconds >= 60) utf8 = TwoDigits(minutes) + "分";
  else utf8 = TwoDigits(secs) + "秒";
  return platform::CodePage::FromUtf8(utf8);
}

std::string ProgressEstimate::DoneText(const ProgressFields& f) {
  return FormatString(ids::DoneOfTotal, {FormatFileSize(static_cast<std::int64_t>(f.m_nTotalBytes)),
                                         FormatFileSize(static_cast<std::int64_t>(f.m_nDoneBytes))});
}

std::string ProgressEstimate::RemainingText(const ProgressFields& f) {
  return FormatString(ids::RemainingTime, {FormatDuration(RemainingSeconds(f))});
}

ProgressBar ProgressEstimate::Bar(const ProgressFields& f) {
  // Totals up to 65535 are the range itself, with done clamped to it.
  if (f.m_nTotalBytes <= 65535) {
    const std::uint64_t done = f.m_nDoneBytes > f.m_nTotalBytes ? f.m_nTotalBytes : f.m_nDoneBytes;
    return {static_cast<std::uint32_t>(f.m_nTotalBytes), static_cast<std::uint32_t>(done)};
  }
  // Above 65535 bytes each bar step covers total/65535 bytes: a total of 131070 gives steps of 2,
  // so 1000 bytes done sit at 500.
  const std::uint64_t step = f.m_nTotalBytes / 65535;
  const std::uint64_t position = f.m_nDoneBytes / step;
  return {65535, position > 65535 ? 65535u : static_cast<std::uint32_t>(position)};
}
