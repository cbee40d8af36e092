#include "platform/fsidentity.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <cstring>

namespace pelmar {

QString FileSystemIdentity(const QString &path) {
  QString probe = path;
  for (;;) {
    const QByteArray native = probe.toUtf8();
    struct statfs fs {};
    struct stat st {};
    if (statfs(native.constData(), &fs) == 0 && stat(native.constData(), &st) == 0) {
      int fsid[2] = {0, 0};
      static_assert(sizeof(fs.f_fsid) == sizeof(fsid));
      std::memcpy(fsid, &fs.f_fsid, sizeof(fsid));
      // The file system's own id where it has one (derived from its UUID on most disk file
      // systems); the device number otherwise.
      if (fsid[0] != 0 || fsid[1] != 0)
        return QStringLiteral("fsid %1:%2 type %3")
            .arg(unsigned(fsid[0]), 8, 16, QChar(u'0'))
            .arg(unsigned(fsid[1]), 8, 16, QChar(u'0'))
            .arg(qulonglong(fs.f_type), 0, 16);
      return QStringLiteral("dev %1:%2 type %3")
          .arg(major(st.st_dev))
          .arg(minor(st.st_dev))
          .arg(qulonglong(fs.f_type), 0, 16);
    }
    if (probe.isEmpty() || probe == u"/") return {};
    const qsizetype cut = probe.lastIndexOf(u'/', probe.endsWith(u'/') ? -2 : -1);
    probe = cut <= 0 ? QStringLiteral("/") : probe.left(cut);
  }
}

}  // namespace pelmar
