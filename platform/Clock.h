#pragma once
#include <cstdint>

namespace platform {

class Clock {
 public:
  // Milliseconds of a monotonic clock; only differences mean anything.
  static std::uint64_t NowMilliseconds();
};

}  // namespace platform
