// The screenshot tour of the desktop program: opens a sample profile and a sample batch file in
// the main window and saves a picture of the window in each main display, of a message dialog,
// of the menus and of the tray menu into the folder given as the first argument.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>

#include "engine/run/runui.h"
#include "engine/reports/showreport.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/manualshell.h"
#include "platform/process.h"
#include "platform/session.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "ui/run/messagedlg.h"
#include "ui/run/soundplayer.h"
#include "ui/shell/mainwnd.h"

namespace {

using namespace pelmar;

// Stands in for the session in the shell services. Its ExitWindows does nothing except return a
// default cError.
class cNoSession final : public cSession {
 public:
  cError ExitWindows(std::uint32_t) override { return {}; }
};

// Pending events are processed first so that the widget's layout and painting are current when it
// is grabbed. The picture is saved as name plus ".png" in folder, and the result of the save is
// not checked.
void Save(QWidget &widget, const QString &folder, const QString &name) {
  QApplication::processEvents();
  widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Opens the menu at a fixed point, lets it lay out and paint, grabs it, and then hides it so that
// the next menu opens on its own.
void SaveMenu(QMenu &menu, const QString &folder, const QString &name) {
  menu.popup(QPoint(100, 100));
  QApplication::processEvents();
  Save(menu, folder, name);
  menu.hide();
}

}  // namespace

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  // Without a target folder, the program returns 3 before it builds any window.
  if (argc < 2) return 3;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  // Holds the options file, both sample files, the picture and the message file. It and its
  // contents are removed when main returns.
  QTemporaryDir samples;

  cSystemClock clock;
  cProcessEnvironment env;
  cParameters p;
  p.Clock = &clock;
  p.Env = &env;
  // Points the options file into the temporary folder instead of any existing options file.
  p.OptionsFile = samples.filePath(QStringLiteral("Pelmar6.ini"));
  // No start-up tip: its window is modal and, on a slow machine, would open in the middle of the
  // tour and wait for a click that never comes.
  p.ProgrammParameters.DidYouKnow = false;

  // A sample profile and a sample batch file.
  cParameters profile;
  profile.SetProfileDefaults();
  profile.AddDefaultCompareMask();
  profile.SrcDrive = QStringLiteral("/home/anna");
  profile.SearchDirectories.Add(QStringLiteral("/Documents/*"));
  profile.SearchDirectories.Add(QStringLiteral("/Pictures/Holidays/*"));
  profile.ExcludeFiles.Add(QStringLiteral("*.tmp"));
  profile.DestDrive = QStringLiteral("/media/anna/BACKUP");
  profile.DestDirectory = QStringLiteral("/Daily/");
  const QString profilePath = samples.filePath(QStringLiteral("Daily backup.pel"));
  WriteFile(profile, profilePath, nullptr);
  cParameters batch;
  batch.SetBatchDefaults();
  // The batch names the profile by drive "/", the temporary folder with a trailing slash, and its
  // file name.
  batch.BatchParameters.Profiles.Drives.Add(QStringLiteral("/"));
  batch.BatchParameters.Profiles.Directories.Add(samples.path() + QStringLiteral("/"));
  batch.BatchParameters.Profiles.FileNames.Add(QStringLiteral("Daily backup.pel"), 0);
  const QString batchPath = samples.filePath(QStringLiteral("Nightly.pbf"));
  WriteFile(batch, batchPath, nullptr);

  // Both default sets are applied to the shell's own settings, and then the recent-file and
  // top-list slots are filled with the two samples.
  p.SetBatchDefaults();
  p.SetProfileDefaults();
  p.AddDefaultCompareMask();
  p.OldFiles[0] = profilePath;
  p.OldFiles[1] = batchPath;
  p.TopProfile[0] = profilePath;
  p.TopDescription[0] = QStringLiteral("Daily backup");
  p.TopIndex[0] = 0;
  p.TopProfile[2] = batchPath;
  p.TopDescription[2] = QStringLiteral("Nightly batch");
  p.TopIndex[2] = 3;
  p.ProgrammParameters.PicturePath = samples.filePath(QStringLiteral("picture.png"));
  p.ProgrammParameters.MessagePath = samples.filePath(QStringLiteral("message.html"));
  {
    // A plain 640×360 picture and a short HTML message are written to the paths that PicturePath
    // and MessagePath name.
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(QColor(0x40, 0x70, 0xA0));
    picture.save(p.ProgrammParameters.PicturePath);
    QFile message(p.ProgrammParameters.MessagePath);
    if (message.open(QIODevice::WriteOnly))
      message.write("<h2>Welcome</h2><p>Your files are backed up every evening at 20:00.</p>");
  }

  cDesktopManualShell manual;
  cDesktopSoundPlayer sounds;
  cNoSession session;
  cSystemProcessStarter processes;
  // Bundles the settings, clock, environment, manual, sounds, stub session and process starter
  // that the main window is built from.
  cShellServices services{p, clock, env, manual, sounds, session, processes, nullptr, {}, false};
  TMainWnd window(services);
  window.resize(760, 600);
  window.move(40, 40);
  window.show();

  // Indexed by display number, so it covers displays 0 to 6. For example, display 3 is saved as
  // "main-profile-3-biorhythm.png".
  const char *names[] = {"tasks", "message", "picture", "biorhythm", "nothing", "tree", "top12"};
  window.OpenFile(profilePath);
  for (int display = 0; display <= 6; ++display) {
    p.ProgrammParameters.MainDisplay = display;
    window.ShowMainDisplay();
    // ShowMainDisplay may change the window's size, so the width is set back to 760 while the
    // height it chose is kept.
    window.resize(760, window.height());
    Save(window, folder, QStringLiteral("main-profile-%1-%2").arg(display).arg(QString::fromLatin1(names[display])));
  }
  // Display 5 ("tree") is used for the batch picture.
  p.ProgrammParameters.MainDisplay = 5;
  window.OpenFile(batchPath);
  window.ShowMainDisplay();
  Save(window, folder, QStringLiteral("main-batch-tree"));

  // Only actions that carry a submenu are saved. Ampersands are removed from the text, so "&File"
  // gives "menu-File.png".
  for (QAction *action : window.menuBar()->actions())
    if (QMenu *menu = action->menu()) SaveMenu(*menu, folder, QStringLiteral("menu-") + action->text().remove(u'&'));
  SaveMenu(*window.TrayMenu(), folder, QStringLiteral("tray-menu"));

  // A confirmation dialog with Yes, No, Cancel and Help, where Yes is the default, asking about
  // the sample profile.
  cDialogRequest request;
  request.caption = kApplicationCaption;
  request.text = QStringLiteral("Save changes to %1?").arg(profilePath);
  request.kind = eDialogKind::Confirmation;
  request.buttons = kBtnYes | kBtnNo | kBtnCancel | kBtnHelp;
  request.defaultAnswer = kAnswerYes;
  TMessageDlg dialog(request, {});
  dialog.show();
  Save(dialog, folder, QStringLiteral("message-dialog"));
  // Returns without entering the event loop, because every picture has already been saved.
  return 0;
}
