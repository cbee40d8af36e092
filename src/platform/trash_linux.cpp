#include "platform/trash.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/beneath.h"
#include "platform/errorcodes.h"

namespace pelmar {

namespace {

QByteArray Native(const QString &path) { return QFile::encodeName(path); }

// Creates the directory and its missing parents; the last level gets `mode`. Returns 0 or errno.
int MakePath(const QString &path, mode_t mode) {
  struct stat st {};
  if (stat(Native(path).constData(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  const QString parent = QFileInfo(path).path();
  if (parent != path) {
    if (const int err = MakePath(parent, 0777)) return err;
  }
  if (mkdir(Native(path).constData(), mode) != 0 && errno != EEXIST) return errno;
  return 0;
}

// A trash directory with its "files" and "info" subdirectories. Returns 0 or errno.
int PrepareTrash(const QString &trash) {
  if (const int err = MakePath(trash, 0700)) return err;
  if (const int err = MakePath(trash + QStringLiteral("/files"), 0700)) return err;
  return MakePath(trash + QStringLiteral("/info"), 0700);
}

// The trash of the file system at `top` for this user, ready for use; empty with `err` set
// when none can be used.
QString TopTrash(const QString &top, int &err) {
  const QString uid = QString::number(getuid());
  const QString shared = top + QStringLiteral("/.Trash");
  struct stat st {};
  // An administrator's shared trash must be a real directory with the sticky bit.
  if (lstat(Native(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
    const QString mine = shared + QLatin1Char('/') + uid;
    if (PrepareTrash(mine) == 0) return mine;
  }
  const QString own = top + QStringLiteral("/.Trash-") + uid;
  if (lstat(Native(own).constData(), &st) == 0 &&
      (!S_ISDIR(st.st_mode) || st.st_uid != getuid())) {  // a link or somebody else's: refuse
    err = EACCES;
    return {};
  }
  err = PrepareTrash(own);
  return err ? QString() : own;
}

// Writes the .trashinfo record under a free name and returns that name; empty with `err` set
// on failure. The record is created exclusively, which reserves the name.
QString WriteTrashInfo(const QString &trash, const QString &baseName, const QString &recordedPath, int &err) {
  const QByteArray content = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(recordedPath, "/") +
                             "\nDeletionDate=" +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
                             "\n";
  for (int n = 1; n < 10000; ++n) {
    const QString name = n == 1 ? baseName : baseName + QLatin1Char('.') + QString::number(n);
    const QString info = trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
    const int fd = open(Native(info).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      err = errno;
      return {};
    }
    struct stat st {};
    const bool taken = lstat(Native(trash + QStringLiteral("/files/") + name).constData(), &st) == 0;
    const bool written = !taken && write(fd, content.constData(), size_t(content.size())) == content.size();
    const int writeErr = errno;
    close(fd);
    if (written) return name;
    unlink(Native(info).constData());
    if (!taken) {
      err = writeErr ? writeErr : EIO;
      return {};
    }
  }
  err = EEXIST;
  return {};
}

// The device of the path, or of its nearest existing ancestor (the trash may not exist yet).
dev_t DeviceOfNearest(QString path) {
  struct stat st {};
  while (stat(Native(path).constData(), &st) != 0) {
    const QString parent = QFileInfo(path).path();
    if (parent == path) return dev_t(-1);
    path = parent;
  }
  return st.st_dev;
}

}  // namespace

QString HomeTrashDirectory(const cEnvironment &env) {
  QString data = env.Get(QStringLiteral("XDG_DATA_HOME"));
  if (!data.startsWith(QLatin1Char('/'))) {
    QString home = env.Get(QStringLiteral("HOME"));
    if (home.isEmpty()) {
      if (const passwd *pw = getpwuid(getuid())) home = QFile::decodeName(pw->pw_dir);
    }
    data = home + QStringLiteral("/.local/share");
  }
  return data + QStringLiteral("/Trash");
}

QString MountTopOf(const QString &path) {
  QString current = QFileInfo(path).absoluteFilePath();
  struct stat st {};
  if (stat(Native(current).constData(), &st) != 0) return {};
  const dev_t device = st.st_dev;
  while (current != QLatin1String("/")) {
    const QString parent = QFileInfo(current).path();
    if (stat(Native(parent).constData(), &st) != 0 || st.st_dev != device) break;
    current = parent;
  }
  return current;
}

cResult<QString> MoveToTrash(const QString &path, const cEnvironment &env) {
  const QFileInfo info(path);
  const QString absolute = info.absoluteFilePath();
  const QString directory = info.absolutePath();
  // Inside a run's trees the entry is reached without following links on the way.
  const auto place = PlaceOf(absolute);
  if (!place) return place.error();
  struct stat fileSt {};
  if (fstatat(place->fd(), place->name(), &fileSt, AT_SYMLINK_NOFOLLOW) != 0)
    return cError::failed(errorFromErrno(errno), path);

  int err = 0;
  QString trash = HomeTrashDirectory(env);
  QString recorded = absolute;  // the home trash records absolute paths
  if (DeviceOfNearest(trash) == fileSt.st_dev) {
    // Same file system as the home trash: it is used or the move fails; never another trash.
    if ((err = PrepareTrash(trash)) != 0) return cError::failed(errorFromErrno(err), path);
  } else {
    const QString top = MountTopOf(directory);
    if (top.isEmpty()) return cError::failed(win::kPathNotFound, path);
    trash = TopTrash(top, err);
    if (trash.isEmpty()) return cError::failed(errorFromErrno(err), path);
    // A file system's own trash records paths relative to its top directory.
    recorded = top == QLatin1String("/") ? absolute.mid(1) : absolute.mid(top.size() + 1);
  }

  const QString name = WriteTrashInfo(trash, info.fileName(), recorded, err);
  if (name.isEmpty()) return cError::failed(errorFromErrno(err), path);
  const QString target = trash + QStringLiteral("/files/") + name;
  if (renameat(place->fd(), place->name(), AT_FDCWD, Native(target).constData()) != 0) {
    err = errno;
    unlink(Native(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")).constData());
    return cError::failed(errorFromErrno(err), path);
  }
  return target;
}

}  // namespace pelmar
