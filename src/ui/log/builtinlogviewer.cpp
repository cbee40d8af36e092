/*
 * Shows the built-in log viewer and turns a std::exception thrown while it is made, loaded or
 * shown into a false result, so the exception never reaches the caller.
 */
#include "ui/log/builtinlogviewer.h"

#include <exception>

#include "settings/parameters.h"
#include "ui/log/viewlogdlg.h"

namespace pelmar {

bool ShowBuiltInLogViewer(cParameters &p, QWidget *parent, const QString &logFile, const std::function<void()> &help,
                          const std::function<void(const QString &failure)> &reportFailure) {
  try {
    TViewLogDlg viewer(p, parent);
    if (help) viewer.HelpRequested = help;
    if (!viewer.Open(logFile)) return false;
    viewer.exec();
    return true;
  } catch (const std::exception &failure) {
    if (p.Problem3Message && reportFailure) reportFailure(QString::fromLocal8Bit(failure.what()));
    return false;
  }
}

}  // namespace pelmar
