// One job at a time on a thread of its own, so that the caller can do other work meanwhile: the
// copying syncs the copies made so far while it goes on. The thread is made once and waits
// between jobs. Work the caller may take over when it needs it first is cWorkAhead's
// (workahead.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace pelmar {

class cBackgroundJob {
 public:
  cBackgroundJob();
  // Waits for a job still running, then ends the thread.
  ~cBackgroundJob();
  cBackgroundJob(const cBackgroundJob &) = delete;
  cBackgroundJob &operator=(const cBackgroundJob &) = delete;

  // Starts `job`; the previous job must have been waited for. The job must not throw.
  void Start(std::function<void()> job);
  // Returns once the started job has ended (at once when none was started).
  void Wait();
  // True while a started job has not ended.
  bool Busy() const;

 private:
  void Loop();

  static constexpr int kSpins = 20000;  // up to about a millisecond
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::function<void()> m_job;
  // Set and cleared with the mutex held, so that waiting on m_changed sees every change; read
  // without it by Busy and by Wait's spin.
  std::atomic<bool> m_busy{false};
  bool m_stop = false;
  std::thread m_thread;
};

}  // namespace pelmar
