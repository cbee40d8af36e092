// The preview settings, log settings and program options dialogs: their rules as tables, and
// the widgets on the offscreen platform (OK saves what was changed, Cancel leaves the file as it
// was, every stored setting has a control).
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "platform/clock.h"
#include "settings/inifile.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"
#include "settings/settingsfile.h"
#include "settings/variables.h"
#include "support/tempdir.h"
#include "ui/options/logdlg.h"
#include "ui/options/previewdlg.h"
#include "ui/options/programdlg.h"
#include "ui/options/settingbinder.h"
#include "ui/options/settingsdialogrules.h"
#include "sampleprofile.h"
#include "uiapp.h"

namespace pelmar {
namespace {

using test::Bytes;

// Adds a round trip to the sample profile. ReadBack saves p, then reads the file into fresh
// parameters sharing the fixed clock, so a check sees only what the file keeps.
struct cSample : test::cSampleProfile {
  cParameters ReadBack() {
    cParameters read;
    read.Clock = &clock;
    EXPECT_TRUE(WriteFile(p, path));
    EXPECT_TRUE(ReadFile(read, path));
    return read;
  }
};

// ----- rules -----

TEST(SettingsDialogRules, ColoursKeepRedInTheLowByte) {
  // Stored colours hold red in the low byte and blue in the high one. 0x0000FF is red, and
  // 0xE8D4D4 is red D4, green D4, blue E8; storing 12, 34, 56 gives 0x563412.
  EXPECT_EQ(ColorOfStored(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(ColorOfStored(0xE8D4D4), QColor(0xD4, 0xD4, 0xE8));
  EXPECT_EQ(StoredOfColor(QColor(0x12, 0x34, 0x56)), 0x563412);
  // With its first argument true, PreviewColor returns the fallback passed last; with false, it
  // returns the stored colour.
  EXPECT_EQ(PreviewColor(true, 0x0000FF, Qt::black), QColor(Qt::black));
  EXPECT_EQ(PreviewColor(false, 0x0000FF, Qt::black), QColor(Qt::red));
}

// Each row sets the log's Active, Append and Limit flags and a viewer kind, and names one control
// with its expected enabling. Daily needs Active, and Limit needs Active and Append. LimitValue
// also needs Limit, and goes off when Append is off. ViewerSwitches is off for kind 0 and on for
// kind 1, and ViewerProgram is off for kind 3 and on for kind 4.
TEST(SettingsDialogRules, LogEnabling) {
  cLogParameters log;
  const struct {
    const char *control;
    bool active, append, limit;
    int viewerKind;
    bool enabled;
  } cases[] = {
      {"Active", false, true, true, 0, true},       {"Daily", false, true, true, 0, false},
      {"Limit", true, false, false, 0, false},      {"Limit", true, true, false, 0, true},
      {"LimitValue", true, true, false, 0, false},  {"LimitUnit", true, true, true, 0, true},
      {"LimitValue", true, false, true, 0, false},  {"ViewerSwitches", true, true, true, 0, false},
      {"ViewerSwitches", true, true, true, 1, true}, {"ViewerProgram", true, true, true, 3, false},
      {"ViewerProgram", true, true, true, 4, true},
  };
  for (const auto &c : cases) {
    // The comma operator sets all three flags in one statement.
    log.Active = c.active, log.Append = c.append, log.Limit = c.limit;
    EXPECT_EQ(LogControlEnabled(QString::fromLatin1(c.control), log, c.viewerKind), c.enabled) << c.control;
  }
  log.Active = true;
  // With the log active but no file name, the test button is disabled.
  log.FileName.clear();
  EXPECT_FALSE(LogControlEnabled(u"TestBtn", log, 0));
}

// Every %LOGFILE% is removed, in any letter case, and the caret moves back by the characters
// removed before it. In "a%LOGFILE%b%LOGFILE%" with the caret at 20, both 9-character copies lie
// before it, so it ends at 2. A caret before the variable, as at 2 in "/log/%LOGFILE%.txt", does
// not move.
TEST(SettingsDialogRules, LogFileVariableIsRemovedAndTheCaretMovesBack) {
  const struct {
    const char *text;
    int caret;
    const char *result;
    int caretAfter;
  } cases[] = {
      {"/log/%LOGFILE%", 14, "/log/", 5},
      {"%logfile%x.txt", 9, "x.txt", 0},
      {"a%LOGFILE%b%LOGFILE%", 20, "ab", 2},
      {"/log/%LOGFILE%.txt", 2, "/log/.txt", 2},
      {"plain.txt", 3, "plain.txt", 3},
  };
  for (const auto &c : cases) {
    const cFieldEdit edit = WithoutLogFileVariable(QString::fromLatin1(c.text), c.caret);
    EXPECT_EQ(edit.Text, QString::fromLatin1(c.result)) << c.text;
    EXPECT_EQ(edit.Caret, c.caretAfter) << c.text;
  }
  // A limit value of 1 gives singular unit names, and no value gives plural ones.
  EXPECT_EQ(LimitUnitEntries(1), (QStringList{QStringLiteral("run"), QStringLiteral("MB"), QStringLiteral("day")}));
  EXPECT_EQ(LimitUnitEntries(std::nullopt).at(2), QStringLiteral("days"));
  // Viewer kinds 0, 1, 3 and 4 map to rows 0 to 3, and kinds 2 and 7 fall back to row 0. Every row
  // maps back to itself.
  for (const auto &[kind, row] : {std::pair{0, 0}, {1, 1}, {2, 0}, {3, 2}, {4, 3}, {7, 0}}) EXPECT_EQ(ViewerRowOfKind(kind), row) << kind;
  for (int row = 0; row < 4; ++row) EXPECT_EQ(ViewerRowOfKind(ViewerKindOfRow(row)), row);
}

TEST(SettingsDialogRules, ProgramOptions) {
  // WithoutQuotes drops the double quotes and keeps the rest.
  EXPECT_EQ(WithoutQuotes(QStringLiteral("\"/usr/bin/meld\" %1")), QStringLiteral("/usr/bin/meld %1"));
  // The text goes in at caret 3, between the two spaces, and the caret ends after it at 3 + 2 = 5.
  // A caret past the end appends.
  const cFieldEdit edit = InsertAtCaret(QStringLiteral("-a  -b"), 3, QStringLiteral("%1"));
  EXPECT_EQ(edit.Text, QStringLiteral("-a %1 -b"));
  EXPECT_EQ(edit.Caret, 5);
  EXPECT_EQ(InsertAtCaret(QStringLiteral("x"), 99, QStringLiteral("%2")).Text, QStringLiteral("x%2"));
  cProgrammParameters o;
  // Each row applies its change to a copy of the defaults and names one control. InfoPanel2
  // follows InfoPanel1, and ShowC follows ShowTwo. MainDisplay 1 enables the message controls, 2
  // the picture ones and 3 BirthDate. FrameColor needs FitSize off, and each Test button needs its
  // path filled in as well as its display mode.
  const struct {
    const char *control;
    std::function<void(cProgrammParameters &)> set;
    bool enabled;
  } cases[] = {
      {"InfoPanel2", [](cProgrammParameters &v) { v.InfoPanel1 = false; }, false},
      {"ShowC", [](cProgrammParameters &v) { v.ShowTwo = true; }, true},
      {"ShowC", [](cProgrammParameters &v) { v.ShowTwo = false; }, false},
      {"MessagePath", [](cProgrammParameters &v) { v.MainDisplay = 1; }, true},
      {"PicturePath", [](cProgrammParameters &v) { v.MainDisplay = 1; }, false},
      {"FrameColor", [](cProgrammParameters &v) { v.MainDisplay = 2, v.FitSize = true; }, false},
      {"FrameColor", [](cProgrammParameters &v) { v.MainDisplay = 2, v.FitSize = false; }, true},
      {"BirthDate", [](cProgrammParameters &v) { v.MainDisplay = 3; }, true},
      {"TestCompareA", [](cProgrammParameters &v) { v.CompareA.clear(); }, false},
      {"MessageBrowse", [](cProgrammParameters &v) { v.MainDisplay = 2; }, false},
      {"MessageTest", [](cProgrammParameters &v) { v.MainDisplay = 1, v.MessagePath.clear(); }, false},
      {"MessageTest", [](cProgrammParameters &v) { v.MainDisplay = 1, v.MessagePath = QStringLiteral("/m.rtf"); }, true},
      {"PictureBrowse", [](cProgrammParameters &v) { v.MainDisplay = 2; }, true},
      {"PictureTest", [](cProgrammParameters &v) { v.MainDisplay = 3, v.PicturePath = QStringLiteral("/p.jpg"); }, false},
  };
  for (const auto &c : cases) {
    // The copy keeps one row's change out of the next.
    cProgrammParameters v = o;
    c.set(v);
    EXPECT_EQ(ProgramControlEnabled(QString::fromLatin1(c.control), v), c.enabled) << c.control;
  }
  o.ShowA = QStringLiteral("nautilus");
  o.ShowTwo = false;
  o.ShowB = QStringLiteral("x");
  // ResetDirectoryViewer restores ShowA's default, sets ShowTwo, and gives ShowB and ShowC the
  // placeholders %1 and %2, replacing the values set above.
  ResetDirectoryViewer(o);
  EXPECT_EQ(o.ShowA, cProgrammParameters().ShowA);
  EXPECT_TRUE(o.ShowTwo);
  EXPECT_EQ(o.ShowB, QStringLiteral("%1"));
  EXPECT_EQ(o.ShowC, QStringLiteral("%2"));
}

// Browsing starts in the folder of an absolute file path that has a file name and no empty or ".."
// parts. Any other text starts in the fallback.
TEST(SettingsDialogRules, BrowseStartsInTheFoldersOfWellFormedPaths) {
  const QString fallback = QStringLiteral("/usr/bin");
  const struct {
    const char *expanded;
    const char *start;
  } cases[] = {
      {"/opt/meld/bin/meld", "/opt/meld/bin"},
      {"/meld", "/"},
      {"", "/usr/bin"},
      {"meld", "/usr/bin"},             // not absolute
      {"/opt/meld/", "/usr/bin"},       // a directory, no file name
      {"/opt//meld", "/usr/bin"},       // an empty component
      {"/opt/../bin/meld", "/usr/bin"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(BrowseStartFolder(QString::fromUtf8(c.expanded), fallback), QString::fromUtf8(c.start)) << c.expanded;
  // The picture texts are empty for a size that is invalid or has a zero side.
  EXPECT_EQ(PictureSpaceText(QSize(640, 480)), QStringLiteral("The picture space is 640 x 480 pixels."));
  EXPECT_EQ(PictureSizeText(QSize(1024, 768)), QStringLiteral("Your selected picture is 1024 x 768 pixels."));
  EXPECT_TRUE(PictureSpaceText(QSize()).isEmpty());
  EXPECT_TRUE(PictureSizeText(QSize(0, 10)).isEmpty());
}

// ----- widgets -----

TEST(PreviewDlg, OkSavesTheChangesAndCancelLeavesTheFile) {
  // The first dialog is cancelled inside its own scope after a checkbox change, so the profile and
  // its file are checked once the dialog is gone.
  cSample s;
  const QByteArray before = Bytes(s.path);
  {
    TPreviewDlg dlg(s.p);
    dlg.findChild<QCheckBox *>(QStringLiteral("FilterSkip"))->setChecked(true);
    dlg.reject();
  }
  EXPECT_FALSE(s.p.Modified);
  EXPECT_EQ(Bytes(s.path), before);

  TPreviewDlg dlg(s.p);
  // ChooseColor stands in for the colour picker. The button then shows #112233, which is stored
  // with red low as 0x332211.
  dlg.ChooseColor = [](const QColor &) { return QColor(0x11, 0x22, 0x33); };
  // The row count is taken before OneLine changes how the sample is drawn.
  const int rowsBefore = dlg.Sample()->count();
  dlg.findChild<QCheckBox *>(QStringLiteral("OneLine"))->setChecked(true);
  EXPECT_LT(dlg.Sample()->count(), rowsBefore);  // the sample is drawn again in one line per file
  dlg.findChild<QCheckBox *>(QStringLiteral("FilterSkip"))->setChecked(true);
  dlg.findChild<QCheckBox *>(QStringLiteral("Block2System"))->setChecked(true);
  dlg.ColorBtn(QStringLiteral("DeleteColor"))->click();
  EXPECT_EQ(dlg.ColorBtn(QStringLiteral("DeleteColor"))->text(), QStringLiteral("#112233"));
  auto *size = dlg.findChild<QLineEdit *>(QStringLiteral("FontSize"));
  size->setText(QStringLiteral("x"));
  dlg.accept();  // refused: the size is no number
  // The refused OK leaves the profile unmodified, and a second OK with a number goes through.
  EXPECT_FALSE(s.p.Modified);
  size->setText(QStringLiteral("11"));
  dlg.accept();
  EXPECT_TRUE(s.p.Modified);
  // Each value is checked after a save-and-read round trip. FilterDelete, never touched, reads
  // back false.
  const cParameters read = s.ReadBack();
  const cPreviewParameters &v = read.PreviewParameters;
  EXPECT_TRUE(v.OneLine);
  EXPECT_TRUE(v.FilterSkip);
  EXPECT_TRUE(v.Block2System);
  EXPECT_EQ(v.DeleteColor, 0x332211);
  EXPECT_EQ(v.FontSize, 11);
  EXPECT_FALSE(v.FilterDelete);
}

TEST(LogDlg, OkSavesTheChangesAndCancelLeavesTheFile) {
  cSample s;
  const QByteArray before = Bytes(s.path);
  // CurrentLogFile is set before the dialogs so the test can show that cancelling keeps it and OK
  // clears it.
  s.p.LogParameters.CurrentLogFile = QStringLiteral("/tmp/last.log");
  {
    TLogDlg dlg(s.p);
    dlg.NameEdt()->setText(QStringLiteral("/var/log/x.txt"));
    dlg.reject();
  }
  EXPECT_FALSE(s.p.Modified);
  EXPECT_EQ(s.p.LogParameters.CurrentLogFile, QStringLiteral("/tmp/last.log"));

  TLogDlg dlg(s.p);
  auto *limit = dlg.findChild<QCheckBox *>(QStringLiteral("Limit"));
  auto *value = dlg.findChild<QLineEdit *>(QStringLiteral("LimitValue"));
  // LimitValue stays disabled until Limit is ticked.
  EXPECT_FALSE(value->isEnabled());
  limit->setChecked(true);
  EXPECT_TRUE(value->isEnabled());
  value->setText(QStringLiteral("1"));
  // With the value 1 the unit list uses singular names.
  EXPECT_EQ(dlg.LimitUnitBox()->itemText(0), QStringLiteral("run"));
  value->setText(QStringLiteral("ten"));  // no number: red, OK waits
  EXPECT_FALSE(dlg.OkBtn()->isEnabled());
  value->setText(QStringLiteral("250"));
  // Row 2 of the units is stored as LimitUnit 2.
  dlg.LimitUnitBox()->setCurrentIndex(2);
  QTest::keyClicks(dlg.NameEdt(), QStringLiteral("%LOGFILE%"));  // typed: removed at once
  EXPECT_FALSE(dlg.NameEdt()->text().contains(QStringLiteral("%LOGFILE%")));
  dlg.NameEdt()->setText(QStringLiteral("/var/log/pelmar.txt"));
  dlg.findChild<QCheckBox *>(QStringLiteral("Email2"))->setChecked(true);
  dlg.findChild<QComboBox *>(QStringLiteral("Processed"))->setCurrentIndex(0);
  dlg.findChild<QLineEdit *>(QStringLiteral("Abridge"))->setText(QStringLiteral("60"));
  // "Active" off disables everything else.
  dlg.findChild<QCheckBox *>(QStringLiteral("Active"))->setChecked(false);
  EXPECT_FALSE(dlg.NameEdt()->isEnabled());
  dlg.findChild<QCheckBox *>(QStringLiteral("Active"))->setChecked(true);
  // Ticking Active again re-enables the controls, and OK is enabled since the limit value is a
  // number.
  ASSERT_TRUE(dlg.OkBtn()->isEnabled());
  dlg.accept();
  EXPECT_TRUE(s.p.Modified);
  // Accepting clears CurrentLogFile.
  EXPECT_TRUE(s.p.LogParameters.CurrentLogFile.isEmpty());
  const cParameters read = s.ReadBack();
  const cLogParameters &log = read.LogParameters;
  EXPECT_TRUE(log.Limit);
  EXPECT_EQ(log.LimitValue, 250);
  EXPECT_EQ(log.LimitUnit, 2);
  EXPECT_EQ(log.FileName, QStringLiteral("/var/log/pelmar.txt"));
  EXPECT_TRUE(log.Email2);
  EXPECT_EQ(log.Processed, 0);
  EXPECT_EQ(log.Abridge, 60);
}

TEST(LogDlg, TipOpensTheNameFieldsInsertMenuOnceAfterShowing) {
  cSample s;
  s.p.LogParameters.FileName = QStringLiteral("/var/log/pelmar.txt");
  TLogDlg dlg(s.p);
  // The tip flag makes showing the dialog select the whole name field and open its insert menu
  // once.
  dlg.ShowInsertMenuTip = true;
  QStringList seen;
  // The menu runs its own event loop: look at it and close it from a timer.
  QTimer watcher;
  // Every 20 ms the timer looks for an open popup menu, records the titles of its submenus, and
  // closes the menu so its own loop returns.
  QObject::connect(&watcher, &QTimer::timeout, [&seen] {
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction *action : menu->actions())
      if (action->menu()) seen << action->text();
    menu->close();
  });
  watcher.start(20);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // Waits up to five seconds for the menu to appear after the window is exposed.
  ASSERT_TRUE(QTest::qWaitFor([&seen] { return !seen.isEmpty(); }, 5000));
  EXPECT_TRUE(seen.contains(QStringLiteral("Insert variable")));
  EXPECT_TRUE(seen.contains(QStringLiteral("Insert auxiliary function")));
  EXPECT_EQ(dlg.NameEdt()->selectedText(), QStringLiteral("/var/log/pelmar.txt"));
  EXPECT_FALSE(dlg.ShowInsertMenuTip);  // used once
  // Without the tip, showing opens nothing: drain well past the delay.
  seen.clear();
  dlg.hide();
  dlg.show();
  QTest::qWait(800);
  EXPECT_TRUE(seen.isEmpty());
}

TEST(LogDlg, ViewerDialogChoosesTheKindAndCancelPutsItBack) {
  cSample s;
  // The viewer dialog edits a copy, so accepting it changes edited and not s.p.
  cParameters edited = s.p;
  {
    TLogViewerDlg viewer(edited);
    auto *switches = viewer.findChild<QLineEdit *>(QStringLiteral("ViewerSwitches"));
    EXPECT_FALSE(switches->isEnabled());  // built-in
    // Choosing kind 4 enables its switches. Cancelling below puts back kind 0 and the empty
    // program.
    viewer.findChild<QRadioButton *>(QStringLiteral("ViewerKind_4"))->click();
    EXPECT_TRUE(switches->isEnabled());
    viewer.findChild<QLineEdit *>(QStringLiteral("ViewerProgram"))->setText(QStringLiteral("mousepad"));
    viewer.reject();
  }
  EXPECT_EQ(edited.LogParameters.ViewerKind, 0);
  EXPECT_TRUE(edited.LogParameters.ViewerProgram.isEmpty());
  TLogViewerDlg viewer(edited);
  // Kind 3 is accepted and written to the copy.
  viewer.findChild<QRadioButton *>(QStringLiteral("ViewerKind_3"))->click();
  viewer.accept();
  EXPECT_EQ(edited.LogParameters.ViewerKind, 3);
}

TEST(ProgrammDlg, OkSavesTheSectionAndCancelChangesNothing) {
  cSample s;
  // These values have no control in the dialog. The checks at the end show DidYouKnowIndex still
  // reaches the options file and LastFile stays as it was in the profile.
  s.p.ProgrammParameters.DidYouKnowIndex = 17;
  s.p.ProgrammParameters.LastFile = QStringLiteral("/home/anna/last.pel");
  {
    TProgrammDlg dlg(s.p);
    dlg.Control<QCheckBox>(QStringLiteral("Splash"))->setChecked(false);
    dlg.reject();
  }
  // Cancelling leaves Splash on and writes no options file at all.
  EXPECT_TRUE(s.p.ProgrammParameters.Splash);
  EXPECT_FALSE(QFile::exists(s.p.OptionsFile));

  TProgrammDlg dlg(s.p);
  // InfoPanel2 becomes disabled once InfoPanel1 is unticked.
  auto *negative = dlg.Control<QCheckBox>(QStringLiteral("InfoPanel2"));
  dlg.Control<QCheckBox>(QStringLiteral("InfoPanel1"))->setChecked(false);
  EXPECT_FALSE(negative->isEnabled());
  dlg.Control<QCheckBox>(QStringLiteral("Splash"))->setChecked(false);
  auto *compare = dlg.Control<QLineEdit>(QStringLiteral("CompareA"));
  compare->setText(QStringLiteral("\"/usr/bin/meld\""));  // a double quote cannot be typed
  // The quotes are dropped as the text is set.
  EXPECT_EQ(compare->text(), QStringLiteral("/usr/bin/meld"));
  EXPECT_TRUE(dlg.Control<QPushButton>(QStringLiteral("TestCompareA"))->isEnabled());
  dlg.Control<QRadioButton>(QStringLiteral("MainDisplay_2"))->click();
  EXPECT_TRUE(dlg.Control<QLineEdit>(QStringLiteral("PicturePath"))->isEnabled());
  EXPECT_FALSE(dlg.Control<QLineEdit>(QStringLiteral("MessagePath"))->isEnabled());
  dlg.Control<QCheckBox>(QStringLiteral("ShowTwo"))->setChecked(false);
  EXPECT_FALSE(dlg.Control<QLineEdit>(QStringLiteral("ShowC"))->isEnabled());
  // AskYesNo stands in for the confirmation the reset asks for, and answers yes.
  dlg.AskYesNo = [](const QString &) { return true; };
  dlg.Control<QPushButton>(QStringLiteral("ResetBtn"))->click();
  EXPECT_TRUE(dlg.Control<QCheckBox>(QStringLiteral("ShowTwo"))->isChecked());
  // Browse starts beside the program typed, and takes what was chosen.
  QString asked;
  // ChooseFile stands in for the file picker and records the title and start folder it was given.
  dlg.ChooseFile = [&asked](const QString &title, const QString &start, const QString &) {
    asked = title + u'|' + start;
    return QStringLiteral("/opt/kdiff3/bin/kdiff3");
  };
  dlg.Control<QPushButton>(QStringLiteral("BrowseCompareA"))->click();
  // The start folder is the folder of the program typed, /usr/bin/meld.
  EXPECT_EQ(asked, QStringLiteral("Program to Compare Files|/usr/bin"));
  EXPECT_EQ(compare->text(), QStringLiteral("/opt/kdiff3/bin/kdiff3"));
  // With no program typed it starts in the programs folder; a cancelled choice changes nothing.
  dlg.ChooseFile = [&asked](const QString &title, const QString &start, const QString &) {
    asked = title + u'|' + start;
    return QString();
  };
  dlg.Control<QPushButton>(QStringLiteral("BrowseOpenA"))->click();
  // With OpenA empty, browsing starts in the expanded programs folder, and the empty answer leaves
  // OpenA empty.
  EXPECT_EQ(asked, QStringLiteral("Default Program to Open a File|") +
                       ExpandVariables(QStringLiteral("%PROGRAMS_DRIVE%%PROGRAMS_DIRECTORY%"), s.p));
  EXPECT_TRUE(dlg.Control<QLineEdit>(QStringLiteral("OpenA"))->text().isEmpty());
  // The picture's size and the space it gets are shown while "Picture" is chosen.
  dlg.PictureSize = [](const QString &path) { return path == QStringLiteral("/pics/sea.jpg") ? QSize(800, 600) : QSize(); };
  dlg.SetPictureSpace(QSize(500, 300));
  dlg.Control<QLineEdit>(QStringLiteral("PicturePath"))->setText(QStringLiteral("/pics/sea.jpg"));
  auto *sizeLbl = dlg.Control<QLabel>(QStringLiteral("PictureSizeLbl"));
  EXPECT_EQ(sizeLbl->text(), QStringLiteral("Your selected picture is 800 x 600 pixels."));
  EXPECT_EQ(dlg.Control<QLabel>(QStringLiteral("PictureSpaceLbl"))->text(), QStringLiteral("The picture space is 500 x 300 pixels."));
  EXPECT_TRUE(dlg.Control<QPushButton>(QStringLiteral("PictureTest"))->isEnabled());
  dlg.Control<QLineEdit>(QStringLiteral("PicturePath"))->setText(QStringLiteral("/pics/missing.jpg"));
  // A picture with no size empties the size text.
  EXPECT_TRUE(sizeLbl->text().isEmpty());
  dlg.Control<QLineEdit>(QStringLiteral("PicturePath"))->setText(QStringLiteral("/pics/sea.jpg"));
  // OK saves the program options section to the options file, and a fresh parameter set then loads
  // only that section from it.
  dlg.accept();
  EXPECT_FALSE(dlg.SaveError);
  cParameters read;
  read.OptionsFile = s.p.OptionsFile;
  LoadOptionsSection(read, kOptionsProgramOptions);
  EXPECT_FALSE(read.ProgrammParameters.Splash);
  EXPECT_FALSE(read.ProgrammParameters.InfoPanel1);
  EXPECT_EQ(read.ProgrammParameters.CompareA, QStringLiteral("/opt/kdiff3/bin/kdiff3"));
  EXPECT_EQ(read.ProgrammParameters.PicturePath, QStringLiteral("/pics/sea.jpg"));
  EXPECT_EQ(read.ProgrammParameters.MainDisplay, 2);
  EXPECT_EQ(read.ProgrammParameters.DidYouKnowIndex, 17);  // not the dialog's
  // OK leaves the profile's LastFile unchanged.
  EXPECT_EQ(s.p.ProgrammParameters.LastFile, QStringLiteral("/home/anna/last.pel"));
}

// Each setting in the registry's Preview and Log groups must be bound by the preview, log or log
// viewer dialog; the message names any that is not.
TEST(SettingsDialogs, EveryPreviewAndLogSettingHasAControl) {
  cSample s;
  TPreviewDlg preview(s.p);
  TLogDlg log(s.p);
  cParameters edited = s.p;
  TLogViewerDlg viewer(edited);
  const QStringList reachable = preview.Binder().Bound() + log.Binder().Bound() + viewer.Binder().Bound();
  for (const cSettingInfo &info : SettingRegistry()) {
    if (info.Group != eSettingGroup::Preview && info.Group != eSettingGroup::Log) continue;
    EXPECT_TRUE(reachable.contains(info.Name)) << info.Name.toStdString() << " has no control";
  }
}

TEST(SettingsDialogs, Screenshots) {
  const QString folder = qEnvironmentVariable("PELMAR_SCREENSHOTS");
  // The test skips unless PELMAR_SCREENSHOTS names a folder.
  if (folder.isEmpty()) GTEST_SKIP() << "PELMAR_SCREENSHOTS not set";
  cSample s;
  // Shows a dialog, waits for it to be exposed and painted, and saves its image. A failed ASSERT
  // returns from this lambda only.
  const auto shoot = [&](QWidget &dlg, const QString &name) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::qWait(100);
    EXPECT_TRUE(dlg.grab().save(folder + u'/' + name + QStringLiteral(".png")));
  };
  TPreviewDlg preview(s.p);
  shoot(preview, QStringLiteral("preview"));
  TLogDlg log(s.p);
  shoot(log, QStringLiteral("log"));
  cParameters edited = s.p;
  TLogViewerDlg viewer(edited);
  shoot(viewer, QStringLiteral("log-viewer"));
  TProgrammDlg program(s.p);
  shoot(program, QStringLiteral("program-options"));
  // The program dialog is hidden, switched to picture mode with a fixed picture size, and shown
  // again for a second image.
  program.hide();
  program.PictureSize = [](const QString &) { return QSize(1024, 768); };
  program.SetPictureSpace(QSize(420, 300));
  program.Control<QRadioButton>(QStringLiteral("MainDisplay_2"))->click();
  program.Control<QLineEdit>(QStringLiteral("PicturePath"))->setText(QStringLiteral("/home/anna/Pictures/sea.jpg"));
  shoot(program, QStringLiteral("program-options-picture"));
}

}  // namespace
}  // namespace pelmar
