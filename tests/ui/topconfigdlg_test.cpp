// The Top 12, icon, swap, Top 12 by date, tip and shortcut windows on the offscreen platform,
// and their commands in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "platform/clock.h"
#include "platform/desktopentry.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "support/qtprinters.h"
#include "support/runfakes.h"
#include "support/tempdir.h"
#include "quietshell.h"
#include "ui/run/guirunui.h"
#include "ui/run/messagedlg.h"
#include "ui/shell/mainwnd.h"
#include "ui/topconfig/didyouknowdlg.h"
#include "ui/topconfig/icondlg.h"
#include "ui/topconfig/shortcutdlg.h"
#include "ui/topconfig/topdatedlg.h"
#include "ui/topconfig/toptwelvedlg.h"
#include "mainwndfixture.h"
#include "uiapp.h"

namespace pelmar {
namespace {

using test::WhenShown;

// Fills a 16x16 image with one colour and saves it in the given format. The ASSERT here returns
// from this helper only, not from the calling test.
void PutPicture(const QString &path, const char *format, QColor colour) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

// Parameters use the real clock and environment, and options go to a file inside the test folder.
// All twelve slots are emptied, then slot 3 (index 2) gets a description, a profile and built-in
// icon 1. Slot 7 (index 6) gets a description and a profile but no icon.
class TopConfigTest : public ::testing::Test {
 protected:
  TopConfigTest() {
    test::UiApp();
    p.Clock = &clock;
    p.Env = &env;
    p.OptionsFile = dir.file(QStringLiteral("Pelmar6.ini"));
    // Slots are cleared after the defaults are applied, so nothing the defaults put into them
    // reaches the tests.
    p.SetProfileDefaults();
    for (int i = 0; i < 12; ++i) {
      p.TopDescription[i].clear();
      p.TopProfile[i].clear();
      // An index of -1 leaves a slot without a built-in picture, as the empty picture of slot 7
      // shows below.
      p.TopIndex[i] = -1;
      p.TopImage[i].clear();
    }
    p.TopDescription[2] = QStringLiteral("Daily");
    p.TopProfile[2] = QStringLiteral("/home/u/daily.pel");
    p.TopIndex[2] = 1;
    p.TopDescription[6] = QStringLiteral("Photos");
    p.TopProfile[6] = QStringLiteral("/home/u/photos.pbf");
  }

  test::cTestDir dir;
  cSystemClock clock;
  cProcessEnvironment env;
  test::cNoManual manual;
  test::cSilence sounds;
  cParameters p;
  // Declared after p, so member order builds p before ui takes a reference to it.
  cGuiRunUi ui{nullptr, p, manual, sounds};
  QStringList started;
  test::cRecordingProcessStarter processes{started, false};
};

// The same edits run twice, once ending with Cancel and once with OK. The window edits copies, so
// p may change only on OK. p is restored after each round so both rounds start from the same
// slots.
TEST_F(TopConfigTest, TopTwelveEditsCopiesAndOnlyOkWritesThem) {
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    cParameters before = p;
    TTopTwelveDlg dialog(p, ui);
    dialog.Processes = &processes;
    QString askedFolder, askedName;
    dialog.ChooseFile = [&](const QString &folder, const QString &name) {
      askedFolder = folder;
      askedName = name;
      return QStringLiteral("/srv/jobs/Weekly Run.pbf");
    };
    dialog.show();
    // Focus decides the buttons; without a window manager nothing activates the window for us.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Fields are numbered from 1, so field 3 shows p.TopDescription[2] and field 7 shows index 6.
    EXPECT_EQ(dialog.DescriptionEdt(3)->text(), QStringLiteral("Daily"));
    EXPECT_EQ(dialog.FileEdt(7)->text(), QStringLiteral("/home/u/photos.pbf"));
    EXPECT_FALSE(dialog.Picture(3)->pixmap().isNull());  // built-in icon 1
    EXPECT_TRUE(dialog.Picture(7)->pixmap().isNull());
    // The first description field has the focus: "Icon ..." works, the file buttons do not.
    EXPECT_EQ(dialog.Rules().Current(), 1);
    EXPECT_TRUE(dialog.Button(QStringLiteral("IconBtn"))->isEnabled());
    for (const char *name : {"BrowseBtn", "TestBtn", "CurrentBtn"})
      EXPECT_FALSE(dialog.Button(QString::fromLatin1(name))->isEnabled()) << name;

    dialog.FileEdt(3)->setFocus();
    QTRY_VERIFY(dialog.Button(QStringLiteral("BrowseBtn"))->isEnabled());
    EXPECT_TRUE(dialog.Button(QStringLiteral("TestBtn"))->isEnabled());
    EXPECT_FALSE(dialog.Button(QStringLiteral("CurrentBtn"))->isEnabled());  // the open file is untitled
    dialog.TestClick();
    // The recording starter logs an open-with-default-handler as "Open " followed by the target.
    EXPECT_EQ(started.takeLast(), QStringLiteral("Open /home/u/daily.pel"));
    dialog.BrowseClick();
    // Browse splits the field's path into a start folder and a name for the chooser. The chosen
    // path replaces the file, but a slot that already has a description keeps it.
    EXPECT_EQ(askedFolder, QStringLiteral("/home/u"));
    EXPECT_EQ(askedName, QStringLiteral("daily.pel"));
    EXPECT_EQ(dialog.DescriptionEdt(3)->text(), QStringLiteral("Daily"));  // kept

    dialog.DescriptionEdt(5)->setFocus();
    // Focus changes arrive through the event loop, so the button state is polled rather than read
    // at once.
    QTRY_VERIFY(!dialog.Button(QStringLiteral("BrowseBtn"))->isEnabled());
    dialog.FileEdt(5)->setFocus();
    QTRY_VERIFY(dialog.Button(QStringLiteral("BrowseBtn"))->isEnabled());
    EXPECT_FALSE(dialog.Button(QStringLiteral("TestBtn"))->isEnabled());
    dialog.BrowseClick();
    // An empty file field gives no start. Once the chooser fills it, the description comes from
    // the file name without its extension, and Test becomes available.
    EXPECT_EQ(askedFolder, QString());  // an empty field gives no start
    EXPECT_EQ(dialog.FileEdt(5)->text(), QStringLiteral("/srv/jobs/Weekly Run.pbf"));
    EXPECT_EQ(dialog.DescriptionEdt(5)->text(), QStringLiteral("Weekly Run"));
    EXPECT_TRUE(dialog.Button(QStringLiteral("TestBtn"))->isEnabled());
    EXPECT_EQ(p.TopDescription[4], QString());  // copies only

    if (confirm) dialog.Button(QStringLiteral("OkBtn"))->click();
    else dialog.Button(QStringLiteral("CancelBtn"))->click();
    EXPECT_EQ(p.TopDescription[4], confirm ? QStringLiteral("Weekly Run") : QString());
    EXPECT_EQ(p.TopProfile[4], confirm ? QStringLiteral("/srv/jobs/Weekly Run.pbf") : QString());
    EXPECT_EQ(p.TopDescription[2], QStringLiteral("Daily"));
    // Restoring p makes the OK round start from the same slots as the Cancel round.
    p = before;
  }
}

// A desktop that cannot open anything.
class cNoHandler final : public cProcessStarter {
 public:
  // Both calls fail with code 2 and the program or target as text, so the window's Test path meets
  // a failure.
  cError StartDetached(const QString &program, const QStringList &) override { return cError::failed(2, program); }
  cError OpenWithDefaultHandler(const QString &target) override { return cError::failed(2, target); }
};

// With a titled file open, "Current" copies its path into the focused file field and names the
// slot after its base name. A failing open is reported in a message. Double-clicking a picture
// makes that slot current and opens the icon window once.
TEST_F(TopConfigTest, CurrentFileTestFailureAndPictureDoubleClick) {
  p.CurrentFileName = QStringLiteral("/home/u/Open Job.pel");
  p.Untitled = false;
  TTopTwelveDlg dialog(p, ui);
  cNoHandler none;
  dialog.Processes = &none;
  int iconWindows = 0;
  // Stands in for the icon window: it counts the calls, picks built-in icon 7 and hands back a
  // non-null picture.
  dialog.ChooseIcon = [&iconWindows](cIconSelection &selection, QPixmap &picture) {
    ++iconWindows;
    selection.ChooseBuiltIn(7);
    picture = QPixmap(8, 8);
    return true;
  };
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.FileEdt(9)->setFocus();
  QTRY_VERIFY(dialog.Button(QStringLiteral("CurrentBtn"))->isEnabled());
  dialog.Button(QStringLiteral("CurrentBtn"))->click();
  EXPECT_EQ(dialog.FileEdt(9)->text(), QStringLiteral("/home/u/Open Job.pel"));
  EXPECT_EQ(dialog.DescriptionEdt(9)->text(), QStringLiteral("Open Job"));

  QString text;
  // The message box is answered with OK, and its text is kept for the check below.
  test::AnswerMessage(kBtnOk, &text);
  dialog.TestClick();
  // Only the start is fixed here; the error text from the starter follows it.
  EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot open file\n\n  /home/u/Open Job.pel:\n\n"))) << text.toStdString();

  QTest::mouseDClick(dialog.Picture(11), Qt::LeftButton);
  EXPECT_EQ(iconWindows, 1);
  EXPECT_EQ(dialog.Rules().Current(), 11);
  EXPECT_EQ(dialog.Rules().Slot(11).Index, 7);
  EXPECT_FALSE(dialog.Picture(11)->pixmap().isNull());
}

// F-keys mark slots by their number, and a key held with a modifier is ignored. The same key
// pressed twice marks one slot as both halves; after the pause it exchanges nothing and clears the
// mark. F3 then F7 swaps those slots, and F12 followed by Esc leaves everything unmarked.
TEST_F(TopConfigTest, SwapWindowExchangesByFKeysAndSameKeyTwiceChangesNothing) {
  TTopTwelveDlg dialog(p, ui);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QColor window = dialog.DescriptionEdt(3)->palette().color(QPalette::Base);
  QColor marked;
  bool sameKeyKeptSlot = false;
  // SwapClick returns only when the swap window closes, so this callback drives the whole session
  // and ends it with Esc.
  WhenShown<TTopTwelveSwapDlg>([&](TTopTwelveSwapDlg *swap) {
    EXPECT_EQ(swap->windowTitle(), QStringLiteral("Swap - Quindrel Pelmar 6"));
    QTest::keyClick(swap, Qt::Key_F3, Qt::ShiftModifier);  // ignored
    EXPECT_EQ(swap->Swap().First(), 0);
    QTest::keyClick(swap, Qt::Key_F3);
    // Read after the first F3 only; the marked field's base colour is checked against yellow after
    // SwapClick returns.
    marked = dialog.DescriptionEdt(3)->palette().color(QPalette::Base);
    QTest::keyClick(swap, Qt::Key_F3);
    EXPECT_EQ(swap->Swap().Second(), 3);
    // Second stays 3 while the pause lasts; the check polls for up to 10 s until it falls back to
    // 0.
    QTRY_COMPARE_WITH_TIMEOUT(swap->Swap().Second(), 0, 10000);  // the pause has ended
    sameKeyKeptSlot = dialog.Rules().Slot(3).Description == QStringLiteral("Daily") &&
                      dialog.DescriptionEdt(3)->palette().color(QPalette::Base) == window;
    QTest::keyClick(swap, Qt::Key_F3);
    QTest::keyClick(swap, Qt::Key_F7);
    // The exchange happens after the pause, so the text is polled.
    QTRY_COMPARE(dialog.DescriptionEdt(3)->text(), QStringLiteral("Photos"));
    QTest::keyClick(swap, Qt::Key_F12);
    QTest::keyClick(swap, Qt::Key_Escape);
  });
  dialog.SwapClick();
  EXPECT_EQ(marked, QColor(0xFF, 0xFF, 0x3C));
  EXPECT_TRUE(sameKeyKeptSlot);
  EXPECT_EQ(dialog.DescriptionEdt(7)->text(), QStringLiteral("Daily"));
  EXPECT_EQ(dialog.FileEdt(7)->text(), QStringLiteral("/home/u/daily.pel"));
  EXPECT_FALSE(dialog.Picture(7)->pixmap().isNull());  // the picture went along
  EXPECT_TRUE(dialog.Picture(3)->pixmap().isNull());
  EXPECT_EQ(dialog.DescriptionEdt(12)->palette().color(QPalette::Base), window);  // unmarked by Esc
  // The swap changes only the window's copies. accept writes them back, and the icon index travels
  // too: slot 3's built-in icon 1 ends up in p.TopIndex[6].
  EXPECT_EQ(p.TopDescription[2], QStringLiteral("Daily"));  // not yet written
  dialog.accept();
  EXPECT_EQ(p.TopDescription[2], QStringLiteral("Photos"));
  EXPECT_EQ(p.TopIndex[6], 1);
}

// A chosen .ico turns OK off and Save on until the icon is saved as a bitmap; after that the
// selection points at the saved file, whose pixels are checked. A .bmp is taken as it is. A
// built-in cell sets the index and drops the file, and "No icon" clears everything.
TEST_F(TopConfigTest, IconWindowMakesIconsBeSavedAsPictures) {
  const QString bmp = dir.file(QStringLiteral("red.bmp"));
  const QString ico = dir.file(QStringLiteral("blue.ico"));
  PutPicture(bmp, "BMP", Qt::red);
  PutPicture(ico, "ICO", Qt::blue);
  // Starts with no built-in icon, no file and an empty picture, with the icons folder inside the
  // test folder.
  TIconDlg dialog(cIconSelection(-1, {}), QPixmap(), dir.file(QStringLiteral("Icons")));
  QString chosen = ico;
  // The choosers are lambdas, so no file window opens. chosen is read at each call, so changing it
  // later changes the next pick.
  dialog.ChoosePictureFile = [&](const QString &, const QString &) { return chosen; };
  QString saveFolder, saveName;
  dialog.ChooseSaveFile = [&](const QString &folder, const QString &name) {
    saveFolder = folder;
    saveName = name;
    // The target lies in a subfolder that does not exist yet; the image read back from it below
    // shows that saving put it there.
    return dir.file(QStringLiteral("saved/blue.bmp"));
  };
  dialog.show();
  EXPECT_TRUE(dialog.Button(QStringLiteral("OkBtn"))->isEnabled());
  EXPECT_FALSE(dialog.Button(QStringLiteral("SaveBtn"))->isEnabled());

  dialog.BrowsePicture();
  EXPECT_FALSE(dialog.Button(QStringLiteral("OkBtn"))->isEnabled());
  EXPECT_TRUE(dialog.Button(QStringLiteral("SaveBtn"))->isEnabled());
  dialog.Save();
  // The save start is the chosen picture's folder, with the name's extension changed to .bmp.
  EXPECT_EQ(saveFolder, dir.path());
  EXPECT_EQ(saveName, QStringLiteral("blue.bmp"));
  EXPECT_TRUE(dialog.Button(QStringLiteral("OkBtn"))->isEnabled());
  EXPECT_EQ(dialog.Selection().File(), dir.file(QStringLiteral("saved/blue.bmp")));
  const QImage saved(dir.file(QStringLiteral("saved/blue.bmp")));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.pixelColor(8, 8), QColor(Qt::blue));

  chosen = bmp;
  dialog.BrowsePicture();
  EXPECT_TRUE(dialog.Button(QStringLiteral("OkBtn"))->isEnabled());
  EXPECT_EQ(dialog.Selection().File(), bmp);
  EXPECT_EQ(dialog.Selection().Index(), -1);

  dialog.findChild<QToolButton *>(QStringLiteral("BuiltIn4"))->click();
  EXPECT_EQ(dialog.Selection().Index(), 4);
  EXPECT_EQ(dialog.Selection().File(), QString());
  dialog.NoIcon();
  EXPECT_TRUE(dialog.Picture().isNull());
  EXPECT_EQ(dialog.Selection().Index(), -1);
}

// Choosing a picture file as the application fills the grid with all 17 icons in its folder, and
// each of them must be saved before OK. Choosing the desktop entry afterwards yields a single icon
// and removes the earlier cells.
TEST_F(TopConfigTest, ApplicationIconsFillTheGridAndMustBeSaved) {
  const QString folder = dir.file(QStringLiteral("apps"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // Names are padded to two digits, icon00 to icon16.
  for (int i = 0; i < 17; ++i) PutPicture(folder + QStringLiteral("/icon%1.png").arg(i, 2, 10, QLatin1Char('0')), "PNG", Qt::green);
  QFile entry(folder + QStringLiteral("/editor.desktop"));
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
  // The entry names icon03.png by absolute path in its main group and carries a further Icon line
  // under an action group; the grid ends up with one cell.
  entry.write("[Desktop Entry]\nName=Editor\nIcon=" + QFile::encodeName(folder) + "/icon03.png\n[Desktop Action x]\nIcon=nothing\n");
  entry.close();

  TIconDlg dialog(cIconSelection(2, {}), QPixmap(), folder);
  QString application = folder + QStringLiteral("/icon00.png");
  QString askedStart;
  dialog.ChooseApplication = [&](const QString &start) {
    askedStart = start;
    return application;
  };
  dialog.show();
  dialog.BrowseApplication();
  EXPECT_EQ(dialog.ApplicationIconCount(), 17);
  auto *cell = dialog.findChild<QToolButton *>(QStringLiteral("AppIcon16"));
  ASSERT_NE(cell, nullptr);
  // Rows hold 15 cells on a 36 px pitch inside a 2 px margin. Cell 16 is therefore row 2, column
  // 2: left = 2 + 36 = 38 and top = 2 + 36 = 38.
  EXPECT_EQ(cell->pos(), QPoint(38, 38));  // second row, second cell
  cell->click();
  EXPECT_FALSE(dialog.Button(QStringLiteral("OkBtn"))->isEnabled());
  EXPECT_TRUE(dialog.Button(QStringLiteral("SaveBtn"))->isEnabled());
  EXPECT_EQ(dialog.Selection().Index(), -1);

  application = folder + QStringLiteral("/editor.desktop");
  dialog.BrowseApplication();
  // The application chooser starts at the file chosen last.
  EXPECT_EQ(askedStart, folder + QStringLiteral("/icon00.png"));  // the file chosen last
  EXPECT_EQ(dialog.ApplicationIconCount(), 1);
  EXPECT_EQ(dialog.findChild<QToolButton *>(QStringLiteral("AppIcon16")), nullptr);  // earlier cells removed
}

// Slot 11 ran most recently, then slot 3, and slot 7 has no run, so the rows are 11, 3, 7. Row 1
// therefore shows Music, row 3 shows "none so far", and Run on row 2 accepts with slot 3.
TEST_F(TopConfigTest, TopTwelveByDateListsNewestFirstAndRunNowChoosesTheSlot) {
  p.TopDescription[10] = QStringLiteral("Music");
  p.TopProfile[10] = QStringLiteral("/home/u/music.pel");
  // One day in 100-nanosecond units: 86,400 s × 10,000,000.
  const std::uint64_t day = 864000000000ULL;
  const QMap<int, std::uint64_t> runs{{3, 130000 * day}, {11, 150000 * day}};
  TTopTwelveDateDlg dialog(p, [&runs](int n) { return runs.value(n); });
  // Slot 7 has no entry in runs, so it gets 0 and comes last.
  EXPECT_EQ(dialog.Rows(), (QList<int>{11, 3, 7}));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Top 12 by Date - Quindrel Pelmar 6"));
  EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Description1"))->text(), QStringLiteral("Music"));
  EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("LastRun3"))->text(), QStringLiteral("none so far"));
  dialog.show();
  dialog.findChild<QPushButton *>(QStringLiteral("Run2"))->click();
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_EQ(dialog.ChosenSlot(), 3);
}

// Opening shows the tip after the stored index, wrapping from 47 to 1. Previous goes back to 47,
// and five Next clicks reach 5. Closing stores index 5 and the unticked box, and a window opened
// afterwards starts at tip 6.
TEST_F(TopConfigTest, TipWindowStepsAroundAndSavesItsBoxOnClosing) {
  p.ProgrammParameters.DidYouKnowIndex = 47;
  p.ProgrammParameters.DidYouKnow = true;
  QStringList help;
  {
    // No file is open and it counts as untitled.
    TDidYouKnowDlg dialog(p, cTipContext{kFileUnknown, true});
    dialog.ShowHelp = [&help](const QString &topic) { help << topic; };
    EXPECT_EQ(dialog.Tip(), 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tip"));
    EXPECT_TRUE(dialog.TextView()->toPlainText().contains(QStringLiteral("manual")));
    dialog.Button(QStringLiteral("HelpBtn"))->click();
    EXPECT_EQ(help, QStringList{QStringLiteral("Introduction")});
    dialog.PreviousTipClick();
    EXPECT_EQ(dialog.Tip(), 47);
    EXPECT_FALSE(dialog.Button(QStringLiteral("TakeMeThereBtn"))->isEnabled());  // FAQ
    EXPECT_TRUE(dialog.TextView()->toPlainText().contains(QStringLiteral("Pelmar Expert")));
    // The tip's markup is rendered as rich text, so no escaped center tag reaches the view.
    EXPECT_FALSE(dialog.TextView()->toHtml().contains(QStringLiteral("&lt;center")));
    for (int i = 0; i < 5; ++i) dialog.NextTipClick();
    EXPECT_EQ(dialog.Tip(), 5);
    // Tip 5 can only act with a titled profile open.
    EXPECT_FALSE(dialog.Button(QStringLiteral("TakeMeThereBtn"))->isEnabled());  // no profile open
    dialog.findChild<QCheckBox *>(QStringLiteral("ShowTipsChk"))->setChecked(false);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // Closed with Esc, so no "take me there" is requested.
    EXPECT_FALSE(dialog.TakeMeThere());
    EXPECT_TRUE(dialog.SaveError().ok());
  }
  // The dialog's scope has ended, so everything it stores on closing is in p and in the options
  // file by now.
  EXPECT_FALSE(p.ProgrammParameters.DidYouKnow);
  cParameters loaded;
  loaded.OptionsFile = p.OptionsFile;
  loaded.Env = &env;
  // Reads the program options back from the file that closing wrote.
  LoadOptionsSection(loaded, kOptionsProgramOptions);
  EXPECT_FALSE(loaded.ProgrammParameters.DidYouKnow);
  EXPECT_EQ(loaded.ProgrammParameters.DidYouKnowIndex, 5);

  TDidYouKnowDlg profileOpen(p, cTipContext{kFileProfile, false});
  EXPECT_EQ(profileOpen.Tip(), 6);
  EXPECT_TRUE(profileOpen.Button(QStringLiteral("TakeMeThereBtn"))->isEnabled());
  profileOpen.Button(QStringLiteral("TakeMeThereBtn"))->click();
  EXPECT_TRUE(profileOpen.TakeMeThere());
  EXPECT_TRUE(p.ProgrammParameters.DidYouKnow);  // the box is ticked when the window opens
}

// A fixed environment puts HOME and XDG_CONFIG_HOME inside the test folder. The profile name holds
// quotes, a dollar sign and %f, so the launcher's Exec line has to quote them.
class ShortcutTest : public TopConfigTest {
 protected:
  ShortcutTest() {
    fakeEnv.Set(QStringLiteral("HOME"), dir.file(QStringLiteral("home")));
    fakeEnv.Set(QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config")));
    profile = dir.file(QStringLiteral("My \"odd\" $job %f.pel"));
    p.CurrentFileName = profile;
    p.Untitled = false;
    p.FileKind = kFileProfile;
  }

  // Reads the launcher and parses the first Exec= line into its arguments. "<missing>" marks a
  // file that cannot be opened, and an Exec value that does not parse gives an empty list.
  QStringList ExecOf(const QString &launcher) {
    QFile file(launcher);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
      if (line.startsWith(QLatin1String("Exec="))) return ParseDesktopExecValue(line.mid(5)).valueOr({});
    return {};
  }

  cFixedEnvironment fakeEnv;
  QString profile;
  const QString program = QStringLiteral("/opt/pelmar 6/pelmar6");
};

// With Startup chosen, OK writes the launcher into XDG_CONFIG_HOME/autostart, named after the
// profile with .desktop added. Its command is the program, the profile and the switches: IniCbx
// index 1 gives /ini1, touch index 2 with override gives /restore, and the mute box gives /mute.
TEST_F(ShortcutTest, OkWritesALauncherWhoseCommandIsTheFileAndTheSwitches) {
  TShortcutDlg dialog(p, fakeEnv, ui, program);
  dialog.Processes = &processes;
  QList<int> pages;
  dialog.OpenOptionsAt = [&pages](int page) { pages << page; };
  EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("IntroLbl"))->text(),
            QStringLiteral("Have a shortcut created to start Pelmar with this profile."));
  dialog.findChild<QPushButton *>(QStringLiteral("AutomationBtn"))->click();
  // For a profile, the automation button opens options page 8.
  EXPECT_EQ(pages, QList<int>{8});
  auto *touch = dialog.findChild<QComboBox *>(QStringLiteral("TouchCbx"));
  // The touch choice only becomes editable once the override box is ticked.
  EXPECT_FALSE(touch->isEnabled());
  dialog.findChild<QCheckBox *>(QStringLiteral("OverrideChk"))->setChecked(true);
  EXPECT_TRUE(touch->isEnabled());
  touch->setCurrentIndex(2);
  dialog.findChild<QComboBox *>(QStringLiteral("IniCbx"))->setCurrentIndex(1);
  dialog.findChild<QCheckBox *>(QStringLiteral("MuteChk"))->setChecked(true);
  dialog.findChild<QRadioButton *>(QStringLiteral("StartupRbt"))->setChecked(true);

  QString question;
  test::AnswerMessage(kBtnYes, &question);
  dialog.accept();
  EXPECT_EQ(question, QStringLiteral("The shortcut has been created.\n\nDo you want to test it now?"));
  const QString launcher = dir.file(QStringLiteral("config/autostart/My \"odd\" $job %f.pel.desktop"));
  EXPECT_EQ(dialog.CreatedFile(), launcher);
  const QStringList expected{program, profile, QStringLiteral("/ini1"), QStringLiteral("/restore"), QStringLiteral("/mute")};
  EXPECT_EQ(ExecOf(launcher), expected);
  // "Test it now" starts exactly what the launcher says.
  EXPECT_EQ(started, QStringList{QStringLiteral("Start ") + expected.join(u'|')});
}

// With an untitled file, the launcher goes to HOME/Desktop under the fixed title. Answering No to
// the overwrite question keeps the window open and the file untouched. Yes replaces the file with
// program and /notip; the following "test it now?" is answered No, so nothing is started.
TEST_F(ShortcutTest, AnExistingLauncherIsReplacedOnlyWhenTheUserSaysYes) {
  const QString desktop = dir.file(QStringLiteral("home/Desktop"));
  ASSERT_TRUE(QDir().mkpath(desktop));
  p.Untitled = true;
  p.CurrentFileName = kUntitledProfile.toString();
  const QString launcher = desktop + QStringLiteral("/Quindrel Pelmar 6 with command line parameters.desktop");
  {
    QFile mine(launcher);
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
  }
  for (const eButton answer : {kBtnNo, kBtnYes}) {
    TShortcutDlg dialog(p, fakeEnv, ui, program);
    // Automation options belong to a profile, so the button is off while the file is untitled.
    EXPECT_FALSE(dialog.findChild<QPushButton *>(QStringLiteral("AutomationBtn"))->isEnabled());
    dialog.findChild<QCheckBox *>(QStringLiteral("NoTipChk"))->setChecked(true);
    QString question;
    test::AnswerMessage(answer, &question);
    // The first prepared answer goes to the overwrite question; the timer prepares No for the
    // question that comes after it.
    if (answer == kBtnYes) QTimer::singleShot(300, [] { test::AnswerMessage(kBtnNo); });  // "test it now?"
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(question.contains(QStringLiteral("already exists")));
    if (answer == kBtnNo) {
      EXPECT_TRUE(dialog.isVisible());  // the window stays for another choice
      QFile file(launcher);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), QByteArray("mine"));
    } else {
      EXPECT_EQ(ExecOf(launcher), (QStringList{program, QStringLiteral("/notip")}));
    }
  }
  EXPECT_TRUE(started.isEmpty());
}

// A relative folder under "Other folder" is refused with a message, and nothing is created. Browse
// switches the choice to "Other folder" and supplies an absolute folder, which OK then accepts.
TEST_F(ShortcutTest, OtherFolderNeedsAnAbsoluteFolder) {
  TShortcutDlg dialog(p, fakeEnv, ui, program);
  // The chooser returns a folder that does not exist yet; the launcher found there at the end
  // shows it is created when needed.
  dialog.ChooseFolder = [this](const QString &) { return dir.file(QStringLiteral("menu/Backups")); };
  dialog.findChild<QRadioButton *>(QStringLiteral("OtherRbt"))->setChecked(true);
  dialog.findChild<QLineEdit *>(QStringLiteral("FolderEdt"))->setText(QStringLiteral("relative"));
  QString text;
  test::AnswerMessage(kBtnOk, &text);
  dialog.accept();
  EXPECT_EQ(text, QStringLiteral("Please select a program group."));
  EXPECT_EQ(dialog.CreatedFile(), QString());
  dialog.findChild<QRadioButton *>(QStringLiteral("DesktopRbt"))->setChecked(true);
  dialog.BrowseClick();
  EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("OtherRbt"))->isChecked());
  test::AnswerMessage(kBtnNo);
  dialog.accept();
  EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("menu/Backups/My \"odd\" $job %f.pel.desktop"))));
}

TEST_F(TopConfigTest, Screenshots) {
  const QString folder = qEnvironmentVariable("PELMAR_SCREENSHOTS");
  // Shooting windows is only wanted when the variable names an output folder; otherwise the test
  // is skipped.
  if (folder.isEmpty()) GTEST_SKIP() << "PELMAR_SCREENSHOTS not set";
  const auto shoot = [&](QWidget &window, const QString &name) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A short wait after exposure lets the window finish painting before it is grabbed.
    QTest::qWait(150);
    EXPECT_TRUE(window.grab().save(folder + u'/' + name + QStringLiteral(".png")));
  };
  TTopTwelveDlg top(p, ui);
  shoot(top, QStringLiteral("top12"));
  const QString apps = dir.file(QStringLiteral("apps"));
  QDir().mkpath(apps);
  for (int i = 0; i < 20; ++i) PutPicture(apps + QStringLiteral("/i%1.png").arg(i), "PNG", QColor::fromHsv(i * 18, 200, 220));
  TIconDlg icon(cIconSelection(1, {}), QPixmap(), apps);
  icon.ChooseApplication = [&](const QString &) { return apps + QStringLiteral("/i0.png"); };
  icon.BrowseApplication();
  icon.ChooseApplicationIcon(3);
  shoot(icon, QStringLiteral("top12-icon"));
  // Slot n appears to have run n × 10,000 days after the start of the count, so later slots sort
  // first.
  TTopTwelveDateDlg date(p, [](int n) { return std::uint64_t(n) * 864000000000ULL * 10000; });
  shoot(date, QStringLiteral("top12-date"));
  p.ProgrammParameters.DidYouKnowIndex = 4;
  TDidYouKnowDlg tip(p, cTipContext{kFileProfile, false});
  shoot(tip, QStringLiteral("tip"));
  // Opening at index 4 shows tip 5. Previous followed by Next returns to 5, and 42 more clicks
  // reach 5 + 42 = 47.
  tip.PreviousTipClick();
  tip.NextTipClick();
  for (int i = 0; i < 42; ++i) tip.NextTipClick();
  EXPECT_EQ(tip.Tip(), 47);
  shoot(tip, QStringLiteral("tip-47"));
  p.CurrentFileName = QStringLiteral("/home/u/daily.pel");
  p.Untitled = false;
  TShortcutDlg shortcut(p, env, ui, QStringLiteral("/usr/bin/pelmar6"));
  shoot(shortcut, QStringLiteral("shortcut"));
  TTopTwelveSwapDlg swap(top);
  shoot(swap, QStringLiteral("top12-swap"));
}

}  // namespace
}  // namespace pelmar
