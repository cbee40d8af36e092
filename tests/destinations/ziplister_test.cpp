// The search's view of an archive: directories and files per destination directory.
#include <gtest/gtest.h>

#include "destinations/ziplister.h"
#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/filetime.h"
#include "support/qtprinters.h"

namespace pelmar {
namespace {

// Builds an entry the lister accepts: marked safe, a directory exactly when its name ends in '/',
// and given a fixed Unix modification time that the write-time check below expects to see
// converted.
cZipEntry Entry(const char *name, std::int64_t size = 1, std::uint32_t attributes = 0) {
  cZipEntry e;
  e.Name = QString::fromUtf8(name);
  e.IsDirectory = e.Name.endsWith(u'/');
  e.Safe = true;
  e.Size = size;
  e.Attributes = attributes;
  e.ModTime = 1780311600;
  return e;
}

// Lists one destination directory and returns its names tagged "d:" or "f:" and sorted, so the
// tests do not depend on the order List produces; the result code is passed back only when asked
// for.
QStringList Listed(cZipLister &lister, const char *dir, std::uint32_t *code = nullptr) {
  cDirListing out;
  const std::uint32_t c = lister.List(QString::fromUtf8(dir), out);
  if (code) *code = c;
  QStringList names;
  for (const auto &e : out.Entries()) names << (e.IsDirectory ? QStringLiteral("d:") : QStringLiteral("f:")) + out.NameString(e);
  names.sort();
  return names;
}

// The archive appears under "/var/": the root shows only "var", and directories such as "x" and
// "x/y" are listed although only "x/y/z.txt" names them, while the explicit entry "other/" lists
// as empty.
TEST(ZipLister, ListsTheArchiveAsTheVariationDirectory) {
  std::vector<cZipEntry> entries = {Entry("a.txt", 5, attr::kReadOnly), Entry("sub/b.txt"), Entry("sub/deep/c.txt"),
                                    Entry("other/"), Entry("x/y/z.txt")};
  cZipLister lister(entries, QStringLiteral("/var/"), eTimeBase::Utc);
  QString bad;
  EXPECT_EQ(lister.Validate(bad), 0u);
  EXPECT_EQ(Listed(lister, "/"), QStringList{"d:var"});
  EXPECT_EQ(Listed(lister, "/var/"), (QStringList{"d:other", "d:sub", "d:x", "f:a.txt"}));
  EXPECT_EQ(Listed(lister, "/var/sub/"), (QStringList{"d:deep", "f:b.txt"}));
  EXPECT_EQ(Listed(lister, "/var/x/"), QStringList{"d:y"});
  EXPECT_EQ(Listed(lister, "/var/other/"), QStringList{});
  std::uint32_t code = 0;
  // A directory the archive does not hold gives no names and kPathNotFound, not an empty success.
  EXPECT_TRUE(Listed(lister, "/var/none/", &code).isEmpty());
  EXPECT_EQ(code, win::kPathNotFound);
  // File state: size, attributes, the write time in the run's base.
  cDirListing out;
  ASSERT_EQ(lister.List(QStringLiteral("/var/"), out), 0u);
  // Only the entry "a.txt" is checked, since it alone was given a size of 5 and the read-only
  // attribute.
  for (const auto &e : out.Entries()) {
    if (out.NameString(e) != u"a.txt") continue;
    EXPECT_EQ(e.Info.Size, 5);
    EXPECT_EQ(e.Info.FileAttributes, attr::kReadOnly);
    EXPECT_EQ(e.Info.WriteTime, FileTimeFromUnix(1780311600, 0));
  }
}

// With no entries even "/" does not exist, so a search sees no directory at all.
TEST(ZipLister, EmptyOrMissingArchiveHasNoDirectories) {
  cZipLister lister({}, QStringLiteral("/"), eTimeBase::Utc);
  std::uint32_t code = 0;
  EXPECT_TRUE(Listed(lister, "/", &code).isEmpty());
  EXPECT_EQ(code, win::kPathNotFound);
}

// Validate fails for the whole archive on one unsafe entry and names that entry; an entry flagged
// Duplicate fails it the same way.
TEST(ZipLister, UnsafeOrRepeatedNamesAreRefusedAsAWhole) {
  std::vector<cZipEntry> entries = {Entry("good.txt"), Entry("../evil.txt")};
  entries[1].Safe = false;
  cZipLister lister(entries, QStringLiteral("/"), eTimeBase::Utc);
  QString bad;
  EXPECT_EQ(lister.Validate(bad), win::kInvalidData);
  EXPECT_EQ(bad, QStringLiteral("../evil.txt"));
  std::vector<cZipEntry> twice = {Entry("a.txt"), Entry("a.txt")};
  twice[1].Duplicate = true;
  cZipLister lister2(twice, QStringLiteral("/"), eTimeBase::Utc);
  EXPECT_EQ(lister2.Validate(bad), win::kInvalidData);
}

}  // namespace
}  // namespace pelmar
