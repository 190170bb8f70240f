#pragma once
// Ctrl+C and termination requests stop the given command's token while the
// object lives, so that a running search ends and keeps what it found.
#include <atomic>
#include <csignal>
#include <thread>

#include "platform/StopToken.h"

class StopOnSignal {
 public:
  explicit StopOnSignal(platform::StopToken stop);
  ~StopOnSignal();
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

  bool Interrupted() const { return m_interrupted; }

 private:
  platform::StopToken m_stop;
  sigset_t m_set{}, m_old{};
  std::atomic<bool> m_quit{false};
  std::atomic<bool> m_interrupted{false};
  std::thread m_waiter;
};
