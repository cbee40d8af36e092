/*
 * Checks that cSystemUserInfo takes home, config and user folders from the environment it is built
 * with, reading user-dirs.dirs under XDG_CONFIG_HOME; user name, host name and program directory
 * come from the running system.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/environment.h"
#include "platform/userinfo.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

TEST(SystemUserInfo, FoldersFollowTheUserDirsFileOfTheGivenEnvironment) {
  const test::cTestDir dir;
  ASSERT_TRUE(QDir().mkpath(dir.file("cfg")));
  QFile file(dir.file("cfg/user-dirs.dirs"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  file.close();
  cFixedEnvironment environment({{"HOME", dir.path()}, {"XDG_CONFIG_HOME", dir.file("cfg")}});
  const cSystemUserInfo user(environment);
  EXPECT_EQ(user.Folder(eUserFolder::Documents), dir.path() + "/Dokumente");
  // The file has no Desktop entry, so the default Desktop under home is used.
  EXPECT_EQ(user.Folder(eUserFolder::Desktop), dir.path() + "/Desktop");
  EXPECT_EQ(user.ConfigHome(), dir.file("cfg"));
  EXPECT_FALSE(user.UserName().isEmpty());
  // The host name is given without any dot-separated domain part.
  EXPECT_FALSE(user.HostName().contains('.'));
  EXPECT_TRUE(user.ProgramDirectory().startsWith('/'));
}

}  // namespace
}  // namespace pelmar
