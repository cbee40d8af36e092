// The batch options dialog: its rules as tables, and on the offscreen platform OK, Cancel and
// the override boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QTest>

#include "platform/clock.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"
#include "settings/settingsfile.h"
#include "support/tempdir.h"
#include "ui/batch/batchoptionsdlg.h"
#include "ui/batch/batchoptionsrules.h"
#include "ui/options/settingbinder.h"
#include "uiapp.h"

namespace pelmar {
namespace {

TEST(BatchOptionsRules, PagesAndEnabling) {
  // BatchOptionsPageOf passes the in-range indexes 0 and 3 through unchanged. The out-of-range
  // indexes 4, -1 and 99 all come back as 0, so a bad stored page opens the first page.
  for (const auto &[page, shown] : {std::pair{0, 0}, {3, 3}, {4, 0}, {-1, 0}, {99, 0}}) EXPECT_EQ(BatchOptionsPageOf(page), shown) << page;
  cBatchParameters batch;
  // The table exercises these rules: the Show controls follow OverrideChecks, the Problem controls
  // follow OverrideProblems, and AutoRun is enabled with neither override set.
  const struct {
    const char *control;
    bool overrideChecks, overrideProblems, enabled;
  } cases[] = {
      {"ShowPreview", false, true, false}, {"ShowSummary", true, false, true}, {"Problem3Sound", true, false, false},
      {"Problem1Message", false, true, true}, {"AutoRun", false, false, true},
  };
  for (const auto &c : cases) {
    // The same batch is reused across cases, so each case must set both flags; otherwise a flag
    // would leak in from the case before.
    batch.OverrideChecks = c.overrideChecks, batch.OverrideProblems = c.overrideProblems;
    EXPECT_EQ(BatchControlEnabled(QString::fromLatin1(c.control), batch), c.enabled) << c.control;
  }
}

// The fixture builds parameters with profile and batch defaults, one profile row and one schedule
// entry. It writes them to sample.pbf and reads them back, so p holds exactly what the file
// stores. The byte comparisons in the tests rely on that.
struct cBatchSample {
  test::cTestDir dir;
  // A fixed clock, so anything the settings take from the clock is the same on every run and in
  // every rewrite of the file.
  cFixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(9, 0))};
  cParameters p;
  // This initializer uses dir, so it depends on dir being declared, and therefore constructed,
  // before path.
  QString path = dir.file(QStringLiteral("sample.pbf"));
  cBatchSample() {
    test::UiApp();
    p.Clock = &clock;
    p.SetProfileDefaults();
    p.SetBatchDefaults();
    p.BatchParameters.Profiles.Drives.Add(QStringLiteral("/"));
    p.BatchParameters.Profiles.Directories.Add(QStringLiteral("/home/anna/"));
    // The 1 is the object kept with the name. The batch rows read it as the row's condition, so
    // the round trip also carries a non-zero condition.
    p.BatchParameters.Profiles.FileNames.Add(QStringLiteral("daily.pel"), 1);
    p.BatchParameters.Schedule << 0x40000000 + 600;
    EXPECT_TRUE(WriteFile(p, path));
    // Reading back what was just written makes a later rewrite comparable byte for byte with the
    // sample file.
    EXPECT_TRUE(ReadFile(p, path));
  }
};

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// rather than failing here.
QByteArray Bytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(BatchOptionsDlg, OkSavesTheChangesAndCancelLeavesTheFile) {
  cBatchSample s;
  const QByteArray before = Bytes(s.path);
  {
    // The inner scope destroys the cancelled dialog before p is inspected.
    TBatchOptionsDlg dlg(s.p);
    dlg.Control<QCheckBox>(QStringLiteral("AutoRun"))->setChecked(true);
    dlg.reject();
  }
  // Rewriting p to a second file and comparing bytes proves that Cancel changed none of p's
  // values, not just that the Modified flag stayed clear.
  EXPECT_FALSE(s.p.Modified);
  const QString again = s.dir.file(QStringLiteral("again.pbf"));
  ASSERT_TRUE(WriteFile(s.p, again));
  EXPECT_EQ(Bytes(again), before);

  // The second argument opens the dialog on page 1, which the next check confirms.
  TBatchOptionsDlg dlg(s.p, 1);
  EXPECT_EQ(dlg.Pages()->currentIndex(), 1);
  auto *preview = dlg.Control<QCheckBox>(QStringLiteral("ShowPreview"));
  EXPECT_FALSE(preview->isEnabled());  // "Override" is off: disabled, value kept
  EXPECT_TRUE(preview->isChecked());
  // Ticking the override enables the dependent control at once, without waiting for OK.
  dlg.Control<QCheckBox>(QStringLiteral("OverrideChecks"))->setChecked(true);
  EXPECT_TRUE(preview->isEnabled());
  preview->setChecked(false);
  dlg.Control<QComboBox>(QStringLiteral("ShowSummary"))->setCurrentIndex(2);
  dlg.Control<QCheckBox>(QStringLiteral("OverrideProblems"))->setChecked(true);
  // Only the sound of problem 4 is cleared; its message box is left alone and is expected to read
  // back as still set.
  dlg.Control<QCheckBox>(QStringLiteral("Problem4Sound"))->setChecked(false);
  dlg.Control<QCheckBox>(QStringLiteral("AutoExit"))->setChecked(true);
  dlg.Control<QComboBox>(QStringLiteral("AutoShutdown"))->setCurrentIndex(3);
  dlg.Control<QCheckBox>(QStringLiteral("TrayIcon"))->setChecked(true);
  // The page is changed before accept. The last check only requires that whatever page the dialog
  // stored survives the write and read.
  dlg.Pages()->setCurrentIndex(3);
  dlg.accept();
  EXPECT_TRUE(s.p.Modified);
  ASSERT_TRUE(WriteFile(s.p, s.path));
  // A fresh cParameters, given the same clock, so nothing from s.p can leak into the values being
  // checked.
  cParameters read;
  read.Clock = &s.clock;
  ASSERT_TRUE(ReadFile(read, s.path));
  const cBatchParameters &b = read.BatchParameters;
  EXPECT_TRUE(b.OverrideChecks);
  EXPECT_FALSE(b.ShowPreview);
  EXPECT_EQ(b.ShowSummary, 2);
  EXPECT_TRUE(b.OverrideProblems);
  EXPECT_FALSE(b.Problem4Sound);
  EXPECT_TRUE(b.Problem4Message);
  EXPECT_TRUE(b.AutoExit);
  EXPECT_EQ(b.AutoShutdown, 3);
  EXPECT_TRUE(b.TrayIcon);
  EXPECT_EQ(b.Profiles.Count(), 1);  // the profiles and the schedule are not this dialog's
  EXPECT_EQ(b.Schedule, QList<std::int32_t>{0x40000000 + 600});
  EXPECT_EQ(read.BatchParameters.OptionsPage, s.p.BatchParameters.OptionsPage);
}

// Every setting registered in the Batch group, except Schedule, must be bound to a control by the
// dialog's binder. A new batch setting added without a control fails here.
TEST(BatchOptionsDlg, EveryBatchSettingButTheScheduleHasAControl) {
  cBatchSample s;
  TBatchOptionsDlg dlg(s.p);
  for (const cSettingInfo &info : SettingRegistry()) {
    if (info.Group != eSettingGroup::Batch || info.Name == u"Schedule") continue;
    EXPECT_TRUE(dlg.Binder().Bound().contains(info.Name)) << info.Name.toStdString();
  }
}

TEST(BatchOptionsDlg, Screenshots) {
  const QString folder = qEnvironmentVariable("PELMAR_SCREENSHOTS");
  // Screenshots are made only when the variable names a folder; otherwise the test is skipped.
  if (folder.isEmpty()) GTEST_SKIP() << "PELMAR_SCREENSHOTS not set";
  cBatchSample s;
  TBatchOptionsDlg dlg(s.p);
  dlg.show();
  for (int page = 0; page < kBatchOptionsPageCount; ++page) {
    dlg.Pages()->setCurrentIndex(page);
    // The short wait lets the newly selected page lay out and paint before it is grabbed. Each
    // page then gets its own file, numbered by its index.
    QTest::qWait(100);
    EXPECT_TRUE(dlg.grab().save(folder + QStringLiteral("/batch-options-%1.png").arg(page)));
  }
}

}  // namespace
}  // namespace pelmar
