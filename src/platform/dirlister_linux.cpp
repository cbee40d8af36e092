#include "platform/dirlister.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/beneath.h"
#include "platform/errorcodes.h"
#include "platform/filetime.h"

namespace pelmar {

void cDirListing::Add(std::string_view name, bool isDirectory, const cListedInfo &info) {
  cEntry e;
  e.Offset = std::uint32_t(m_arena.size());
  e.Length = std::uint32_t(name.size());
  e.IsDirectory = isDirectory;
  e.Info = info;
  m_arena.append(name);
  m_entries.push_back(e);
}

void cDirListing::AddLink(std::string_view name, const cListedInfo &info) {
  Add(name, false, info);
  m_entries.back().IsLink = true;
}

void cDirListing::AddSpecial(std::string_view name) {
  Add(name, false);
  m_entries.back().IsSpecial = true;
}

void cDirListing::Add(QStringView name, bool isDirectory, const cListedInfo &info) {
  const QByteArray utf8 = name.toUtf8();
  Add(std::string_view(utf8.constData(), std::size_t(utf8.size())), isDirectory, info);
}

QString cDirListing::NameString(const cEntry &e) const {
  return QString::fromUtf8(m_arena.data() + e.Offset, qsizetype(e.Length));
}

namespace {

// How one listing reads its entries: the time base and, for local times, the converter.
struct cListingContext {
  eTimeBase TimeBase;
  cLocalTimeConverter Local;
};

cListedInfo InfoFromStat(const struct stat &st, std::string_view name, cListingContext &context) {
  cListedInfo info;
  if (!(st.st_mode & S_IWUSR)) info.FileAttributes |= 0x01;
  if (!name.empty() && name.front() == '.') info.FileAttributes |= 0x02;
  const std::uint64_t utc = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  info.WriteTime = context.TimeBase == eTimeBase::Utc ? utc : context.Local.ToLocal(utc);
  info.Size = std::int64_t(st.st_size);
  return info;
}

// Classifies one entry; stats it only when the entry type does not already say "directory".
// Nothing is followed: a link is stated as the link itself. Returns 0, or the errno of a status
// that could not be read: a listing that misses a file it could not look at would make the
// file look deleted, so that fails the whole listing. An entry that vanished meanwhile is gone.
int AddEntry(int dirFd, const struct dirent *d, cListingContext &context, cDirListing &out) {
  const std::string_view name(d->d_name);
  if (d->d_type == DT_DIR) {
    out.Add(name, true);
    return 0;
  }
  if (d->d_type != DT_REG && d->d_type != DT_LNK && d->d_type != DT_UNKNOWN) {
    out.AddSpecial(name);
    return 0;
  }
  struct stat st {};
  if (fstatat(dirFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(st.st_mode)) {
    out.Add(name, true);
  } else if (S_ISLNK(st.st_mode)) {
    cListedInfo info = InfoFromStat(st, name, context);
    info.FileAttributes = (info.FileAttributes & 0x02) | kLinkAttribute;  // a link has no read-only state
    out.AddLink(name, info);
  } else if (S_ISREG(st.st_mode)) {
    out.Add(name, false, InfoFromStat(st, name, context));
  } else {
    out.AddSpecial(name);
  }
  return 0;
}

}  // namespace

std::uint32_t ListDirectory(const QString &directory, eTimeBase timeBase, cDirListing &out) {
  out.Clear();
  const auto opened = OpenDirectory(directory);
  if (!opened) return opened.error().code;
  const int fd = *opened;
  DIR *dir = fdopendir(fd);
  if (!dir) {
    const int err = errno;
    close(fd);
    return errorFromErrno(err);
  }
  cListingContext context{timeBase, {}};
  errno = 0;
  int err = 0;
  while (const struct dirent *d = readdir(dir)) {
    if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0)
      if ((err = AddEntry(fd, d, context, out)) != 0) break;
    errno = 0;
  }
  if (err == 0) err = errno;
  closedir(dir);
  if (err != 0) {
    out.Clear();
    return errorFromErrno(err);
  }
  return 0;
}

std::uint32_t ListSomeEntries(const QString &directory, const std::vector<std::string_view> &names,
                              eTimeBase timeBase, cDirListing &out) {
  out.Clear();
  const auto opened = OpenDirectory(directory);
  if (!opened) return opened.error().code;
  const int fd = *opened;
  struct dirent d {};
  cListingContext context{timeBase, {}};
  for (const std::string_view name : names) {
    if (name.empty() || name.size() >= sizeof d.d_name) continue;
    std::memcpy(d.d_name, name.data(), name.size());
    d.d_name[name.size()] = '\0';
    d.d_type = DT_UNKNOWN;  // stat it, as a file system without entry types makes the listing do
    if (const int err = AddEntry(fd, &d, context, out)) {
      close(fd);
      out.Clear();
      return errorFromErrno(err);
    }
  }
  close(fd);
  return 0;
}

}  // namespace pelmar
