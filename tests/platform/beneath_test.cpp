#include "platform/beneath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "platform/errorcodes.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

void Touch(const QString &path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

// A tree with a real directory, links to a directory outside (absolute and relative), a link
// to a directory inside, a link to a file outside and a file; and the outside directory.
struct cLinkTree {
  test::cTestDir dir;
  QString tree = dir.path() + "/tree";
  QString outside = dir.path() + "/outside";
  cLinkTree() {
    QDir().mkpath(tree + "/a/b");
    QDir().mkpath(outside);
    Touch(tree + "/a/file");
    Touch(outside + "/secret");
    QFile::link(outside, tree + "/abs");
    QFile::link("../outside", tree + "/rel");
    QFile::link("a", tree + "/inner");
    QFile::link(outside + "/secret", tree + "/a/filelink");
  }
};

class BeneathTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { UseComponentWalkForTesting(GetParam()); }
  void TearDown() override { UseComponentWalkForTesting(false); }
};

TEST_P(BeneathTest, PlacesResolveBeneathTheRootWithoutLinks) {
  cLinkTree t;
  cConfinedTree confined(t.tree);
  ASSERT_TRUE(confined.IsOpen());
  struct cCase {
    QString path;
    std::uint32_t code;  // 0: a place with `name`
    const char *name;
  };
  const cCase cases[] = {
      {t.tree + "/a/file", 0, "file"},
      {t.tree + "/a/b/new", 0, "new"},
      {t.tree + "/a/filelink", 0, "filelink"},  // the link itself is the place's entry
      {t.tree + "/abs", 0, "abs"},
      {t.tree + "/abs/secret", win::kCantResolveFilename, ""},
      {t.tree + "/rel/secret", win::kCantResolveFilename, ""},
      {t.tree + "/inner/file", win::kCantResolveFilename, ""},  // inside, but still a link
      {t.tree + "/a/../../outside/secret", win::kCantResolveFilename, ""},
      {t.tree + "/a/..", win::kCantResolveFilename, ""},
      {t.tree + "/missing/x", win::kPathNotFound, ""},
      {t.tree + "/a/file/x", win::kPathNotFound, ""},
      {t.tree + "/a/.", 0, "."},  // the directory itself, in its own descriptor
      {t.tree + "/abs/.", win::kCantResolveFilename, ""},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const auto place = PlaceOf(c.path);
    if (c.code != 0) {
      ASSERT_FALSE(place.ok());
      EXPECT_EQ(place.error().code, c.code);
      continue;
    }
    ASSERT_TRUE(place.ok());
    EXPECT_TRUE(place->Confined);
    EXPECT_EQ(QByteArray(place->name()), QByteArray(c.name));
  }
}

TEST_P(BeneathTest, OperationsOnThePlaceDoNotFollowTheLastLink) {
  cLinkTree t;
  cConfinedTree confined(t.tree);
  const auto place = PlaceOf(t.tree + "/a/filelink");
  ASSERT_TRUE(place.ok());
  const int fd = ::openat(place->fd(), place->name(), O_WRONLY | O_TRUNC | place->NoFollowOpen());
  EXPECT_LT(fd, 0);
  EXPECT_EQ(errno, ELOOP);
  if (fd >= 0) ::close(fd);
  QFile secret(t.outside + "/secret");
  ASSERT_TRUE(secret.open(QIODevice::ReadOnly));
  EXPECT_EQ(secret.readAll(), QByteArray("x"));
}

TEST_P(BeneathTest, DirectoriesOpenOnlyWithoutLinks) {
  cLinkTree t;
  cConfinedTree confined(t.tree);
  for (const QString &ok : {t.tree, t.tree + "/a", t.tree + "/a/b/"}) {
    const auto fd = OpenDirectory(ok);
    ASSERT_TRUE(fd.ok()) << ok.toStdString();
    ::close(*fd);
  }
  for (const QString &refused : {t.tree + "/abs", t.tree + "/rel", t.tree + "/inner", t.tree + "/inner/b"}) {
    const auto fd = OpenDirectory(refused);
    ASSERT_FALSE(fd.ok()) << refused.toStdString();
    EXPECT_EQ(fd.error().code, win::kCantResolveFilename);
  }
}

TEST_P(BeneathTest, ADirectorySwappedForALinkAfterAnEarlierResolutionIsRefused) {
  cLinkTree t;
  cConfinedTree confined(t.tree);
  ASSERT_TRUE(PlaceOf(t.tree + "/a/b/x").ok());
  ASSERT_TRUE(QDir().rename(t.tree + "/a/b", t.tree + "/a/b.old"));
  ASSERT_TRUE(QFile::link(t.outside, t.tree + "/a/b"));
  ForgetOpenDirectories();
  const auto place = PlaceOf(t.tree + "/a/b/x");
  ASSERT_FALSE(place.ok());
  EXPECT_EQ(place.error().code, win::kCantResolveFilename);
}

// Threads keep their own directories: the copy loop's thread swaps a directory away while a
// worker still holds it open; the worker's next resolution must not write into the moved one.
TEST_P(BeneathTest, AnotherThreadsKeptDirectoryGoesOutOfUseWhenForgotten) {
  cLinkTree t;
  cConfinedTree confined(t.tree);
  std::promise<void> swapped;
  std::promise<cResult<cPlace>> first;
  std::thread worker([&] {
    first.set_value(PlaceOf(t.tree + "/a/b/x"));
    swapped.get_future().wait();
    const auto place = PlaceOf(t.tree + "/a/b/x");
    EXPECT_FALSE(place.ok());
    if (!place.ok()) {
      EXPECT_EQ(place.error().code, win::kCantResolveFilename);
    }
  });
  ASSERT_TRUE(first.get_future().get().ok());
  // This thread works elsewhere meanwhile: the two kept directories do not displace each other.
  const auto elsewhere = PlaceOf(t.tree + "/a/file");
  ASSERT_TRUE(elsewhere.ok());
  EXPECT_EQ(::faccessat(elsewhere->fd(), elsewhere->name(), F_OK, AT_SYMLINK_NOFOLLOW), 0);
  ASSERT_TRUE(QDir().rename(t.tree + "/a/b", t.tree + "/a/b.old"));
  ASSERT_TRUE(QFile::link(t.outside, t.tree + "/a/b"));
  ForgetOpenDirectories();
  swapped.set_value();
  worker.join();
}

INSTANTIATE_TEST_SUITE_P(Resolvers, BeneathTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "ComponentWalk" : "Openat2"; });

TEST(Beneath, PathsOutsideEveryTreeResolveAsWritten) {
  cLinkTree t;
  cConfinedTree confined(t.tree);
  const auto place = PlaceOf(t.outside + "/secret");
  ASSERT_TRUE(place.ok());
  EXPECT_FALSE(place->Confined);
  EXPECT_EQ(place->fd(), AT_FDCWD);
  EXPECT_EQ(QByteArray(place->name()), QFile::encodeName(t.outside + "/secret"));
  EXPECT_FALSE(IsConfined(t.dir.path() + "/treeX/a"));  // a name that only starts like the root
  EXPECT_TRUE(IsConfined(t.tree + "/a"));
  // The root itself is the user's choice and resolves as written (a run may create it).
  const auto root = PlaceOf(t.tree + "/");
  ASSERT_TRUE(root.ok());
  EXPECT_FALSE(root->Confined);
  EXPECT_EQ(QByteArray(root->name()), QFile::encodeName(t.tree));
}

TEST(Beneath, ARootCreatedLaterIsOpenedWhenFirstUsed) {
  test::cTestDir dir;
  cConfinedTree confined(dir.path() + "/later");
  EXPECT_FALSE(confined.IsOpen());
  EXPECT_EQ(PlaceOf(dir.path() + "/later/x").error().code, win::kFileNotFound);
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/later"));
  EXPECT_TRUE(PlaceOf(dir.path() + "/later/x").ok());
  EXPECT_TRUE(confined.IsOpen());
}

// A tree registered inside another takes its own paths, even those whose parent the outer
// tree's resolution keeps open; a path at its root resolves as written.
TEST(Beneath, ATreeInsideAnotherTakesItsPathsFromTheOuterTreesKeptDirectory) {
  cLinkTree t;
  cConfinedTree outer(t.tree);
  cConfinedTree inner(t.tree + "/a/b");
  ASSERT_TRUE(PlaceOf(t.tree + "/a/file").ok());  // keeps "a" of the outer tree
  const auto root = PlaceOf(t.tree + "/a/b");
  ASSERT_TRUE(root.ok());
  EXPECT_FALSE(root->Confined);
  EXPECT_EQ(root->fd(), AT_FDCWD);
  ASSERT_TRUE(PlaceOf(t.tree + "/a/b/x").ok());  // keeps nothing: the root's descriptor
  const auto again = PlaceOf(t.tree + "/a/b");
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(again->Confined);
  const auto kept = PlaceOf(t.tree + "/a/filelink");
  ASSERT_TRUE(kept.ok());
  EXPECT_TRUE(kept->Confined);
  EXPECT_STREQ(kept->name(), "filelink");
}

TEST(Beneath, TheTreeIsForgottenWithItsObject) {
  cLinkTree t;
  {
    cConfinedTree confined(t.tree);
    EXPECT_TRUE(IsConfined(t.tree + "/a"));
  }
  EXPECT_FALSE(IsConfined(t.tree + "/a"));
  EXPECT_TRUE(PlaceOf(t.tree + "/abs/secret").ok());
}

}  // namespace
}  // namespace pelmar
