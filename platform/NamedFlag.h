#pragma once
// Process-wide named manual-reset flags (the stand-in for named events).
#include <atomic>
#include <memory>
#include <string>

#include "platform/StopToken.h"

namespace platform {

class NamedFlag {
 public:
  NamedFlag() = default;

  // Creates the flag unsignalled; an existing flag of that name is cleared.
  static NamedFlag Create(const std::string& name);
  // Opens the flag of that name, creating it unsignalled when it does not exist.
  static NamedFlag OpenOrCreate(const std::string& name);

  bool IsValid() const { return m_state != nullptr; }
  void Set();
  void Reset();
  // Tests without waiting.
  bool IsSet() const;
  // The flag as a stop token for the engine's scans. Unlike a token of its
  // own, re-creating the flag by name clears it.
  StopToken Token() const { return StopToken(m_state); }

 private:
  explicit NamedFlag(std::shared_ptr<std::atomic<bool>> state) : m_state(std::move(state)) {}
  std::shared_ptr<std::atomic<bool>> m_state;
};

}  // namespace platform
