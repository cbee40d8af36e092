#include "platform/changewatcher.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTimeZone>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace pelmar {
namespace {

// One watched tree: its inotify descriptor (or the listing it compares when polling), its stop
// event and its thread.
class cTreeWatcher {
 public:
  cTreeWatcher(cWatchedTree tree, std::uint32_t mask, int pollIntervalMs, int watchLimit)
      : m_tree(std::move(tree)), m_mask(mask), m_pollIntervalMs(pollIntervalMs), m_watchLimit(watchLimit) {}
  ~cTreeWatcher() { Stop(); }

  // Sets up the notifications; false when the directory cannot be watched at all.
  // `outOfWatches` is called (from any thread) when the kernel's limit is reached and polling
  // takes over.
  bool Start(std::function<void(const QString &)> outOfWatches) {
    m_outOfWatchesNotice = std::move(outOfWatches);
    struct stat st{};
    if (::stat(QFile::encodeName(m_tree.Path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    m_stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stop < 0) return false;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
      SwitchToPolling();
    } else {
      AddTree(m_tree.Path);
      if (m_outOfWatches) SwitchToPolling();
      else if (m_watches.isEmpty()) return false;
    }
    m_thread = std::thread([this] { Loop(); });
    return true;
  }

  void Stop() {
    if (m_thread.joinable()) {
      const std::uint64_t one = 1;
      [[maybe_unused]] ssize_t n = ::write(m_stop, &one, sizeof one);
      m_thread.join();
    }
    if (m_fd >= 0) ::close(m_fd), m_fd = -1;
    if (m_stop >= 0) ::close(m_stop), m_stop = -1;
  }

  // Reads what is queued (or compares the listing) now, in the caller's thread.
  void Collect() {
    QMutexLocker lock(&m_mutex);
    if (m_fd >= 0) ReadEvents();
    else Compare();
    if (m_fd >= 0 && m_rootWd < 0) RestoreRoot();
  }

  cChanges Take() {
    QMutexLocker lock(&m_mutex);
    const cChanges changes = m_changes;
    m_changes = {};
    return changes;
  }

  void SetRunInProgress(bool inProgress) {
    QMutexLocker lock(&m_mutex);
    m_runInProgress = inProgress;
  }

  const cWatchedTree &Tree() const { return m_tree; }

 private:
  // Adds a watch for `dir` and, for a recursive tree, every directory below it (links are not
  // followed). False when a watch could not be added.
  bool AddTree(const QString &dir) {
    if (!AddWatch(dir)) return false;
    if (!m_tree.Recursive) return true;
    QDirIterator it(dir, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
      if (!AddWatch(it.next())) return false;
    return true;
  }

  bool AddWatch(const QString &dir) {
    if (m_watchLimit >= 0 && m_watches.size() >= m_watchLimit) {
      m_outOfWatches = true;
      return false;
    }
    // The tree itself may be named through a link (as a run reads it); links below it are not
    // followed.
    const bool root = dir == m_tree.Path;
    const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(dir).constData(),
                                       m_mask | IN_ONLYDIR | (root ? 0 : IN_DONT_FOLLOW));
    if (wd < 0) {
      if (errno == ENOSPC) {
        m_outOfWatches = true;
        return false;
      }
      return true;  // a directory that vanished meanwhile or cannot be read: go on without it
    }
    m_watches.insert(wd, dir);
    if (root) m_rootWd = wd;
    return true;
  }

  // The tree is no longer at its path (removed, unmounted or renamed away; a watch follows a
  // renamed directory). Its watches are given up, and RestoreRoot looks for it again. Called
  // with m_mutex held.
  void LoseRoot() {
    for (auto it = m_watches.cbegin(); it != m_watches.cend(); ++it) ::inotify_rm_watch(m_fd, it.key());
    m_watches.clear();
    m_rootWd = -1;
  }

  // Watches the tree again once a directory is back at its path (the disk plugged in again, the
  // directory made again). What it holds now is new to us: that counts as a change. Called with
  // m_mutex held.
  void RestoreRoot() {
    struct stat st{};
    if (::stat(QFile::encodeName(m_tree.Path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    AddTree(m_tree.Path);
    if (m_outOfWatches) SwitchToPolling();
    else if (m_rootWd < 0) return;
    Note();
  }

  void Note() {
    if (m_runInProgress) m_changes.DuringRun = true;
    else m_changes.Idle = true;
  }

  // Called with m_mutex held.
  void ReadEvents() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
        at += ssize_t(sizeof(inotify_event) + event->len);
        if (event->mask & IN_IGNORED) {
          m_watches.remove(event->wd);
          if (event->wd == m_rootWd) LoseRoot();
          continue;
        }
        if ((event->mask & IN_MOVE_SELF) && event->wd == m_rootWd) LoseRoot();
        if (m_tree.Recursive && (event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) &&
            event->len > 0) {
          const QString parent = m_watches.value(event->wd);
          if (!parent.isEmpty()) AddTree(parent + u'/' + QFile::decodeName(event->name));
        }
        Note();
      }
      if (m_outOfWatches) {
        SwitchToPolling();
        return;
      }
    }
  }

  // Gives up the notifications and compares listings from now on. Called with m_mutex held
  // (or before the thread starts).
  void SwitchToPolling() {
    if (m_fd >= 0) ::close(m_fd), m_fd = -1;
    m_watches.clear();
    m_listing = Listing();
    if (m_outOfWatchesNotice) m_outOfWatchesNotice(m_tree.Path);
  }

  // The names, sizes and modification times of the tree, for polling.
  QHash<QString, QPair<qint64, qint64>> Listing() const {
    QHash<QString, QPair<qint64, qint64>> listing;
    QDirIterator it(m_tree.Path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    m_tree.Recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
      it.next();
      const QFileInfo info = it.fileInfo();
      // Size, and the modification and status-change times folded into one number.
      const qint64 times = info.lastModified().toMSecsSinceEpoch() ^
                           (info.metadataChangeTime().toMSecsSinceEpoch() << 1);
      listing.insert(info.filePath(), qMakePair(info.size(), times));
    }
    return listing;
  }

  // Called with m_mutex held.
  void Compare() {
    auto listing = Listing();
    if (listing != m_listing) {
      m_listing = std::move(listing);
      Note();
    }
  }

  void Loop() {
    for (;;) {
      int fd;
      bool rootLost;
      {
        QMutexLocker lock(&m_mutex);
        fd = m_fd;
        rootLost = m_rootWd < 0;
      }
      pollfd fds[2] = {{m_stop, POLLIN, 0}, {fd, POLLIN, 0}};
      const int count = fd >= 0 ? 2 : 1;
      // Without notifications (polling, or waiting for the tree to come back) look again after
      // the interval.
      const int ready = ::poll(fds, count, fd >= 0 && !rootLost ? -1 : m_pollIntervalMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || (fds[0].revents & POLLIN)) return;
      Collect();
    }
  }

  cWatchedTree m_tree;
  std::uint32_t m_mask;
  int m_pollIntervalMs;
  int m_watchLimit;
  int m_fd = -1;
  int m_stop = -1;
  int m_rootWd = -1;  // the watch on the tree's own directory; -1 while the tree is gone
  bool m_outOfWatches = false;
  std::function<void(const QString &)> m_outOfWatchesNotice;
  QHash<int, QString> m_watches;
  QHash<QString, QPair<qint64, qint64>> m_listing;
  QMutex m_mutex;
  cChanges m_changes;
  bool m_runInProgress = false;
  std::thread m_thread;
};

class cInotifyWatcher final : public cChangeWatcher {
 public:
  cInotifyWatcher(std::function<void(const QString &)> notice, int pollIntervalMs, int watchLimit)
      : m_notice(std::move(notice)), m_pollIntervalMs(pollIntervalMs), m_watchLimit(watchLimit) {}
  ~cInotifyWatcher() override { StopAll(); }

  void Watch(const QList<cWatchedTree> &trees, bool properties) override {
    StopAll();
    std::uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE |
                         IN_DELETE_SELF | IN_MOVE_SELF;
    if (properties) mask |= IN_ATTRIB;
    for (const cWatchedTree &tree : trees) {
      auto watcher = std::make_unique<cTreeWatcher>(tree, mask, m_pollIntervalMs, m_watchLimit);
      if (!watcher->Start([this](const QString &path) { SayOutOfWatches(path); })) continue;
      watcher->SetRunInProgress(m_runInProgress);
      m_watchers.push_back(std::move(watcher));
    }
  }

  void StopAll() override { m_watchers.clear(); }

  cChanges TakeChanges() override {
    cChanges all;
    for (auto &watcher : m_watchers) {
      const cChanges changes = watcher->Take();
      all.Idle |= changes.Idle;
      all.DuringRun |= changes.DuringRun;
    }
    return all;
  }

  void SetRunInProgress(bool inProgress) override {
    m_runInProgress = inProgress;
    for (auto &watcher : m_watchers) {
      if (!inProgress) watcher->Collect();
      watcher->SetRunInProgress(inProgress);
    }
  }

  QList<cWatchedTree> ActiveTrees() const override {
    QList<cWatchedTree> trees;
    for (const auto &watcher : m_watchers) trees << watcher->Tree();
    return trees;
  }

 private:
  void SayOutOfWatches(const QString &path) {
    if (m_said.exchange(true) || !m_notice) return;
    m_notice(QStringLiteral("The system has run out of change notifications (inotify watches); \"%1\" and any "
                            "further trees are checked for changes every %2 seconds instead. Raising "
                            "fs.inotify.max_user_watches lifts the limit.")
                 .arg(path)
                 .arg(m_pollIntervalMs / 1000.0));
  }

  std::function<void(const QString &)> m_notice;
  int m_pollIntervalMs;
  int m_watchLimit;
  bool m_runInProgress = false;
  std::atomic<bool> m_said{false};
  std::vector<std::unique_ptr<cTreeWatcher>> m_watchers;
};

}  // namespace

std::unique_ptr<cChangeWatcher> MakeInotifyWatcher(std::function<void(const QString &)> notice, int pollIntervalMs) {
  return std::make_unique<cInotifyWatcher>(std::move(notice), pollIntervalMs, -1);
}

std::unique_ptr<cChangeWatcher> MakeInotifyWatcherWithLimit(std::function<void(const QString &)> notice,
                                                            int pollIntervalMs, int watchLimit) {
  return std::make_unique<cInotifyWatcher>(std::move(notice), pollIntervalMs, watchLimit);
}

}  // namespace pelmar
