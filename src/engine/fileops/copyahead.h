// cCopyAhead: the content of small new files written ahead of the copy loop on a small pool of
// threads, while the loop itself stays the only one that names files, logs and counts.
//
// A first backup of many small files spends most of its time in the system calls of each copy
// (opening the source, creating the file, moving the bytes, setting the stamps). The copy loop
// hands the next few new files to this object (those of later folders once their directories
// are made, directoriesahead.h); a worker writes each one into a file without a name
// (copyfile.h PrepareCopy). When the loop reaches such a
// file it takes the prepared copy and names it (cDirectoryTree::PutPrepared), so every entry of
// the log, every counter and every name appears in the order of a run without workers. A copy
// the loop never takes (a cancelled run, a file skipped after an error's decision) is dropped
// with its unnamed file: nothing of it ever carries a name.
#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "destinations/directorytree.h"

namespace pelmar {

class cCopyAhead {
 public:
  // Copies into `tree` with `options`; `workers` threads, started with the first Submit.
  cCopyAhead(cDirectoryTree &tree, cTransferOptions options, int workers);
  // Stops the workers (a copy being written stops at its next block) and drops every prepared
  // copy not taken.
  ~cCopyAhead();
  cCopyAhead(const cCopyAhead &) = delete;
  cCopyAhead &operator=(const cCopyAhead &) = delete;

  // The number of workers of a run's copy loop: one per core beyond the loop's own, at most
  // kMaxWorkers; 0 on a single core, where nothing runs ahead. SetWorkersForTesting overrides
  // it (-1 gives the machine's number back).
  static int WorkersForThisMachine();
  static void SetWorkersForTesting(int workers);
  static constexpr int kMaxWorkers = 3;

  // Queues the copy of candidate `index` (indexes rise from call to call): the local file
  // `source` to `target` of the tree, `size` as the search saw it.
  void Submit(int index, QString source, cRelPath target, std::int64_t size);
  // The prepared copy of `index`, waiting while a worker writes it. Nothing when `index` was
  // not queued, or when no worker had started it yet (it is withdrawn: the caller copies the
  // file itself).
  std::optional<cPreparedCopy> Take(int index);
  // Drops the copies of indexes below `index` that were not taken and are not being written.
  void DropBelow(int index);
  // The copies queued or prepared and not taken.
  int Waiting() const;

 private:
  enum class eState { Queued, Writing, Done };
  struct cJob {
    cJob(int i, QString s, cRelPath t, std::int64_t n) : index(i), source(std::move(s)), target(std::move(t)), size(n) {}
    int index;
    QString source;
    cRelPath target;
    std::int64_t size;
    // Changed under m_mutex; read without it only by the spins before a wait.
    std::atomic<eState> state{eState::Queued};
    cPreparedCopy result;
  };
  void Work();
  // A copy takes tens of microseconds, a sleep and a wake-up about as long on a virtual machine:
  // a waiting thread spins this many pauses (up to about 200 microseconds) before it sleeps.
  static constexpr int kSpins = 4000;

  cDirectoryTree &m_tree;
  const cTransferOptions m_options;
  const int m_workerCount;
  mutable std::mutex m_mutex;
  std::condition_variable m_queued;  // a job queued, or stop
  std::condition_variable m_done;    // a job written
  std::list<cJob> m_jobs;            // in index order; guarded by m_mutex
  int m_idle = 0;                    // workers waiting for a job; guarded by m_mutex
  std::atomic<int> m_queuedCount{0};  // jobs in state Queued; changed under m_mutex
  bool m_taking = false;             // Take waits for a job; guarded by m_mutex
  std::atomic<bool> m_stop{false};
  std::vector<std::thread> m_workers;
};

}  // namespace pelmar
