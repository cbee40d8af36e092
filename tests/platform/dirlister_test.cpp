/*
 * Tests directory listing on real temporary folders. ListDirectory fills a cDirListing with each
 * entry's kind, size, write time and attribute bits, listing links as links without following
 * them. It also clears old entries when a listing fails. Further tests check the codes for a
 * missing path and for a file given as a folder, and the shift of write times under a local time
 * base. They also cover FileSystemIdentity across paths on one file system, and check that
 * ListSomeEntries reports for chosen names exactly what the whole listing reports.
 */
#include "platform/dirlister.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>
#include <sys/stat.h>

#include "platform/errorcodes.h"
#include "platform/filetime.h"
#include "platform/fsidentity.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// Truncates on open, so the content alone decides the size: the default three bytes, or five for
// plain.txt.
void Touch(const QString &path, const QByteArray &content = "abc") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
}

// Keyed by name in a std::map, so names come out in byte order, where upper-case `Case` sorts
// before `case` and `.hidden` before both.
std::map<std::string, cDirListing::cEntry> ByName(const cDirListing &listing) {
  std::map<std::string, cDirListing::cEntry> out;
  for (const auto &e : listing.Entries()) out[std::string(listing.Name(e))] = e;
  return out;
}

TEST(ListDirectory, FilesDirectoriesAndLinks) {
  test::cTestDir dir;
  const QString root = dir.path();
  QDir().mkpath(root + "/sub");
  Touch(root + "/plain.txt", "12345");
  Touch(root + "/.hidden");
  Touch(root + "/readonly");
  // Owner-read only: no write bit for anyone, which the listing reports as read-only.
  QFile::setPermissions(root + "/readonly", QFileDevice::ReadOwner);
  // Two names that differ only by case must both be listed.
  Touch(root + "/Case");
  Touch(root + "/case");
  // `loop` points at the folder being listed; a lister that followed links would report it as a
  // directory.
  ASSERT_TRUE(QFile::link(root, root + "/loop"));                       // link to a directory
  ASSERT_TRUE(QFile::link(root + "/plain.txt", root + "/link.txt"));     // link to a file
  ASSERT_TRUE(QFile::link(root + "/missing", root + "/dangling"));
  QFile f(root + "/plain.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // A known UTC write time, 2024-06-01 12:00, to compare against FileTimeFromFields under the UTC
  // base.
  ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 6, 1), QTime(12, 0, 0), Qt::UTC), QFileDevice::FileModificationTime));
  f.close();

  cDirListing listing;
  // ListDirectory returns 0 on success and an error code otherwise.
  ASSERT_EQ(ListDirectory(root, eTimeBase::Utc, listing), 0u);
  const auto entries = ByName(listing);
  std::vector<std::string> names;
  for (const auto &[name, e] : entries) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "Case", "case", "dangling", "link.txt", "loop", "plain.txt",
                                              "readonly", "sub"}));
  EXPECT_TRUE(entries.at("sub").IsDirectory);
  // Links are listed as links, never followed: the size is the length of the target text.
  for (const char *link : {"link.txt", "loop", "dangling"}) {
    SCOPED_TRACE(link);
    EXPECT_TRUE(entries.at(link).IsLink);
    EXPECT_FALSE(entries.at(link).IsDirectory);
    EXPECT_EQ(entries.at(link).Info.FileAttributes, kLinkAttribute);
  }
  // The expected sizes come from the absolute target paths passed to QFile::link, so they depend
  // on the temporary folder's path.
  EXPECT_EQ(entries.at("link.txt").Info.Size, (root + "/plain.txt").toUtf8().size());
  EXPECT_EQ(entries.at("dangling").Info.Size, (root + "/missing").toUtf8().size());
  EXPECT_FALSE(entries.at("plain.txt").IsLink);
  EXPECT_EQ(entries.at("plain.txt").Info.Size, 5);
  EXPECT_EQ(entries.at("plain.txt").Info.WriteTime, FileTimeFromFields(QDate(2024, 6, 1), QTime(12, 0)));
  // A writable, non-hidden regular file has no attribute bits at all.
  EXPECT_EQ(entries.at("plain.txt").Info.FileAttributes, 0u);
  // The leading dot alone sets one bit, and the missing write bit sets a different single bit.
  EXPECT_EQ(entries.at(".hidden").Info.FileAttributes, 0x02u);
  EXPECT_EQ(entries.at("readonly").Info.FileAttributes, 0x01u);
  // NameString gives back the stored name with its case as created.
  EXPECT_EQ(listing.NameString(entries.at("Case")), "Case");
}

TEST(ListDirectory, SpecialEntriesAreListedAsSuch) {
  test::cTestDir dir;
  // A FIFO is neither file nor directory and must be flagged IsSpecial; exactly two entries are
  // expected, so `.` and `..` are not listed.
  ASSERT_EQ(::mkfifo(dir.file("pipe").toUtf8().constData(), 0600), 0);
  Touch(dir.file("file"));
  cDirListing listing;
  ASSERT_EQ(ListDirectory(dir.path(), eTimeBase::Utc, listing), 0u);
  const auto entries = ByName(listing);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries.at("pipe").IsSpecial);
  EXPECT_FALSE(entries.at("file").IsSpecial);
}

TEST(ListDirectory, MissingDirectoryAndFileGiveTheirCodes) {
  test::cTestDir dir;
  Touch(dir.file("file"));
  cDirListing listing;
  // A stale entry added before the call must be gone even when the listing fails.
  listing.Add(std::string_view("stale"), false);
  EXPECT_EQ(ListDirectory(dir.file("none"), eTimeBase::Utc, listing), win::kFileNotFound);
  EXPECT_TRUE(listing.Entries().empty());
  // A regular file given as a folder gives a different code from a path that does not exist.
  EXPECT_EQ(ListDirectory(dir.file("file"), eTimeBase::Utc, listing), win::kPathNotFound);
}

TEST(ListDirectory, LocalTimeBaseShiftsByTheZoneOffset) {
  test::cTestDir dir;
  Touch(dir.file("a"));
  QFile f(dir.file("a"));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC), QFileDevice::FileModificationTime));
  f.close();
  const QByteArray oldTz = qgetenv("TZ");
  // POSIX TZ string for central European time with summer time, which covers June, so the offset
  // is two hours and 12:00 UTC becomes 14:00 local.
  qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
  tzset();
  cDirListing listing;
  ASSERT_EQ(ListDirectory(dir.path(), eTimeBase::Local, listing), 0u);
  // Puts TZ back, or removes it if it was unset, and calls tzset again so later tests use the
  // original zone.
  if (oldTz.isNull()) qunsetenv("TZ"); else qputenv("TZ", oldTz);
  tzset();
  ASSERT_EQ(listing.Entries().size(), 1u);
  EXPECT_EQ(listing.Entries()[0].Info.WriteTime, FileTimeFromFields(QDate(2024, 6, 1), QTime(14, 0)));
}

TEST(FileSystemIdentity, SameForOneFileSystemAndFollowsMissingPathsUp) {
  test::cTestDir dir;
  QDir().mkpath(dir.file("a/b"));
  // Subfolders and even missing paths below the same root give the same string, the missing one by
  // following the path up; /proc is expected to differ.
  const QString id = FileSystemIdentity(dir.path());
  EXPECT_FALSE(id.isEmpty());
  EXPECT_EQ(FileSystemIdentity(dir.file("a/b")), id);
  EXPECT_EQ(FileSystemIdentity(dir.file("a/missing/deeper")), id);
  EXPECT_NE(FileSystemIdentity("/proc"), id);
}


// Listing some names gives for each exactly what the whole listing gives, and nothing for a
// name that is not there.
TEST(ListSomeEntries, EachNameAsTheWholeListingHasIt) {
  test::cTestDir dir;
  const QString root = dir.path();
  QDir().mkpath(root + "/sub");
  Touch(root + "/plain.txt", "12345");
  Touch(root + "/.hidden");
  Touch(root + "/readonly");
  QFile::setPermissions(root + "/readonly", QFileDevice::ReadOwner);
  ASSERT_TRUE(QFile::link(root + "/plain.txt", root + "/link.txt"));
  cDirListing whole, some;
  ASSERT_EQ(ListDirectory(root, eTimeBase::Local, whole), 0u);
  const auto all = ByName(whole);
  // `missing` is not in the folder, so one fewer entry than names is expected.
  const std::vector<std::string_view> names{"sub", "missing", "plain.txt", ".hidden", "readonly", "link.txt"};
  ASSERT_EQ(ListSomeEntries(root, names, eTimeBase::Local, some), 0u);
  ASSERT_EQ(some.Entries().size(), names.size() - 1);
  for (const auto &e : some.Entries()) {
    const std::string name(some.Name(e));
    SCOPED_TRACE(name);
    ASSERT_TRUE(all.count(name));
    const cDirListing::cEntry &w = all.at(name);
    EXPECT_EQ(e.IsDirectory, w.IsDirectory);
    EXPECT_EQ(e.IsLink, w.IsLink);
    EXPECT_EQ(e.IsSpecial, w.IsSpecial);
    EXPECT_EQ(e.Info.FileAttributes, w.Info.FileAttributes);
    EXPECT_EQ(e.Info.WriteTime, w.Info.WriteTime);
    EXPECT_EQ(e.Info.Size, w.Info.Size);
  }
  // For a folder that does not exist both functions must return the same code, and `some` is
  // emptied just as ListDirectory empties its listing.
  EXPECT_EQ(ListSomeEntries(root + "/nowhere", names, eTimeBase::Local, some), ListDirectory(root + "/nowhere", eTimeBase::Local, whole));
  EXPECT_TRUE(some.Entries().empty());
}

}  // namespace
}  // namespace pelmar
