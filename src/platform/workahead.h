// Work done ahead of need on one worker thread, in the order posted, where the caller may take
// any piece over when it needs it: Finish runs a piece on the calling thread when the worker
// has not started it; when the worker has, the caller runs the pieces still queued until the
// worker is done with it, then waits. So the caller never waits for work queued before its
// own, and two threads share the work however it falls.
//
// The search lists the directories it will come to next this way while it compares the pairs
// of the current one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>

namespace pelmar {

class cWorkAhead {
 public:
  class cJob;
  using cHandle = std::shared_ptr<cJob>;

  cWorkAhead();
  // Drops the pieces not started, waits for the one running, and ends the thread.
  ~cWorkAhead();
  cWorkAhead(const cWorkAhead &) = delete;
  cWorkAhead &operator=(const cWorkAhead &) = delete;

  // Queues `work` (which must not throw) at the end, or at the front when `urgent`.
  cHandle Post(std::function<void()> work, bool urgent = false);
  // Returns once `job` has run: on this thread when it was still queued. While the worker runs
  // it, this thread runs other queued pieces, in the worker's order.
  void Finish(const cHandle &job);
  // Finish for several: first runs here those still queued, then waits for the others.
  void Finish(std::initializer_list<cHandle> jobs);

 private:
  void Loop();
  bool RunHereIfQueued(const cHandle &job);
  // Runs the piece the worker would take next on this thread; false when none is queued.
  bool RunNextHere();
  // The queued piece at `at`, out of the queue and marked as running; called with m_mutex held.
  cHandle TakeLocked(std::deque<cHandle>::iterator at);
  // Runs a taken piece on the calling thread and wakes whoever waits for it.
  void Run(const cHandle &job);

  static constexpr int kSpins = 20000;  // up to about a millisecond
  std::mutex m_mutex;
  std::condition_variable m_wake;  // the worker: work queued or stop
  std::condition_variable m_done;  // Finish: a piece has run
  std::deque<cHandle> m_queue;
  std::atomic<bool> m_queued{false};  // m_queue is not empty; read without the mutex by the spin
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class cWorkAhead::cJob {
  friend class cWorkAhead;
  enum eState { kQueued, kRunning, kDone };
  std::function<void()> m_work;
  std::atomic<eState> m_state{kQueued};
};

}  // namespace pelmar
