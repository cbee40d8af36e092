// Obtaining the key for a run: every key source, the key dialog through cRunUi::AskKey, the
// locked key hash, and the key file's retry question.
#include <gtest/gtest.h>

#include "engine/destinations/getkey.h"
#include "engine/fileops_fixture.h"
#include "support/fakedriveservices.h"

namespace pelmar {
namespace {

class GetKeyTest : public test::FileOpsTest {
 protected:
  GetKeyTest() {
    run.Drives = &drives;
    P.DirAes = true;
    P.DirAesStrength = 0;
    P.DirAesEject = false;
    P.Problem3Sound = false;
  }
  void UseKeyFile(const QByteArray &content, bool binary) {
    WriteFile(Work("key"), content);
    P.DirAesStorage = 1;
    P.DirAesFileName = Work("key");
    P.DirAesBinary = binary;
  }
  test::cFakeDriveServices drives;
};

TEST_F(GetKeyTest, ProfileTextGivesTheKeyCutToItsLength) {
  struct {
    QString text;
    int strength;
    QByteArray key;
  } const cases[] = {
      {"0123456789abcdef", 0, "0123456789abcdef"},
      {"0123456789abcdefXYZ", 0, "0123456789abcdef"},
      {"0123456789abcdef0123456789abcdef!", 2, "0123456789abcdef0123456789abcdef"},
      {QString::fromUtf8("\u20ac1234567\u20ac"), 0, QByteArray::fromHex("ac203100320033003400350036003700")},
  };
  for (const auto &c : cases) {
    P.WipeKeyCache();
    P.DirAesStorage = 0;
    P.DirAesKey = c.text;
    P.DirAesStrength = c.strength;
    EXPECT_FALSE(GetKey(run)) << c.text.toStdString();
    EXPECT_EQ(P.KeyCache.toHex(), c.key.toHex());
  }
  EXPECT_FALSE(ui.Called("AskKey"));
}

TEST_F(GetKeyTest, AKeyAlreadyCachedIsKept) {
  P.KeyCache = QByteArray(16, 'c');
  P.DirAesStorage = 2;
  EXPECT_FALSE(GetKey(run));
  EXPECT_EQ(P.KeyCache, QByteArray(16, 'c'));
  EXPECT_FALSE(ui.Called("AskKey"));
}

TEST_F(GetKeyTest, ShortOrMissingKeyAsksAndACancelledDialogGivesNoKey) {
  for (const int storage : {0, 2}) {
    P.WipeKeyCache();
    ui.Calls.clear();
    P.DirAesStorage = storage;
    P.DirAesKey = "short";
    ui.KeyAnswer.clear();
    EXPECT_TRUE(GetKey(run));
    EXPECT_TRUE(P.KeyCache.isEmpty());
    EXPECT_TRUE(ui.Called("AskKey"));
    // The tray's cancel item is disabled while the dialog is open and enabled again after.
    EXPECT_EQ(ui.CountCalls("SetTrayCancelEnabled"), 2);

    ui.KeyAnswer = "typed key 123456";
    EXPECT_FALSE(GetKey(run));
    EXPECT_EQ(P.KeyCache, QByteArray("typed key 123456"));
  }
  // A typed key that is still too short gives no key either.
  P.WipeKeyCache();
  ui.KeyAnswer = "tiny";
  EXPECT_TRUE(GetKey(run));
  EXPECT_TRUE(P.KeyCache.isEmpty());
  // Without Problem3Message the dialog is not offered.
  P.Problem3Message = false;
  ui.Calls.clear();
  EXPECT_TRUE(GetKey(run));
  EXPECT_FALSE(ui.Called("AskKey"));
}

TEST_F(GetKeyTest, KeyFileFormsAndTheRetryQuestion) {
  UseKeyFile("0123456789\r\nabcdef", false);
  EXPECT_FALSE(GetKey(run));
  EXPECT_EQ(P.KeyCache, QByteArray("0123456789abcdef"));

  // A binary file that is too short: DIRKEYNOTREAD asked until No; no key dialog for it.
  P.WipeKeyCache();
  UseKeyFile(QByteArray(10, 'b'), true);
  ui.AnswersFor["DIRKEYNOTREAD"] = {kAnswerYes, kAnswerNo};
  EXPECT_TRUE(GetKey(run));
  EXPECT_EQ(ui.CountCalls("MessageDialog DIRKEYNOTREAD"), 2);
  EXPECT_FALSE(ui.Called("AskKey"));
  ASSERT_FALSE(ui.Dialogs.empty());
  EXPECT_TRUE(ui.Dialogs.back().text.contains("The file contains only 80 bits.")) << ui.Dialogs.back().text.toStdString();

  // Once the file is mended the next attempt has its key.
  WriteFile(Work("key"), QByteArray(16, 'B'));
  EXPECT_FALSE(GetKey(run));
  EXPECT_EQ(P.KeyCache, QByteArray(16, 'B'));

  // A missing file fails with the file error's code and is asked about too.
  P.WipeKeyCache();
  P.DirAesFileName = Work("missing");
  ui.Dialogs.clear();
  ui.AnswersFor["DIRKEYNOTREAD"] = {kAnswerNo};
  EXPECT_TRUE(GetKey(run));
  ASSERT_FALSE(ui.Dialogs.empty());
  EXPECT_EQ(ui.Dialogs.front().key, "DIRKEYNOTREAD");
}

TEST_F(GetKeyTest, EjectsTheKeyMediumAfterASuccessfulRead) {
  UseKeyFile(QByteArray(16, 'k'), true);
  P.DirAesEject = true;
  EXPECT_FALSE(GetKey(run));
  EXPECT_TRUE(drives.Calls.contains("EjectDrive " + Work("key")));
}

TEST_F(GetKeyTest, LockedHashIsCheckedForEverySource) {
  const std::uint64_t hashOfGood = KeyHash("0123456789abcdef", 128);
  P.DirAesHash = hashOfGood;
  // Profile text, text key file, binary key file and typed key: the good key passes, another
  // is refused before anything is cached.
  struct {
    const char *what;
    std::function<void()> setUp;
    bool good;
  } const cases[] = {
      {"profile, good", [&] { P.DirAesStorage = 0, P.DirAesKey = "0123456789abcdef"; }, true},
      {"profile, other", [&] { P.DirAesStorage = 0, P.DirAesKey = "0123456789abcdeX"; }, false},
      {"text file, good", [&] { UseKeyFile("0123456789abcdef\r\n", false); }, true},
      {"text file, other", [&] { UseKeyFile("0123456789abcdeX\r\n", false); }, false},
      {"binary file, good", [&] { UseKeyFile("0123456789abcdef", true); }, true},
      {"binary file, other", [&] { UseKeyFile("0123456789abcdeX", true); }, false},
      {"typed, good", [&] { P.DirAesStorage = 2, ui.KeyAnswer = "0123456789abcdef"; }, true},
      {"typed, other", [&] { P.DirAesStorage = 2, ui.KeyAnswer = "0123456789abcdeX"; }, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    P.WipeKeyCache();
    ui.Dialogs.clear();
    c.setUp();
    EXPECT_EQ(GetKey(run), !c.good);
    EXPECT_EQ(P.KeyCache.isEmpty(), !c.good);
    if (!c.good) {
      ASSERT_FALSE(ui.Dialogs.empty());
      EXPECT_TRUE(ui.Dialogs.back().text.contains("does not match the locked key hash"));
    }
  }
}

}  // namespace
}  // namespace pelmar
