/*
 * Reads the steady clock in whole milliseconds; changes to the wall clock do not move it.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {

std::uint64_t Clock::NowMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace platform
