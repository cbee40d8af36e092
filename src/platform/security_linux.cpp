#include "platform/security.h"

#include <QFile>
#include <acl/libacl.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/beneath.h"
#include "platform/errorcodes.h"

namespace pelmar {

namespace {

bool AclUnsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS; }

// The text of one list of the path: empty for none, for a list equal to the mode bits, and on
// file systems without access lists. Returns 0 or the errno of the failure.
int ReadAclText(const QByteArray &path, acl_type_t type, QByteArray &text) {
  text.clear();
  acl_t acl = acl_get_file(path.constData(), type);
  if (!acl) return AclUnsupported(errno) ? 0 : errno;
  const bool trivial = (type == ACL_TYPE_ACCESS) ? acl_equiv_mode(acl, nullptr) == 0 : acl_entries(acl) <= 0;
  if (!trivial) {
    if (char *t = acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS)) {
      text = QByteArray(t);
      acl_free(t);
    } else {
      const int err = errno;
      acl_free(acl);
      return err;
    }
  }
  acl_free(acl);
  return 0;
}

// Sets one list of the path from its text, or removes it (an empty text: the access list then
// follows the mode bits again). Returns 0 or an errno.
int WriteAclText(const QByteArray &path, acl_type_t type, const QByteArray &text, mode_t mode) {
  if (text.isEmpty()) {
    if (type == ACL_TYPE_DEFAULT) {
      if (acl_delete_def_file(path.constData()) != 0 && !AclUnsupported(errno)) return errno;
      return 0;
    }
    const int extended = acl_extended_file(path.constData());
    if (extended <= 0) return 0;  // nothing to remove (or no lists on this file system)
    acl_t minimal = acl_from_mode(mode);
    if (!minimal) return errno;
    const int rc = acl_set_file(path.constData(), type, minimal);
    const int err = errno;
    acl_free(minimal);
    return rc == 0 ? 0 : err;
  }
  acl_t acl = acl_from_text(text.constData());
  if (!acl) return EINVAL;
  const int rc = acl_set_file(path.constData(), type, acl);
  const int err = errno;
  acl_free(acl);
  return rc == 0 ? 0 : err;
}

std::uint32_t ApplyPermissions(const QByteArray &target, const cSecurityDescriptor &source) {
  if (chmod(target.constData(), mode_t(source.Mode & 07777)) != 0) return errorFromErrno(errno);
  struct stat st {};
  if (stat(target.constData(), &st) != 0) return errorFromErrno(errno);
  int err = WriteAclText(target, ACL_TYPE_ACCESS, source.AccessAcl, mode_t(source.Mode & 0777));
  if (err == 0 && S_ISDIR(st.st_mode)) err = WriteAclText(target, ACL_TYPE_DEFAULT, source.DefaultAcl, 0);
  if (err != 0) return AclUnsupported(err) ? win::kNotSupported : errorFromErrno(err);
  return 0;
}

// One entry opened without following a link (inside a run's trees): the access-list calls and
// chmod work on its /proc name, which leads to exactly this entry, so a link put in its place
// meanwhile is never followed. Outside the trees it is the path as before.
struct cPinned {
  int fd = -1;
  QByteArray native;
  struct stat st {};
  ~cPinned() {
    if (fd >= 0) close(fd);
  }
  bool IsLink() const { return S_ISLNK(st.st_mode); }
};

int Pin(const QString &path, cPinned &pinned) {
  const auto place = PlaceOf(path);
  if (!place) return errnoFromError(place.error().code) ? errnoFromError(place.error().code) : ELOOP;
  if (!place->Confined) {
    pinned.native = QFile::encodeName(path);
    return stat(pinned.native.constData(), &pinned.st) == 0 ? 0 : errno;
  }
  pinned.fd = openat(place->fd(), place->name(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (pinned.fd < 0) return errno;
  if (fstatat(pinned.fd, "", &pinned.st, AT_EMPTY_PATH) != 0) return errno;
  pinned.native = QByteArray("/proc/self/fd/") + QByteArray::number(pinned.fd);
  return 0;
}

std::uint32_t PinFailure(const QString &path, int err) {
  (void)path;
  return err == ELOOP ? win::kCantResolveFilename : errorFromErrno(err);
}

}  // namespace

cResult<cSecurityDescriptor> ReadSecurity(const QString &path) {
  cPinned pinned;
  if (const int err = Pin(path, pinned)) return cError::failed(PinFailure(path, err), path);
  const QByteArray &native = pinned.native;
  const struct stat &st = pinned.st;
  cSecurityDescriptor sd;
  sd.Uid = st.st_uid;
  sd.Gid = st.st_gid;
  sd.Mode = st.st_mode & 07777;
  if (pinned.IsLink()) return sd;  // a link has no access lists of its own
  int err = ReadAclText(native, ACL_TYPE_ACCESS, sd.AccessAcl);
  if (err == 0 && S_ISDIR(st.st_mode)) err = ReadAclText(native, ACL_TYPE_DEFAULT, sd.DefaultAcl);
  if (err != 0) return cError::failed(errorFromErrno(err), path);
  return sd;
}

std::uint32_t TransferSecurity(const QString &source, const QString &target, bool permissions, bool owner) {
  auto sd = ReadSecurity(source);
  if (!sd) return sd.error().code;
  cPinned pinned;
  if (const int err = Pin(target, pinned)) return PinFailure(target, err);
  const QByteArray &native = pinned.native;
  std::uint32_t first = 0;
  if (owner) {
    const struct stat &st = pinned.st;
    if (st.st_uid != sd->Uid || st.st_gid != sd->Gid) {
      const int changed = pinned.fd >= 0 ? fchownat(pinned.fd, "", uid_t(sd->Uid), gid_t(sd->Gid), AT_EMPTY_PATH)
                                         : chown(native.constData(), uid_t(sd->Uid), gid_t(sd->Gid));
      if (changed != 0) first = errorFromErrno(errno);
    }
  }
  if (permissions && !pinned.IsLink()) {
    const std::uint32_t code = ApplyPermissions(native, *sd);
    if (first == 0) first = code;
  }
  return first;
}

cSecurityComparison CompareSecurity(const QString &a, const QString &b) {
  cSecurityComparison result;
  auto sa = ReadSecurity(a);
  auto sb = ReadSecurity(b);
  if (!sa) result.ErrorA = sa.error().code;
  if (!sb) result.ErrorB = sb.error().code;
  result.Succeeded = sa.ok() && sb.ok();
  result.Equal = result.Succeeded && *sa == *sb;
  return result;
}

}  // namespace pelmar
