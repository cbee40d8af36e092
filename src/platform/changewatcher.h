// Watching directory trees for changes (the change monitor of the automatic runs). One watcher
// thread per tree waits for the kernel's change notifications and only sets a flag, which the
// main thread takes with TakeChanges.
//
// Changes seen while a run is in progress are counted apart from the others, so that the caller
// can tell a change made by the user from the run's own writes (see TakeChanges).
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace pelmar {

struct cWatchedTree {
  QString Path;            // absolute directory
  bool Recursive = false;  // with all subdirectories
  bool operator==(const cWatchedTree &) const = default;
};

struct cChanges {
  bool Idle = false;       // a change was seen while no run was in progress
  bool DuringRun = false;  // a change was seen while a run was in progress
  bool Any() const { return Idle || DuringRun; }
};

class cChangeWatcher {
 public:
  virtual ~cChangeWatcher() = default;
  // Stops the trees watched so far and starts one watcher per tree. `properties`: changes of
  // attributes and permissions count too, not only names and contents. A tree that cannot be
  // watched (it does not exist) is dropped at once and reports nothing. A tree that goes away
  // later (removed, unmounted, renamed) is looked for again and watched once it is back; its
  // going and its coming back both count as changes.
  virtual void Watch(const QList<cWatchedTree> &trees, bool properties) = 0;
  // Stops and joins every watcher; nothing is reported afterwards.
  virtual void StopAll() = 0;
  // The changes seen since the last call, and clears them.
  virtual cChanges TakeChanges() = 0;
  // Marks the start and the end of a run. At the end, notifications still queued from the run's
  // writes are first collected and counted as seen during the run.
  virtual void SetRunInProgress(bool inProgress) = 0;
  // The trees being watched now (those that could be set up).
  virtual QList<cWatchedTree> ActiveTrees() const = 0;
};

// inotify, recursive by adding a watch for every subdirectory (and for new ones as they
// appear). When the kernel runs out of watches (the per-user limit), the tree is watched by
// comparing listings every `pollIntervalMs` instead; `notice` is called once per watcher object
// (from a watcher thread) with a message that says so.
std::unique_ptr<cChangeWatcher> MakeInotifyWatcher(std::function<void(const QString &)> notice,
                                                   int pollIntervalMs = 5000);

// The same watcher with a fixed budget of inotify watches per tree (tests of the fallback).
std::unique_ptr<cChangeWatcher> MakeInotifyWatcherWithLimit(std::function<void(const QString &)> notice,
                                                            int pollIntervalMs, int watchLimit);

}  // namespace pelmar
