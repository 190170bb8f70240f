#pragma once
// A manual-reset event that other processes find by its name (a named POSIX
// semaphore). The creator removes the name again when it lets go.
#include <semaphore.h>

#include <string>

namespace platform {

class NamedEvent {
 public:
  NamedEvent() = default;
  ~NamedEvent();
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  // Creates the event unsignalled; a stale event of that name is replaced.
  bool Create(const std::string& name);
  // Opens an existing event; false when there is none of that name.
  bool Open(const std::string& name);
  bool IsValid() const { return m_sem != SEM_FAILED; }

  bool Set();
  // Waits until the event is set, at most timeoutMs milliseconds; the event
  // stays set.
  bool Wait(int timeoutMs);

  // The semaphore name used for an event name.
  static std::string SemaphoreName(const std::string& name);

 private:
  void Close();

  sem_t* m_sem = SEM_FAILED;
  std::string m_created;  // the name to remove at the end, when we made it
};

}  // namespace platform
