// The rows of the batch editor's profiles list, as tables.
#include <gtest/gtest.h>

#include "settings/parameters.h"
#include "ui/batch/batchrows.h"

namespace pelmar {
namespace {

// Builds a batch with one profile per letter: drive and directory "/", file name the bare letter,
// and no condition. It then selects the given indexes. The letters go straight into the lists, not
// through Add, so Order reads them back unchanged.
cBatchRows Named(const QString &letters, const QList<int> &selected) {
  cBatchParameters batch;
  for (QChar letter : letters) {
    batch.Profiles.Drives.Add(QStringLiteral("/"));
    batch.Profiles.Directories.Add(QStringLiteral("/"));
    batch.Profiles.FileNames.Add(QString(letter));
  }
  cBatchRows rows(batch);
  rows.Select(selected);
  return rows;
}

// Concatenates the file names, so a row order reads as a short string such as "ABCD".
QString Order(const cBatchRows &rows) {
  QString order;
  for (const cBatchRow &row : rows.Rows()) order += row.FileName;
  return order;
}

TEST(BatchRows, MovesWrapAround) {
  const struct {
    QList<int> selected;
    bool up;
    const char *after;
  } cases[] = {{{0, 2}, true, "CBDA"}, {{1, 3}, false, "DACB"}, {{3}, true, "ABDC"}, {{0}, false, "BACD"}};
  for (const auto &c : cases) {
    cBatchRows rows = Named(QStringLiteral("ABCD"), c.selected);
    c.up ? rows.MoveUp() : rows.MoveDown();
    EXPECT_EQ(Order(rows), QString::fromLatin1(c.after)) << c.after;
    // The selection follows the moved rows, so its size is unchanged.
    EXPECT_EQ(rows.Selected().size(), c.selected.size());
  }
}

// The dragged rows land before the row under the mouse, keeping their own order. For example, with
// A and C selected and a drop on row 3 (D), B is left first, then A and C, then D. The selection
// then covers the moved rows at their new indexes.
TEST(BatchRows, DraggedRowsMoveToTheRowTheyAreDroppedOn) {
  const struct {
    QList<int> selected;
    int target;
    const char *after;
    QList<int> selectedAfter;
  } cases[] = {
      {{0}, 2, "BACD", {1}},        // down: before the row under the mouse
      {{3}, 1, "ADBC", {1}},        // up
      {{0, 2}, 3, "BACD", {1, 2}},  // two rows keep their order
      {{1, 3}, 0, "BDAC", {0, 1}},
      {{1}, -1, "ACDB", {3}},       // below the last row: to the end
      {{1}, 9, "ACDB", {3}},
      {{1}, 1, "ABCD", {1}},        // onto itself: stays
      {{}, 0, "ABCD", {}},          // nothing selected: nothing moves
  };
  for (const auto &c : cases) {
    cBatchRows rows = Named(QStringLiteral("ABCD"), c.selected);
    rows.DropSelectedOn(c.target);
    EXPECT_EQ(Order(rows), QString::fromLatin1(c.after)) << c.after << " target " << c.target;
    EXPECT_EQ(rows.Selected(), c.selectedAfter) << c.after;
  }
}

TEST(BatchRows, DroppedProfilesAreInsertedAtTheRowInStoredForms) {
  const struct {
    int target;
    const char *after;
    int first;
  } cases[] = {{0, "XYABC", 0}, {2, "ABXYC", 2}, {-1, "ABCXY", 3}, {7, "ABCXY", 3}};
  for (const auto &c : cases) {
    // B is selected, but InsertAt places the rows by the target alone; the selection before the
    // call does not matter.
    cBatchRows rows = Named(QStringLiteral("ABC"), {1});
    // The profiles are given in typed form. The stored form drops the drive's trailing slash,
    // wraps the directory in slashes, gives the name the .pel extension and resets the given
    // condition 2 to 0. The call returns the index of the first inserted row: 3 for any target
    // below zero or past the end.
    const int first = rows.InsertAt(c.target, {{QStringLiteral("/media/usb/"), QStringLiteral("jobs"), QStringLiteral("X"), 2},
                                               {QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("Y"), 1}});
    EXPECT_EQ(first, c.first) << c.after;
    QString order;
    // Only the first letter is taken because X and Y become X.pel and Y.pel, while the original
    // rows stay single letters.
    for (const cBatchRow &row : rows.Rows()) order += row.FileName.left(1);
    EXPECT_EQ(order, QString::fromLatin1(c.after));
    // The inserted rows become the selection, replacing the earlier selection of B.
    EXPECT_EQ(rows.Selected(), (QList<int>{c.first, c.first + 1}));
    const cBatchRow &x = rows.Row(c.first);
    EXPECT_EQ(x.FileName, QStringLiteral("X.pel"));
    EXPECT_EQ(x.Directory, QStringLiteral("/jobs/"));
    EXPECT_EQ(x.Drive, QStringLiteral("/media/usb"));
    EXPECT_EQ(x.Condition, 0);
  }
}

TEST(BatchRows, AddInStoredFormsAfterTheSelection) {
  cBatchRows rows = Named(QStringLiteral("AB"), {});
  // With nothing selected, Add appends after the last row, so the first new row is 2. "Weekly.txt"
  // has its extension replaced, giving "Weekly.pel".
  EXPECT_EQ(rows.Add({{QStringLiteral("/media/usb/"), QStringLiteral("jobs"), QStringLiteral("Weekly.txt"), 2}}), 2);
  EXPECT_EQ(rows.Row(2), (cBatchRow{QStringLiteral("/media/usb"), QStringLiteral("/jobs/"), QStringLiteral("Weekly.pel"), 0}));
  rows.Select({0, 1});
  // With rows 0 and 1 selected, the new rows go in after the last selected row. The return is
  // again 2, and the appended Weekly.pel moves down to row 4.
  EXPECT_EQ(rows.Add({{QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("%PROFILE%"), 0},
                      {QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("daily"), 0}}),
            2);
  EXPECT_EQ(rows.Row(2).FileName, QStringLiteral("%PROFILE%"));  // a variable stays as typed
  EXPECT_EQ(rows.Row(3).FileName, QStringLiteral("daily.pel"));
  EXPECT_EQ(rows.Selected(), (QList<int>{2, 3}));
  // Toggling works on both selected rows at once, cycling each condition through three values.
  rows.ToggleSelected();
  rows.ToggleSelected();
  rows.ToggleSelected();
  EXPECT_EQ(rows.Row(2).Condition, 0);  // 0 -> 1 -> 2 -> 0
  rows.Select({3});
  rows.ToggleSelected();
  EXPECT_EQ(rows.Row(3).Condition, 1);
  // Five rows before the removal (A, B, the variable, daily.pel, Weekly.pel), so one removed
  // leaves four. The removal also leaves the row commands disabled.
  rows.RemoveSelected();
  EXPECT_EQ(rows.Count(), 4);
  EXPECT_FALSE(rows.RowCommandsEnabled());
}

// B's condition goes from 0 to 1. StoreInto keeps it as the object of B's file name entry, and
// rows rebuilt from the stored lists equal the originals.
TEST(BatchRows, StoredListsKeepTheConditions) {
  cBatchRows rows = Named(QStringLiteral("AB"), {1});
  rows.ToggleSelected();
  cBatchParameters batch;
  rows.StoreInto(batch);
  ASSERT_EQ(batch.Profiles.Count(), 2);
  EXPECT_EQ(batch.Profiles.FileNames.Objects(1), 1);
  EXPECT_EQ(cBatchRows(batch).Rows(), rows.Rows());
}

TEST(BatchRows, NamesAndConditionTexts) {
  const struct {
    const char *name;
    bool valid;
  } names[] = {{"daily.pel", true}, {"Daily.PEL", true}, {".pel", false}, {"daily.txt", false},
               {"a/b.pel", false},  {"", false},         {"..", false}};
  // A valid name needs a non-empty base, the .pel extension in any letter case, and no slash.
  for (const auto &n : names) EXPECT_EQ(IsValidProfileName(QString::fromLatin1(n.name)), n.valid) << n.name;
  // Only the last extension is replaced: "x.tar.gz" becomes "x.tar.pel".
  EXPECT_EQ(ProfileForm(QStringLiteral("x.tar.gz")), QStringLiteral("x.tar.pel"));
  EXPECT_EQ(ConditionText(1), QStringLiteral("Continue on success"));
  EXPECT_EQ(ConditionColor(2), 0x000080);
}

}  // namespace
}  // namespace pelmar

// ----- the profiles dialog on the offscreen platform -----

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/mounts.h"
#include "settings/settingsfile.h"
#include "support/tempdir.h"
#include "ui/batch/batchprofilesdlg.h"
#include "uiapp.h"

namespace pelmar {
namespace {

TEST(BatchProfilesDlg, AddMoveToggleAndOkWriteTheBatchCancelChangesNothing) {
  test::UiApp();
  test::cTestDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("jobs"));
  // Opening each file for writing creates it empty, and the file closes when the QFile leaves
  // scope. notes.txt is there to show that only .pel files are listed.
  for (const char *name : {"daily.pel", "weekly.pel", "notes.txt"}) {
    QFile file(dir.file(QStringLiteral("jobs/") + QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  cParameters p;
  p.SetBatchDefaults();
  // A fixed table holding only the root, so the dialog never reads the machine's real mounts.
  cFixedMountTable mounts({{QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), QString(), eDriveType::Fixed}});
  {
    TBatchProfilesDlg dlg(p, mounts);
    EXPECT_EQ(dlg.DriveEdt()->text(), QStringLiteral("/"));  // an empty batch starts at the root
    dlg.ProfileEdt()->setText(QStringLiteral("x"));
    dlg.Button(QStringLiteral("AddBtn"))->click();
    dlg.reject();
  }
  // The AddBtn click added a row inside the dialog, but reject leaves the batch empty and p
  // unmodified.
  EXPECT_EQ(p.BatchParameters.Profiles.Count(), 0);
  EXPECT_FALSE(p.Modified);

  TBatchProfilesDlg dlg(p, mounts);
  QStringList reports;
  // Collects each report key in order; the text passed as the second argument is ignored.
  dlg.Report = [&reports](const QString &key, const QString &) { reports << key; };
  dlg.DriveEdt()->setText(dir.path());
  dlg.DirectoryEdt()->setText(QStringLiteral("jobs"));
  dlg.Button(QStringLiteral("ShowDirBtn"))->click();  // directory form, and the profiles found there
  EXPECT_EQ(dlg.DirectoryEdt()->text(), QStringLiteral("/jobs/"));
  // Only the two .pel files are listed; notes.txt is left out.
  ASSERT_EQ(dlg.ProfileLvw()->count(), 2);
  EXPECT_EQ(dlg.ProfileLvw()->item(0)->text(), QStringLiteral("daily.pel"));
  dlg.ProfileEdt()->setText(QStringLiteral("daily"));
  // The name is added in stored form, so "daily" becomes the row daily.pel; "weekly.txt" likewise
  // becomes weekly.pel.
  dlg.Button(QStringLiteral("AddBtn"))->click();
  dlg.ProfileEdt()->setText(QStringLiteral("weekly.txt"));
  dlg.Button(QStringLiteral("AddBtn"))->click();
  EXPECT_EQ(dlg.ProfilesLst()->count(), 2);
  dlg.SelectRows({0});
  // The rows are now weekly.pel then daily.pel, and the selection follows daily.pel to row 1. The
  // Toggle click below therefore sets daily.pel's condition to 1.
  dlg.Button(QStringLiteral("UpBtn"))->click();  // the first row wraps to the end
  EXPECT_EQ(dlg.Rows().Row(1).FileName, QStringLiteral("daily.pel"));
  dlg.Button(QStringLiteral("ToggleBtn"))->click();
  dlg.ProfileEdt()->setText(QStringLiteral("Daily.PEL"));
  // A mixed-case extension is accepted, as in the name table, while a name with a slash is
  // reported bad.
  dlg.Button(QStringLiteral("VerifyProfileBtn"))->click();
  dlg.ProfileEdt()->setText(QStringLiteral("bad/name.pel"));
  dlg.Button(QStringLiteral("VerifyProfileBtn"))->click();
  dlg.Button(QStringLiteral("VerifyDirBtn"))->click();
  EXPECT_EQ(reports, (QStringList{QStringLiteral("GOODPROFILE"), QStringLiteral("BADPROFILE"), QStringLiteral("GOODDIRECTORY")}));
  // Drag and drop: weekly onto the row of daily changes nothing (it is already before it); an
  // available profile dropped onto the first row goes there; a row dragged onto the dialog goes.
  dlg.SelectRows({0});
  dlg.DropOnList(dlg.ProfilesLst(), 1);
  EXPECT_EQ(dlg.Rows().Row(0).FileName, QStringLiteral("weekly.pel"));
  dlg.ProfileLvw()->clearSelection();
  dlg.ProfileLvw()->item(0)->setSelected(true);  // daily.pel
  // A profile dragged from the available list is inserted at the drop row, here row 0. It adds a
  // third row, which becomes selected.
  dlg.DropOnList(dlg.ProfileLvw(), 0);
  ASSERT_EQ(dlg.ProfilesLst()->count(), 3);
  EXPECT_EQ(dlg.Rows().Row(0).FileName, QStringLiteral("daily.pel"));
  EXPECT_TRUE(dlg.ProfilesLst()->item(0)->isSelected());
  // The selection is the row just inserted, so that row is removed, leaving weekly.pel and then
  // the toggled daily.pel.
  dlg.DropOnBackground(dlg.ProfilesLst());
  ASSERT_EQ(dlg.ProfilesLst()->count(), 2);
  dlg.accept();
  EXPECT_TRUE(p.Modified);
  const cBatchProfiles &stored = p.BatchParameters.Profiles;
  ASSERT_EQ(stored.Count(), 2);
  EXPECT_EQ(stored.FileNames[0], QStringLiteral("weekly.pel"));
  EXPECT_EQ(stored.FileNames[1], QStringLiteral("daily.pel"));
  EXPECT_EQ(stored.FileNames.Objects(1), 1);
  EXPECT_EQ(stored.Directories[1], QStringLiteral("/jobs/"));
  EXPECT_EQ(stored.Drives[1], dir.path());

  const QString folder = qEnvironmentVariable("PELMAR_SCREENSHOTS");
  // The screenshot is optional and is the last step, so returning here skips nothing else.
  if (folder.isEmpty()) return;
  TBatchProfilesDlg shown(p, mounts);
  shown.show();
  QTest::qWait(200);
  EXPECT_TRUE(shown.grab().save(folder + QStringLiteral("/batch-profiles.png")));
}

}  // namespace
}  // namespace pelmar
