// The rules of the express setup: mask fields, the ticks of the source tree and their read-out,
// the remembered directories, the checks of the direction buttons, the preset and what a
// confirmed dialog writes back.
#include <gtest/gtest.h>

#include <QMap>

#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/express/expressrules.h"
#include "ui/profile/fieldmenus.h"

namespace pelmar {
namespace {

// Builds a QStringList from UTF-8 literals in the given order. The tests use it both for inputs
// and for expected read-outs, so an expected list must be written in the order the code under test
// returns it.
QStringList L(std::initializer_list<const char *> texts) {
  QStringList list;
  for (const char *t : texts) list << QString::fromUtf8(t);
  return list;
}

// A drive with these directories (relative, with the separator at both ends).
cTickTree::cLister DriveOf(const QStringList &directories) {
  // The lister returns the direct child names of `parent`. With kDrive and parent "/Data/",
  // "/Data/Sub/" leaves "Sub/" (one separator) and gives "Sub", while "/Data/Sub/Deep/" leaves
  // "Sub/Deep/" (two) and is skipped. The result is "Other", "Sub". The list is captured by value,
  // so the lister stays valid after DriveOf returns.
  return [directories](const QString &parent) {
    QStringList names;
    for (const QString &d : directories) {
      // Entries outside `parent`, and `parent` itself, are not children of it.
      if (!d.startsWith(parent) || d == parent) continue;
      const QString rest = d.mid(parent.size());
      // The trailing separator is cut off, so names come back bare, e.g. "My Files".
      if (rest.count(u'/') == 1) names << rest.chopped(1);
    }
    // Sorting makes the tree's order independent of the order in which the drive's directories are
    // listed.
    names.sort();
    return names;
  };
}

// /Data/ has two children and a grandchild, which is enough to show inherited and partly removed
// ticks. "/My Files/" holds a blank for the quoting and name cases.
const QStringList kDrive = L({"/Data/", "/Data/Sub/", "/Data/Sub/Deep/", "/Data/Other/", "/Docs/", "/Docs/Old/",
                              "/My Files/"});

// Blanks and tabs separate masks. A quote only groups when it opens a mask and a closing quote
// follows: "a\"b c" keeps the quote as a character, a lone opening quote is ordinary, and "\"two
// blanks\"x" ends the quoted mask at the quote even without a blank.
TEST(ExpressRules, SplitMasks) {
  struct Case {
    const char *text;
    QStringList masks;
  } cases[] = {
      {"*.doc \"My Files*.txt\"", L({"*.doc", "My Files*.txt"})},
      {"   *.doc \"My Files*.txt\"", L({"*.doc", "My Files*.txt"})},
      {"*.doc    *.txt   ", L({"*.doc", "*.txt"})},
      {"", {}},
      {"     ", {}},
      {"a\"b c", L({"a\"b", "c"})},           // a quote inside a mask is an ordinary character
      {"\"lone quote", L({"\"lone", "quote"})},  // a lone quote too
      {"\"\" *.x", L({"*.x"})},                // empty quotes give no mask
      {"\"two  blanks\"x", L({"two  blanks", "x"})},
      {"*.tmp\t*.bak", L({"*.tmp", "*.bak"})},
  };
  // Each case prints its input text on failure so the failing row can be found.
  for (const Case &c : cases) EXPECT_EQ(SplitMasks(QString::fromUtf8(c.text)), c.masks) << c.text;
}

// Every mask is followed by one blank and masks with blanks are quoted. SplitMasks must read the
// result back to the same list. An empty list gives an empty string, not a lone blank.
TEST(ExpressRules, MasksTextQuotesBlanksAndSplitsBack) {
  const QStringList masks = L({"*.doc", "My Files*.txt"});
  EXPECT_EQ(MasksText(masks), QStringLiteral("*.doc \"My Files*.txt\" "));
  EXPECT_EQ(SplitMasks(MasksText(masks)), masks);
  EXPECT_EQ(MasksText({}), QString());
}

// Every name a field's insert menu offers is a variable or function the program knows; the
// server field offers only its command.
QStringList ExpressInsertNames(eFieldMenu field) {
  // The server field gets no inserts at all; the other fields get the offered ones. Variables and
  // functions are joined into one list.
  const eFieldInserts inserts = field == eFieldMenu::Server ? eFieldInserts::None : eFieldInserts::Offered;
  const cFieldMenu menu = FieldMenuOf(field, inserts);
  return menu.Variables + menu.Functions;
}

// Function names carry their parentheses, as "EXTRACT_EXTENSION()" shows, and must appear in
// kVariableMenuNames in that form. The drive menu offers drive variables but not date ones such as
// YEAR.
TEST(ExpressRules, InsertMenusOfferKnownNames) {
  for (const eFieldMenu field : {eFieldMenu::Drive, eFieldMenu::Directory, eFieldMenu::Archive}) {
    const QStringList names = ExpressInsertNames(field);
    EXPECT_FALSE(names.isEmpty());
    for (const QString &name : names) EXPECT_TRUE(kVariableMenuNames.contains(name)) << name.toStdString();
  }
  EXPECT_TRUE(ExpressInsertNames(eFieldMenu::Drive).contains(QStringLiteral("REMOVABLE_DRIVE_1")));
  EXPECT_FALSE(ExpressInsertNames(eFieldMenu::Drive).contains(QStringLiteral("YEAR")));
  EXPECT_TRUE(ExpressInsertNames(eFieldMenu::Archive).contains(QStringLiteral("EXTRACT_EXTENSION()")));
  EXPECT_TRUE(ExpressInsertNames(eFieldMenu::Server).isEmpty());
  EXPECT_EQ(FieldMenuOf(eFieldMenu::Server, eFieldInserts::None).OptionsCaption, QStringLiteral("FTP options ..."));
}

// ParentDirectory drops the last component and keeps the trailing separator. The top "/" has no
// parent and gives an empty string.
TEST(ExpressRules, ParentDirectory) {
  EXPECT_EQ(ParentDirectory(QStringLiteral("/Data/Sub/")), QStringLiteral("/Data/"));
  EXPECT_EQ(ParentDirectory(QStringLiteral("/Data/")), QStringLiteral("/"));
  EXPECT_EQ(ParentDirectory(QStringLiteral("/")), QString());
}

// Clicks (a directory, with or without Shift) and the read-out they give.
TEST(ExpressRules, ClicksAndReadOut) {
  struct Click {
    const char *directory;
    bool shift;
  };
  // Read-out format: a directory ticked with subdirectories ends in "*", one ticked alone does
  // not. Entries come out depth-first in name order. In "untick a child of a parent with
  // subdirectories", /Data/ is ticked with subdirectories and the click on /Data/Sub/ drops /Data/
  // to alone and hands Other its own subtree tick. Shift on Sub instead unticks only Sub and keeps
  // Deep.
  struct Case {
    const char *name;
    std::vector<Click> clicks;
    QStringList readOut;
  } cases[] = {
      {"click ticks with subdirectories", {{"/Data/", false}}, L({"/Data/*"})},
      {"second click takes it away", {{"/Data/", false}, {"/Data/", false}}, {}},
      {"shift ticks alone", {{"/Data/", true}}, L({"/Data/"})},
      {"shift twice takes it away", {{"/Data/", true}, {"/Data/", true}}, {}},
      {"shift child then parent gives one entry", {{"/Data/Sub/", true}, {"/Data/", false}}, L({"/Data/*"})},
      {"alone parent with a ticked child", {{"/Data/", true}, {"/Data/Sub/", false}}, L({"/Data/", "/Data/Sub/*"})},
      {"shift on a parent ticked with subdirectories keeps the children",
       {{"/Data/", false}, {"/Data/", true}},
       L({"/Data/Other/*", "/Data/Sub/*"})},
      // A child unticked under a parent ticked with subdirectories: the parent keeps only its own
      // tick, the other child stays, the unticked one is not taken.
      {"untick a child of a parent with subdirectories",
       {{"/Data/", false}, {"/Data/Sub/", false}},
       L({"/Data/", "/Data/Other/*"})},
      {"shift-untick a child of a parent with subdirectories",
       {{"/Data/", false}, {"/Data/Sub/", true}},
       L({"/Data/", "/Data/Other/*", "/Data/Sub/Deep/*"})},
      {"click on the drive's top", {{"/", false}}, L({"/*"})},
      {"the top alone and one directory", {{"/", true}, {"/Docs/", false}}, L({"/", "/Docs/*"})},
      {"depth-first order", {{"/Docs/", false}, {"/Data/Sub/", false}}, L({"/Data/Sub/*", "/Docs/*"})},
      {"unknown directory changes nothing", {{"/Nowhere/", false}}, {}},
  };
  // Each case starts from a fresh tree, so clicks never carry over between cases.
  for (const Case &c : cases) {
    cTickTree tree(DriveOf(kDrive));
    // The dialog reads each level as the user opens it.
    for (const QString &d : L({"/", "/Data/", "/Docs/"})) tree.Children(d);
    // Clicks are applied in order; the same click twice undoes itself.
    for (const Click &click : c.clicks) tree.Click(QString::fromUtf8(click.directory), click.shift);
    EXPECT_EQ(tree.ReadOut(), c.readOut) << c.name;
  }
}

// Children returns full paths, unlike the lister's bare names. A directory read after its parent
// was ticked with subdirectories inherits that tick.
TEST(ExpressRules, TickStatesAndMarks) {
  cTickTree tree(DriveOf(kDrive));
  tree.Children(QStringLiteral("/"));
  tree.Click(QStringLiteral("/Data/"), false);
  // Directories read later under a directory ticked with subdirectories get the tick too.
  EXPECT_EQ(tree.Children(QStringLiteral("/Data/")), L({"/Data/Other/", "/Data/Sub/"}));
  EXPECT_EQ(tree.State(QStringLiteral("/Data/Sub/")), eTick::WithSubdirectories);
  EXPECT_EQ(tree.State(QStringLiteral("/Docs/")), eTick::None);
  // DescendantsSelected is true for "/" because /Data/ is ticked, and for /Data/ because its
  // children inherited the tick.
  EXPECT_TRUE(tree.DescendantsSelected(QStringLiteral("/")));
  EXPECT_TRUE(tree.DescendantsSelected(QStringLiteral("/Data/")));
  EXPECT_FALSE(tree.DescendantsSelected(QStringLiteral("/Docs/")));
  // A name that is the prefix of another is not its ancestor.
  tree.Children(QStringLiteral("/Docs/"));
  // /Docs/Old/ is ticked alone. Its parent reports a selected descendant, while Old itself has
  // none below it.
  tree.Click(QStringLiteral("/Docs/Old/"), true);
  EXPECT_TRUE(tree.DescendantsSelected(QStringLiteral("/Docs/")));
  EXPECT_EQ(tree.State(QStringLiteral("/Docs/Old/")), eTick::Alone);
  EXPECT_FALSE(tree.DescendantsSelected(QStringLiteral("/Docs/Old/")));
}

// Tick takes one profile entry, reports whether the tree can show it, and on true adds it to the
// read-out. Backslashes count as separators, names match case-sensitively, wildcards other than a
// final "*" after a separator are not shown, variables are not expanded, and the empty entry is
// rejected. "/Data/Sub/Deep/" is shown although no level was read with Children first.
TEST(ExpressRules, TickEntries) {
  struct Case {
    const char *entry;
    bool shown;
    QStringList readOut;
  } cases[] = {
      {"/Data/*", true, L({"/Data/*"})},
      {"/Data/", true, L({"/Data/"})},
      {"/Data/Sub/Deep/", true, L({"/Data/Sub/Deep/"})},
      {"/*", true, L({"/*"})},
      {"/", true, L({"/"})},
      {"/My Files/*", true, L({"/My Files/*"})},
      {"\\Data\\Sub\\*", true, L({"/Data/Sub/*"})},
      {"/Missing/*", false, {}},
      {"/data/*", false, {}},  // names are matched exactly
      {"/Da?a/", false, {}},
      {"/Data/Pro*", false, {}},
      {"%MYDOCS_DIRECTORY%*", false, {}},
      {"", false, {}},
  };
  // A fresh tree per entry, so each read-out holds at most that one entry.
  for (const Case &c : cases) {
    cTickTree tree(DriveOf(kDrive));
    EXPECT_EQ(tree.Tick(QString::fromUtf8(c.entry)), c.shown) << c.entry;
    EXPECT_EQ(tree.ReadOut(), c.readOut) << c.entry;
  }
  // An entry alone under a directory ticked with subdirectories is shown by that tick.
  cTickTree tree(DriveOf(kDrive));
  EXPECT_TRUE(tree.Tick(QStringLiteral("/Data/*")));
  EXPECT_TRUE(tree.Tick(QStringLiteral("/Data/Sub/")));
  EXPECT_EQ(tree.ReadOut(), L({"/Data/*"}));
}

// ChangeDrive passes the remembered entries the new drive cannot show to the callback, sorted.
// True keeps them remembered, false drops them. Selection merges the tree's read-out with the
// remembered entries in sorted order.
TEST(ExpressRules, ChangingTheDriveKeepsOrForgetsWhatCannotBeShown) {
  for (const bool keep : {true, false}) {
    cExpressSource source;
    source.Remembered.AddStrings(L({"/Data/*", "/Missing/", "/Da?a/"}));
    QStringList asked;
    source.ChangeDrive(DriveOf(kDrive), [&](const QStringList &notShown) {
      asked = notShown;
      return keep;
    });
    EXPECT_EQ(asked, L({"/Da?a/", "/Missing/"}));
    EXPECT_EQ(source.Tree.ReadOut(), L({"/Data/*"}));
    EXPECT_EQ(source.Remembered.ToStringList(), keep ? L({"/Da?a/", "/Missing/"}) : QStringList());
    EXPECT_EQ(source.Selection(), keep ? L({"/Da?a/", "/Data/*", "/Missing/"}) : L({"/Data/*"}));
  }
  // On another drive the ticks become remembered, and come back as ticks where they exist.
  cExpressSource source;
  // Nothing is remembered yet, so the empty callback is never needed.
  source.ChangeDrive(DriveOf(kDrive), {});
  source.Tree.Children(QStringLiteral("/"));
  source.Tree.Click(QStringLiteral("/Docs/"), false);
  source.Tree.Click(QStringLiteral("/Data/"), true);
  int questions = 0;
  // The new drive has only /Docs/. The alone tick on /Data/ cannot be shown, so it is asked about
  // once and kept in its written form "/Data/".
  source.ChangeDrive(DriveOf(L({"/Docs/"})), [&](const QStringList &notShown) {
    ++questions;
    EXPECT_EQ(notShown, L({"/Data/"}));
    return true;
  });
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(source.Tree.ReadOut(), L({"/Docs/*"}));
  EXPECT_EQ(source.Remembered.ToStringList(), L({"/Data/"}));
  // Everything shown: no question.
  source.ChangeDrive(DriveOf(kDrive), [&](const QStringList &) {
    ++questions;
    return true;
  });
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(source.Remembered.IsEmpty());
  EXPECT_EQ(source.Selection(), L({"/Data/", "/Docs/*"}));
  // With nothing remembered, Forget leaves the selection as it was.
  source.Forget();
  EXPECT_EQ(source.Selection(), L({"/Data/", "/Docs/*"}));
}

// Each change is listed with display strings: "(empty)" for an empty list or text, quotes around a
// text value, "on"/"off" for flags and mode names for the default answers.
TEST(ExpressRules, PresetListsExactlyWhatItChanges) {
  cParameters p;
  p.SetProfileDefaults();
  p.ZipCompression = 9;
  p.DoubleModificationsDefault = 2;
  p.SizeDifferencesDefault = 2;
  p.EnforceFiles.Add(QStringLiteral("*.cfg"));
  p.Verify = true;
  p.FtpPort = 2121;
  p.DiskLabel = QStringLiteral("BACKUP");
  p.SlowDown = 1;
  p.ZipCompression = 9;
  QMap<QString, QPair<QString, QString>> expected = {
      {QStringLiteral("EnforceFiles"), {QStringLiteral("*.cfg"), QStringLiteral("(empty)")}},
      {QStringLiteral("DiskLabel"), {QStringLiteral("\"BACKUP\""), QStringLiteral("(empty)")}},
      {QStringLiteral("DoubleModificationsDefault"), {QStringLiteral("Skip"), QStringLiteral("Keep newer version")}},
      {QStringLiteral("SizeDifferencesDefault"), {QStringLiteral("Skip"), QStringLiteral("Keep newer version")}},
      {QStringLiteral("Verify"), {QStringLiteral("on"), QStringLiteral("off")}},
      {QStringLiteral("SlowDown"), {QStringLiteral("1"), QStringLiteral("0")}},
      {QStringLiteral("ZipCompression"), {QStringLiteral("9"), QStringLiteral("5")}},
      {QStringLiteral("FtpPort"), {QStringLiteral("2121"), QStringLiteral("21")}},
  };
  QMap<QString, QPair<QString, QString>> listed;
  // Keyed by name, so the comparison ignores the order PresetChanges lists in.
  for (const cPresetChange &c : PresetChanges(p)) listed.insert(c.Name, {c.Before, c.After});
  // The defaults hold every other preset value, so only these are listed.
  EXPECT_EQ(listed, expected);

  // What is left alone by the preset stays; afterwards nothing is left to change.
  p.ZipPassword = QStringLiteral("secret");
  // Password, before-commands and compare masks lie outside the preset and must survive
  // ApplyPreset.
  p.BeforeCommands.Add(QStringLiteral("true"));
  p.CompareFiles.Add(QStringLiteral("*.txt"));
  p.Modified = false;
  // ApplyPreset writes each listed After value. A second PresetChanges must then find nothing, so
  // applying twice changes no more.
  ApplyPreset(p);
  EXPECT_TRUE(PresetChanges(p).empty());
  // The stored numbers match the After strings listed above, "5" and "21".
  EXPECT_EQ(p.ZipCompression, 5);
  EXPECT_EQ(p.FtpPort, 21);
  EXPECT_TRUE(p.EnforceFiles.IsEmpty());
  EXPECT_EQ(p.ZipPassword, QStringLiteral("secret"));
  EXPECT_EQ(p.BeforeCommands.Count(), 1);
  EXPECT_TRUE(p.CompareFiles.Contains(QStringLiteral("*.txt")));
}

// Every setting in `named` is set away from its preset value, so each must be listed. The test
// only checks that these names appear, not that nothing else is.
TEST(ExpressRules, PresetSetsEveryNamedSetting) {
  // A profile with every preset setting away from its preset value.
  cParameters p;
  p.ExcludeDirectories.Add(QStringLiteral("/x/"));
  p.DeleteFiles.Add(QStringLiteral("*.x"));
  p.Variation = 3;
  p.PathOffset = QStringLiteral("/a/");
  p.DiskFormat = p.DiskEject = true;
  p.Attributes = 7;
  p.ShortenPaths = 0;
  p.CreateSrcDirs = p.CreateDestDirs = false;
  p.DeleteEmptySrcDirs = p.DeleteEmptyDestDirs = p.CreateAllSrcDirs = p.CreateAllDestDirs = true;
  p.TransferDirProperties = true;
  p.AgeMode = 2;
  p.SizeMode = true;
  p.OrphanModeD1 = 2, p.OrphanModeD2 = 2, p.OrphanModeB = 1, p.OrphanModeS1 = 1, p.OrphanModeS2 = 2;
  p.ListSkip = p.EnforceBackward = p.ReverseOrder = true;
  p.SortMode = 2;
  p.MidnightHours = 5;
  p.Percentage = false, p.PercentageThreshold = 10, p.PercentageCount = 3;
  p.DoubleModificationsWarn = false;
  p.SizeDifferencesCompare = p.SizeDifferencesWarn = false;
  p.SizeDifferencesFactor = 9;
  p.CompareProperties = true;
  p.ShowSummary = 2;
  p.Problem3Message = p.Problem4Sound = false;
  p.Problem2Beep = true;
  p.ShowExtra = false;
  p.Retry = 3;
  p.MonitorPulse = p.WakeUp = p.VerifyErrors = true;
  p.Event5Sound = false;
  p.Event4Beep = p.Event2Message = true;
  p.Event1Centered = false;
  p.AutoRun = p.AutoApp = p.AutoSense1 = p.AutoSense2 = p.AutoMonitor = p.AutoHook = p.AutoExit = true;
  p.AutoShutdown = 2;
  p.TimeDifference = 0, p.IgnoreDST = 0;
  p.UseUTC = p.NoDialup = true;
  p.SafeCopy = p.CopyBufferAuto = false;
  p.CopyBufferSize = 4;
  p.TransferPermissions = p.TransferOwner = p.ClearArchiveBit = true;
  p.Recycle = false;
  p.TrayIcon = p.SyncSounds = p.DirZlib = p.DirAes = p.ZipEncrypt = true;
  p.ZipTempMode = 0;
  p.ZipAddVariation = false;
  p.ZipLogDrops = p.ZipMerge = p.ZipSplit = true;
  p.FtpTimeOut = 90;
  p.FtpUseList = p.FtpCopyList = p.FtpUseMdtm = p.FtpServerLocal = p.FtpFixFuture = false;
  p.FtpPassive = p.FtpLogComm = true;
  const QStringList named =
      L({"ExcludeDirectories", "DeleteFiles", "Variation", "PathOffset", "DiskFormat", "DiskEject", "Attributes",
         "ShortenPaths", "CreateSrcDirs", "CreateDestDirs", "DeleteEmptySrcDirs", "DeleteEmptyDestDirs",
         "CreateAllSrcDirs", "CreateAllDestDirs", "TransferDirProperties", "AgeMode", "SizeMode", "OrphanModeD1",
         "OrphanModeD2", "OrphanModeB", "OrphanModeS1", "OrphanModeS2", "ListSkip", "EnforceBackward", "SortMode",
         "ReverseOrder", "MidnightHours", "Percentage", "PercentageThreshold", "PercentageCount",
         "DoubleModificationsWarn", "DoubleModificationsDefault", "SizeDifferencesCompare", "SizeDifferencesFactor",
         "SizeDifferencesWarn", "SizeDifferencesDefault", "CompareProperties", "ShowSummary", "Problem3Message",
         "Problem4Sound", "Problem2Beep", "ShowExtra", "Retry", "MonitorPulse", "WakeUp", "VerifyErrors",
         "Event5Sound", "Event4Beep", "Event2Message", "Event1Centered", "AutoRun", "AutoApp", "AutoSense1",
         "AutoSense2", "AutoMonitor", "AutoHook", "AutoExit", "AutoShutdown", "TimeDifference", "IgnoreDST", "UseUTC",
         "NoDialup", "SafeCopy", "CopyBufferAuto", "CopyBufferSize", "TransferPermissions", "TransferOwner",
         "ClearArchiveBit", "Recycle", "TrayIcon", "SyncSounds", "DirZlib", "DirAes", "ZipCompression", "ZipEncrypt",
         "ZipTempMode", "ZipAddVariation", "ZipLogDrops", "ZipMerge", "ZipSplit", "FtpTimeOut", "FtpUseList",
         "FtpCopyList", "FtpUseMdtm", "FtpServerLocal", "FtpFixFuture", "FtpPassive", "FtpLogComm"});
  QStringList listed;
  for (const cPresetChange &c : PresetChanges(p)) listed << c.Name;
  // The failing name is printed so a setting dropped from the preset is named directly.
  for (const QString &name : named) EXPECT_TRUE(listed.contains(name)) << name.toStdString();
  ApplyPreset(p);
  EXPECT_TRUE(PresetChanges(p).empty());
  // Spot checks of the values ApplyPreset stores. The preset also turns some flags on, as
  // FtpFixFuture shows.
  EXPECT_EQ(p.OrphanModeD1, 0);
  EXPECT_EQ(p.OrphanModeB, 4);
  EXPECT_EQ(p.OrphanModeS1, 3);
  EXPECT_EQ(p.DoubleModificationsDefault, 0);
  EXPECT_EQ(p.CopyBufferSize, 20);
  EXPECT_EQ(p.IgnoreDST, 1);
  EXPECT_TRUE(p.FtpFixFuture);
  EXPECT_FALSE(p.FtpPassive);
}

// Restore touches only the source, Sync both sides, Backup only the destination.
TEST(ExpressRules, DirectionButtonsSetTouch) {
  struct Case {
    eExpressDirection direction;
    bool src, dest;
  } cases[] = {{eExpressDirection::Restore, true, false},
               {eExpressDirection::Sync, true, true},
               {eExpressDirection::Backup, false, true}};
  for (const Case &c : cases) {
    cParameters p;
    p.SetProfileDefaults();
    // Each flag starts opposite to its expected value, so a pass proves the button wrote it.
    p.TouchSrc = !c.src;
    p.TouchDest = !c.dest;
    cExpressForm form = cExpressForm::From(p);
    form.Source.ChangeDrive(DriveOf(kDrive), {});
    // A ticked directory, a mask, a valid directory and no preset mean no check needs a question,
    // so Press can be given empty questions.
    form.Source.Tree.Tick(QStringLiteral("/Docs/*"));
    form.Compare = QStringLiteral("*.*");
    form.DestDirectory = QStringLiteral("/Backup/");
    form.SetDefaults = false;
    const cExpressOutcome outcome = form.Press(c.direction, p, {});
    ASSERT_TRUE(outcome.Close);
    // Nothing is written before ApplyTo.
    EXPECT_EQ(p.TouchSrc, !c.src);
    // Only ApplyTo writes the direction into the profile.
    form.ApplyTo(p);
    EXPECT_EQ(p.TouchSrc, c.src);
    EXPECT_EQ(p.TouchDest, c.dest);
  }
}

// Counts how often each question was asked and keeps the last list of preset changes shown.
struct cAsked {
  int Directories = 0, Files = 0, Preset = 0;
  std::vector<cPresetChange> Changes;
};

// The questions capture `asked` by reference, so it must outlive every Press that uses them. Each
// question counts itself and returns its fixed answer.
cExpressQuestions Answering(cAsked &asked, eEmptyDirectoriesAnswer directories, bool files, bool preset) {
  cExpressQuestions q;
  q.AskEmptyDirectories = [&asked, directories](const cEmptyDirectoriesOffer &) {
    ++asked.Directories;
    return directories;
  };
  q.AskEmptyFiles = [&asked, files] {
    ++asked.Files;
    return files;
  };
  q.ConfirmPreset = [&asked, preset](const std::vector<cPresetChange> &changes) {
    ++asked.Preset;
    asked.Changes = changes;
    return preset;
  };
  return q;
}

// The questions and checks of a direction button, in their order.
TEST(ExpressRules, ButtonChecks) {
  // A No ends the checks at once, so later questions count 0 and Stay names the field to return
  // to. A failed destination check asks nothing and never reaches the preset. Empty masks are let
  // through only when the profile enforces files and no preset is applied; the preset empties
  // EnforceFiles, so with it the masks are asked about. A server holding a variable is not
  // checked.
  struct Case {
    const char *name;
    bool tick;                  // /Data/ ticked in the tree
    const char *compare;
    bool setDefaults;
    bool enforce;               // the profile has files to be enforced
    std::uint8_t type;
    const char *drive, *directory, *archive, *server;
    eEmptyDirectoriesAnswer directoriesAnswer;
    bool filesAnswer, presetAnswer;
    // expected
    bool close;
    eExpressStay stay;
    int askedDirectories, askedFiles, askedPreset;
  } cases[] = {
      {"all fine", true, "*.*", true, false, kDestDirectory, "/", "/Backup/", "", "",
       eEmptyDirectoriesAnswer::No, false, true, true, eExpressStay::No, 0, 0, 1},
      {"empty selection, No", false, "*.*", true, false, kDestDirectory, "/", "/Backup/", "", "",
       eEmptyDirectoriesAnswer::No, false, true, false, eExpressStay::Tree, 1, 0, 0},
      {"empty selection, Yes with subdirectories", false, "*.*", true, false, kDestDirectory, "/", "/Backup/", "", "",
       eEmptyDirectoriesAnswer::WithSubdirectories, false, true, true, eExpressStay::No, 1, 0, 1},
      {"empty masks, No", true, "   ", true, false, kDestDirectory, "/", "/Backup/", "", "",
       eEmptyDirectoriesAnswer::No, false, true, false, eExpressStay::Compare, 0, 1, 0},
      {"empty masks, Yes", true, "", true, false, kDestDirectory, "/", "/Backup/", "", "",
       eEmptyDirectoriesAnswer::No, true, true, true, eExpressStay::No, 0, 1, 1},
      {"empty masks with enforced files and the preset: asked", true, "", true, true, kDestDirectory, "/", "/Backup/",
       "", "", eEmptyDirectoriesAnswer::No, false, true, false, eExpressStay::Compare, 0, 1, 0},
      {"empty masks with enforced files, no preset: not asked", true, "", false, true, kDestDirectory, "/",
       "/Backup/", "", "", eEmptyDirectoriesAnswer::No, false, true, true, eExpressStay::No, 0, 0, 0},
      {"bad directory", true, "*.*", true, false, kDestDirectory, "/", "/bad|name/", "", "", eEmptyDirectoriesAnswer::No, false,
       true, false, eExpressStay::Destination, 0, 0, 0},
      {"bad archive", true, "*.*", true, false, kDestZip, "/", "/Backup/", "a|b", "", eEmptyDirectoriesAnswer::No,
       false, true, false, eExpressStay::Destination, 0, 0, 0},
      {"bad server", true, "*.*", true, false, kDestFtp, "", "/pub/", "", "-bad", eEmptyDirectoriesAnswer::No, false,
       true, false, eExpressStay::Destination, 0, 0, 0},
      {"server with variable not checked", true, "*.*", true, false, kDestFtp, "", "/pub/", "", "%HOST%",
       eEmptyDirectoriesAnswer::No, false, true, true, eExpressStay::No, 0, 0, 1},
      {"preset declined", true, "*.*", true, false, kDestDirectory, "/", "/Backup/", "", "",
       eEmptyDirectoriesAnswer::No, false, false, false, eExpressStay::Preset, 0, 0, 1},
      {"no preset: nothing listed", true, "*.*", false, false, kDestDirectory, "/", "/Backup/", "", "",
       eEmptyDirectoriesAnswer::No, false, false, true, eExpressStay::No, 0, 0, 0},
  };
  // Each case starts from a fresh default profile.
  for (const Case &c : cases) {
    cParameters p;
    p.SetProfileDefaults();
    p.Verify = true;  // something for the preset to change
    if (c.enforce) p.EnforceFiles.Add(QStringLiteral("*.ini"));
    cExpressForm form = cExpressForm::From(p);
    // Cleared so that ChangeDrive, given no question, has nothing it could ask about.
    form.Source.Remembered.Clear();
    form.Source.ChangeDrive(DriveOf(kDrive), {});
    form.Source.Tree.Children(QStringLiteral("/"));
    // Without the tick the selection is empty and the directory question comes first. Its offer is
    // built from SelectedDirectory /Docs/.
    if (c.tick) form.Source.Tree.Click(QStringLiteral("/Data/"), false);
    form.SelectedDirectory = QStringLiteral("/Docs/");
    form.Compare = QString::fromUtf8(c.compare);
    form.SetDefaults = c.setDefaults;
    form.DestType = c.type;
    form.DestDrive = QString::fromUtf8(c.drive);
    form.DestDirectory = QString::fromUtf8(c.directory);
    form.DestArchive = QString::fromUtf8(c.archive);
    form.DestServer = QString::fromUtf8(c.server);
    cAsked asked;
    const cExpressOutcome outcome =
        form.Press(eExpressDirection::Backup, p, Answering(asked, c.directoriesAnswer, c.filesAnswer, c.presetAnswer));
    EXPECT_EQ(outcome.Close, c.close) << c.name;
    EXPECT_EQ(outcome.Stay, c.stay) << c.name;
    EXPECT_EQ(asked.Directories, c.askedDirectories) << c.name;
    EXPECT_EQ(asked.Files, c.askedFiles) << c.name;
    EXPECT_EQ(asked.Preset, c.askedPreset) << c.name;
    // When the preset was asked, its list must include Verify, the one setting this profile moves.
    if (c.askedPreset) {
      bool listsVerify = false;
      for (const cPresetChange &change : asked.Changes) listsVerify = listsVerify || change.Name == QStringLiteral("Verify");
      EXPECT_TRUE(listsVerify) << c.name;
    }
  }
}

TEST(ExpressRules, AnswersOfTheQuestionsReachTheFields) {
  cParameters p;
  p.SetProfileDefaults();
  cExpressForm form = cExpressForm::From(p);
  form.Source.Remembered.Clear();
  form.Source.ChangeDrive(DriveOf(kDrive), {});
  form.SelectedDirectory = QStringLiteral("/Docs/");
  form.Compare = QStringLiteral("  ");
  // The backslash form is brought to separators at both ends by Press, as checked below.
  form.DestDirectory = QStringLiteral("\\Backup");
  cAsked asked;
  ASSERT_TRUE(form.Press(eExpressDirection::Sync, p, Answering(asked, eEmptyDirectoriesAnswer::Yes, true, true)).Close);
  EXPECT_EQ(form.Source.Tree.State(QStringLiteral("/Docs/")), eTick::Alone);
  EXPECT_EQ(form.Source.Selection(), L({"/Docs/"}));
  EXPECT_EQ(form.Compare, QStringLiteral("*.* "));
  EXPECT_EQ(form.DestDirectory, QStringLiteral("/Backup/"));  // brought into its form
  // The offer names the selected directory, or the top when none is selected.
  form.SelectedDirectory.clear();
  EXPECT_EQ(form.EmptyDirectoriesOffer().Directory, QStringLiteral("/"));
  EXPECT_EQ(form.EmptyDirectoriesOffer().SubEntry, QStringLiteral("/*"));
}

TEST(ExpressRules, ConfirmedFormWritesBack) {
  cParameters p;
  p.SetProfileDefaults();
  p.SrcDrive = QStringLiteral("%MYDOCS_DRIVE%");
  p.CompareFiles.Add(QStringLiteral("*.*"));
  p.SearchDirectories.Add(QStringLiteral("/Missing/"));
  p.SearchDirectories.Add(QStringLiteral("/Docs/*"));
  p.DestDrive = QStringLiteral("%REMOVABLE_DRIVE_1%");
  p.DestDirectory = QStringLiteral("/Backup/");
  p.ZipCompression = 9;
  p.ZipPassword = QStringLiteral("kept");
  p.ShowPreview = true;
  p.Modified = false;
  cExpressForm form = cExpressForm::From(p);
  // From builds the compare field through MasksText, so the single mask "*.*" reads "*.* ".
  EXPECT_EQ(form.Compare, QStringLiteral("*.* "));
  form.Source.ChangeDrive(DriveOf(kDrive), [](const QStringList &) { return true; });
  // ApplyTo stores this value as SrcDrive. DestDrive is not set on the form and keeps its
  // variable.
  form.SrcDrive = QStringLiteral("/home");  // the drive list's value, not the variable
  form.Source.Tree.Children(QStringLiteral("/"));
  form.Source.Tree.Click(QStringLiteral("/My Files/"), false);
  form.Compare = QStringLiteral("*.doc \"My Files*.txt\"");
  form.Exclude = QStringLiteral("*.tmp *.bak");
  form.ShowPreview = false;
  form.DontRun = true;
  cAsked asked;
  ASSERT_TRUE(form.Press(eExpressDirection::Backup, p, Answering(asked, eEmptyDirectoriesAnswer::No, false, true)).Close);
  form.ApplyTo(p);
  EXPECT_EQ(p.SrcDrive, QStringLiteral("/home"));
  // The selection joins ticks and remembered entries in sorted order.
  EXPECT_EQ(p.SearchDirectories.ToStringList(), L({"/Docs/*", "/Missing/", "/My Files/*"}));
  EXPECT_EQ(p.CompareFiles.ToStringList(), L({"*.doc", "My Files*.txt"}));
  // Exclude masks come back sorted, not in the typed order "*.tmp *.bak".
  EXPECT_EQ(p.ExcludeFiles.ToStringList(), L({"*.bak", "*.tmp"}));
  EXPECT_EQ(p.DestDrive, QStringLiteral("%REMOVABLE_DRIVE_1%"));  // keeps its variable
  EXPECT_FALSE(p.ShowPreview);
  EXPECT_TRUE(p.Modified);
  // DontRun turns RunAfterwards off.
  EXPECT_FALSE(form.RunAfterwards());
  // The preset was applied with the form, yet the password outside it is kept.
  EXPECT_EQ(p.ZipCompression, 5);
  EXPECT_EQ(p.ZipPassword, QStringLiteral("kept"));
}

// Backup with an invalid destination and then Cancel: the profile keeps its direction.
TEST(ExpressRules, FailedButtonLeavesTheProfileAlone) {
  cParameters p;
  p.SetProfileDefaults();
  p.TouchSrc = p.TouchDest = true;
  cExpressForm form = cExpressForm::From(p);
  form.Source.ChangeDrive(DriveOf(kDrive), {});
  // The top can be clicked without reading any level first.
  form.Source.Tree.Click(QStringLiteral("/"), false);
  form.DestDirectory = QStringLiteral("bad|name");
  cAsked asked;
  // The selection is not empty, so the default-constructed directory answer is never used.
  const cExpressOutcome outcome = form.Press(eExpressDirection::Backup, p, Answering(asked, {}, true, true));
  EXPECT_FALSE(outcome.Close);
  // Failed marks which destination field failed the check.
  EXPECT_TRUE(outcome.Failed.Directory);
  // A failed Press writes nothing: direction and Modified stay as they were.
  EXPECT_TRUE(p.TouchSrc);
  EXPECT_TRUE(p.TouchDest);
  EXPECT_FALSE(p.Modified);
}

}  // namespace
}  // namespace pelmar
