#include "engine/fileops/copyahead.h"

#include <algorithm>

#include "platform/cpupause.h"
#include "platform/errorcodes.h"
#include "platform/threadpolicy.h"

namespace pelmar {

namespace {

std::atomic<int> g_workersForTesting{-1};

// A worker's side of its copies: no progress, no messages (those belong to the loop's thread,
// which reports each copy's block when it takes it); it stops when the pool stops. A prepared
// copy never replaces, recycles or flushes anything.
class cWorkerContext final : public cTransferContext {
 public:
  explicit cWorkerContext(const std::atomic<bool> &stop) : m_stop(stop) {}
  bool AfterBlock(std::int64_t, bool) override { return m_stop.load(std::memory_order_relaxed); }
  bool Recycle() const override { return false; }
  std::uint32_t MoveToTrash(const QString &, cError *) override { return win::kNotSupported; }
  cPendingFlush *DeferredFlush() override { return nullptr; }

 private:
  const std::atomic<bool> &m_stop;
};

}  // namespace

cCopyAhead::cCopyAhead(cDirectoryTree &tree, cTransferOptions options, int workers)
    : m_tree(tree), m_options(options), m_workerCount(std::max(workers, 1)) {}

cCopyAhead::~cCopyAhead() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_queued.notify_all();
  for (std::thread &worker : m_workers) worker.join();
  // The jobs left go with their unnamed files.
}

void cCopyAhead::SetWorkersForTesting(int workers) { g_workersForTesting = workers; }

int cCopyAhead::WorkersForThisMachine() {
  if (const int forced = g_workersForTesting.load(); forced >= 0) return forced;
  const int cores = int(std::thread::hardware_concurrency());
  return cores <= 1 ? 0 : std::min(cores - 1, kMaxWorkers);
}

void cCopyAhead::Submit(int index, QString source, cRelPath target, std::int64_t size) {
  bool wake = false;
  {
    std::lock_guard lock(m_mutex);
    m_jobs.emplace_back(index, std::move(source), std::move(target), size);
    ++m_queuedCount;
    if (m_workers.empty())
      for (int i = 0; i < m_workerCount; ++i) m_workers.emplace_back([this] { Work(); });
    wake = m_idle > 0;  // a busy worker finds the job by itself: no wake-up to pay for
  }
  if (wake) m_queued.notify_one();
}

std::optional<cPreparedCopy> cCopyAhead::Take(int index) {
  std::unique_lock lock(m_mutex);
  auto job = std::find_if(m_jobs.begin(), m_jobs.end(), [index](const cJob &j) { return j.index == index; });
  if (job == m_jobs.end()) return std::nullopt;
  if (job->state == eState::Queued) {
    m_jobs.erase(job);
    --m_queuedCount;
    return std::nullopt;
  }
  if (job->state != eState::Done) {
    // The node stays where it is while the lock is let go: only Take and DropBelow remove
    // nodes, and both run on this thread.
    lock.unlock();
    SpinUntil(kSpins, [&job] { return job->state.load(std::memory_order_acquire) == eState::Done; });
    lock.lock();
  }
  if (job->state != eState::Done) {
    m_taking = true;
    m_done.wait(lock, [&] { return job->state == eState::Done; });
    m_taking = false;
  }
  std::optional<cPreparedCopy> prepared(std::move(job->result));
  m_jobs.erase(job);
  return prepared;
}

void cCopyAhead::DropBelow(int index) {
  std::list<cJob> dropped;  // closed outside the lock
  {
    std::lock_guard lock(m_mutex);
    for (auto job = m_jobs.begin(); job != m_jobs.end() && job->index < index;) {
      if (job->state == eState::Writing) {
        ++job;
        continue;
      }
      auto next = std::next(job);
      if (job->state == eState::Queued) --m_queuedCount;
      dropped.splice(dropped.end(), m_jobs, job);
      job = next;
    }
  }
}

int cCopyAhead::Waiting() const {
  std::lock_guard lock(m_mutex);
  return int(m_jobs.size());
}

void cCopyAhead::Work() {
  // Each Submit may wake this thread; it must not push the loop off its core to start.
  MarkThisThreadAsThroughputWork();
  cWorkerContext context(m_stop);
  std::unique_lock lock(m_mutex);
  for (;;) {
    auto job = m_jobs.end();
    if (m_queuedCount.load(std::memory_order_relaxed) == 0) {
      // The loop queues the next files soon after it takes the last ones: a short spin first.
      lock.unlock();
      SpinUntil(kSpins, [this] { return m_queuedCount.load(std::memory_order_relaxed) > 0 || m_stop; });
      lock.lock();
    }
    ++m_idle;
    m_queued.wait(lock, [&] {
      if (m_stop) return true;
      // The newest job first: the loop copies the oldest ones itself when it reaches them
      // before a worker did, so the loop and the workers share the files instead of the loop
      // waiting for the one a worker has just begun.
      auto newest = std::find_if(m_jobs.rbegin(), m_jobs.rend(), [](const cJob &j) { return j.state == eState::Queued; });
      if (newest == m_jobs.rend()) return false;
      job = std::prev(newest.base());
      return true;
    });
    --m_idle;
    if (m_stop) return;
    job->state = eState::Writing;
    --m_queuedCount;
    lock.unlock();
    // The job stays in the list while it is written: Take and DropBelow leave it alone.
    cPreparedCopy prepared = m_tree.PreparePut(job->source, job->target, job->size, m_options, context);
    // The source is read and checked: its handle goes here rather than on the loop's thread.
    prepared.Source.Close();
    lock.lock();
    job->result = std::move(prepared);
    job->state.store(eState::Done, std::memory_order_release);
    if (m_taking) m_done.notify_all();
  }
}

}  // namespace pelmar
