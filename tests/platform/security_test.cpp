/*
 * Checks TransferSecurity, ReadSecurity and CompareSecurity, which copy and compare permission
 * bits, owner and group, and POSIX access and default lists between two paths. TransferSecurity
 * takes the source, the target and two flags: the first copies permissions and access lists, the
 * second the owner. It returns a numeric code that is 0 on success, and results are read back with
 * stat, libacl's acl_extended_file and ReadSecurity's text form. Tests that need root, or a file
 * system storing access lists, skip themselves when those are not available.
 */
#include "platform/security.h"

#include <QDir>
#include <QFile>
#include <acl/libacl.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errorcodes.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

QByteArray Native(const QString &p) { return QFile::encodeName(p); }

// chmod after writing sets the exact mode; the mode given at creation would be reduced by the
// umask.
void MakeFile(const QString &path, mode_t mode) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  ASSERT_EQ(chmod(Native(path).constData(), mode), 0);
}

mode_t ModeOf(const QString &path) {
  struct stat st {};
  return stat(Native(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sets an access list from its text; false (with errno) when the file system has none.
bool SetAcl(const QString &path, const char *text, acl_type_t type = ACL_TYPE_ACCESS) {
  // acl_from_text gives null for text it cannot parse; the list is freed whether or not
  // acl_set_file succeeded, and errno is left from the failing call for the skip message.
  acl_t acl = acl_from_text(text);
  if (!acl) return false;
  const int rc = acl_set_file(Native(path).constData(), type, acl);
  acl_free(acl);
  return rc == 0;
}

TEST(Security, PermissionsAreCopiedWithoutOwner) {
  test::cTestDir dir;
  MakeFile(dir.file("src"), 0640);
  // 0606 differs from 0640 in the owner, group and other bits, so a copy that missed any one class
  // would show.
  MakeFile(dir.file("dst"), 0606);
  EXPECT_EQ(TransferSecurity(dir.file("src"), dir.file("dst"), true, false), 0u);
  EXPECT_EQ(ModeOf(dir.file("dst")), 0640u);
  EXPECT_TRUE(CompareSecurity(dir.file("src"), dir.file("dst")).Equal);
}

TEST(Security, NeitherFlagChangesNothing) {
  test::cTestDir dir;
  MakeFile(dir.file("src"), 0600);
  MakeFile(dir.file("dst"), 0644);
  // With both flags false the call reports success and must leave the target's 0644 as it was.
  EXPECT_EQ(TransferSecurity(dir.file("src"), dir.file("dst"), false, false), 0u);
  EXPECT_EQ(ModeOf(dir.file("dst")), 0644u);
}

TEST(Security, MissingSourceGivesItsCode) {
  test::cTestDir dir;
  MakeFile(dir.file("dst"), 0644);
  // A missing source gives kFileNotFound, and the unchanged 0644 shows that nothing was applied to
  // the target before the failure.
  EXPECT_EQ(TransferSecurity(dir.file("missing"), dir.file("dst"), true, true), win::kFileNotFound);
  EXPECT_EQ(ModeOf(dir.file("dst")), 0644u);
}

TEST(Security, OwnerIsCopiedWhenPrivileged) {
  if (geteuid() != 0) GTEST_SKIP() << "changing a file's owner needs root";
  test::cTestDir dir;
  MakeFile(dir.file("src"), 0644);
  MakeFile(dir.file("dst"), 0644);
  // The numeric ids 4321 and 8765 need no matching user or group. The mode with set-user-id is set
  // only after the chown, and the last check requires TransferSecurity to end with the bit still
  // set after its own owner change.
  ASSERT_EQ(chown(Native(dir.file("src")).constData(), 4321, 8765), 0);
  ASSERT_EQ(chmod(Native(dir.file("src")).constData(), 04750), 0);
  EXPECT_EQ(TransferSecurity(dir.file("src"), dir.file("dst"), true, true), 0u);
  struct stat st {};
  ASSERT_EQ(stat(Native(dir.file("dst")).constData(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 8765u);
  EXPECT_EQ(st.st_mode & 07777, 04750u) << "the set-user-id bit survives the owner change";
}

TEST(Security, OwnerChangeWithoutPrivilegeIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root may change owners; the refusal needs an ordinary user";
  test::cTestDir dir;
  MakeFile(dir.file("dst"), 0644);
  // The target is owned by the ordinary user running the test, so giving it the owner of "/" is
  // refused with kAccessDenied.
  EXPECT_EQ(TransferSecurity("/", dir.file("dst"), false, true), win::kAccessDenied);
}

TEST(Security, AccessListEntriesAreCopiedAndRemoved) {
  test::cTestDir dir;
  MakeFile(dir.file("src"), 0640);
  MakeFile(dir.file("dst"), 0600);
  MakeFile(dir.file("plain"), 0600);
  // A named-user entry for 4321 with a mask of r-- makes the list extended, beyond what 0640 alone
  // expresses.
  if (!SetAcl(dir.file("src"), "u::rw-,u:4321:r--,g::r--,m::r--,o::---"))
    GTEST_SKIP() << "the temporary file system stores no access lists (" << strerror(errno) << ")";
  auto source = ReadSecurity(dir.file("src"));
  ASSERT_TRUE(source.ok());
  // ReadSecurity gives the long text form, "user:4321:r--", not the short form used to set it.
  EXPECT_TRUE(source->AccessAcl.contains("user:4321:r--")) << source->AccessAcl.constData();
  EXPECT_FALSE(CompareSecurity(dir.file("src"), dir.file("dst")).Equal);

  ASSERT_EQ(TransferSecurity(dir.file("src"), dir.file("dst"), true, false), 0u);
  // acl_extended_file returns 1 when the file has entries beyond the three base ones, so the
  // named-user entry reached dst.
  EXPECT_EQ(acl_extended_file(Native(dir.file("dst")).constData()), 1);
  EXPECT_EQ(ReadSecurity(dir.file("dst"))->AccessAcl, source->AccessAcl);
  auto cmp = CompareSecurity(dir.file("src"), dir.file("dst"));
  EXPECT_TRUE(cmp.Succeeded);
  EXPECT_TRUE(cmp.Equal);

  // A source without an extended list takes the target's list away.
  ASSERT_EQ(TransferSecurity(dir.file("plain"), dir.file("dst"), true, false), 0u);
  EXPECT_EQ(acl_extended_file(Native(dir.file("dst")).constData()), 0);
  EXPECT_EQ(ModeOf(dir.file("dst")), 0600u);
}

TEST(Security, DefaultListOfDirectoriesIsCopied) {
  test::cTestDir dir;
  ASSERT_TRUE(QDir().mkdir(dir.file("src")));
  ASSERT_TRUE(QDir().mkdir(dir.file("dst")));
  // ACL_TYPE_DEFAULT is the list a directory hands to entries created in it; only directories can
  // carry one, so both paths here are directories.
  if (!SetAcl(dir.file("src"), "u::rwx,u:4321:r-x,g::r-x,m::r-x,o::---", ACL_TYPE_DEFAULT))
    GTEST_SKIP() << "the temporary file system stores no access lists (" << strerror(errno) << ")";
  ASSERT_EQ(TransferSecurity(dir.file("src"), dir.file("dst"), true, false), 0u);
  EXPECT_FALSE(ReadSecurity(dir.file("dst"))->DefaultAcl.isEmpty());
  EXPECT_TRUE(CompareSecurity(dir.file("src"), dir.file("dst")).Equal);
}

TEST(Security, ComparisonReportsEachUnreadableSide) {
  test::cTestDir dir;
  MakeFile(dir.file("a"), 0644);
  // The readable side reports 0 and the missing side kFileNotFound; Succeeded is false, and Equal
  // is false with it.
  auto cmp = CompareSecurity(dir.file("a"), dir.file("missing"));
  EXPECT_FALSE(cmp.Succeeded);
  EXPECT_FALSE(cmp.Equal);
  EXPECT_EQ(cmp.ErrorA, 0u);
  EXPECT_EQ(cmp.ErrorB, win::kFileNotFound);
  // Both files can be read but their modes differ (0644 and 0600), so the comparison succeeds and
  // reports them unequal.
  MakeFile(dir.file("b"), 0600);
  cmp = CompareSecurity(dir.file("a"), dir.file("b"));
  EXPECT_TRUE(cmp.Succeeded);
  EXPECT_FALSE(cmp.Equal);
}

}  // namespace
}  // namespace pelmar
