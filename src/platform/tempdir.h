// The temporary directories of the program. All instances of one user share the root
// $TMPDIR/PelmarTemp-<uid>/ (mode 0700); each instance gets its own directory inside it, made
// by mkdtemp and locked (flock) for the life of the instance so that no other instance cleans
// it away while it is in use. Nothing here follows a symbolic link: the root is refused when it
// is a link or belongs to another user, and removing a tree unlinks links instead of entering them.
// Paths are returned with a trailing separator.
#pragma once

#include <QDateTime>
#include <QString>

#include "platform/environment.h"
#include "platform/result.h"

namespace pelmar {

// The system temporary folder: $TMPDIR when it is an absolute path, otherwise "/tmp".
QString SystemTempFolder(const cEnvironment &env);

// Creates (mode 0700), or checks, the per-user root <systemTemp>/PelmarTemp-<uid>/ and returns
// it. Missing levels of `systemTemp` are created. Refused with the code of ELOOP when the root is
// a symbolic link, of ENOTDIR when it is not a directory and of EACCES when another user owns it;
// a root of ours with other permissions is set back to 0700.
cResult<QString> PrepareTempRoot(const QString &systemTemp);

// Removes everything below `dir`, and then `dir` itself unless `keepDir`; links are removed, never
// followed, and `dir` itself must not be a link. Continues after a failure and returns the first
// one (path and code); a directory that is already gone is not an error.
cError RemoveTreeNoFollow(const QString &dir, bool keepDir);

class cTempDirs {
 public:
  explicit cTempDirs(QString systemTemp) : m_systemTemp(std::move(systemTemp)) {}
  ~cTempDirs();
  cTempDirs(const cTempDirs &) = delete;
  cTempDirs &operator=(const cTempDirs &) = delete;

  // Prepares the root and creates a new instance directory "Dir" + six random characters.
  cError Prepare();

  // The root as prepared, or empty before a successful Prepare.
  const QString &TempRoot() const { return m_root; }

  // The instance directory. With `create`, a directory that has vanished is made again (under the
  // same name when that is free, else under a new one), together with the root. Without
  // `create`, or when the directory cannot be made, the error says why it is not available; it is
  // never an empty or relative path that a caller could write into by mistake.
  cResult<QString> GetInstanceTempDir(bool create);

  // Empties the instance directory (end of a run), keeping the directory itself.
  cError CleanInstanceTempDir();

  // Clean-up at exit: removes the instance directory, then every directory directly in the root
  // that was created more than one day before `now` and is not locked by a running instance,
  // then the files directly in the root, and finally the root when it has become empty. Things
  // that cannot be removed are left silently.
  void CleanAtExit(const QDateTime &now);

 private:
  cError MakeInstanceDir(bool sameName);
  void Unlock();

  QString m_systemTemp;
  QString m_root;
  QString m_instance;
  int m_lockFd = -1;
};

}  // namespace pelmar
