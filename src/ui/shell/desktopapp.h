// Start of the desktop program: chooses a display (the offscreen platform when none is
// reachable), creates the application object and the main window, and runs the message loop.
#pragma once

namespace pelmar {

int RunDesktopApp(int argc, char *argv[]);

}  // namespace pelmar
