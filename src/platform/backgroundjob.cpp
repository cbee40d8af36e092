#include "platform/backgroundjob.h"

namespace pelmar {

cBackgroundJob::cBackgroundJob() : m_thread([this] { Loop(); }) {}

cBackgroundJob::~cBackgroundJob() {
  Wait();
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

void cBackgroundJob::Start(std::function<void()> job) {
  {
    std::lock_guard lock(m_mutex);
    m_job = std::move(job);
    m_busy = true;
  }
  m_changed.notify_all();
}

void cBackgroundJob::Wait() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_busy; });
}

bool cBackgroundJob::Busy() {
  std::lock_guard lock(m_mutex);
  return m_busy;
}

void cBackgroundJob::Loop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return m_stop || m_busy; });
    if (m_busy) {
      std::function<void()> job = std::move(m_job);
      lock.unlock();
      job();
      lock.lock();
      m_busy = false;
      m_changed.notify_all();
      continue;
    }
    return;
  }
}

}  // namespace pelmar
