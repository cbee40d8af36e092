// pelmar6-cli schedule install|remove|list FILE: the timetable of a profile or batch file as a
// systemd user timer, for people without a desktop session. The timer starts a service that runs
// "pelmar6-cli run FILE"; both unit files go to $XDG_CONFIG_HOME/systemd/user (by default
// ~/.config/systemd/user). Times that pass while the machine is off are not made up (the timer
// is not persistent), as in the desktop program's scheduler.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>

namespace pelmar {

struct cScheduleUnits {
  QString BaseName;  // "pelmar6-<name>-<8 hex digits of the path's hash>", without ".timer"/".service"
  QString Timer;     // the text of BaseName.timer
  QString Service;   // the text of BaseName.service
};

// The unit name of a file (absolute path): stays the same for the same path.
QString ScheduleUnitName(const QString &absolutePath);

// The units for `absolutePath` run by `cliPath` on the calendar of `schedule`. Fails (returns
// false with `failure`) when the timetable has no entry switched on with a weekday, or when a
// path holds a line break or another control character (it could not be written into a unit).
bool BuildScheduleUnits(const QString &absolutePath, const QString &cliPath, const QList<std::int32_t> &schedule,
                        cScheduleUnits &units, QString &failure);

// A value for ExecStart: in double quotes, with backslash, quote, "%" and "$" escaped so that
// systemd passes it on as it stands.
QString QuoteForExec(const QString &argument);

// The command; exit code 0, or kExitUsage with one line on `err`.
int ScheduleCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

}  // namespace pelmar
