/*
 * Blocks SIGINT and SIGTERM in the calling thread, and the waiter thread started after inherits
 * that mask; the waiter stops the token on each signal. The destructor wakes the waiter with its
 * own SIGTERM, then restores the old mask.
 */
#include "cli/StopOnSignal.h"

#include <pthread.h>


StopOnSignal::StopOnSignal(platform::StopToken stop) : m_stop(std::move(stop)) {
  sigemptyset(&m_set);
  sigaddset(&m_set, SIGINT);
  sigaddset(&m_set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &m_set, &m_old);
  m_waiter = std::thread([this] {
    int sig = 0;
    while (sigwait(&m_set, &sig) == 0) {
      if (sig == SIGTERM && m_quit) return;  // our own wake-up
      m_stop.RequestStop();
      m_interrupted = true;
    }
  });
}

StopOnSignal::~StopOnSignal() {
  m_quit = true;
  pthread_kill(m_waiter.native_handle(), SIGTERM);
  m_waiter.join();
  pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
}
