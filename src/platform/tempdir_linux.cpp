/*
 * Manages the per-user temporary root and each instance's directory through calls relative to
 * opened directory descriptors, so that descending a tree never follows a symbolic link. Prepare
 * creates and checks the root, then makes a mkdtemp directory in it. It keeps that directory open
 * with an exclusive flock in m_lockFd. That lock is how CleanAtExit tells a running instance's
 * directory from a stale one: only a directory whose lock can be taken is removed. Tree removal
 * goes on past failures and keeps the first error.
 */
#include "platform/tempdir.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

constexpr mode_t kPrivateMode = 0700;

cError ErrnoError(int err, const QString &path, const QString &detail = {}) {
  return cError::failed(errorFromErrno(err), path, detail);
}

// Keeps the first error of a sequence of steps that all run.
void Keep(cError &first, cError next) {
  if (first.ok() && !next.ok()) first = std::move(next);
}

// Owns one descriptor and closes it when destroyed. release hands the descriptor out, and the
// receiver must then close it.
class cFd {
 public:
  explicit cFd(int fd = -1) : m_fd(fd) {}
  ~cFd() { if (m_fd >= 0) ::close(m_fd); }
  cFd(const cFd &) = delete;
  cFd &operator=(const cFd &) = delete;
  int get() const { return m_fd; }
  int release() { int fd = m_fd; m_fd = -1; return fd; }
  bool valid() const { return m_fd >= 0; }

 private:
  int m_fd;
};

// "/tmp//" becomes "/tmp", while a lone "/" stays "/".
QString WithoutTrailingSeparator(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

// Opens a directory without following a link. A link fails with errno ELOOP (the kernel says
// ENOTDIR when O_DIRECTORY meets a link, which would hide why it was refused).
int OpenDirAt(int dirFd, const QByteArray &name) {
  const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOTDIR) {
    struct stat st;
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) errno = ELOOP;
    else errno = ENOTDIR;
  }
  return fd;
}

// The names in the directory (without "." and ".."), read through a duplicate of `fd`.
cResult<QList<QByteArray>> ListNames(int fd, const QString &path) {
  // fdopendir takes over the duplicate and closedir closes it, so the caller's descriptor stays
  // open. The duplicate shares the file offset, hence the rewinddir.
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return ErrnoError(errno, path);
  DIR *dir = ::fdopendir(copy);
  if (!dir) {
    const int err = errno;
    ::close(copy);
    return ErrnoError(err, path);
  }
  ::rewinddir(dir);
  QList<QByteArray> names;
  // readdir returns null both at the end and on failure. errno, cleared before each call, tells
  // the two apart.
  errno = 0;
  while (const dirent *entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names.append(name);
    errno = 0;
  }
  const int err = errno;
  ::closedir(dir);
  if (err != 0) return ErrnoError(err, path);
  return names;
}

// Removes everything inside the open directory `fd` (shown as `path`, with trailing separator).
cError RemoveContentsAt(int fd, const QString &path) {
  const auto names = ListNames(fd, path);
  if (!names) return names.error();
  cError first;
  for (const QByteArray &name : *names) {
    // `path` ends in a separator, so each name is appended directly:
    // "/tmp/PelmarTemp-1000/DirAb12cd/" + "x".
    const QString entryPath = path + QFile::decodeName(name);
    struct stat st;
    // The entry is looked at without following a link, so a link to a directory is unlinked as a
    // file below rather than entered. An entry that vanished meanwhile is skipped.
    if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) Keep(first, ErrnoError(errno, entryPath));
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      // The subdirectory is opened relative to this one and emptied first, because AT_REMOVEDIR
      // only removes an empty directory.
      cFd sub(OpenDirAt(fd, name));
      if (!sub.valid()) {
        Keep(first, ErrnoError(errno, entryPath));
        continue;
      }
      Keep(first, RemoveContentsAt(sub.get(), entryPath + u'/'));
      // If entries remained after a failure inside, the removal fails as well, and that error is
      // kept only when no earlier one was.
      if (::unlinkat(fd, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        Keep(first, ErrnoError(errno, entryPath));
    } else if (::unlinkat(fd, name.constData(), 0) != 0 && errno != ENOENT) {
      Keep(first, ErrnoError(errno, entryPath));
    }
  }
  return first;
}

// Opens the per-user root without following a link and checks that it is ours and private.
cResult<int> OpenCheckedRoot(const QString &root, bool repairMode) {
  const QByteArray native = QFile::encodeName(root);
  struct stat linkSt;
  // lstat first, so that a link or non-directory is refused with its own reason before anything is
  // opened.
  if (::lstat(native.constData(), &linkSt) != 0) return ErrnoError(errno, root);
  if (S_ISLNK(linkSt.st_mode))
    return ErrnoError(ELOOP, root, QStringLiteral("the temporary root is a symbolic link"));
  if (!S_ISDIR(linkSt.st_mode))
    return ErrnoError(ENOTDIR, root, QStringLiteral("the temporary root is not a directory"));
  cFd fd(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) return ErrnoError(errno, root);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return ErrnoError(errno, root);
  // The opened directory must be the entry lstat saw, so a root swapped between the two calls is
  // refused.
  if (st.st_dev != linkSt.st_dev || st.st_ino != linkSt.st_ino)
    return ErrnoError(EACCES, root, QStringLiteral("the temporary root was replaced"));
  if (st.st_uid != ::geteuid())
    return ErrnoError(EACCES, root, QStringLiteral("the temporary root belongs to another user"));
  // Only PrepareTempRoot asks for repair. For example, a root found at 0755 is set to 0700, while
  // the clean-up at exit leaves modes alone.
  if (repairMode && (st.st_mode & 07777) != kPrivateMode && ::fchmod(fd.get(), kPrivateMode) != 0)
    return ErrnoError(errno, root);
  // The caller now owns the descriptor.
  return fd.release();
}

// Creation time of an entry (birth time where the file system keeps it, else modification time).
QDateTime CreationTime(int dirFd, const QByteArray &name) {
  // An entry that cannot be examined gives an invalid time, which RemoveStaleDir treats as not
  // stale.
  struct statx stx;
  if (::statx(dirFd, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &stx) != 0)
    return {};
  const statx_timestamp &t = (stx.stx_mask & STATX_BTIME) ? stx.stx_btime : stx.stx_mtime;
  // Whole milliseconds: 12 s and 345678901 ns give 12345 ms.
  return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

// Removes the directory `name` in the root when it is older than `limit` and no instance holds it.
void RemoveStaleDir(int rootFd, const QByteArray &name, const QString &root, const QDateTime &limit) {
  cFd sub(OpenDirAt(rootFd, name));
  if (!sub.valid()) return;
  // The lock taken here is dropped when `sub` closes on return.
  if (::flock(sub.get(), LOCK_EX | LOCK_NB) != 0) return;  // a running instance's directory
  const QDateTime created = CreationTime(rootFd, name);
  if (!created.isValid() || created >= limit) return;
  RemoveContentsAt(sub.get(), root + QFile::decodeName(name) + u'/');
  ::unlinkat(rootFd, name.constData(), AT_REMOVEDIR);
}

}  // namespace

QString SystemTempFolder(const cEnvironment &env) {
  const QString tmp = env.Get(QStringLiteral("TMPDIR"));
  // A relative or empty TMPDIR is ignored. For example, "tmp" gives "/tmp", and "/var/tmp/" gives
  // "/var/tmp".
  return tmp.startsWith(u'/') ? WithoutTrailingSeparator(tmp) : QStringLiteral("/tmp");
}

cResult<QString> PrepareTempRoot(const QString &systemTemp) {
  const QString base = WithoutTrailingSeparator(systemTemp);
  QDir().mkpath(base);  // a failure shows in the mkdir below
  // With base "/" the root is "/PelmarTemp-<uid>", not "//PelmarTemp-<uid>".
  const QString root = (base == u"/" ? QString() : base) + QStringLiteral("/PelmarTemp-") +
                       QString::number(::geteuid());
  // An existing root is accepted here; OpenCheckedRoot then refuses it if it is a link, not a
  // directory, or another user's.
  if (::mkdir(QFile::encodeName(root).constData(), kPrivateMode) != 0 && errno != EEXIST)
    return ErrnoError(errno, root);
  const auto fd = OpenCheckedRoot(root, true);
  if (!fd) return fd.error();
  ::close(*fd);
  return root + u'/';
}

cError RemoveTreeNoFollow(const QString &dir, bool keepDir) {
  const QString path = WithoutTrailingSeparator(dir);
  const qsizetype slash = path.lastIndexOf(u'/');
  // "/tmp/PelmarTemp-1000/DirAb12cd/" splits into parent "/tmp/PelmarTemp-1000" and name
  // "DirAb12cd". "/" or a name without a slash is refused.
  if (slash < 0 || slash == path.size() - 1)
    return ErrnoError(EINVAL, dir, QStringLiteral("not an absolute directory path"));
  const QByteArray parentPath = QFile::encodeName(slash == 0 ? QStringLiteral("/") : path.left(slash));
  const QByteArray name = QFile::encodeName(path.mid(slash + 1));
  // Only the last step is opened without following a link. A missing parent or directory means the
  // tree is already gone.
  cFd parent(::open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent.valid()) return errno == ENOENT ? cError::none() : ErrnoError(errno, dir);
  cFd fd(OpenDirAt(parent.get(), name));
  if (!fd.valid()) return errno == ENOENT ? cError::none() : ErrnoError(errno, dir);
  cError first = RemoveContentsAt(fd.get(), path + u'/');
  if (!keepDir && ::unlinkat(parent.get(), name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
    Keep(first, ErrnoError(errno, dir));
  return first;
}

cTempDirs::~cTempDirs() { Unlock(); }

void cTempDirs::Unlock() {
  if (m_lockFd >= 0) ::close(m_lockFd);
  m_lockFd = -1;
}

cError cTempDirs::Prepare() {
  auto root = PrepareTempRoot(m_systemTemp);
  if (!root) return root.error();
  m_root = *root;
  return MakeInstanceDir(false);
}

cError cTempDirs::MakeInstanceDir(bool sameName) {
  // The old lock is dropped first, so a failure below leaves this instance holding no lock.
  Unlock();
  QByteArray path = QFile::encodeName(WithoutTrailingSeparator(m_instance));
  // The old name is tried only on request and when one exists. Otherwise, or when mkdir fails (for
  // example because the name is taken), mkdtemp replaces the six X characters with a fresh unique
  // name.
  if (!sameName || m_instance.isEmpty() || ::mkdir(path.constData(), kPrivateMode) != 0) {
    path = QFile::encodeName(m_root + QStringLiteral("DirXXXXXX"));
    if (!::mkdtemp(path.data())) return ErrnoError(errno, m_root);
  }
  m_instance = QFile::decodeName(path) + u'/';
  cFd fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) return ErrnoError(errno, m_instance);
  // LOCK_NB: if another process already holds the lock, this fails at once instead of waiting.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return ErrnoError(errno, m_instance);
  m_lockFd = fd.release();
  return {};
}

cResult<QString> cTempDirs::GetInstanceTempDir(bool create) {
  if (!m_instance.isEmpty()) {
    struct stat st;
    const QByteArray path = QFile::encodeName(WithoutTrailingSeparator(m_instance));
    // The directory counts as present only as a real directory, not a link, owned by this user.
    if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
      return m_instance;
    if (!create) return ErrnoError(ENOENT, m_instance);
  } else if (!create) {
    return ErrnoError(ENOENT, m_systemTemp, QStringLiteral("no instance directory was prepared"));
  }
  // The root is prepared again because it may have gone along with the instance directory.
  auto root = PrepareTempRoot(m_systemTemp);
  if (!root) return root.error();
  m_root = *root;
  if (cError err = MakeInstanceDir(true)) return err;
  return m_instance;
}

cError cTempDirs::CleanInstanceTempDir() {
  auto dir = GetInstanceTempDir(false);
  if (!dir) return dir.error();
  return RemoveTreeNoFollow(*dir, true);
}

void cTempDirs::CleanAtExit(const QDateTime &now) {
  // The instance directory is removed while still locked. Clearing m_instance then makes
  // GetInstanceTempDir report that no directory was prepared.
  if (!m_instance.isEmpty()) RemoveTreeNoFollow(m_instance, false);
  Unlock();
  m_instance.clear();
  if (m_root.isEmpty()) return;
  const auto rootFd = OpenCheckedRoot(WithoutTrailingSeparator(m_root), false);
  if (!rootFd) return;
  cFd root(*rootFd);
  const auto names = ListNames(root.get(), m_root);
  if (!names) return;
  // For example, at noon, a directory created before noon of the previous day is stale.
  const QDateTime limit = now.addDays(-1);
  for (const QByteArray &name : *names) {
    struct stat st;
    if (::fstatat(root.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Anything else directly in the root, links included, is unlinked with no age or lock check.
    if (S_ISDIR(st.st_mode))
      RemoveStaleDir(root.get(), name, m_root, limit);
    else
      ::unlinkat(root.get(), name.constData(), 0);
  }
  ::rmdir(QFile::encodeName(WithoutTrailingSeparator(m_root)).constData());
}

}  // namespace pelmar
