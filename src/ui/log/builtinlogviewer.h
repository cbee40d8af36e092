// Showing a log in the built-in viewer, as the main window's "View Log ..." command, the
// summary's "View log" and the log delivery after a run do it.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace pelmar {

class cParameters;

// Shows TViewLogDlg modally for `logFile` when the viewer could load it (a file that exists but
// cannot be read is told by the viewer's own failure window and the viewer is not shown). An
// unexpected failure while the viewer is made or shown is handed to `reportFailure` with its
// text, and only when the report group "Others" is on (Problem3Message); the caller reports it
// under the routine name "VIEWLOG". `help` opens the manual (may be empty: the viewer's own).
// Returns whether the viewer was shown.
bool ShowBuiltInLogViewer(cParameters &p, QWidget *parent, const QString &logFile,
                          const std::function<void()> &help,
                          const std::function<void(const QString &failure)> &reportFailure);

}  // namespace pelmar
