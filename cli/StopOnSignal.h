#pragma once
// Ctrl+C and termination requests set the engine's stop flag while the object
// lives, so that a running search ends and keeps what it found.
#include <atomic>
#include <csignal>
#include <thread>

class StopOnSignal {
 public:
  StopOnSignal();
  ~StopOnSignal();
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

  bool Interrupted() const { return m_interrupted; }

 private:
  sigset_t m_set{}, m_old{};
  std::atomic<bool> m_quit{false};
  std::atomic<bool> m_interrupted{false};
  std::thread m_waiter;
};
