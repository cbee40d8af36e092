/*
 * Checks HomeFolder, ConfigHomeFolder and UserDirectory against an environment and a
 * user-dirs.dirs file written into the test's config folder. Absolute and $HOME-based entries are
 * used, a relative entry falls back to home, and a folder without an entry gets its usual default
 * name under home.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/userdirs.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

TEST(UserDirs, ConfigHomeAndDocumentsFromEnvironmentAndUserDirsFile) {
  test::cTestDir dir;
  const QString home = dir.file(QStringLiteral("home"));
  const QString config = dir.file(QStringLiteral("cfg"));
  ASSERT_TRUE(QDir().mkpath(config));
  QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  // Three entries: an absolute path with a trailing slash, one based on $HOME, and a relative one.
  dirs.write("XDG_DESKTOP_DIR=\"/srv/desk/\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\nXDG_MUSIC_DIR=\"relative\"\n");
  dirs.close();

  const cFixedEnvironment env({{QStringLiteral("HOME"), home + u'/'}, {QStringLiteral("XDG_CONFIG_HOME"), config}});
  // HOME is given with a trailing '/'; HomeFolder returns it without.
  EXPECT_EQ(HomeFolder(env), home);
  EXPECT_EQ(ConfigHomeFolder(env), config);
  EXPECT_EQ(UserDirectory(env, QStringLiteral("DOCUMENTS")), home + QStringLiteral("/Papiere"));
  EXPECT_EQ(UserDirectory(env, QStringLiteral("DESKTOP")), QStringLiteral("/srv/desk"));
  EXPECT_EQ(UserDirectory(env, QStringLiteral("MUSIC")), home);  // unusable entry

  const cFixedEnvironment plain({{QStringLiteral("HOME"), home}});
  EXPECT_EQ(ConfigHomeFolder(plain), home + QStringLiteral("/.config"));
  EXPECT_EQ(UserDirectory(plain, QStringLiteral("DOCUMENTS")), home + QStringLiteral("/Documents"));

  // With neither HOME nor XDG_CONFIG_HOME set, both calls give an empty string.
  const cFixedEnvironment none;
  EXPECT_EQ(ConfigHomeFolder(none), QString());
  EXPECT_EQ(UserDirectory(none, QStringLiteral("DOCUMENTS")), QString());
}

}  // namespace
}  // namespace pelmar
