// The source, destination, disk and login dialogs as windows: opened on a saved profile,
// changed through their controls, confirmed, saved and read back with "pelmar6-cli dump";
// Cancel leaves the file as it was; a real FTP server on 127.0.0.1 for the server tree.
// With PELMAR_SCREENSHOTS set, every page is saved as a picture.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

#include "destinations/ftpservers.h"
#include "platform/mounts.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "support/scriptedrunui.h"
#include "ui/profile/destinationdlg.h"
#include "ui/profile/diskdlg.h"
#include "ui/profile/logindlg.h"
#include "ui/profile/sourcedlg.h"
#include "ui/profile/sourcedlgquestions.h"
#include "ui/profile/sourcedlgwidgets.h"
#include "profiledump.h"
#include "uiapp.h"

namespace pelmar {
namespace {

using test::cScriptedRunUi;

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare equal; the cancel test uses it to compare whole profile files byte for byte.
QByteArray ReadBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using test::Dump;

// Turns a JSON array from the dump into a string list; a value that is not an array gives an empty
// list, and a non-string entry becomes an empty string.
QStringList Strings(const QJsonValue &value) {
  QStringList list;
  for (const QJsonValue &entry : value.toArray()) list << entry.toString();
  return list;
}

// An ASSERT inside a void helper returns only from the helper: the failure is recorded, but the
// calling SetUp or test goes on.
void Mkdir(const QString &path) { ASSERT_TRUE(QDir().mkpath(path)); }
// Opening with WriteOnly creates an empty file; the QFile closes it when it goes out of scope.
void Touch(const QString &path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Every visible button and one-line label is at least as wide as it needs: nothing is clipped.
void ExpectNothingClipped(QWidget &dialog, const char *name) {
  // Hidden buttons are skipped because their width says nothing about what the user sees.
  for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
    if (button->isVisible()) {
      EXPECT_GE(button->width(), button->minimumSizeHint().width()) << name << ": " << button->text().toStdString();
    }
  }
  // Word-wrapped labels can spread their text over more lines, so their one-line hint is no
  // minimum, and empty labels need no width at all.
  for (QLabel *label : dialog.findChildren<QLabel *>()) {
    if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()) {
      EXPECT_GE(label->width(), label->minimumSizeHint().width()) << name << ": " << label->text().toStdString();
    }
  }
}

// The name is used both as the picture's name and as the label on any clipping failure, so each
// call needs its own name; dialogs are resized to their size hint before they are pictured.
void Picture(QWidget &dialog, const QString &name) {
  EXPECT_TRUE(test::SaveScreenshot(dialog, name)) << name.toStdString();
  ExpectNothingClipped(dialog, name.toUtf8().constData());
}

// Every test gets a fresh temporary tree, a fixed mount table, a profile written to disk and read
// back into p, and a scripted UI that records the messages it was asked to show.
class ProfileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test application is set up before any widget is built.
    test::UiApp();
    ASSERT_TRUE(dir.isValid());
    root = dir.path();
    // The Docs files differ in case and extension, and there is one without an extension; Archives
    // holds one zip and one other file, so the zip listing's filter can be checked.
    Mkdir(root + QStringLiteral("/src/Data/Sub"));
    Mkdir(root + QStringLiteral("/src/Docs"));
    Touch(root + QStringLiteral("/src/Docs/Report.DOC"));
    Touch(root + QStringLiteral("/src/Docs/a.txt"));
    Touch(root + QStringLiteral("/src/Docs/Makefile"));
    Mkdir(root + QStringLiteral("/dest/Archives"));
    Touch(root + QStringLiteral("/dest/Archives/old.zip"));
    Touch(root + QStringLiteral("/dest/Archives/notes.txt"));
    // Three mounts, of which the source drive list shows two: the proc entry with type None is
    // left out, and the removable dest mount carries the label BACKUP.
    mounts.Set({{QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), QStringLiteral("system"), eDriveType::Fixed},
                {root + QStringLiteral("/dest"), QStringLiteral("/dev/sdb1"), QStringLiteral("vfat"), QStringLiteral("BACKUP"),
                 eDriveType::Removable},
                {QStringLiteral("/proc"), QStringLiteral("proc"), QStringLiteral("proc"), QString(), eDriveType::None}});

    // The sample is written and then read back into p, so p starts out as a loaded profile with
    // Modified false; CompareProperties and DeleteEmptyDestDirs are on so the zip test can watch
    // them being switched off and restored.
    cParameters sample;
    sample.SetProfileDefaults();
    sample.SrcDrive = root + QStringLiteral("/src");
    // Shown in the directory field as "/Data/", without the wildcard.
    sample.SearchDirectories.Add(QStringLiteral("/Data/*"));
    sample.CompareFiles.Add(QStringLiteral("*.*"));
    sample.DestDrive = root + QStringLiteral("/dest");
    sample.DestDirectory = QStringLiteral("/Archives/");
    sample.CompareProperties = true;
    sample.DeleteEmptyDestDirs = true;
    // One entry, so the server list has a known count before the FTP tests add to it.
    sample.LastUsedServers.Add(QStringLiteral("old.example.com"));
    profile = root + QStringLiteral("/sample.pel");
    ASSERT_TRUE(WriteFile(sample, profile, nullptr));
    ASSERT_TRUE(ReadFile(p, profile, nullptr));
  }

  // QTemporaryDir deletes the whole tree, profile included, when the fixture is destroyed.
  QTemporaryDir dir;
  QString root, profile;
  // Passed to each dialog by pointer, so the dialogs list these mounts rather than the machine's
  // own.
  cFixedMountTable mounts;
  cParameters p;
  cScriptedRunUi ui;
};

// One pass over both pages: add, drag, show and add-as-type, then OK, save, and read the result
// back through the command-line dump.
TEST_F(ProfileDialogsTest, SourceDialogEditsTheListsAndOkWritesThemBack) {
  TSourceDlg dlg(p, ui, nullptr, &mounts);
  dlg.resize(dlg.sizeHint());
  EXPECT_EQ(dlg.DriveEdt()->text(), root + QStringLiteral("/src"));
  EXPECT_EQ(dlg.DirectoryEdt()->text(), QStringLiteral("/Data/"));
  EXPECT_EQ(dlg.FileEdt()->text(), QStringLiteral("*.*"));
  // The drive list shows the drives with their labels and kinds, not the kernel's mounts.
  auto *drives = dlg.findChild<TDriveList *>(QStringLiteral("DriveLst"));
  ASSERT_NE(drives, nullptr);
  ASSERT_EQ(drives->topLevelItemCount(), 2);
  EXPECT_EQ(drives->topLevelItem(1)->text(1), QStringLiteral("BACKUP"));
  EXPECT_EQ(drives->topLevelItem(1)->text(2), QStringLiteral("removable"));
  Picture(dlg, QStringLiteral("source-directories"));

  // Directories page: add /Docs/, then drag /Data/* onto the exclude list.
  dlg.DirectoryEdt()->setText(QStringLiteral("Docs"));
  QTest::mouseClick(dlg.Button(QStringLiteral("AddDirectoryBtn")), Qt::LeftButton);
  dlg.SelectEntries(eSourceList::SearchDirectories, {QStringLiteral("/Data/*")});
  EXPECT_TRUE(dlg.Button(QStringLiteral("ToggleBtn"))->isEnabled());
  dlg.DropOn(eSourceList::ExcludeDirectories, dlg.ListBox(eSourceList::SearchDirectories), false);
  EXPECT_EQ(dlg.ListBox(eSourceList::ExcludeDirectories)->count(), 1);
  // The tree shows /Docs/ and the file listing its three files.
  dlg.DirectoryEdt()->setText(QStringLiteral("/docs"));
  QTest::mouseClick(dlg.Button(QStringLiteral("ShowDirectoryBtn")), Qt::LeftButton);
  EXPECT_EQ(dlg.DirectoryEdt()->text(), QStringLiteral("/Docs/"));  // the tree's spelling
  ASSERT_EQ(dlg.FileLvw()->topLevelItemCount(), 3);
  // Name and extension sit in two columns, so "a" and ".txt" are joined here; sorting puts a.txt
  // first and Report.DOC third.
  EXPECT_EQ(dlg.FileLvw()->topLevelItem(0)->text(0) + dlg.FileLvw()->topLevelItem(0)->text(1), QStringLiteral("a.txt"));
  // A row dragged from the listing onto the exclude list with Shift: its name.
  dlg.FileLvw()->topLevelItem(2)->setSelected(true);
  dlg.DropOn(eSourceList::ExcludeFiles, dlg.FileLvw(), true);

  // Files page: "Add as type" from the field, "Add" into the enforce list.
  dlg.Pages()->setCurrentIndex(1);
  Picture(dlg, QStringLiteral("source-files"));
  // The drop made the exclude list current; the compare list becomes current again.
  EXPECT_EQ(dlg.Form().CurrentFileList, eSourceList::ExcludeFiles);
  // An empty selection makes the compare list current without selecting anything in it.
  dlg.SelectEntries(eSourceList::CompareFiles, {});
  dlg.FileEdt()->setText(QStringLiteral("Report.DOC"));
  // "Report.DOC" becomes the type "*.doc" and is appended after the existing "*.*".
  QTest::mouseClick(dlg.Button(QStringLiteral("AddTypeBtn")), Qt::LeftButton);
  dlg.SelectEntries(eSourceList::EnforceFiles, {});
  dlg.FileEdt()->setText(QStringLiteral("Makefile"));
  // A name without an extension is stored with a trailing dot: "Makefile.".
  QTest::mouseClick(dlg.Button(QStringLiteral("AddFileBtn")), Qt::LeftButton);
  EXPECT_FALSE(p.Modified);  // nothing reaches the settings before OK

  // OK copies the form into p and sets Modified; the file changes only through the WriteFile
  // below, and Dump reads it back as a separate process.
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(p.Modified);
  ASSERT_TRUE(WriteFile(p, profile, nullptr));
  const QJsonObject dump = Dump(profile);
  ASSERT_FALSE(dump.isEmpty());
  EXPECT_EQ(dump.value(QStringLiteral("SrcDrive")).toString(), root + QStringLiteral("/src"));
  EXPECT_EQ(Strings(dump.value(QStringLiteral("SearchDirectories"))), QStringList{QStringLiteral("/Docs/")});
  EXPECT_EQ(Strings(dump.value(QStringLiteral("ExcludeDirectories"))), QStringList{QStringLiteral("/Data/*")});
  EXPECT_EQ(Strings(dump.value(QStringLiteral("CompareFiles"))), (QStringList{QStringLiteral("*.*"), QStringLiteral("*.doc")}));
  EXPECT_EQ(Strings(dump.value(QStringLiteral("EnforceFiles"))), QStringList{QStringLiteral("Makefile.")});
  EXPECT_EQ(Strings(dump.value(QStringLiteral("ExcludeFiles"))), QStringList{QStringLiteral("Report.doc")});
}

// Insert in the directory field adds with subdirectories, in the file field as type; Delete in
// a list removes its selected entries; clicking an entry puts it into the field.
TEST_F(ProfileDialogsTest, SourceDialogKeysAndClicks) {
  TSourceDlg dlg(p, ui, nullptr, &mounts);
  // The window is shown because key clicks need a widget that can take focus.
  dlg.show();
  // Focus moves only inside the active window; without a window manager (plain Xvfb) the window
  // is activated here rather than by the manager.
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.DirectoryEdt()->setText(QStringLiteral("/Docs"));
  dlg.DirectoryEdt()->setFocus();
  QTest::keyClick(dlg.DirectoryEdt(), Qt::Key_Insert);
  TSpecListBox *search = dlg.ListBox(eSourceList::SearchDirectories);
  ASSERT_EQ(search->count(), 2);
  EXPECT_EQ(search->item(1)->text(), QStringLiteral("/Docs/*"));
  EXPECT_TRUE(search->item(1)->isSelected());
  QTest::mouseClick(search->viewport(), Qt::LeftButton, {}, search->visualItemRect(search->item(0)).center());
  EXPECT_EQ(dlg.DirectoryEdt()->text(), QStringLiteral("/Data/"));
  search->setFocus();
  QTest::keyClick(search, Qt::Key_Delete);
  ASSERT_EQ(search->count(), 1);
  EXPECT_EQ(search->item(0)->text(), QStringLiteral("/Docs/*"));

  dlg.Pages()->setCurrentIndex(1);
  dlg.FileEdt()->setText(QStringLiteral("Photo.JPG"));
  dlg.FileEdt()->setFocus();
  // Insert in the file field adds a type: "Photo.JPG" becomes "*.jpg".
  QTest::keyClick(dlg.FileEdt(), Qt::Key_Insert);
  TSpecListBox *compare = dlg.ListBox(eSourceList::CompareFiles);
  ASSERT_EQ(compare->count(), 2);
  EXPECT_EQ(compare->item(1)->text(), QStringLiteral("*.jpg"));
  // A click on another list makes it current: "Remove" acts on it.
  TSpecListBox *exclude = dlg.ListBox(eSourceList::ExcludeFiles);
  // The fixture's exclude list is empty, so once it is current, Remove has nothing selected and
  // stays disabled.
  QTest::mouseClick(exclude->viewport(), Qt::LeftButton);
  EXPECT_EQ(dlg.Form().CurrentFileList, eSourceList::ExcludeFiles);
  EXPECT_FALSE(dlg.Button(QStringLiteral("RemoveFileBtn"))->isEnabled());
  // After Cancel, the Insert and Delete edits never reach p.
  dlg.reject();
  EXPECT_FALSE(p.Modified);
}

TEST_F(ProfileDialogsTest, SourceDialogOkKeepsABadDriveOpenAndRed) {
  TSourceDlg dlg(p, ui, nullptr, &mounts);
  // Starting on page 1 shows that a bad drive brings OK back to page 0, where the drive field is.
  dlg.Pages()->setCurrentIndex(1);
  dlg.DriveEdt()->setText(QStringLiteral("/mnt/a*b"));
  dlg.accept();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Pages()->currentIndex(), 0);
  // The test checks only that a background colour is set, not which one.
  EXPECT_TRUE(dlg.DriveEdt()->styleSheet().contains(QStringLiteral("background")));
  EXPECT_TRUE(ui.Called(QStringLiteral("MessageDialog MISSINGSPECS")));
  EXPECT_FALSE(p.Modified);
  // Fixed, with a trailing separator that the drive form drops: accepted, white again.
  dlg.DriveEdt()->setText(root + QStringLiteral("/src/"));
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(dlg.DriveEdt()->styleSheet().isEmpty());
  EXPECT_EQ(p.SrcDrive, root + QStringLiteral("/src"));
}

TEST_F(ProfileDialogsTest, SourceDialogAsksForEmptyListsAndStaysOpenOnNo) {
  TSourceDlg dlg(p, ui, nullptr, &mounts);
  // RemoveSelected(false) empties the directory list and RemoveSelected(true) empties the file
  // list, so OK finds both empty.
  dlg.SelectEntries(eSourceList::SearchDirectories, {QStringLiteral("/Data/*")});
  dlg.RemoveSelected(false);
  dlg.SelectEntries(eSourceList::CompareFiles, {QStringLiteral("*.*")});
  dlg.RemoveSelected(true);
  dlg.DirectoryEdt()->setText(QStringLiteral("/Data/Pro*"));
  cEmptyDirectoriesOffer offered;
  // Directories are asked first. The answers are No, then with subdirectories; for the files they
  // are No, then Yes. Each hook pops one answer per call.
  std::deque<eEmptyDirectoriesAnswer> answers{eEmptyDirectoriesAnswer::No, eEmptyDirectoriesAnswer::WithSubdirectories};
  std::deque<bool> fileAnswers{false, true};
  dlg.Questions.AskEmptyDirectories = [&](const cEmptyDirectoriesOffer &offer) {
    offered = offer;
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
  };
  dlg.Questions.AskEmptyFiles = [&] {
    const bool answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  };
  // Both file answers are still queued, so the file question was not reached; Yes is offered
  // disabled because the field holds a wildcard.
  dlg.accept();  // No: stays open, the files are not asked
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(fileAnswers.size(), 2u);
  EXPECT_FALSE(offered.YesEnabled);
  // The directory is now added, the file answer No keeps the dialog open, and OK moves to the
  // files page.
  dlg.accept();  // with subdirectories; then the files: No
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Pages()->currentIndex(), 1);
  // Only the file question is asked this time; a third directory question would pop from an empty
  // deque.
  dlg.accept();  // directories are there now; the files: Yes
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(p.SearchDirectories.ToStringList(), QStringList{QStringLiteral("/Data/Pro*")});
  EXPECT_EQ(p.CompareFiles.ToStringList(), QStringList{QStringLiteral("*.*")});

  // The two questions as windows: "Yes" is disabled for a wildcard entry.
  TEmptyDirectoriesDlg question(offered);
  EXPECT_FALSE(question.YesBtn()->isEnabled());
  EXPECT_TRUE(question.SubdirectoriesBtn()->isDefault());
  Picture(question, QStringLiteral("source-empty-directories"));
  TEmptyFilesDlg files;
  Picture(files, QStringLiteral("source-empty-files"));
}

TEST_F(ProfileDialogsTest, CancelLeavesTheSettingsAndTheFileAsTheyWere) {
  // Both dialogs live in their own scopes and are destroyed before the checks, so nothing they
  // hold back can reach p later.
  const QByteArray before = ReadBytes(profile);
  {
    TSourceDlg source(p, ui, nullptr, &mounts);
    source.DriveEdt()->setText(QStringLiteral("/elsewhere"));
    source.DirectoryEdt()->setText(QStringLiteral("/New/"));
    source.AddDirectory(true);
    source.FileEdt()->setText(QStringLiteral("x.pdf"));
    source.AddFiles(true);
    source.reject();
  }
  {
    TDestinationDlg destination(p, ui, nullptr, &mounts);
    // Switching to zip switches CompareProperties off in the form, but after Cancel p still has it
    // on.
    destination.SetType(kDestZip);
    destination.ArchiveEdt()->setText(QStringLiteral("Changed"));
    destination.VariationCbo()->setCurrentIndex(3);
    destination.ServerLst()->clear();
    destination.reject();
  }
  EXPECT_FALSE(p.Modified);
  EXPECT_TRUE(p.CompareProperties);
  const QString again = root + QStringLiteral("/again.pel");
  // Writing the unchanged p again must give the very same bytes as the original file, which shows
  // that nothing in p changed.
  ASSERT_TRUE(WriteFile(p, again, nullptr));
  EXPECT_EQ(ReadBytes(again), before);
  EXPECT_EQ(ReadBytes(profile), before);
}

TEST_F(ProfileDialogsTest, DestinationDialogZipAndBackRestoresTheSwitchedOffSettings) {
  {
    TDestinationDlg dlg(p, ui, nullptr, &mounts);
    dlg.resize(dlg.sizeHint());
    EXPECT_TRUE(dlg.TypeButton(kDestDirectory)->isChecked());
    Picture(dlg, QStringLiteral("destination-directory"));
    // The click switches the page: the archive listing appears and holds only old.zip from
    // Archives, not notes.txt.
    QTest::mouseClick(dlg.TypeButton(kDestZip), Qt::LeftButton);
    EXPECT_TRUE(dlg.ArchiveLvw()->isVisible());
    ASSERT_EQ(dlg.ArchiveLvw()->topLevelItemCount(), 1);  // only the *.zip files
    EXPECT_EQ(dlg.ArchiveLvw()->topLevelItem(0)->text(0), QStringLiteral("old.zip"));
    Picture(dlg, QStringLiteral("destination-zip"));
    // A ".tar" name is changed to ".zip" on OK, as the check after accept shows.
    dlg.ArchiveEdt()->setText(QStringLiteral("Backup.tar"));
    dlg.VariationCbo()->setCurrentIndex(kVariationWeekday);
    // The hook opens no disk dialog: it fills the form, and the dump expects DiskLabel
    // "%DAYOFWEEK%" and DiskFormat true from it.
    dlg.EditDisk = [](cDiskForm *disk) {
      *disk = {true, QStringLiteral("%DAYOFWEEK%"), true, false};
      return true;
    };
    QTest::mouseClick(dlg.Button(QStringLiteral("DiskBtn")), Qt::LeftButton);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.ArchiveEdt()->text(), QStringLiteral("Backup.zip"));
  }
  ASSERT_TRUE(WriteFile(p, profile, nullptr));
  QJsonObject dump = Dump(profile);
  ASSERT_FALSE(dump.isEmpty());
  EXPECT_EQ(dump.value(QStringLiteral("DestType")).toInt(), int(kDestZip));
  EXPECT_EQ(dump.value(QStringLiteral("DestZipName")).toString(), QStringLiteral("Backup.zip"));
  EXPECT_EQ(dump.value(QStringLiteral("Variation")).toInt(), int(kVariationWeekday));
  EXPECT_EQ(dump.value(QStringLiteral("DiskLabel")).toString(), QStringLiteral("%DAYOFWEEK%"));
  EXPECT_TRUE(dump.value(QStringLiteral("DiskFormat")).toBool());
  // The zip destination switches both of these off.
  EXPECT_FALSE(dump.value(QStringLiteral("CompareProperties")).toBool());
  EXPECT_FALSE(dump.value(QStringLiteral("DeleteEmptyDestDirs")).toBool());

  // Back to a directory: what the archive switched off comes back.
  {
    // A new dialog on the same p: switching back to a directory restores the two settings that the
    // zip type switched off.
    TDestinationDlg dlg(p, ui, nullptr, &mounts);
    EXPECT_TRUE(dlg.TypeButton(kDestZip)->isChecked());
    QTest::mouseClick(dlg.TypeButton(kDestDirectory), Qt::LeftButton);
    EXPECT_FALSE(dlg.ArchiveLvw()->isVisible());
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  ASSERT_TRUE(WriteFile(p, profile, nullptr));
  dump = Dump(profile);
  EXPECT_EQ(dump.value(QStringLiteral("DestType")).toInt(), int(kDestDirectory));
  EXPECT_TRUE(dump.value(QStringLiteral("CompareProperties")).toBool());
  EXPECT_TRUE(dump.value(QStringLiteral("DeleteEmptyDestDirs")).toBool());
}

TEST_F(ProfileDialogsTest, DestinationDialogMarksEveryBadFieldRed) {
  TDestinationDlg dlg(p, ui, nullptr, &mounts);
  // Every bad field is marked at once: the drive with '*' and the archive name with a quote turn
  // red, and the valid directory field stays unmarked.
  dlg.SetType(kDestZip);
  dlg.DriveEdt()->setText(QStringLiteral("/mnt/a*b"));
  dlg.ArchiveEdt()->setText(QStringLiteral("a\"b"));
  dlg.accept();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(ui.Called(QStringLiteral("MessageDialog MISSINGSPECS")));
  EXPECT_FALSE(dlg.DriveEdt()->styleSheet().isEmpty());
  EXPECT_FALSE(dlg.ArchiveEdt()->styleSheet().isEmpty());
  EXPECT_TRUE(dlg.DirectoryEdt()->styleSheet().isEmpty());
  EXPECT_FALSE(p.Modified);
  // FTP: the server takes its form, the drive is no longer checked.
  dlg.SetType(kDestFtp);
  EXPECT_FALSE(dlg.Button(QStringLiteral("DiskBtn"))->isEnabled());
  dlg.ServerEdt()->setText(QStringLiteral("FTP://NAS-Box"));
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(p.DestServer, QStringLiteral("nas-box"));
  EXPECT_TRUE(p.LastUsedServers.Contains(QStringLiteral("nas-box")));
}

// The server tree from a real server; a failed login reports LOGINFAILED and does not put the
// server into the list of last used servers.
TEST_F(ProfileDialogsTest, ReadingDirectoriesFromAServer) {
  test::cPyFtpServer server;
  // The test needs a real server, so it is skipped rather than failed when the Python FTP server
  // cannot start.
  if (!server.Start()) GTEST_SKIP() << "pyftpdlib is not available: " << server.Error().toStdString();
  Mkdir(server.Root() + QStringLiteral("/pub/docs"));
  Mkdir(server.Root() + QStringLiteral("/backup"));
  test::WriteAll(server.Root() + QStringLiteral("/readme.txt"), "x");
  // p points at the local server with a known user and a wrong password, so the first read must
  // fail.
  p.FtpPort = std::uint16_t(server.Port());
  p.FtpPassive = true;
  p.FtpTimeOut = 10;
  p.DestUserName = test::cPyFtpServer::User();
  p.DestPassword = QStringLiteral("wrong");
  TDestinationDlg dlg(p, ui, nullptr, &mounts);
  dlg.SetType(kDestFtp);
  dlg.ServerEdt()->setText(QStringLiteral("ftp://127.0.0.1"));
  const int listed = dlg.ServerLst()->count();
  dlg.ReadServer();
  EXPECT_TRUE(ui.Called(QStringLiteral("MessageDialog LOGINFAILED")));
  // A failed login adds no server to the list and builds no tree.
  EXPECT_EQ(dlg.ServerLst()->count(), listed);
  EXPECT_EQ(dlg.ServerTvw()->topLevelItemCount(), 0);

  // An empty password asks for the login; the typed values are used.
  p.DestPassword.clear();
  QString askedFor;
  // An empty password makes the dialog call AskLogin with the host, without its scheme, and then
  // log in with the values the hook fills in.
  dlg.AskLogin = [&](const QString &host, const QString &, const QString &, cLoginValues *values) {
    askedFor = host;
    *values = {test::cPyFtpServer::User(), test::cPyFtpServer::Password()};
    return true;
  };
  dlg.DirectoryEdt()->setText(QStringLiteral("/pub/docs/"));
  dlg.ReadServer();
  EXPECT_EQ(askedFor, QStringLiteral("127.0.0.1"));
  ASSERT_EQ(dlg.ServerTvw()->topLevelItemCount(), 1);
  QTreeWidgetItem *top = dlg.ServerTvw()->topLevelItem(0);
  // The root holds two directories and readme.txt; only the directories appear, sorted as backup,
  // pub.
  ASSERT_EQ(top->childCount(), 2);  // directories only
  EXPECT_EQ(top->child(0)->text(0), QStringLiteral("backup"));
  EXPECT_EQ(top->child(1)->text(0), QStringLiteral("pub"));
  // The tree expands down to the directory in the field and selects it.
  EXPECT_EQ(dlg.ServerTvw()->SelectedDirectory(), QStringLiteral("/pub/docs/"));  // read node by node
  ASSERT_EQ(dlg.ServerLst()->count(), listed + 1);
  EXPECT_EQ(dlg.ServerLst()->selectedItems().size(), 1);
  EXPECT_EQ(dlg.ServerLst()->selectedItems().first()->text(), QStringLiteral("127.0.0.1"));
  dlg.resize(dlg.sizeHint());
  Picture(dlg, QStringLiteral("destination-ftp"));
  // Reading a server fills the dialog's lists but writes nothing into p.
  EXPECT_FALSE(p.Modified);
}

TEST_F(ProfileDialogsTest, LoginDialogNeverShowsThePasswordInClear) {
  // Expands both placeholders, so the user "%USER%" becomes "anna" and the password "x%PW%"
  // becomes "xs3cret".
  const auto expand = [](const QString &text) {
    QString expanded = text;
    return expanded.replace(QStringLiteral("%PW%"), QStringLiteral("s3cret")).replace(QStringLiteral("%USER%"), QStringLiteral("anna"));
  };
  TPasswordDlg dlg(QStringLiteral("nas-box"), QStringLiteral("%USER%"), QStringLiteral("x%PW%"), expand);
  QStringList shown;
  dlg.ShowMessage = [&](const QString &body) { shown << body; };
  ASSERT_TRUE(dlg.EvaluateButton(0)->isEnabled());
  ASSERT_TRUE(dlg.EvaluateButton(1)->isEnabled());
  // Button 0 evaluates the user name and button 1 the password; each click passes one message body
  // to ShowMessage.
  QTest::mouseClick(dlg.EvaluateButton(0), Qt::LeftButton);
  QTest::mouseClick(dlg.EvaluateButton(1), Qt::LeftButton);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("anna")));
  EXPECT_FALSE(shown[1].contains(QStringLiteral("s3cret")));
  EXPECT_FALSE(shown[1].contains(QStringLiteral("x%PW%")));
  // The password message shows only its length: "xs3cret" has 7 characters, and neither its text
  // nor its unexpanded form appears.
  EXPECT_TRUE(shown[1].contains(QStringLiteral("7 characters")));
  EXPECT_EQ(dlg.PasswordEdt()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dlg.Values().Password, QStringLiteral("xs3cret"));
  EXPECT_EQ(dlg.Values().UserName, QStringLiteral("anna"));
  dlg.PasswordEdt()->setText(QStringLiteral("plain"));
  // A password with no placeholder has nothing to expand, so its evaluate button is disabled.
  EXPECT_FALSE(dlg.EvaluateButton(1)->isEnabled());
  Picture(dlg, QStringLiteral("login"));
}

TEST_F(ProfileDialogsTest, DiskDialogEnablesByTheCheckBoxAndReadsTheLabel) {
  // An empty form with the dest mount as the drive; the identity expander leaves labels as typed.
  TDiskDlg dlg(cDiskForm{}, root + QStringLiteral("/dest"), [](const QString &text) { return text; });
  QString readFrom;
  dlg.ReadLabel = [&](const QString &drive, QString *label) {
    readFrom = drive;
    *label = QStringLiteral("BACKUP");
    return true;
  };
  // Without the check box, the label field and Read are disabled.
  EXPECT_FALSE(dlg.LabelEdt()->isEnabled());
  EXPECT_FALSE(dlg.Button(QStringLiteral("ReadBtn"))->isEnabled());
  dlg.CheckLabelChk()->setChecked(true);
  EXPECT_TRUE(dlg.LabelEdt()->isEnabled());
  // Verify stays disabled while the label field is empty.
  EXPECT_FALSE(dlg.Button(QStringLiteral("VerifyBtn"))->isEnabled());
  QTest::mouseClick(dlg.Button(QStringLiteral("ReadBtn")), Qt::LeftButton);
  // The drive reaches the read hook with a trailing slash.
  EXPECT_EQ(readFrom, root + QStringLiteral("/dest/"));
  EXPECT_EQ(dlg.LabelEdt()->text(), QStringLiteral("BACKUP"));
  EXPECT_TRUE(dlg.Button(QStringLiteral("VerifyBtn"))->isEnabled());
  dlg.LabelEdt()->setCursorPosition(0);
  // The placeholder goes in at the cursor, so at position 0 it comes before "BACKUP".
  QTest::mouseClick(dlg.Button(QStringLiteral("DayOfWeekBtn")), Qt::LeftButton);
  EXPECT_EQ(dlg.LabelEdt()->text(), QStringLiteral("%DAYOFWEEK%BACKUP"));
  // A failed read clears the field rather than keeping the old label.
  dlg.ReadLabel = [](const QString &, QString *) { return false; };
  QTest::mouseClick(dlg.Button(QStringLiteral("ReadBtn")), Qt::LeftButton);
  EXPECT_TRUE(dlg.LabelEdt()->text().isEmpty());
  dlg.LabelEdt()->setText(QStringLiteral("KEEP"));
  // Pictured while checked, with "KEEP" in the field.
  Picture(dlg, QStringLiteral("disk"));
  // Unchecked, the form stores no label even though the field still shows "KEEP".
  dlg.CheckLabelChk()->setChecked(false);
  EXPECT_TRUE(dlg.Form().StoredLabel().isEmpty());
}

}  // namespace
}  // namespace pelmar
