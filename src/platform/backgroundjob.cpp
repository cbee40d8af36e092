#include "platform/backgroundjob.h"

#include "platform/cpupause.h"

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
    m_busy.store(true, std::memory_order_relaxed);
  }
  m_changed.notify_all();
}

void cBackgroundJob::Wait() {
  // Jobs are short and the other thread runs on its own core: a short spin saves the two
  // context switches of sleeping and waking for most of them.
  if (SpinUntil(kSpins, [this] { return !Busy(); })) return;
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !Busy(); });
}

bool cBackgroundJob::Busy() const { return m_busy.load(std::memory_order_acquire); }

void cBackgroundJob::Loop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return m_stop || Busy(); });
    if (Busy()) {
      std::function<void()> job = std::move(m_job);
      lock.unlock();
      job();
      lock.lock();
      m_busy.store(false, std::memory_order_release);  // the job's results go with it
      m_changed.notify_all();
      continue;
    }
    return;
  }
}

}  // namespace pelmar
