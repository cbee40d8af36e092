// The rules of the backup and synchronisation wizards without a window: masks, the checks on
// leaving a page, the lights, the profile built from the answers, the free Top 12 slot, the
// warning about deletions on both sides, the file-manager call, and the finish (save, Top 12,
// launcher), in particular that nothing points at a profile that could not be saved.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/environment.h"
#include "platform/mounts.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "support/tempdir.h"
#include "ui/wizards/wizardfinish.h"
#include "ui/wizards/wizardrules.h"

namespace pelmar {
namespace {

// Each entry becomes the mask it stands for. Anything from the first " (" is dropped, and so is a
// directory part written with either separator. Only the last extension is lowered, so
// Archive.TAR.GZ keeps TAR and README.Md keeps README. A name with no dot gets a trailing dot, as
// in Makefile becoming "Makefile.". Wildcards pass unchanged, and an empty entry stays empty.
TEST(WizardRules, MaskOfAnEntry) {
  const struct {
    const char *entry, *mask;
  } cases[] = {
      {"*.DOC (Word)", "*.doc"},
      {"*.pdf (Acrobat documents)", "*.pdf"},
      {"Makefile", "Makefile."},
      {"README.Md", "README.md"},
      {"/home/anna/Report.TXT", "Report.txt"},
      {"old\\Notes.Txt (kept)", "Notes.txt"},
      {"data?", "data?"},
      {"*", "*"},
      {"Archive.TAR.GZ", "Archive.TAR.gz"},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(WizardMask(QString::fromUtf8(c.entry)), QString::fromUtf8(c.mask)) << c.entry;
}

// An empty result means nothing is added. Unlike the mask, the added text is the whole typed entry
// lowered up to the first blank, so Makefile gives "makefile". An entry whose mask is already in
// the default list is refused, whatever its comment says. Blanks alone count as empty.
TEST(WizardRules, AddingToTheFileList) {
  const QStringList list = DefaultFileList();
  const struct {
    const char *typed, *added;
  } cases[] = {
      {"*.ODT (Text documents)", "*.odt"},  // up to the first blank, lower case
      {"Makefile", "makefile"},
      {"*.DOC", ""},                        // the same mask as "*.doc (Word documents)"
      {"*.pdf (another comment)", ""},
      {"   ", ""},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(EntryToAdd(QString::fromUtf8(c.typed), list), QString::fromUtf8(c.added)) << c.typed;
}

// A separator is added only to a plain non-empty path that lacks one. Text with a %...% variable
// or a * or ? wildcard is returned as it is, because appending there could change what it expands
// or matches to.
TEST(WizardRules, TrailingSeparator) {
  const struct {
    const char *path, *result;
  } cases[] = {
      {"/home/anna", "/home/anna/"}, {"/home/anna/", "/home/anna/"}, {"", ""},
      {"%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%", "%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%"},
      {"/data/*", "/data/*"},         {"/data/?x", "/data/?x"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(WithTrailingSeparator(QString::fromUtf8(c.path)), QString::fromUtf8(c.result)) << c.path;
}

TEST(WizardRules, LeavingAPage) {
  // The expansion turns %HOMEDIR% into a fixed home folder and %NOTHING% into an empty string.
  // This lets each case check both the stored field and the value it stands for.
  const auto expand = [](const QString &text) {
    return QString(text).replace(QStringLiteral("%HOMEDIR%"), QStringLiteral("/home/anna"))
        .replace(QStringLiteral("%NOTHING%"), QString());
  };
  // Only this one path counts as existing, so "save over an existing file" is the only case that
  // can produce AskOverwrite.
  const auto exists = [](const QString &path) { return path == u"/home/anna/My Backup Profile.pel"; };
  // Field is the answer as it reads after the check, which may now carry an added separator.
  // Expanded is that text after variable expansion.
  const struct {
    const char *name;
    int page;
    const char *source, *destination, *save;
    eLeaveVerdict verdict;
    const char *field, *expanded;
  } cases[] = {
      {"source gets its separator", kPageSource, "/home/anna", "", "", eLeaveVerdict::Go, "/home/anna/", "/home/anna/"},
      {"source root", kPageSource, "/", "", "", eLeaveVerdict::Go, "/", "/"},
      {"source with a variable", kPageSource, "%HOMEDIR%/Music/", "", "", eLeaveVerdict::Go, "%HOMEDIR%/Music/",
       "/home/anna/Music/"},
      {"source relative", kPageSource, "Documents", "", "", eLeaveVerdict::BadPath, "Documents/", "Documents/"},
      {"source empty", kPageSource, "", "", "", eLeaveVerdict::BadPath, "", ""},
      {"source with ..", kPageSource, "/home/../etc", "", "", eLeaveVerdict::BadPath, "/home/../etc/", "/home/../etc/"},
      {"source doubled separator", kPageSource, "/home//anna", "", "", eLeaveVerdict::BadPath, "/home//anna/",
       "/home//anna/"},
      {"source variable expands to nothing", kPageSource, "%NOTHING%", "", "", eLeaveVerdict::BadPath, "%NOTHING%", ""},
      {"destination good", kPageDestination, "", "/media/anna/USB", "", eLeaveVerdict::Go, "/media/anna/USB/",
       "/media/anna/USB/"},
      {"destination with a wildcard", kPageDestination, "", "/media/*", "", eLeaveVerdict::BadPath, "/media/*",
       "/media/*"},
      {"destination with a question mark", kPageDestination, "", "/media/?/", "", eLeaveVerdict::BadPath, "/media/?/",
       "/media/?/"},
      {"save over an existing file", kPageSave, "", "", "%HOMEDIR%/My Backup Profile.pel", eLeaveVerdict::AskOverwrite,
       "%HOMEDIR%/My Backup Profile.pel", "/home/anna/My Backup Profile.pel"},
      {"save to a new file", kPageSave, "", "", "/home/anna/New.pel", eLeaveVerdict::Go, "/home/anna/New.pel",
       "/home/anna/New.pel"},
      // The profile is written where the path says: a relative name would land in the working
      // folder, an empty name or a folder cannot be written at all.
      {"save relative", kPageSave, "", "", "New.pel", eLeaveVerdict::BadPath, "New.pel", "New.pel"},
      {"save empty", kPageSave, "", "", "", eLeaveVerdict::BadPath, "", ""},
      {"save to a folder", kPageSave, "", "", "/home/anna/", eLeaveVerdict::BadPath, "/home/anna/", "/home/anna/"},
      {"save with ..", kPageSave, "", "", "/home/../New.pel", eLeaveVerdict::BadPath, "/home/../New.pel",
       "/home/../New.pel"},
      {"files page never stops", kPageFiles, "", "", "", eLeaveVerdict::Go, "", ""},
      {"options page never stops", kPageOptions, "relative", "relative", "", eLeaveVerdict::Go, "", ""},
  };
  // Each case starts from fresh answers, so one case's fields never reach the next check.
  for (const auto &c : cases) {
    cWizardAnswers a;
    a.Path = QString::fromUtf8(c.source);
    a.Destination = QString::fromUtf8(c.destination);
    a.SavePath = QString::fromUtf8(c.save);
    // The check reads the file system only through the exists function. It expands only through
    // expand, which keeps these cases independent of the machine.
    const cLeaveCheck check = CheckLeavingPage(c.page, a, expand, exists);
    EXPECT_EQ(check.Verdict, c.verdict) << c.name;
    EXPECT_EQ(check.Field, QString::fromUtf8(c.field)) << c.name;
    EXPECT_EQ(check.Expanded, QString::fromUtf8(c.expanded)) << c.name;
  }
}

// The wizard starts on page 0 with only its own light on and Back disabled.
TEST(WizardRules, StepsAndLights) {
  cWizardSteps steps;
  EXPECT_FALSE(steps.BackEnabled());
  EXPECT_TRUE(steps.NextVisible());
  EXPECT_FALSE(steps.FinishVisible());
  EXPECT_TRUE(steps.LightOn(0));
  EXPECT_FALSE(steps.LightOn(1));
  // Three Next calls reach page 3, which switches on lights 0 to 3. The two Back calls then return
  // to page 1.
  for (int i = 0; i < 3; ++i) steps.Next();
  steps.Back();
  steps.Back();
  // Lights stay on for every page reached, also after going back.
  EXPECT_EQ(steps.Page(), 1);
  for (int page = 0; page < kWizardPageCount; ++page) EXPECT_EQ(steps.LightOn(page), page <= 3) << page;
  // Twenty steps are more than there are pages, so this shows Next stops at the last page instead
  // of running past it.
  for (int i = 0; i < 20; ++i) steps.Next();
  EXPECT_EQ(steps.Page(), kWizardPageCount - 1);
  EXPECT_FALSE(steps.NextVisible());
  EXPECT_TRUE(steps.FinishVisible());
  EXPECT_TRUE(steps.BackEnabled());
  for (int page = 0; page < kWizardPageCount; ++page) EXPECT_TRUE(steps.LightOn(page)) << page;
  // Back likewise stops at page 0 however often it is called.
  for (int i = 0; i < 20; ++i) steps.Back();
  EXPECT_EQ(steps.Page(), 0);
}

// The start folder is given without a separator. The answers must still hold it with one, and
// build the save path in that folder.
TEST(WizardRules, DefaultAnswers) {
  const cWizardAnswers backup = DefaultWizardAnswers(eWizardKind::Backup, QStringLiteral("/home/anna/Documents"));
  EXPECT_EQ(backup.Path, QStringLiteral("/home/anna/Documents/"));
  EXPECT_EQ(backup.SavePath, QStringLiteral("/home/anna/Documents/My Backup Profile.pel"));
  EXPECT_TRUE(backup.IncludeSubdirectories);
  EXPECT_TRUE(backup.AllFiles);
  EXPECT_EQ(backup.Options, (std::array<bool, 3>{false, false, false}));
  EXPECT_FALSE(backup.TopTwelve);
  EXPECT_FALSE(backup.Shortcut);
  EXPECT_TRUE(backup.View);
  EXPECT_TRUE(backup.Run);
  EXPECT_EQ(backup.Files.size(), 5);
  // Here the folder already ends in a separator, and the save path must not get a doubled one.
  // Synchronisation presets its first two options, where backup presets none.
  const cWizardAnswers sync = DefaultWizardAnswers(eWizardKind::Synchronization, QStringLiteral("/home/anna/Documents/"));
  EXPECT_EQ(sync.SavePath, QStringLiteral("/home/anna/Documents/My Synchronization Profile.pel"));
  EXPECT_EQ(sync.Options, (std::array<bool, 3>{true, true, false}));
}

// The mount table has the root and one removable mount. Paths under /media/anna/USB resolve to
// that mount, and every other path resolves to the root.
QString MountOf(const QString &path) {
  return MountPointOf(path, {{QStringLiteral("/"), {}, QStringLiteral("ext4"), {}, eDriveType::Fixed},
                             {QStringLiteral("/media/anna/USB"), {}, QStringLiteral("vfat"), {}, eDriveType::Removable}});
}

// Drive is the mount point and Directory is the rest, always with a leading and trailing
// separator. At a mount root the directory is just "/". For example, /media/anna/USB/Backup splits
// into /media/anna/USB and /Backup/.
TEST(WizardRules, SplittingAPath) {
  const struct {
    const char *path, *drive, *directory;
  } cases[] = {
      {"/home/anna/Documents/", "/", "/home/anna/Documents/"},
      {"/media/anna/USB/Backup", "/media/anna/USB", "/Backup/"},
      {"/media/anna/USB/", "/media/anna/USB", "/"},
      {"/", "/", "/"},
      // A variable is kept and expanded when the profile runs.
      {"%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%", "/", "%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%"},
  };
  for (const auto &c : cases) {
    const cSplitPath split = SplitWizardPath(QString::fromUtf8(c.path), MountOf);
    EXPECT_EQ(split.Drive, QString::fromUtf8(c.drive)) << c.path;
    EXPECT_EQ(split.Directory, QString::fromUtf8(c.directory)) << c.path;
  }
}

// The profile starts with values that BuildWizardProfile must overwrite. These are a ticked
// TouchSrc and a leftover exclusion, so stale settings from an open file cannot leak into the new
// profile.
TEST(WizardRules, ProfileOfTheBackupWizard) {
  cParameters p;
  p.TouchSrc = true;
  p.ExcludeFiles.Add(QStringLiteral("left over from the open file"));
  cWizardAnswers a = DefaultWizardAnswers(eWizardKind::Backup, QStringLiteral("/home/anna/Documents"));
  a.Destination = QStringLiteral("/media/anna/USB/Backup");
  BuildWizardProfile(p, eWizardKind::Backup, a, MountOf);
  EXPECT_EQ(p.SrcDrive, QStringLiteral("/"));
  EXPECT_EQ(p.SearchDirectories.ToStringList(), QStringList{QStringLiteral("/home/anna/Documents/*")});
  EXPECT_EQ(p.CompareFiles.ToStringList(), QStringList{QStringLiteral("*.*")});
  EXPECT_TRUE(p.ExcludeFiles.IsEmpty());
  EXPECT_EQ(p.DestDrive, QStringLiteral("/media/anna/USB"));
  EXPECT_EQ(p.DestDirectory, QStringLiteral("/Backup/"));
  EXPECT_FALSE(p.TouchSrc);
  EXPECT_TRUE(p.TouchDest);
  EXPECT_EQ(p.DestType, kDestDirectory);
  EXPECT_TRUE(p.Modified);
  EXPECT_TRUE(p.Untitled);
  EXPECT_TRUE(BothSidesDeletionWarning(p).isEmpty());

  // Every option ticked, only some files, no subdirectories.
  a.Options = {true, true, true};
  a.IncludeSubdirectories = false;
  a.AllFiles = false;
  // Two entries give the same mask *.doc, which is kept once, in first-seen order, next to
  // "Makefile.".
  a.Files = {QStringLiteral("*.DOC (Word)"), QStringLiteral("Makefile"), QStringLiteral("*.doc (again)")};
  // Building again into the same profile replaces the earlier lists instead of appending to them.
  BuildWizardProfile(p, eWizardKind::Backup, a, MountOf);
  EXPECT_EQ(p.SearchDirectories.ToStringList(), QStringList{QStringLiteral("/home/anna/Documents/")});
  EXPECT_EQ(p.CompareFiles.ToStringList(), (QStringList{QStringLiteral("*.doc"), QStringLiteral("Makefile.")}));
  EXPECT_EQ(p.OrphanModeD2, 2);
  EXPECT_EQ(p.DestType, kDestZip);
  EXPECT_EQ(p.DestZipName, QStringLiteral("My Backup.zip"));
  EXPECT_TRUE(p.AutoHook);
}

// The default synchronisation answers touch both sides and leave empty folders alone, and the
// result already warns about deletions on both sides.
TEST(WizardRules, ProfileOfTheSynchronizationWizard) {
  cParameters p;
  cWizardAnswers a = DefaultWizardAnswers(eWizardKind::Synchronization, QStringLiteral("/home/anna/Documents"));
  a.Destination = QStringLiteral("/media/anna/USB");
  BuildWizardProfile(p, eWizardKind::Synchronization, a, MountOf);
  EXPECT_TRUE(p.TouchSrc);
  EXPECT_TRUE(p.TouchDest);
  EXPECT_EQ(p.OrphanModeB, 5);
  EXPECT_TRUE(p.DoubleModificationsWarn);
  EXPECT_FALSE(p.DeleteEmptySrcDirs);
  EXPECT_FALSE(p.DeleteEmptyDestDirs);
  EXPECT_FALSE(BothSidesDeletionWarning(p).isEmpty());

  // With only the third option ticked, the orphan mode leaves 5 and the double-modification
  // warning goes off. Empty folders are then deleted on both sides.
  a.Options = {false, false, true};
  BuildWizardProfile(p, eWizardKind::Synchronization, a, MountOf);
  EXPECT_NE(p.OrphanModeB, 5);
  EXPECT_FALSE(p.DoubleModificationsWarn);
  EXPECT_TRUE(p.DeleteEmptySrcDirs);
  EXPECT_TRUE(p.DeleteEmptyDestDirs);
}

// The user's defaults for new profiles may delete orphans; the wizard's unticked deletion box
// must still give a profile that deletes nothing, and a ticked one what the box says.
TEST(WizardRules, DeletionBoxDecidesOverTheUsersDefaults) {
  // The two defaults are the orphan modes saved as the user's defaults for new profiles. The last
  // two fields are the modes the built profile must end with.
  const struct {
    const char *name;
    eWizardKind kind;
    int defaultD2, defaultB;
    bool ticked;
    int orphanModeD2, orphanModeB;
  } cases[] = {
      {"backup, defaults delete, box off", eWizardKind::Backup, 2, 4, false, 1, 4},
      {"backup, defaults skip, box on", eWizardKind::Backup, 1, 4, true, 2, 4},
      {"backup, defaults skip, box off", eWizardKind::Backup, 1, 4, false, 1, 4},
      {"sync, defaults delete every orphan, box off", eWizardKind::Synchronization, 1, 2, false, 1, 4},
      {"sync, defaults use the snapshot, box off", eWizardKind::Synchronization, 1, 5, false, 1, 4},
      {"sync, defaults only orphans, box off", eWizardKind::Synchronization, 1, 6, false, 1, 6},
      {"sync, defaults delete every orphan, box on", eWizardKind::Synchronization, 1, 2, true, 1, 5},
  };
  for (const auto &c : cases) {
    test::cTestDir dir;
    {
      // The defaults live only inside this block and reach the build solely through the options
      // file in the temporary folder.
      cParameters defaults;
      defaults.OptionsFile = dir.file(QStringLiteral("Pelmar6.ini"));
      defaults.OrphanModeD2 = std::uint8_t(c.defaultD2);
      defaults.OrphanModeB = std::uint8_t(c.defaultB);
      // The save returns no error on success. Stopping here ensures each case really builds on the
      // defaults it names.
      ASSERT_FALSE(SaveOptionsSection(defaults, kOptionsOptions)) << c.name;
    }
    cParameters p;
    p.OptionsFile = dir.file(QStringLiteral("Pelmar6.ini"));
    cWizardAnswers a = DefaultWizardAnswers(c.kind, QStringLiteral("/home/anna/Documents"));
    a.Destination = QStringLiteral("/media/anna/USB");
    a.Options[0] = c.ticked;
    BuildWizardProfile(p, c.kind, a, MountOf);
    EXPECT_EQ(p.OrphanModeD2, c.orphanModeD2) << c.name;
    EXPECT_EQ(p.OrphanModeB, c.orphanModeB) << c.name;
    // Only a synchronisation with the deletion box ticked may warn. In every case with the box
    // off, the resulting modes must not trigger the warning.
    EXPECT_EQ(!BothSidesDeletionWarning(p).isEmpty(), c.kind == eWizardKind::Synchronization && c.ticked) << c.name;
  }
}

// The warning depends on three values. Both sides must be touched, and OrphanModeB must be 5 or 2.
// A backup or a restore never warns, even with those modes.
TEST(WizardRules, DeletionWarning) {
  const struct {
    const char *name;
    bool touchSrc, touchDest;
    int orphanModeB;
    bool warns;
  } cases[] = {
      {"synchronization with the snapshot", true, true, 5, true},
      {"synchronization deleting every orphan", true, true, 2, true},
      {"synchronization copying orphans", true, true, 4, false},
      {"synchronization skipping orphans", true, true, 1, false},
      {"backup", false, true, 5, false},
      {"restore", true, false, 2, false},
  };
  for (const auto &c : cases) {
    cParameters p;
    p.TouchSrc = c.touchSrc;
    p.TouchDest = c.touchDest;
    p.OrphanModeB = std::uint8_t(c.orphanModeB);
    const QString warning = BothSidesDeletionWarning(p);
    EXPECT_EQ(!warning.isEmpty(), c.warns) << c.name;
    // Besides being non-empty, the warning text has to name the deletions on both sides.
    if (c.warns) EXPECT_TRUE(warning.contains(QStringLiteral("deletes files on both sides"))) << c.name;
  }
}

// The free slot is the lowest index whose profile path is empty, and -1 means all twelve are used.
// For example, with slots 0 to 4 and 6 used, the answer is 5.
TEST(WizardRules, FreeTopTwelveSlot) {
  const struct {
    const char *name;
    std::vector<int> used;  // slots (0 .. 11) with a profile path
    int free;
  } cases[] = {
      {"all free", {}, 0},
      {"first three used", {0, 1, 2}, 3},
      {"a hole", {0, 1, 2, 3, 4, 6}, 5},
      {"only the last free", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11},
      {"all used", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, -1},
  };
  for (const auto &c : cases) {
    cParameters p;
    // Slots not listed in the case keep an empty profile path.
    for (int slot : c.used) p.TopProfile[slot] = QStringLiteral("/p%1.pel").arg(slot);
    // A description alone does not take a slot: the profile path decides.
    p.TopDescription.fill(QStringLiteral("described"));
    EXPECT_EQ(FreeTopTwelveSlot(p), c.free) << c.name;
  }
  // The description is the file name with the directory and only the last extension removed. So
  // daily.backup.pel keeps "daily.backup".
  EXPECT_EQ(TopTwelveDescription(QStringLiteral("/home/anna/My Backup Profile.pel")), QStringLiteral("My Backup Profile"));
  EXPECT_EQ(TopTwelveDescription(QStringLiteral("/home/anna/daily.backup.pel")), QStringLiteral("daily.backup"));
}

// The folders hold blanks, quotes, shell-like text or a name starting with a dash. Each must reach
// the opener as one unchanged argument, never split into several or rewritten.
TEST(WizardRules, ShowContentsPassesTheFolderAsOneArgument) {
  for (const QString &folder : {QStringLiteral("/home/anna/My Files/"), QStringLiteral("/tmp/a \"b\" $(rm -rf x)/"),
                                QStringLiteral("/tmp/-rf/")}) {
    const cProgramCall call = ShowContentsCall(folder);
    EXPECT_EQ(call.program, QStringLiteral("xdg-open"));
    EXPECT_EQ(call.arguments, QStringList{folder});
  }
}

// The finish on a real folder: saving, recent files, Top 12 and launcher.
class WizardFinishTest : public ::testing::Test {
 protected:
  // The answers default to the temporary folder, so the save path lies inside it. The build maps
  // every path to the root mount.
  WizardFinishTest() {
    a = DefaultWizardAnswers(eWizardKind::Backup, dir.path());
    a.Destination = dir.file(QStringLiteral("dest"));
    BuildWizardProfile(p, eWizardKind::Backup, a, [](const QString &) { return QStringLiteral("/"); });
    // The hook captures this, so it writes the profile as it stands when FinishWizard calls it,
    // not as it was built.
    hooks.Save = [this](const QString &path) { return WriteFile(p, path, nullptr); };
    hooks.ReportTopTwelveFull = [this] { ++fullReports; };
    // The launcher hook records each profile it is asked for and reports no error, so tests can
    // count the launchers requested.
    hooks.CreateShortcut = [this](const QString &profile) {
      shortcuts << profile;
      return cError::none();
    };
  }
  // The translation function returns its text unchanged, so any message can be compared as
  // written.
  cWizardFinishOutcome Finish() {
    return FinishWizard(p, a, [](const QString &text) { return text; }, hooks);
  }

  test::cTestDir dir;
  cParameters p;
  cWizardAnswers a;
  cWizardFinishHooks hooks;
  // Counts the calls to ReportTopTwelveFull.
  int fullReports = 0;
  QStringList shortcuts;
};

// With slot 0 already taken, the saved profile must land in slot 1. Saving makes it the current,
// titled file and puts it first among the recent files.
TEST_F(WizardFinishTest, SavedProfileGoesIntoTheTopTwelveAndGetsALauncher) {
  a.TopTwelve = a.Shortcut = true;
  p.TopProfile[0] = QStringLiteral("/elsewhere/first.pel");
  const cWizardFinishOutcome outcome = Finish();
  EXPECT_TRUE(outcome.Saved);
  EXPECT_TRUE(QFile::exists(a.SavePath));
  EXPECT_EQ(p.CurrentFileName, a.SavePath);
  EXPECT_FALSE(p.Untitled);
  EXPECT_EQ(p.OldFiles[0], a.SavePath);
  EXPECT_EQ(outcome.TopSlot, 1);
  EXPECT_EQ(p.TopProfile[1], a.SavePath);
  EXPECT_EQ(p.TopDescription[1], QStringLiteral("My Backup Profile"));
  EXPECT_EQ(shortcuts, QStringList{a.SavePath});
  EXPECT_EQ(fullReports, 0);
}

// The save path lies under a plain file, so writing fails. Everything that would point at the
// profile must then stay untouched: no slot, no launcher, no recent-files entry. The profile also
// stays untitled and modified.
TEST_F(WizardFinishTest, ProfileThatCannotBeSavedGetsNoSlotAndNoLauncher) {
  // A folder that is a file: no one, not even root, can save there.
  QFile blocker(dir.file(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  a.SavePath = dir.file(QStringLiteral("blocker/My Backup Profile.pel"));
  a.TopTwelve = a.Shortcut = true;
  // A copy of the recent files, to prove the failed finish left them as they were.
  const auto oldFiles = p.OldFiles;
  const cWizardFinishOutcome outcome = Finish();
  EXPECT_FALSE(outcome.Saved);
  EXPECT_EQ(outcome.TopSlot, -1);
  for (const QString &slot : p.TopProfile) EXPECT_TRUE(slot.isEmpty());
  EXPECT_TRUE(shortcuts.isEmpty());
  EXPECT_FALSE(outcome.ShortcutAsked);
  EXPECT_EQ(p.OldFiles, oldFiles);
  EXPECT_TRUE(p.Untitled);
  EXPECT_TRUE(p.Modified);
}

// All twelve slots hold a path. The save must still succeed, the full list must be reported
// exactly once, and no slot may be overwritten.
TEST_F(WizardFinishTest, FullTopTwelveIsReportedAndTheProfileStillSaved) {
  for (int slot = 0; slot < 12; ++slot) p.TopProfile[slot] = QStringLiteral("/p%1.pel").arg(slot);
  const auto before = p.TopProfile;
  a.TopTwelve = true;
  const cWizardFinishOutcome outcome = Finish();
  EXPECT_TRUE(outcome.Saved);
  EXPECT_TRUE(outcome.TopTwelveFull);
  EXPECT_EQ(fullReports, 1);
  EXPECT_EQ(p.TopProfile, before);
  EXPECT_TRUE(shortcuts.isEmpty());
}

// By default neither the Top 12 nor a launcher is asked for, so finishing only saves.
TEST_F(WizardFinishTest, NothingAskedNothingMade) {
  const cWizardFinishOutcome outcome = Finish();
  EXPECT_TRUE(outcome.Saved);
  EXPECT_EQ(outcome.TopSlot, -1);
  EXPECT_FALSE(outcome.ShortcutAsked);
  EXPECT_TRUE(shortcuts.isEmpty());
  for (const QString &slot : p.TopProfile) EXPECT_TRUE(slot.isEmpty());
}

// The launcher is named after the profile file including its extension, and it is placed in the
// Desktop folder under HOME. The profile name holds quotes and $HOME, to show neither is expanded
// or split.
TEST(WizardLauncher, StartsTheProgramWithTheProfileAsOneArgument) {
  test::cTestDir dir;
  cFixedEnvironment env({{QStringLiteral("HOME"), dir.path()},
                         {QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config"))}});
  const QString profile = dir.file(QStringLiteral("My \"odd\" $HOME Profile.pel"));
  const cProfileLauncher launcher = ProfileLauncher(env, QStringLiteral("/usr/bin/pelmar6"), profile);
  EXPECT_EQ(launcher.Path, dir.file(QStringLiteral("Desktop/My \"odd\" $HOME Profile.pel.desktop")));
  EXPECT_EQ(launcher.Entry.name, QStringLiteral("My \"odd\" $HOME Profile.pel"));
  EXPECT_EQ(launcher.Entry.command, (QStringList{QStringLiteral("/usr/bin/pelmar6"), profile}));
  // The call returns no error on success.
  ASSERT_FALSE(CreateProfileLauncher(env, QStringLiteral("/usr/bin/pelmar6"), profile));
  QFile file(launcher.Path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // Searching for the preceding newline finds Exec only at the start of a line.
  const qsizetype exec = text.indexOf(QStringLiteral("\nExec="));
  ASSERT_GE(exec, 0);
  // Here 6 is the length of "\nExec=", so mid starts at the value. The length runs up to the next
  // newline after that line starts.
  const QString value = text.mid(exec + 6, text.indexOf(u'\n', exec + 1) - exec - 6);
  // Parsing the written Exec value back must give the same two arguments. This shows the quoting
  // in the file keeps the profile path as one argument.
  const cResult<QStringList> parsed = ParseDesktopExecValue(value);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.value(), (QStringList{QStringLiteral("/usr/bin/pelmar6"), profile}));
  // Made again for the same profile, the launcher is replaced, not refused.
  EXPECT_FALSE(CreateProfileLauncher(env, QStringLiteral("/usr/bin/pelmar6"), profile));
  // Without a home there is no desktop folder, and no launcher.
  cFixedEnvironment homeless;
  // An environment with no variables has no HOME, so the call returns an error.
  EXPECT_TRUE(CreateProfileLauncher(homeless, QStringLiteral("/usr/bin/pelmar6"), profile));
}

}  // namespace
}  // namespace pelmar
