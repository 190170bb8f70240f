#pragma once
// A stop request that everyone holding a copy of the token shares. Once
// requested it stays requested: a token is never cleared, and a new command
// takes a new token.
#include <atomic>
#include <memory>

namespace platform {

class NamedFlag;

class StopToken {
 public:
  // A token nobody can stop (for work that is never cancelled).
  StopToken() = default;
  // A fresh token, not stopped.
  static StopToken Create();

  void RequestStop() const;
  // Tests without waiting.
  bool StopRequested() const { return m_state && m_state->load(std::memory_order_relaxed); }

 private:
  friend class NamedFlag;
  explicit StopToken(std::shared_ptr<std::atomic<bool>> state) : m_state(std::move(state)) {}
  std::shared_ptr<std::atomic<bool>> m_state;
};

}  // namespace platform
