// Paths of a run's trees resolved beneath their roots without following symbolic links.
//
// A run registers its source and destination roots as confined trees (cConfinedTree). From
// then on every file operation of the platform layer on a path inside one of them resolves that
// path from a descriptor of the root with openat2(RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS), or,
// where the kernel lacks openat2, by opening one component at a time with O_NOFOLLOW. A link
// anywhere below the root, a ".." component, or a component that leads out of the tree makes
// the operation fail with 1921 (win::kCantResolveFilename) before anything is touched; the last
// component is then handled by the operation itself with the "*at" calls and their no-follow
// flags, so that a link there is worked on as a link (or refused) and never followed. The root
// itself is opened once, as the user wrote it (a root that is a link is the user's choice).
//
// Paths outside every registered tree (profiles, logs, the temporary directory, the trash)
// resolve as before: their place is the whole path relative to the current directory.
//
// Each thread keeps the parent directory of its last resolution in each tree open, so that the
// files of one directory cost one resolution together, not one each. A kept descriptor follows
// its directory wherever it is moved, so it goes out of use (ForgetOpenDirectories) when a
// directory is removed and between the phases of a run; the window in which a moved directory
// is still written to is the handling of the files of that one directory. The calling thread
// closes its own kept descriptors at once; another thread closes its own at its next
// resolution or when it ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/result.h"

namespace pelmar {

// An owned file descriptor of a directory.
class cDirFd {
 public:
  explicit cDirFd(int fd) : m_fd(fd) {}
  ~cDirFd();
  cDirFd(const cDirFd &) = delete;
  cDirFd &operator=(const cDirFd &) = delete;
  int fd() const { return m_fd; }

 private:
  int m_fd;
};

// Where an operation on one path takes place: a directory descriptor and the name of the entry
// in it. For a path outside every confined tree, `Dir` is empty, fd() is AT_FDCWD and `Name`
// the whole path.
struct cPlace {
  std::shared_ptr<const cDirFd> Dir;
  QByteArray Path;         // the whole path as the system takes it
  qsizetype NameAt = 0;    // where the name of the entry begins in Path
  bool Confined = false;  // the path lies in a confined tree: links are never followed

  int fd() const;
  // The entry's name: the end of Path, so that no copy of it is made.
  const char *name() const { return Path.constData() + NameAt; }
  // O_NOFOLLOW for a confined place, 0 otherwise (the open flags of the last component).
  int NoFollowOpen() const;
  // AT_SYMLINK_NOFOLLOW for a confined place, 0 otherwise (the flags of fstatat, utimensat).
  int NoFollowAt() const;
};

// Registers `root` (an absolute directory path) as a confined tree while the object lives.
// Trees may not nest usefully: a path belongs to the tree with the longest matching root.
class cConfinedTree {
 public:
  explicit cConfinedTree(const QString &root);
  ~cConfinedTree();
  cConfinedTree(const cConfinedTree &) = delete;
  cConfinedTree &operator=(const cConfinedTree &) = delete;

  // False when the root could not be opened (it does not exist yet, for example); the tree is
  // registered anyway: operations inside it then fail like the root itself (path not found)
  // until Reopen succeeds.
  bool IsOpen() const;
  // Opens the root again (after the run created it).
  bool Reopen();

  // The registry's record of the tree (defined by the platform layer).
  struct cState;

 private:
  std::shared_ptr<cState> m_state;
};

// The place of `path`: inside a confined tree the parent directory opened beneath its root
// without following any link, and the last component; outside, the path itself. Fails with
// 1921 when a component below the root is a link or ".." or leads outside, with 3 (path not
// found) when a directory of the way does not exist, or the system's code otherwise. The root
// itself resolves as written (not confined), so that a run can create it.
cResult<cPlace> PlaceOf(const QString &path);

// Opens the directory `path` itself for reading (listing, flushing): beneath its tree's root
// without following links when it lies in a confined tree, plainly otherwise. Returns the
// descriptor (the caller closes it) or the failure, as PlaceOf.
cResult<int> OpenDirectory(const QString &path);

// Opens `path` with `flags` (O_CLOEXEC added; O_NOFOLLOW too inside a confined tree, so that a
// link there fails with 1921 instead of being opened through) and `mode` for a new file.
// Returns the descriptor (the caller closes it) or the failure.
cResult<int> OpenPlaced(const QString &path, int flags, unsigned mode = 0);

// Whether `path` lies inside a confined tree.
bool IsConfined(const QString &path);

// Drops the open directory descriptors kept for the trees (after a directory was removed, at
// the end of a phase of a run).
void ForgetOpenDirectories();

// For tests: resolve by the component walk even where openat2 exists.
void UseComponentWalkForTesting(bool walk);

}  // namespace pelmar
