#include "platform/workahead.h"

#include <algorithm>

#include "platform/cpupause.h"

namespace pelmar {

cWorkAhead::cWorkAhead() : m_thread([this] { Loop(); }) {}

cWorkAhead::~cWorkAhead() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    m_queue.clear();
    m_queued.store(false, std::memory_order_relaxed);
  }
  m_wake.notify_all();
  m_thread.join();  // after the piece it is running, if any
}

cWorkAhead::cHandle cWorkAhead::Post(std::function<void()> work, bool urgent) {
  auto job = std::make_shared<cJob>();
  job->m_work = std::move(work);
  {
    std::lock_guard lock(m_mutex);
    if (urgent) m_queue.push_front(job);
    else m_queue.push_back(job);
    m_queued.store(true, std::memory_order_release);
  }
  m_wake.notify_one();
  return job;
}

cWorkAhead::cHandle cWorkAhead::TakeLocked(std::deque<cHandle>::iterator at) {
  cHandle job = std::move(*at);
  m_queue.erase(at);
  m_queued.store(!m_queue.empty(), std::memory_order_relaxed);
  job->m_state.store(cJob::kRunning, std::memory_order_relaxed);
  return job;
}

void cWorkAhead::Run(const cHandle &job) {
  job->m_work();
  job->m_work = nullptr;  // what it holds goes now, not with the last handle
  {
    // Under the mutex, so that a Finish between its check and its wait cannot miss the change.
    std::lock_guard lock(m_mutex);
    job->m_state.store(cJob::kDone, std::memory_order_release);
  }
  m_done.notify_all();
}

bool cWorkAhead::RunHereIfQueued(const cHandle &job) {
  {
    std::lock_guard lock(m_mutex);
    if (job->m_state.load(std::memory_order_relaxed) != cJob::kQueued) return false;
    TakeLocked(std::find(m_queue.begin(), m_queue.end(), job));
  }
  Run(job);
  return true;
}

bool cWorkAhead::RunNextHere() {
  cHandle job;
  {
    std::lock_guard lock(m_mutex);
    if (m_queue.empty()) return false;
    job = TakeLocked(m_queue.begin());
  }
  Run(job);
  return true;
}

void cWorkAhead::Finish(std::initializer_list<cHandle> jobs) {
  for (const cHandle &job : jobs)
    if (job) RunHereIfQueued(job);
  for (const cHandle &job : jobs)
    if (job) Finish(job);
}

void cWorkAhead::Finish(const cHandle &job) {
  if (job->m_state.load(std::memory_order_acquire) == cJob::kDone || RunHereIfQueued(job)) return;
  // The worker runs it: meanwhile this thread runs the pieces queued after it, so that the two
  // threads share them instead of one waiting for the other.
  const auto done = [&job] { return job->m_state.load(std::memory_order_acquire) == cJob::kDone; };
  while (!done() && RunNextHere()) {
  }
  // Pieces are short and the worker has its own core: a short spin saves the two context
  // switches of sleeping and waking for most of them.
  if (SpinUntil(kSpins, done)) return;
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, done);
}

void cWorkAhead::Loop() {
  for (;;) {
    // The caller posts the next piece soon after taking one: spin a little before sleeping.
    SpinUntil(kSpins, [this] { return m_queued.load(std::memory_order_acquire) || m_stop; });
    cHandle job;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
      if (m_stop) return;
      job = TakeLocked(m_queue.begin());
    }
    Run(job);
  }
}

}  // namespace pelmar
