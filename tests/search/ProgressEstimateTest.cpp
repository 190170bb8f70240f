// The time texts and the bar a progress display derives from the fields.
#include "search/ProgressEstimate.h"
#include "SearchTestSupport.h"

namespace searchtest {
namespace {

// Builds fields with only the start time, current time, total bytes and done bytes set, plus
// timing switched on; everything else keeps its default. The times are milliseconds: start 1000
// and now 3000 is 2000 ms for 1000 done bytes, which is 2 ms a byte.
ProgressFields Fields(std::uint32_t start, std::uint32_t now, std::uint64_t total, std::uint64_t done) {
  ProgressFields f;
  f.m_nStartTime = start;
  f.m_nNowTime = now;
  f.m_nTotalBytes = total;
  f.m_nDoneBytes = done;
  f.m_bTiming = 1;
  return f;
}

// Under a minute the text is seconds only; under an hour it is whole minutes, so 75 s drops its 15
// s and shows 01分; from an hour on it is hours and minutes, the hours taken within one day, so
// 90000 s (25 h) shows 01時間00分.
TEST(ProgressEstimate, DurationShowsTheLargestUnitsWithinADay) {
  struct Case {
    std::uint32_t seconds;
    const char* text;
  } cases[] = {
      {0, "00秒"},     {5, "05秒"},           {59, "59秒"},           {60, "01分"},
      {75, "01分"},    {3599, "59分"},        {3600, "01時間00分"},   {3700, "01時間01分"},
      {90000, "01時間00分"},  // 25 hours: the hours within the day
      {86399, "23時間59分"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(ProgressEstimate::FormatDuration(c.seconds)), c.text) << c.seconds;
}

// The time per byte so far, multiplied by the bytes left and rounded up to whole seconds. For
// example, 65536 ms for 2^30 bytes leaves 2^31 bytes, which take 131072 ms and round up to 132 s.
// No done bytes, no elapsed time or nothing left gives 0. Counts beyond 32 bits must not wrap.
TEST(ProgressEstimate, RemainingSecondsFollowTheRateSoFarRoundedUp) {
  struct Case {
    const char* name;
    ProgressFields f;
    std::uint32_t seconds;
  } cases[] = {
      {"nothing done yet", Fields(1000, 9000, 5000, 0), 0},
      {"2 ms a byte, 3000 bytes left", Fields(1000, 3000, 4000, 1000), 6},
      {"1.001 s left rounds up", Fields(0, 1001, 2000, 1000), 2},
      {"exactly 1 s", Fields(0, 1000, 2000, 1000), 1},
      {"all done", Fields(0, 5000, 4000, 4000), 0},
      {"no time passed", Fields(700, 700, 4000, 1000), 0},
      {"counts past 2^31", Fields(0, 65536, 3221225472u, 1073741824u), 132},
      {"counts past 2^32", Fields(0, 1000, 6000000000u, 5000000000u), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressEstimate::RemainingSeconds(c.f), c.seconds) << c.name;

  // The remaining text is a fixed label, padding, then the FormatDuration text: here 2 ms a byte
  // times 3000 bytes is 6 s.
  EXPECT_EQ(Utf8(ProgressEstimate::RemainingText(Fields(1000, 3000, 4000, 1000))), "推定残り時間:   06秒");
  // One byte took 1000 ms and 3999 bytes are left, which is 3999 s, or 1 h 6 min 39 s; once past
  // an hour the seconds are not shown.
  EXPECT_EQ(Utf8(ProgressEstimate::RemainingText(Fields(0, 1000, 4000, 1))), "推定残り時間:   01時間06分");
}

// Each count takes its own unit. 2048 is 2.00 KB, while 512 stays in bytes. 1500000000 / 2^30 =
// 1.397 becomes 1.40 GB, with two decimals.
TEST(ProgressEstimate, DoneTextNamesTheTotalFirst) {
  EXPECT_EQ(Utf8(ProgressEstimate::DoneText(Fields(0, 0, 2048, 512))), "2.00 KB 中の 512 ﾊﾞｲﾄ が完了しました");
  EXPECT_EQ(Utf8(ProgressEstimate::DoneText(Fields(0, 0, 3145728, 0))), "3.00 MB 中の 0 ﾊﾞｲﾄ が完了しました");
  // Searches of several gigabytes.
  EXPECT_EQ(Utf8(ProgressEstimate::DoneText(Fields(0, 0, 3000000000u, 1500000000u))),
            "2.79 GB 中の 1.40 GB が完了しました");
  // Both counts are above 2^32. 5000000000 / 2^30 = 4.657 shows 4.66, and 4500000000 / 2^30 =
  // 4.19.
  EXPECT_EQ(Utf8(ProgressEstimate::DoneText(Fields(0, 0, 5000000000u, 4500000000u))),
            "4.66 GB 中の 4.19 GB が完了しました");
}

// A total up to 65535 is used directly as the range, with the done count as the position. A larger
// total gives range 65535 and a step of total / 65535 in whole numbers, and the position is done /
// step, capped at 65535. For 8 GiB, 8589934592 / 65535 = 131074, and 4294967296 / 131074 = 32767.
TEST(ProgressEstimate, BarRangeStaysWithin65535) {
  struct Case {
    std::uint64_t total, done;
    std::uint32_t range, position;
  } cases[] = {
      {100000, 50000, 65535, 50000},  // 100000 / 65535 is 1 in whole numbers
      {65535, 100, 65535, 100},
      {1000, 250, 1000, 250},
      {0, 0, 0, 0},
      {131070, 65536, 65535, 32768},
      {196605, 196605, 65535, 65535},
      {65536, 65536, 65535, 65535},  // the step is 1: the position is capped
      {4000000000u, 4000000000u, 65535, 65535},
      {8589934592u, 4294967296u, 65535, 32767},  // 8 GiB: the step is 131074
      {8589934592u, 8589934592u, 65535, 65535},
  };
  for (const Case& c : cases) {
    // The times play no part in the bar, so both are 0.
    ProgressBar bar = ProgressEstimate::Bar(Fields(0, 0, c.total, c.done));
    EXPECT_EQ(bar.range, c.range) << c.total << "/" << c.done;
    EXPECT_EQ(bar.position, c.position) << c.total << "/" << c.done;
  }
}

}  // namespace
}  // namespace searchtest
