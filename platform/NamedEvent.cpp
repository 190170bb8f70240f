/*
 * Holds one named semaphore per object: Create and Open each call Close first, Set posts only
 * while the count is zero, and Wait takes one unit and puts it back so the event stays signalled
 * for other waiters.
 */
#include "platform/NamedEvent.h"

#include <fcntl.h>

#include <cerrno>
#include <ctime>

namespace platform {

NamedEvent::~NamedEvent() { Close(); }

// A semaphore name may hold a slash only at its start, so "app/stop" becomes "/app_stop".
std::string NamedEvent::SemaphoreName(const std::string& name) {
  std::string out = "/";
  for (char c : name) out += (c == '/') ? '_' : c;
  return out;
}

void NamedEvent::Close() {
  if (m_sem != SEM_FAILED) sem_close(m_sem);
  m_sem = SEM_FAILED;
  if (!m_created.empty()) sem_unlink(m_created.c_str());
  m_created.clear();
}

bool NamedEvent::Create(const std::string& name) {
  Close();
  std::string sem = SemaphoreName(name);
  // A semaphore left by a process that died would start out set.
  sem_unlink(sem.c_str());
  m_sem = sem_open(sem.c_str(), O_CREAT | O_EXCL, 0600, 0);
  if (m_sem == SEM_FAILED) return false;
  m_created = sem;
  return true;
}

bool NamedEvent::Open(const std::string& name) {
  Close();
  m_sem = sem_open(SemaphoreName(name).c_str(), 0);
  return m_sem != SEM_FAILED;
}

bool NamedEvent::Set() {
  if (m_sem == SEM_FAILED) return false;
  int value = 0;
  // A count above zero means the event is already set; posting again would pile up extra units.
  if (sem_getvalue(m_sem, &value) == 0 && value > 0) return true;
  return sem_post(m_sem) == 0;
}

bool NamedEvent::Wait(int timeoutMs) {
  if (m_sem == SEM_FAILED) return false;
  timespec until{};
  clock_gettime(CLOCK_REALTIME, &until);
  until.tv_sec += timeoutMs / 1000;
  until.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
  // Carry: 0.7 s past the second plus a 500 ms timeout gives 1.2e9 ns, so one second moves over.
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  int rc;
  do {
    rc = sem_timedwait(m_sem, &until);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return false;
  // Manual reset: what the wait took is given back.
  sem_post(m_sem);
  return true;
}

}  // namespace platform
