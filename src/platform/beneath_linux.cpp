#include "platform/beneath.h"

#include <QFile>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "platform/errorcodes.h"

namespace pelmar {

cDirFd::~cDirFd() {
  if (m_fd >= 0) ::close(m_fd);
}

int cPlace::fd() const { return Dir ? Dir->fd() : AT_FDCWD; }
int cPlace::NoFollowOpen() const { return Confined ? O_NOFOLLOW : 0; }
int cPlace::NoFollowAt() const { return Confined ? AT_SYMLINK_NOFOLLOW : 0; }

struct cConfinedTree::cState {
  QByteArray root;  // without a trailing separator ("/" stays "/")
  std::shared_ptr<const cDirFd> rootFd;
};

namespace {

// Resolutions only read the registry (shared); registering, reopening and forgetting write it.
std::shared_mutex g_mutex;
std::vector<std::shared_ptr<cConfinedTree::cState>> g_trees;  // guarded by g_mutex
// Changes with every write to the registry and with every ForgetOpenDirectories: a directory
// kept under an older generation is not used again.
std::atomic<std::uint64_t> g_generation{1};

// The parent directory of a thread's last resolution in one tree. Each thread keeps its own:
// the copy loop and the workers ahead of it are in different directories of the same tree,
// and one shared directory would be opened again for nearly every file.
struct cKeptDirectory {
  const cConfinedTree::cState *tree = nullptr;
  std::uint64_t generation = 0;
  QByteArray relative;
  std::shared_ptr<const cDirFd> dir;
};
thread_local std::vector<cKeptDirectory> t_kept;

// This thread's copy of the registry's roots as of `generation`: with it, a path whose parent
// is a kept directory is placed without the registry's lock, whose shared counter every thread
// would otherwise write for every file. `tree` only identifies a tree (it is never followed
// from here); a changed registry changes the generation first.
struct cRootsCopy {
  std::uint64_t generation = 0;
  struct cRoot {
    const cConfinedTree::cState *tree;
    QByteArray root;
  };
  std::vector<cRoot> roots;
};
thread_local cRootsCopy t_roots;

// Called with g_mutex held for writing: every thread's kept directories go out of use, and the
// calling thread (the run's own) closes its own now.
void ForgetKeptDirectoriesLocked() {
  ++g_generation;
  t_kept.clear();
}

// Called with g_mutex held (for reading at least).
void CopyRootsLocked(std::uint64_t generation) {
  if (t_roots.generation == generation) return;
  t_roots.roots.clear();
  for (const auto &tree : g_trees) t_roots.roots.push_back({tree.get(), tree->root});
  t_roots.generation = generation;
}

std::atomic<bool> g_forceWalk{false};

enum class eOpenat2 { Unknown, Present, Missing };
std::atomic<eOpenat2> g_openat2{eOpenat2::Unknown};

cError Failure(int err, const QString &path) { return cError::failed(errorFromErrno(err), path); }

// The path as the system takes it. Every encoding of a Linux locale writes ASCII as ASCII:
// such a path (most are) is narrowed in one pass instead of going through the converter.
QByteArray EncodedPath(const QString &path) {
  const qsizetype n = path.size();
  const char16_t *from = reinterpret_cast<const char16_t *>(path.constData());
  QByteArray encoded(n, Qt::Uninitialized);
  char *to = encoded.data();
  char16_t seen = 0;
  for (qsizetype i = 0; i < n; ++i) {
    seen |= from[i];
    to[i] = char(from[i]);
  }
  return seen < 0x80 ? encoded : QFile::encodeName(path);
}

QByteArray WithoutTrailingSeparators(QByteArray path) {
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

// Where the part of `path` below `root` begins (after the separators that follow the root);
// -1 when the path does not lie in the tree. The part is empty for the root itself.
qsizetype RelativeStart(const QByteArray &root, QByteArrayView path) {
  if (root == "/") {
    if (!path.startsWith('/')) return -1;
  } else if (!path.startsWith(root) || (path.size() > root.size() && path.at(root.size()) != '/')) {
    return -1;
  }
  qsizetype from = root.size();
  while (from < path.size() && path.at(from) == '/') ++from;
  return from;
}

std::shared_ptr<const cDirFd> OpenRoot(const QByteArray &root) {
  const int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? nullptr : std::make_shared<const cDirFd>(fd);
}

// openat2 beneath `dirFd` without links; -1 with errno set. ENOSYS where the kernel lacks it.
int Openat2(int dirFd, const char *relative, int flags) {
  open_how how{};
  how.flags = std::uint64_t(flags | O_CLOEXEC);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  // EAGAIN: a rename somewhere on the way during the resolution; a few more tries, then the
  // failure stands.
  int fd = -1;
  for (int attempt = 0; attempt < 16; ++attempt) {
    fd = int(::syscall(SYS_openat2, dirFd, relative, &how, sizeof how));
    if (fd >= 0 || errno != EAGAIN) break;
  }
  return fd;
}

// One component at a time, each opened with O_NOFOLLOW; a link is refused with ELOOP.
int WalkOpen(int dirFd, const QByteArray &relative, int flags) {
  const QList<QByteArray> parts = relative.split('/');
  int current = ::dup(dirFd);
  if (current < 0) return -1;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QByteArray &part = parts[i];
    if (part.isEmpty() || part == ".") continue;
    if (part == "..") {
      ::close(current);
      errno = ELOOP;
      return -1;
    }
    bool last = true;
    for (qsizetype j = i + 1; j < parts.size(); ++j)
      if (!parts[j].isEmpty() && parts[j] != ".") last = false;
    const int stepFlags = last ? (flags | O_NOFOLLOW) : (O_PATH | O_DIRECTORY | O_NOFOLLOW);
    const int next = ::openat(current, part.constData(), stepFlags | O_CLOEXEC);
    if (next < 0) {
      int err = errno;
      struct stat st {};
      if (err == ENOTDIR && ::fstatat(current, part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(st.st_mode))
        err = ELOOP;
      ::close(current);
      errno = err;
      return -1;
    }
    ::close(current);
    current = next;
  }
  return current;
}

// Opens the directory `relative` (empty: the root itself) beneath `dirFd` for reading.
int OpenBeneath(int dirFd, const QByteArray &relative, int flags) {
  const QByteArray rel = relative.isEmpty() ? QByteArray(".") : relative;
  if (!g_forceWalk.load() && g_openat2.load() != eOpenat2::Missing) {
    const int fd = Openat2(dirFd, rel.constData(), flags);
    if (fd >= 0 || errno != ENOSYS) {
      g_openat2.store(eOpenat2::Present);
      // Leaving the tree (an absolute link or "..") is refused like a link.
      if (fd < 0 && errno == EXDEV) errno = ELOOP;
      return fd;
    }
    g_openat2.store(eOpenat2::Missing);
  }
  return WalkOpen(dirFd, rel, flags);
}

// The tree of `path` (the one with the longest root) and, in `relative`, the part of the path
// below its root. Called with g_mutex held, for every file operation of a run: no copies.
// The entry of `entries` whose root (`rootOf(entry)`) is the longest that holds `path`, the
// first of equal ones, with the rest of `path` in `relative`; nullptr when none holds it. A tree
// registered inside another takes its own paths.
template <class Entries, class RootOf>
const typename Entries::value_type *LongestRootOf(const Entries &entries, RootOf rootOf, QByteArrayView path,
                                                  QByteArrayView &relative) {
  const typename Entries::value_type *best = nullptr;
  qsizetype bestSize = -1;
  for (const auto &entry : entries) {
    const QByteArray &root = rootOf(entry);
    const qsizetype from = RelativeStart(root, path);
    if (from < 0 || root.size() <= bestSize) continue;
    best = &entry;
    bestSize = root.size();
    relative = path.sliced(from);
  }
  return best;
}

cConfinedTree::cState *TreeOf(QByteArrayView path, QByteArrayView &relative) {
  const auto *best = LongestRootOf(g_trees, [](const auto &tree) -> const QByteArray & { return tree->root; }, path,
                                   relative);
  return best ? best->get() : nullptr;
}

// A ".." component is refused even as the last one (it would name a place above).
bool HasDotDot(QByteArrayView relative) {
  qsizetype start = 0;
  while (start <= relative.size()) {
    qsizetype end = relative.indexOf('/', start);
    if (end < 0) end = relative.size();
    if (end - start == 2 && relative.at(start) == '.' && relative.at(start + 1) == '.') return true;
    start = end + 1;
  }
  return false;
}

// The tree of `path` as TreeOf, with its root opened now when it was missing (it did not exist
// when the tree was registered). `lock` holds g_mutex for reading, and is let go meanwhile.
cConfinedTree::cState *TreeWithRoot(QByteArrayView path, QByteArrayView &relative,
                                    std::shared_lock<std::shared_mutex> &lock) {
  cConfinedTree::cState *tree = TreeOf(path, relative);
  if (!tree || tree->rootFd) return tree;
  lock.unlock();
  {
    std::lock_guard exclusive(g_mutex);
    if (cConfinedTree::cState *again = TreeOf(path, relative); again && !again->rootFd)
      again->rootFd = OpenRoot(again->root);
  }
  lock.lock();
  return TreeOf(path, relative);
}

// This thread's kept directory of `tree` when it is `parent` and still current.
std::shared_ptr<const cDirFd> KeptDirectory(const cConfinedTree::cState *tree, QByteArrayView parent,
                                            std::uint64_t generation) {
  for (const cKeptDirectory &kept : t_kept)
    if (kept.tree == tree && kept.generation == generation && kept.relative == parent) return kept.dir;
  return nullptr;
}

// The place of `encoded` from this thread's kept directory of its parent, without the
// registry's lock; nothing when the slow way must decide (another parent, a path at a root,
// a ".." anywhere, a registry changed since).
std::optional<cPlace> KeptPlace(QByteArray &encoded) {
  const std::uint64_t generation = g_generation.load(std::memory_order_acquire);
  if (t_kept.empty() || t_roots.generation != generation) return std::nullopt;
  QByteArrayView relative;
  const cRootsCopy::cRoot *best = LongestRootOf(
      t_roots.roots, [](const cRootsCopy::cRoot &root) -> const QByteArray & { return root.root; }, encoded, relative);
  if (!best || relative.isEmpty() || HasDotDot(relative)) return std::nullopt;
  const qsizetype slash = relative.lastIndexOf('/');
  if (slash < 0) return std::nullopt;
  auto kept = KeptDirectory(best->tree, relative.first(slash), generation);
  if (!kept) return std::nullopt;
  const qsizetype nameAt = relative.data() + slash + 1 - encoded.constData();
  return cPlace{std::move(kept), std::move(encoded), nameAt, true};
}

void KeepDirectory(const cConfinedTree::cState *tree, std::uint64_t generation, QByteArray parent,
                   std::shared_ptr<const cDirFd> dir) {
  std::erase_if(t_kept, [&](const cKeptDirectory &kept) { return kept.tree == tree || kept.generation != generation; });
  t_kept.push_back({tree, generation, std::move(parent), std::move(dir)});
}

}  // namespace

cConfinedTree::cConfinedTree(const QString &root) : m_state(std::make_shared<cState>()) {
  m_state->root = WithoutTrailingSeparators(QFile::encodeName(root));
  m_state->rootFd = OpenRoot(m_state->root);
  std::lock_guard lock(g_mutex);
  g_trees.push_back(m_state);
  ForgetKeptDirectoriesLocked();
}

cConfinedTree::~cConfinedTree() {
  std::lock_guard lock(g_mutex);
  std::erase(g_trees, m_state);
  ForgetKeptDirectoriesLocked();
}

bool cConfinedTree::IsOpen() const {
  std::shared_lock lock(g_mutex);
  return m_state->rootFd != nullptr;
}

bool cConfinedTree::Reopen() {
  std::lock_guard lock(g_mutex);
  m_state->rootFd = OpenRoot(m_state->root);
  ForgetKeptDirectoriesLocked();
  return m_state->rootFd != nullptr;
}

cResult<cPlace> PlaceOf(const QString &path) {
  QByteArray encoded = WithoutTrailingSeparators(EncodedPath(path));
  // The files of one directory: the copy loop and the workers ahead of it place a path each
  // for every file.
  if (auto kept = KeptPlace(encoded)) return std::move(*kept);
  std::shared_lock lock(g_mutex);
  QByteArrayView relative;
  cConfinedTree::cState *tree = TreeOf(encoded, relative);
  if (tree && !relative.isEmpty() && !tree->rootFd) tree = TreeWithRoot(encoded, relative, lock);
  // The root itself is reached as the user wrote it (the run may have to create it first).
  if (!tree || relative.isEmpty()) return cPlace{nullptr, std::move(encoded), 0, false};
  std::shared_ptr<const cDirFd> root = tree->rootFd;
  const std::uint64_t generation = g_generation.load();
  CopyRootsLocked(generation);
  lock.unlock();
  if (HasDotDot(relative)) return Failure(ELOOP, path);
  if (!root) return Failure(ENOENT, path);
  const qsizetype slash = relative.lastIndexOf('/');
  const qsizetype nameAt = relative.data() + slash + 1 - encoded.constData();
  if (slash < 0) return cPlace{std::move(root), std::move(encoded), nameAt, true};
  const QByteArrayView parent = relative.first(slash);
  if (auto kept = KeptDirectory(tree, parent, generation)) return cPlace{std::move(kept), std::move(encoded), nameAt, true};
  QByteArray parentPath = parent.toByteArray();
  const int fd = OpenBeneath(root->fd(), parentPath, O_PATH | O_DIRECTORY);
  if (fd < 0) {
    const int err = errno;
    return Failure(err == ENOENT ? ENOTDIR : err, path);
  }
  auto dir = std::make_shared<const cDirFd>(fd);
  KeepDirectory(tree, generation, std::move(parentPath), dir);
  return cPlace{std::move(dir), std::move(encoded), nameAt, true};
}

cResult<int> OpenDirectory(const QString &path) {
  const QByteArray encoded = WithoutTrailingSeparators(EncodedPath(path));
  std::shared_lock lock(g_mutex);
  QByteArrayView relative;
  cConfinedTree::cState *const tree = TreeWithRoot(encoded, relative, lock);
  if (!tree) {
    lock.unlock();
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure(errno, path);
    return fd;
  }
  if (HasDotDot(relative)) return Failure(ELOOP, path);
  const QByteArray relativePath = relative.toByteArray();
  std::shared_ptr<const cDirFd> root = tree->rootFd;
  lock.unlock();
  if (!root) return Failure(ENOENT, path);
  const int fd = OpenBeneath(root->fd(), relativePath, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return Failure(errno, path);
  return fd;
}

cResult<int> OpenPlaced(const QString &path, int flags, unsigned mode) {
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  const int fd = ::openat(place->fd(), place->name(), flags | O_CLOEXEC | place->NoFollowOpen(), mode_t(mode));
  if (fd < 0) return Failure(errno, path);
  return fd;
}

bool IsConfined(const QString &path) {
  const QByteArray encoded = WithoutTrailingSeparators(EncodedPath(path));
  std::shared_lock lock(g_mutex);
  QByteArrayView relative;
  return TreeOf(encoded, relative) != nullptr;
}

void ForgetOpenDirectories() {
  std::lock_guard lock(g_mutex);
  ForgetKeptDirectoriesLocked();
}

void UseComponentWalkForTesting(bool walk) { g_forceWalk.store(walk); }

}  // namespace pelmar
