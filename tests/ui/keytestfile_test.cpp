// The key dialog's test file: decrypting a stored file made by the copy chain with the typed
// key, through the dialog's buttons and through the run's key request.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>

#include "engine/destinations/getkey.h"
#include "engine/destinations/keytestfile.h"
#include "destinations/storedchain.h"
#include "engine/fileops_fixture.h"
#include "platform/tempdir.h"
#include "ui/options/optionsdlg.h"
#include "ui/run/keydlg.h"
#include "uiapp.h"

namespace pelmar {
namespace {

const QString kKey = QStringLiteral("0123456789abcdef");
const QString kWrongKey = QStringLiteral("fedcba9876543210");

class KeyTestFileTest : public test::FileOpsTest {
 protected:
  KeyTestFileTest() : temps(dir.file("tmp")) {
    test::UiApp();
    QDir().mkpath(dir.file("tmp"));
    EXPECT_TRUE(temps.Prepare().ok());
    run.TempDirs = &temps;
    P.ProfileFileName = Work("daily.pel");
    P.DirZlib = true;
    P.DirAes = true;
    P.DirAesStorage = 2;  // the key is typed at run time
    P.DirAesEject = false;
    P.Problem3Sound = false;
    P.DestDrive = Work("dest");
    P.DestDirectory = QStringLiteral("/Backup/");
    P.DirAesTestFileName = Work("dest/Backup/letter.txt");
    plain = Pattern(70000, 3);
    QDir().mkpath(Work("dest/Backup"));
    WriteFile(Work("plain"), plain);
    std::int64_t size = plain.size();
    // Stored as the run stores it: compressed, then encrypted with the 128-bit key.
    EXPECT_EQ(CopyFile(Work("plain"), P.DirAesTestFileName, size,
                       Copy(true, false, false, 128, kKey.toLatin1(), 1, 1, StoredFileChainFactory(9, &run.ErrorTexts)),
                       transfer),
              0u);
  }

  // A dialog on the profile with the run's test file service; opened copies are recorded.
  std::unique_ptr<TKeyDlg> Dialog(cKeyTestFile *testFile, const QString &key) {
    auto dialog = std::make_unique<TKeyDlg>(P, 128, key, std::function<void(const QString &)>{});
    dialog->CapsLock = [] { return false; };
    dialog->SetTestFile(testFile);
    dialog->OpenPlainCopy = [this](const QString &path) {
      opened << path;
      openedContent << ReadAll(path);
    };
    return dialog;
  }

  QStringList DialogKeys() const {
    QStringList keys;
    for (const cDialogRequest &request : ui.Dialogs) keys << request.key;
    return keys;
  }

  cTempDirs temps;
  QByteArray plain;
  QStringList opened;
  QList<QByteArray> openedContent;
};

TEST_F(KeyTestFileTest, RightKeyOpensThePlainCopyUntilTheDialogCloses) {
  QString copy;
  {
    cRunKeyTestFile testFile(run);
    auto dialog = Dialog(&testFile, kKey);
    EXPECT_TRUE(test::SaveScreenshot(*dialog, "keydlg_testfile"));
    ASSERT_TRUE(dialog->TestFile2Btn()->isEnabled());
    QTest::keyClick(dialog->KeyEdt(), Qt::Key_F3);
    ASSERT_EQ(opened.size(), 1) << DialogKeys().join(' ').toStdString();
    copy = opened.first();
    EXPECT_EQ(openedContent.first(), plain);
    EXPECT_TRUE(copy.startsWith(*temps.GetInstanceTempDir(false))) << copy.toStdString();
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(ui.Dialogs.empty());
    // The typed key was only lent to the retrieval.
    EXPECT_TRUE(P.KeyCache.isEmpty());
    // Pressing again replaces the copy rather than adding one.
    dialog->TestFile2Btn()->click();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(testFile.Copies(), QStringList{copy});
  }
  EXPECT_FALSE(QFileInfo::exists(copy));
  EXPECT_TRUE(QFileInfo::exists(P.DirAesTestFileName));  // the stored file stays
}

TEST_F(KeyTestFileTest, WrongKeyShowsTheRetrievalFailureAndOpensNothing) {
  cRunKeyTestFile testFile(run);
  auto dialog = Dialog(&testFile, kWrongKey);
  dialog->show();
  ASSERT_TRUE(dialog->TestFile2Btn()->isEnabled());
  dialog->TestFile2Btn()->click();
  EXPECT_TRUE(opened.isEmpty());
  ASSERT_EQ(DialogKeys(), QStringList{"DIRNOTRETRIEVED"});
  const QString text = ui.Dialogs.front().text;
  EXPECT_TRUE(text.contains(P.DirAesTestFileName)) << text.toStdString();
  EXPECT_TRUE(text.contains("Decompression failed")) << text.toStdString();
  EXPECT_TRUE(text.contains("Are the decryption key and its size correct?")) << text.toStdString();
  EXPECT_TRUE(testFile.Copies().isEmpty());
  EXPECT_TRUE(P.KeyCache.isEmpty());
  EXPECT_TRUE(QDir(*temps.GetInstanceTempDir(false)).entryList(QDir::Files).isEmpty());
}

TEST_F(KeyTestFileTest, DecryptButtonNeedsAnAcceptableKeyAFileAndTheService) {
  cRunKeyTestFile testFile(run);
  auto dialog = Dialog(&testFile, kKey.left(15));
  EXPECT_FALSE(dialog->TestFile2Btn()->isEnabled());  // 120 bits
  QTest::keyClick(dialog->KeyEdt(), Qt::Key_F3);
  EXPECT_TRUE(opened.isEmpty());
  dialog->KeyEdt()->setText(kKey);
  EXPECT_TRUE(dialog->TestFile2Btn()->isEnabled());
  dialog->TestFileEdt()->clear();
  EXPECT_FALSE(dialog->TestFile2Btn()->isEnabled());
  dialog->TestFileEdt()->setText(QStringLiteral("%DESTINATION%letter.txt"));
  EXPECT_TRUE(dialog->TestFile2Btn()->isEnabled());
  dialog->SetTestFile(nullptr);  // a key request without a run behind it
  EXPECT_FALSE(dialog->TestFile2Btn()->isEnabled());
  EXPECT_EQ(dialog->TestFileEdt()->contextMenuPolicy(), Qt::CustomContextMenu);  // the insert menus
}

TEST_F(KeyTestFileTest, BrowseStartsAtTheTestFileOrTheDestination) {
  cRunKeyTestFile testFile(run);
  auto dialog = Dialog(&testFile, kKey);
  QStringList starts;
  dialog->ChooseTestFile = [&](const QString &start) {
    starts << start;
    return starts.size() == 1 ? Work("dest/Backup/other.txt") : QString();
  };
  dialog->TestFile1Btn()->click();  // the test file exists: its directory
  EXPECT_EQ(dialog->TestFileEdt()->text(), Work("dest/Backup/other.txt"));
  dialog->TestFile1Btn()->click();  // other.txt does not exist: the destination; cancelled
  EXPECT_EQ(dialog->TestFileEdt()->text(), Work("dest/Backup/other.txt"));
  EXPECT_EQ(starts, (QStringList{Work("dest/Backup"), Work("dest/Backup/")}));
}

TEST_F(KeyTestFileTest, OptionsKeyPageDecryptsWithTheKeyTypedThereUntilTheDialogCloses) {
  P.DirAesStorage = 0;  // the key is kept in the profile and typed on the key page
  P.DirAesKey = kWrongKey;
  QString copy;
  {
    TOptionsDlg dialog(P, 16);
    dialog.SetRunServices(ui, &temps);
    dialog.OpenPlainCopy = [this](const QString &path) {
      opened << path;
      openedContent << ReadAll(path);
    };
    ASSERT_TRUE(dialog.DecryptTestFileBtn()->isEnabled());
    dialog.DecryptTestFileBtn()->click();  // the profile's wrong key: the retrieval's failure
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(DialogKeys(), QStringList{"DIRNOTRETRIEVED"});
    dialog.Control<QLineEdit>(QStringLiteral("DirAesKey"))->setText(kKey);  // typed, not yet confirmed
    dialog.DecryptTestFileBtn()->click();
    ASSERT_EQ(opened.size(), 1);
    copy = opened.first();
    EXPECT_EQ(openedContent.first(), plain);
    EXPECT_TRUE(dialog.Edited().KeyCache.isEmpty());  // only lent to the retrieval
    dialog.reject();
  }
  EXPECT_FALSE(QFileInfo::exists(copy));
  EXPECT_EQ(P.DirAesKey, kWrongKey);  // Cancel: the profile keeps its key
  EXPECT_FALSE(P.Modified);
}

TEST(KeyDlgRulesTest, TestButtonAndBrowseStart) {
  struct cCase {
    bool ok;
    QString file;
    bool enabled;
  } const enable[] = {{true, "/b/x", true}, {false, "/b/x", false}, {true, QString(), false}, {false, QString(), false}};
  for (const cCase &c : enable) EXPECT_EQ(cKeyDlgRules::TestEnabled(c.ok, c.file), c.enabled) << c.file.toStdString();
  EXPECT_EQ(cKeyDlgRules::BrowseStart("/media/b/docs/a.odt", true, "/media/b/"), "/media/b/docs");
  EXPECT_EQ(cKeyDlgRules::BrowseStart("/media/b/docs/a.odt", false, "/media/b/"), "/media/b/");
  EXPECT_EQ(cKeyDlgRules::BrowseStart(QString(), false, "/media/b/"), "/media/b/");
}

// The run's key request hands the dialog its test file service: the person tries the key on the
// test file, then confirms it with OK; the run keeps the key and the plain copy is gone.
class cDialogRunUi : public test::cRecordingRunUi {
 public:
  std::function<void(TKeyDlg &)> Drive;
  cParameters *Profile = nullptr;
  QStringList Copies;
  bool AskKey(const QString &, QString &key, cKeyTestFile *testFile) override {
    Calls << QStringLiteral("AskKey");
    TKeyDlg dialog(*Profile, 128, key, {});
    dialog.CapsLock = [] { return false; };
    dialog.SetTestFile(testFile);
    dialog.OpenPlainCopy = [this](const QString &path) { Copies << path; };
    dialog.show();
    Drive(dialog);
    if (dialog.result() != QDialog::Accepted) return false;
    key = dialog.TakeKey();
    return true;
  }
};

TEST_F(KeyTestFileTest, TheRunsKeyRequestOffersTheTestFile) {
  cDialogRunUi dialogUi;
  dialogUi.Profile = &P;
  cRun keyRun(P, dialogUi, clock, env);
  keyRun.TempDirs = &temps;
  dialogUi.Drive = [](TKeyDlg &dialog) {
    dialog.KeyEdt()->setText(kKey);
    QTest::keyClick(dialog.KeyEdt(), Qt::Key_F3);
    dialog.OkBtn()->click();
  };
  EXPECT_FALSE(GetKey(keyRun));
  EXPECT_EQ(P.KeyCache, kKey.toLatin1());
  ASSERT_EQ(dialogUi.Copies.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(dialogUi.Copies.first()));  // removed once the dialog closed
}

}  // namespace
}  // namespace pelmar
