#pragma once
#include <cstdint>
#include <string>

// One key of a result list's sort order.
struct SortKey {
  std::int32_t nColumn = 0;      // list column, 0-based
  std::int16_t bDescending = 0;  // 1: descending
  std::string strTitle;          // the column's header text (CP932, at most 255 bytes)
};
