// The conflict lists before the preview: their rules as tables, and the windows in real runs,
// where OK writes the choices back into the run and Cancel changes nothing and ends the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "engine/run/executerun.h"
#include "engine/run/run.h"
#include "engine/search/conflictchecks.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/filetime.h"
#include "quietshell.h"
#include "settings/parameters.h"
#include "support/tempdir.h"
#include "ui/run/conflictlistdlg.h"
#include "ui/run/guirunui.h"
#include "uiapp.h"

namespace pelmar {
namespace {

// A conflict list's state copies the run values of p for its list when built. Store writes back
// only that list's default and filter, plus the shared preview flag. PathTooLong gets no default
// from this test, and its state reports 4.
TEST(ConflictListRules, StateStartsFromTheRunCopiesAndOkWritesOnlyItsOwn) {
  struct cCase {
    eConflictList list;
    int defaultAction;  // the state's after opening
    bool filter;        // "Set filter" after opening
  } cases[] = {
      {eConflictList::DoubleModifications, 3, true},
      {eConflictList::SizeDifferences, 1, false},
      {eConflictList::PathTooLong, 4, true},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(int(c.list));
    cParameters p;
    cFixedClock clock{QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC)};
    cFixedEnvironment env;
    test::cNoManual manual;
    test::cSilence sounds;
    cGuiRunUi ui(nullptr, p, manual, sounds);
    // Store takes the run, and the checks afterwards read p, so the run writes into the same p it
    // was built with.
    cRun run(p, ui, clock, env);
    p.RunShowPreview = true;
    p.RunDoubleModificationsDefault = 3;
    p.RunSizeDifferencesDefault = 1;
    p.RunFilterDoubleModifications = true;
    p.RunFilterSizeDifferences = false;
    p.RunFilterPathTooLong = true;
    // The state copies the run values here, after they were set above.
    cConflictListState state(c.list, p);
    EXPECT_EQ(state.DefaultAction(), c.defaultAction);
    EXPECT_TRUE(state.ShowPreview());
    EXPECT_EQ(state.SetFilter(), c.filter);
    EXPECT_TRUE(state.FilterEnabled());

    // Clearing "Show preview" clears and locks "Set filter"; ticking it again unlocks it.
    state.SetShowPreview(false);
    EXPECT_FALSE(state.SetFilter());
    EXPECT_FALSE(state.FilterEnabled());
    // While "Show preview" is off, ticking the filter is ignored.
    state.SetSetFilter(true);
    EXPECT_FALSE(state.SetFilter());
    state.SetShowPreview(true);
    state.SetSetFilter(true);
    EXPECT_TRUE(state.SetFilter());
    state.SetDefaultAction(2);
    // Because 7 is ignored, the default stored is the 2 set just before it.
    state.SetDefaultAction(7);  // not an action: ignored
    // Clearing the preview again before Store means the stored filter for this list is off,
    // whatever was ticked.
    state.SetShowPreview(false);
    state.Store(run);

    EXPECT_FALSE(p.RunShowPreview);
    // Example for DoubleModifications: its default becomes 2 and its filter is cleared. The
    // size-difference default stays 1, and the PathTooLong filter stays set.
    const bool dm = c.list == eConflictList::DoubleModifications, sd = c.list == eConflictList::SizeDifferences;
    EXPECT_EQ(p.RunDoubleModificationsDefault, dm ? 2 : 3);
    EXPECT_EQ(p.RunSizeDifferencesDefault, sd ? 2 : 1);
    EXPECT_EQ(p.RunFilterDoubleModifications, !dm);  // its own filter cleared, others untouched
    EXPECT_FALSE(p.RunFilterSizeDifferences);
    EXPECT_EQ(p.RunFilterPathTooLong, c.list != eConflictList::PathTooLong);
  }
}

TEST(ConflictListRules, LayoutOfEachList) {
  // A fixed US English locale, so the count 1234 is grouped as "1,234" regardless of the machine's
  // locale.
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  struct cCase {
    eConflictList list;
    int lines;
    const char *title, *help, *count, *cannot;
    bool action, preview, exclude;
  } cases[] = {
      {eConflictList::DoubleModifications, 2, "Double Modifications", "Checks", "", "", true, true, false},
      {eConflictList::SizeDifferences, 2, "Size Differences", "Checks", "", "", true, true, false},
      {eConflictList::PathTooLong, 2, "Path Too Long", "PathTooLong", "", "", false, true, false},
      {eConflictList::UnstorableNames, 1, "Unicode Found", "Unicode",
       "This file contains Unicode characters in its path and/or name:", "Cannot process this file.", false, false,
       true},
      {eConflictList::UnstorableNames, 1234, "Unicode Found", "Unicode",
       "These 1,234 files contain Unicode characters in their paths and/or names:", "Cannot process these files.",
       false, false, true},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.title);
    const cConflictListLayout l = ConflictListLayout(c.list, QStringLiteral("run's heading"), c.lines, english);
    EXPECT_EQ(l.Title, QLatin1String(c.title));
    EXPECT_EQ(l.HelpKeyword, QLatin1String(c.help));
    EXPECT_EQ(l.CountText, QLatin1String(c.count));
    EXPECT_EQ(l.CannotText, QLatin1String(c.cannot));
    EXPECT_EQ(l.HasDefaultAction, c.action);
    EXPECT_EQ(l.HasPreview, c.preview);
    EXPECT_EQ(l.HasFilter, c.preview);
    EXPECT_EQ(l.HasExclude, c.exclude);
    EXPECT_EQ(l.BottomText.isEmpty(), !c.preview);
    EXPECT_EQ(l.Heading == QStringLiteral("run's heading"), c.list != eConflictList::UnstorableNames);
  }
  // The caption is the list title, then the profile's file name without its directory, then a
  // fixed application suffix.
  EXPECT_EQ(ConflictListCaption(QStringLiteral("Size Differences"), QStringLiteral("/home/a/daily.pel")),
            QStringLiteral("Size Differences - daily.pel - Quindrel Pelmar 6"));
}

// A synchronisation over real trees that finds one double modification and one size difference.
class ConflictListRunTest : public ::testing::Test {
 protected:
  // Shared by the clock and by the file ages set in Write, so "changed since the last run" is
  // measured against the same instant.
  static inline const QDateTime kNow{QDate(2026, 6, 1), QTime(12, 0), Qt::UTC};

  ConflictListRunTest() {
    test::UiApp();
    p.Clock = &clock;
    p.Env = &env;
    p.SetProfileDefaults();
    p.ProfileFileName = dir.file(QStringLiteral("sync.pel"));
    p.SrcDrive = dir.file(QStringLiteral("src"));
    p.DestDrive = dir.file(QStringLiteral("dst"));
    p.DestDirectory = QStringLiteral("/");
    p.SearchDirectories.Add(QStringLiteral("/*"));
    p.CompareFiles.Add(QStringLiteral("*.*"));
    p.TouchSrc = p.TouchDest = true;
    p.UseUTC = true;
    p.Recycle = false;
    p.ShowPreview = true;
    p.ShowSummary = 2;  // never
    p.LogParameters.FileName = dir.file(QStringLiteral("run.log"));
    // The last run is two days (172800 s) before now, so files younger than that count as changed
    // since.
    p.LastSuccessfulRun = FileTimeFromUnix(kNow.addDays(-2).toSecsSinceEpoch(), 0);
    p.DoubleModificationsWarn = p.SizeDifferencesWarn = true;
    p.DoubleModificationsDefault = 2;  // skip
    p.SizeDifferencesDefault = 0;      // keep the newer version
    // Changed on both sides since the last run, the source later (not a whole hour apart, which
    // would count as a daylight-saving shift).
    Write("src/both.txt", "source edit", 3600);
    Write("dst/both.txt", "dest edited", 10000);
    // Sizes far apart; the destination is older than the last run.
    Write("src/sizes.txt", QByteArray(1000, 's'), 3600);
    // Three days (259200 s) is older than the last run, so only the source side of sizes.txt has
    // changed.
    Write("dst/sizes.txt", "tiny", 3 * 86400);
  }

  // Writes the content and closes the file, then reopens it only to set the modification time to
  // kNow minus age seconds. Closing first flushes the content, so no later write can overwrite the
  // time.
  void Write(const QString &rel, const QByteArray &content, int age) {
    const QString path = dir.file(rel);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(kNow.addSecs(-age), QFileDevice::FileModificationTime));
  }
  QByteArray Read(const QString &rel) {
    QFile f(dir.file(rel));
    // A file that cannot be opened reads as "<missing>", so a deleted file cannot pass for an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  // Runs the profile with the desktop's run interface; `handle` answers each conflict list.
  std::uint8_t Run(const std::function<void(TConflictListDlg &)> &handle) {
    test::cNoManual manual;
    test::cSilence sounds;
    cGuiRunUi ui(nullptr, p, manual, sounds);
    cRun run(p, ui, clock, env);
    // The run opens each conflict list as a modal dialog. The timer fires every 20 ms from inside
    // that dialog's event loop and answers it.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      // Each list is a new dialog, possibly at the address of the one before: mark it.
      auto *dialog = qobject_cast<TConflictListDlg *>(QApplication::activeModalWidget());
      // Skips the tick when no list is open, when the list is already answered, or when it is not
      // yet visible.
      if (!dialog || dialog->property("handled").toBool() || !dialog->isVisible()) return;
      // Marking the dialog itself, not remembering its address, keeps a new list at a reused
      // address from being skipped.
      dialog->setProperty("handled", true);
      titles << dialog->Layout().Title;
      auto *files = dialog->findChild<QListWidget *>(QStringLiteral("FilesLst"));
      lines << files->count();
      test::SaveScreenshot(*dialog, QStringLiteral("conflict-") + dialog->Layout().Title.toLower().replace(u' ', u'-'));
      handle(*dialog);
    });
    watcher.start(20);
    const std::uint8_t result = ExecuteRun(run, kNoBatchCondition, 0, false);
    // Stopped once the run returns, so the timer cannot fire into later dialogs.
    watcher.stop();
    return result;
  }

  static void Click(TConflictListDlg &dialog, const char *name) {
    // Expects the button to exist under that object name.
    dialog.findChild<QPushButton *>(QLatin1String(name))->click();
  }

  test::cTestDir dir;
  cFixedClock clock{kNow};
  cFixedEnvironment env;
  cParameters p;
  QStringList titles;
  QList<int> lines;
};

TEST_F(ConflictListRunTest, EachListIsShownAndOkWritesTheChoicesBack) {
  // The first list (double modifications) changes the action, preview and filter. The second list
  // only changes the action, and checks that the first list's changes carried over.
  const std::uint8_t result = Run([](TConflictListDlg &dialog) {
    auto *action = dialog.findChild<QComboBox *>(QStringLiteral("ActionCbo"));
    auto *preview = dialog.findChild<QCheckBox *>(QStringLiteral("PreviewChk"));
    auto *filter = dialog.findChild<QCheckBox *>(QStringLiteral("FilterChk"));
    if (dialog.State().List() == eConflictList::DoubleModifications) {
      EXPECT_TRUE(preview->isChecked());
      EXPECT_TRUE(filter->isEnabled());
      EXPECT_EQ(action->currentText(), QStringLiteral("Skip"));  // the profile's default
      // Combo indexes are the stored action values, so index 1 is stored as 1 and index 2 as 2, as
      // the checks after the run show.
      action->setCurrentIndex(1);                                  // Forward
      filter->setChecked(true);
      preview->setChecked(false);  // no preview, so no filter either
      EXPECT_FALSE(filter->isChecked());
      EXPECT_FALSE(filter->isEnabled());
    } else {
      // The second list starts from what the first one wrote back.
      EXPECT_FALSE(preview->isChecked());
      EXPECT_FALSE(filter->isEnabled());
      action->setCurrentIndex(2);  // Skip
    }
    Click(dialog, "OkBtn");
  });
  EXPECT_EQ(titles, QStringList({"Double Modifications", "Size Differences"}));
  // Each list shows the one file set up by the fixture.
  EXPECT_EQ(lines, QList<int>({1, 1}));
  EXPECT_EQ(p.RunDoubleModificationsDefault, 1);
  EXPECT_EQ(p.RunSizeDifferencesDefault, 2);
  EXPECT_FALSE(p.RunShowPreview);
  EXPECT_FALSE(p.RunFilterDoubleModifications);
  // The run went on with the choices: the double modification was copied forward, the size
  // difference skipped.
  EXPECT_EQ(result, kRunSuccess);
  EXPECT_EQ(Read(QStringLiteral("dst/both.txt")), "source edit");
  EXPECT_EQ(Read(QStringLiteral("dst/sizes.txt")), "tiny");
  // The profile's own settings stay as they were.
  EXPECT_EQ(p.DoubleModificationsDefault, 2);
  // The dialogs change only the run copies; the profile's own default and preview flag are
  // untouched.
  EXPECT_TRUE(p.ShowPreview);
}

TEST_F(ConflictListRunTest, CancelChangesNothingAndEndsTheRun) {
  // Set on the profile's preview parameters, so after Cancel the run copy of the filter is
  // expected to still read true.
  p.PreviewParameters.FilterDoubleModifications = true;
  const std::uint8_t result = Run([](TConflictListDlg &dialog) {
    dialog.findChild<QComboBox *>(QStringLiteral("ActionCbo"))->setCurrentIndex(3);
    dialog.findChild<QCheckBox *>(QStringLiteral("PreviewChk"))->setChecked(false);
    Click(dialog, "CancelBtn");
  });
  // Cancel on the first list ends the run, so the size-difference list is never shown.
  EXPECT_EQ(titles, QStringList({"Double Modifications"}));
  EXPECT_EQ(result, kRunCanceled);
  EXPECT_EQ(p.RunDoubleModificationsDefault, 2);
  EXPECT_TRUE(p.RunShowPreview);
  EXPECT_TRUE(p.RunFilterDoubleModifications);
  // Neither side of either file changed: the run stopped before copying anything.
  EXPECT_EQ(Read(QStringLiteral("dst/both.txt")), "dest edited");
  EXPECT_EQ(Read(QStringLiteral("src/both.txt")), "source edit");
  EXPECT_EQ(Read(QStringLiteral("dst/sizes.txt")), "tiny");
}

// The two lists that a real tree cannot easily produce here (paths over 4095 bytes, names the
// system's code set cannot carry) through the same interface the run uses.
TEST_F(ConflictListRunTest, PathTooLongAndUnstorableNamesWriteBackOnOk) {
  test::cNoManual manual;
  test::cSilence sounds;
  cGuiRunUi ui(nullptr, p, manual, sounds);
  cRun run(p, ui, clock, env);
  // The run copies of the drives and folders are filled in by hand, since no run sets them in this
  // test.
  p.RunSrcDrive = p.SrcDrive;
  p.RunDestDrive = p.DestDrive;
  p.SrcFolders.Add(QStringLiteral("/"));
  p.DestFolders.Add(QStringLiteral("/"));
  p.RunShowPreview = true;
  p.RunFilterPathTooLong = false;
  cCandidate longName;
  // The file name alone is kMaxPathLength characters, so any path that contains it is longer.
  longName.setFileName(QString(kMaxPathLength, QChar(u'x')));
  longName.Flags = kForward;
  cCandidate bad;
  // 0xD800 is a lone surrogate, which no character encoding can carry, so the name cannot be
  // stored.
  bad.setName(QStringLiteral("bad") + QChar(0xD800), QStringLiteral(".txt"));
  bad.Flags = kForward;
  run.Candidates = {longName, bad};
  struct cCase {
    eConflictList list;
    const char *title;
    const char *box;  // ticked before OK
  } cases[] = {
      {eConflictList::PathTooLong, "Path Too Long", "FilterChk"},
      {eConflictList::UnstorableNames, "Unicode Found", "ExcludeChk"},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.title);
    QString seen;
    // Queued before ShowConflictList opens its modal dialog, so it runs inside that dialog's event
    // loop, where the active modal widget is the list.
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<TConflictListDlg *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = dialog->windowTitle();
      test::SaveScreenshot(*dialog, QStringLiteral("conflict-") + dialog->Layout().Title.toLower().replace(u' ', u'-'));
      auto *box = dialog->findChild<QCheckBox *>(QLatin1String(c.box));
      // The PathTooLong filter was cleared above and the exclude box starts unticked, so both
      // boxes open cleared.
      EXPECT_FALSE(box->isChecked());
      box->setChecked(true);
      dialog->findChild<QPushButton *>(QStringLiteral("OkBtn"))->click();
    });
    EXPECT_EQ(ui.ShowConflictList(c.list, run), kAnswerOk);
    // The caption uses the fixture's profile file name, sync.pel.
    EXPECT_EQ(seen, QLatin1String(c.title) + QStringLiteral(" - sync.pel - Quindrel Pelmar 6"));
  }
  // The filter and the exclude choice were written back on OK. The preview flag, left ticked,
  // stays on.
  EXPECT_TRUE(p.RunFilterPathTooLong);
  EXPECT_TRUE(p.RunShowPreview);
  EXPECT_TRUE(run.ExcludeUnstorableNames);
}

}  // namespace
}  // namespace pelmar
