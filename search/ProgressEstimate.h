#pragma once
// The time estimate and progress bar a progress display derives from the
// command thread's fields.
#include <cstdint>
#include <string>

#include "search/ProgressFields.h"

struct ProgressBar {
  std::uint32_t range;
  std::uint32_t position;
};

class ProgressEstimate {
 public:
  // Seconds still to go at the rate so far, rounded up; 0 before any byte is done.
  static std::uint32_t RemainingSeconds(const ProgressFields& f);
  // "05秒", "01分", "01時間01分" (CP932): hours within the day, two digits each.
  static std::string FormatDuration(std::uint32_t seconds);
  // "%s 中の %s が完了しました" and "推定残り時間:   %s" (CP932).
  static std::string DoneText(const ProgressFields& f);
  static std::string RemainingText(const ProgressFields& f);
  // The bar's range stays within 0..65535.
  static ProgressBar Bar(const ProgressFields& f);
};
