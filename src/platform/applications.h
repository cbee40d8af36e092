// What is running, for the trigger that waits until an application has finished: the titles of
// the top-level windows on an X11 display, else (Wayland, no display) the command lines of the
// processes.
#pragma once

#include <QStringList>

namespace pelmar {

class cRunningApplications {
 public:
  virtual ~cRunningApplications() = default;
  // The texts to look for the application's name in; empty when nothing can be listed.
  virtual QStringList Titles() = 0;
};

// X11 window names (_NET_WM_NAME, else WM_NAME, of the window manager's client list) when
// DISPLAY reaches an X server and the build has XCB; otherwise the command lines from /proc.
class cSystemApplications final : public cRunningApplications {
 public:
  QStringList Titles() override;
};

// The titles of the windows of the X display named in DISPLAY; an error flag when there is no
// X display (or no XCB in this build).
QStringList X11WindowTitles(bool *ok);

// The command lines of the processes under `procFolder` ("/proc"), arguments joined by blanks,
// at most 256 characters each (as window titles are read).
QStringList ProcessCommandLines(const QString &procFolder = QStringLiteral("/proc"));

}  // namespace pelmar
