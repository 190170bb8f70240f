/*
 * Keeps one shared atomic per name in a process-wide map; each NamedFlag of a name holds that same
 * atomic, so Set, Reset or Create through one handle shows in all the others. Map entries stay
 * until the process ends.
 */
#include "platform/NamedFlag.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct Registry {
  std::mutex mutex;  // guards flags
  std::map<std::string, std::shared_ptr<std::atomic<bool>>> flags;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::shared_ptr<std::atomic<bool>> Lookup(const std::string& name, bool clear) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // operator[] inserts an empty slot for a new name, which the next step fills.
  auto& slot = r.flags[name];
  if (!slot) {
    slot = std::make_shared<std::atomic<bool>>(false);
  } else if (clear) {
    slot->store(false);
  }
  return slot;
}

}  // namespace

NamedFlag NamedFlag::Create(const std::string& name) { return NamedFlag(Lookup(name, true)); }

NamedFlag NamedFlag::OpenOrCreate(const std::string& name) { return NamedFlag(Lookup(name, false)); }

void NamedFlag::Set() {
  if (m_state) m_state->store(true);
}

void NamedFlag::Reset() {
  if (m_state) m_state->store(false);
}

bool NamedFlag::IsSet() const { return m_state && m_state->load(); }

}  // namespace platform
