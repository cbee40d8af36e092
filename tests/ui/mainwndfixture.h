// What the main window tests share: the services a main window is opened with (real clock, no
// manual, no sound, a fake session, a process starter that only records), a runnable profile
// on disk, and waiting for a window or message dialog to show so that the test can answer it.
#pragma once

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/environment.h"
#include "quietshell.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "support/runfakes.h"
#include "support/runnableprofile.h"
#include "ui/run/messagedlg.h"
#include "ui/shell/mainwnd.h"

namespace pelmar::test {

// The services of a main window under test. `started` records what the window would start.
// `Environment` is cProcessEnvironment, or cFixedEnvironment for tests that set HOME and the like.
template <typename Environment>
struct cShellFakesOf {
  cSystemClock clock;
  Environment env;
  cNoManual manual;
  cSilence sounds;
  cFakeSession session;
  QStringList started;
  cRecordingProcessStarter processes{started, false};

  // `p` as the program starts it with these services: its options file at `optionsFile`, the
  // profile defaults and the default compare mask, and the batch defaults when asked.
  void StartParameters(cParameters &p, const QString &optionsFile, bool batchDefaults) {
    p.Clock = &clock;
    p.Env = &env;
    p.OptionsFile = optionsFile;
    if (batchDefaults) p.SetBatchDefaults();
    p.SetProfileDefaults();
    p.AddDefaultCompareMask();
  }

  // A main window on `p` with these services and `arguments` as its command line.
  std::unique_ptr<TMainWnd> MainWindow(cParameters &p, const QStringList &arguments = {}) {
    cShellServices services{p, clock, env, manual, sounds, session, processes, nullptr, arguments, false};
    return std::make_unique<TMainWnd>(services);
  }
};
using cShellFakes = cShellFakesOf<cProcessEnvironment>;

// Writes to `path` a profile that backs up "src" to "dest" below `root` without a preview or
// questions (summary 2), its log "run.log" in `root`; `configure` changes what the test needs
// before the file is written. Returns `path`.
inline QString WriteRunnableProfile(
    const QString &root, const QString &path, const std::function<void(cParameters &)> &configure = [](cParameters &) {}) {
  cParameters profile;
  profile.SetProfileDefaults();
  profile.AddDefaultCompareMask();
  MakeRunnableProfile(profile, root);
  profile.ShowPreview = false;
  profile.ShowSummary = 2;
  profile.LogParameters.FileName = root + QStringLiteral("/run.log");
  configure(profile);
  EXPECT_TRUE(WriteFile(profile, path, nullptr));
  return path;
}

// Calls `act` with the first visible top-level window of type T once it is shown; gives up
// after `tries` looks, 10 ms apart.
template <typename T>
void WhenShown(std::function<void(T *)> act, int tries = 400) {
  QTimer::singleShot(10, [act, tries] {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
      if (auto *window = qobject_cast<T *>(widget); window && window->isVisible()) {
        act(window);
        return;
      }
    }
    if (tries > 0) WhenShown<T>(act, tries - 1);
  });
}

// Answers the next message dialog with `button` once it is shown; records its text in `*text`.
inline void AnswerMessage(eButton button, QString *text = nullptr) {
  WhenShown<TMessageDlg>([button, text](TMessageDlg *dialog) {
    if (text) *text = dialog->findChild<QLabel *>(QStringLiteral("TextLbl"))->text();
    dialog->Button(button)->click();
  });
}

}  // namespace pelmar::test
