// Plain copies of stored files in the instance's private temporary directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/destinations/retrievefile.h"
#include "destinations/storedchain.h"
#include "destinations/copyfile.h"
#include "engine/fileops_fixture.h"
#include "platform/tempdir.h"

namespace pelmar {
namespace {

// Instance temporary directories live under dir/tmp and must be prepared before any retrieval. The
// key is given as profile text, so no dialog is needed.
class RetrieveFileTest : public test::FileOpsTest {
 protected:
  RetrieveFileTest() : temps(dir.file("tmp")) {
    QDir().mkpath(dir.file("tmp"));
    EXPECT_TRUE(temps.Prepare().ok());
    run.TempDirs = &temps;
    P.DirAesEject = false;
    P.Problem3Sound = false;
    P.DirAesStorage = 0;
    P.DirAesKey = "0123456789abcdef";
    QDir().mkpath(Work("dest/Sub"));
  }
  // Stores `plain` as dest/`name` with the profile's transforms.
  void Store(const QString &name, const QByteArray &plain) {
    QDir().mkpath(QFileInfo(Work("dest/") + name).path());
    WriteFile(Work("plain"), plain);
    std::int64_t size = plain.size();
    // The literal is the same as the profile's DirAesKey, so the stored file decrypts with the key
    // that GetKey finds.
    const QByteArray key = P.DirAes ? QByteArray("0123456789abcdef") : QByteArray();
    // The key length in bits is 8 × 16 = 128. AES and zlib are passed as 1 or 0 to match the
    // profile, and CopyFile must return 0.
    ASSERT_EQ(CopyFile(Work("plain"), Work("dest/") + name, size,
                       Copy(true, false, false, std::int32_t(8 * key.size()), key, P.DirAes ? 1 : 0,
                            P.DirZlib ? 1 : 0, StoredFileChainFactory(9, &run.ErrorTexts)),
                       transfer),
              0u);
  }
  cTempDirs temps;
};

TEST_F(RetrieveFileTest, WithoutTransformsTheStoredFileItself) {
  WriteFile(Work("dest/Sub/a.txt"), "plain");
  // The arguments are the destination root, an empty relative part, the subdirectory, the file
  // name, and whether to show errors.
  const cRetrieved r = RetrieveFile(run, Work("dest"), {}, "/Sub/", "a.txt", true);
  EXPECT_EQ(r.code, 0u);
  EXPECT_EQ(r.path, Work("dest/Sub/a.txt"));
  EXPECT_FALSE(r.isCopy);
  RemoveRetrievedCopy(r);
  EXPECT_TRUE(QFileInfo::exists(Work("dest/Sub/a.txt")));
}

TEST_F(RetrieveFileTest, PlainCopyInThePrivateTemporaryDirectoryUntilRemoved) {
  // Each combination of zlib and AES needs a plain copy. The key cache is wiped so that every pass
  // obtains the key again.
  for (const auto &[zlib, aes] : {std::pair{true, false}, {false, true}, {true, true}}) {
    P.DirZlib = zlib;
    P.DirAes = aes;
    P.WipeKeyCache();
    const QByteArray plain = Pattern(300000, 5);
    Store("Sub/Deeper/b.bin", plain);
    const cRetrieved r = RetrieveFile(run, Work("dest"), "/Sub/", "/Deeper/", "b.bin", true);
    ASSERT_EQ(r.code, 0u);
    EXPECT_TRUE(r.isCopy);
    EXPECT_EQ(r.size, plain.size());
    EXPECT_EQ(ReadAll(r.path), plain);
    // The copy sits below the instance directory and keeps the relative part followed by the
    // subdirectory: /Sub/Deeper/b.bin.
    const QString instance = *temps.GetInstanceTempDir(false);
    EXPECT_TRUE(r.path.startsWith(instance)) << r.path.toStdString();
    EXPECT_TRUE(r.path.endsWith("/Sub/Deeper/b.bin")) << r.path.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(instance).constData(), &st), 0);
    // Only the owner may enter the directory that holds the plain copies.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    RemoveRetrievedCopy(r);
    EXPECT_FALSE(QFileInfo::exists(r.path));
  }
}

TEST_F(RetrieveFileTest, FailuresGiveNoPath) {
  P.DirZlib = true;
  WriteFile(Work("dest/Sub/broken.bin"), "ZL\x05\0\0\0\0\0\0\0garbage");
  cRetrieved r = RetrieveFile(run, Work("dest"), {}, "/Sub/", "broken.bin", true);
  EXPECT_NE(r.code, 0u);
  EXPECT_TRUE(r.path.isEmpty());
  // With showErrors true, the failure is also shown as DIRNOTRETRIEVED.
  EXPECT_TRUE(ui.Called("MessageDialog DIRNOTRETRIEVED"));

  // Without showing errors nothing is asked.
  ui.Calls.clear();
  r = RetrieveFile(run, Work("dest"), {}, "/Sub/", "broken.bin", false);
  EXPECT_NE(r.code, 0u);
  EXPECT_FALSE(ui.Called("MessageDialog"));

  // A relative part that climbs out of the temporary directory is refused.
  r = RetrieveFile(run, Work("dest"), "/../../", "/Sub/", "broken.bin", false);
  // The climbing relative part is rejected with 161 and leaves no path.
  EXPECT_EQ(r.code, 161u);
  EXPECT_TRUE(r.path.isEmpty());

  // No key: the no-key flag and code 1, and no retrieval question.
  P.DirAes = true;
  P.DirAesStorage = 2;
  ui.Calls.clear();
  r = RetrieveFile(run, Work("dest"), {}, "/Sub/", "broken.bin", true);
  EXPECT_TRUE(r.noKey);
  EXPECT_EQ(r.code, 1u);
  EXPECT_TRUE(ui.Called("AskKey"));
  EXPECT_FALSE(ui.Called("MessageDialog DIRNOTRETRIEVED"));
}

}  // namespace
}  // namespace pelmar
