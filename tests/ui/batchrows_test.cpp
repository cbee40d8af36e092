// The rows of the batch editor's profiles list, as tables.
#include <gtest/gtest.h>

#include "settings/parameters.h"
#include "ui/batch/batchrows.h"

namespace pelmar {
namespace {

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
    EXPECT_EQ(rows.Selected().size(), c.selected.size());
  }
}

TEST(BatchRows, AddInStoredFormsAfterTheSelection) {
  cBatchRows rows = Named(QStringLiteral("AB"), {});
  EXPECT_EQ(rows.Add({{QStringLiteral("/media/usb/"), QStringLiteral("jobs"), QStringLiteral("Weekly.txt"), 2}}), 2);
  EXPECT_EQ(rows.Row(2), (cBatchRow{QStringLiteral("/media/usb"), QStringLiteral("/jobs/"), QStringLiteral("Weekly.pel"), 0}));
  rows.Select({0, 1});
  EXPECT_EQ(rows.Add({{QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("%PROFILE%"), 0},
                      {QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("daily"), 0}}),
            2);
  EXPECT_EQ(rows.Row(2).FileName, QStringLiteral("%PROFILE%"));  // a variable stays as typed
  EXPECT_EQ(rows.Row(3).FileName, QStringLiteral("daily.pel"));
  EXPECT_EQ(rows.Selected(), (QList<int>{2, 3}));
  rows.ToggleSelected();
  rows.ToggleSelected();
  rows.ToggleSelected();
  EXPECT_EQ(rows.Row(2).Condition, 0);  // 0 -> 1 -> 2 -> 0
  rows.Select({3});
  rows.ToggleSelected();
  EXPECT_EQ(rows.Row(3).Condition, 1);
  rows.RemoveSelected();
  EXPECT_EQ(rows.Count(), 4);
  EXPECT_FALSE(rows.RowCommandsEnabled());
}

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
  for (const auto &n : names) EXPECT_EQ(IsValidProfileName(QString::fromLatin1(n.name)), n.valid) << n.name;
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
  for (const char *name : {"daily.pel", "weekly.pel", "notes.txt"}) {
    QFile file(dir.file(QStringLiteral("jobs/") + QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  cParameters p;
  p.SetBatchDefaults();
  cFixedMountTable mounts({{QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), QString(), eDriveType::Fixed}});
  {
    TBatchProfilesDlg dlg(p, mounts);
    EXPECT_EQ(dlg.DriveEdt()->text(), QStringLiteral("/"));  // an empty batch starts at the root
    dlg.ProfileEdt()->setText(QStringLiteral("x"));
    dlg.Button(QStringLiteral("AddBtn"))->click();
    dlg.reject();
  }
  EXPECT_EQ(p.BatchParameters.Profiles.Count(), 0);
  EXPECT_FALSE(p.Modified);

  TBatchProfilesDlg dlg(p, mounts);
  QStringList reports;
  dlg.Report = [&reports](const QString &key, const QString &) { reports << key; };
  dlg.DriveEdt()->setText(dir.path());
  dlg.DirectoryEdt()->setText(QStringLiteral("jobs"));
  dlg.Button(QStringLiteral("ShowDirBtn"))->click();  // directory form, and the profiles found there
  EXPECT_EQ(dlg.DirectoryEdt()->text(), QStringLiteral("/jobs/"));
  ASSERT_EQ(dlg.ProfileLvw()->count(), 2);
  EXPECT_EQ(dlg.ProfileLvw()->item(0)->text(), QStringLiteral("daily.pel"));
  dlg.ProfileEdt()->setText(QStringLiteral("daily"));
  dlg.Button(QStringLiteral("AddBtn"))->click();
  dlg.ProfileEdt()->setText(QStringLiteral("weekly.txt"));
  dlg.Button(QStringLiteral("AddBtn"))->click();
  EXPECT_EQ(dlg.ProfilesLst()->count(), 2);
  dlg.SelectRows({0});
  dlg.Button(QStringLiteral("UpBtn"))->click();  // the first row wraps to the end
  EXPECT_EQ(dlg.Rows().Row(1).FileName, QStringLiteral("daily.pel"));
  dlg.Button(QStringLiteral("ToggleBtn"))->click();
  dlg.ProfileEdt()->setText(QStringLiteral("Daily.PEL"));
  dlg.Button(QStringLiteral("VerifyProfileBtn"))->click();
  dlg.ProfileEdt()->setText(QStringLiteral("bad/name.pel"));
  dlg.Button(QStringLiteral("VerifyProfileBtn"))->click();
  dlg.Button(QStringLiteral("VerifyDirBtn"))->click();
  EXPECT_EQ(reports, (QStringList{QStringLiteral("GOODPROFILE"), QStringLiteral("BADPROFILE"), QStringLiteral("GOODDIRECTORY")}));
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
  if (folder.isEmpty()) return;
  TBatchProfilesDlg shown(p, mounts);
  shown.show();
  QTest::qWait(200);
  EXPECT_TRUE(shown.grab().save(folder + QStringLiteral("/batch-profiles.png")));
}

}  // namespace
}  // namespace pelmar
