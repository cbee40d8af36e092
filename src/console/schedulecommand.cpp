/*
 * Turns the timetable of a profile or batch file into a systemd user service and timer, and
 * installs, removes or lists them. ScheduleCommand resolves FILE to an absolute path and derives
 * the unit name from it with ScheduleUnitName, so all three verbs find the same files. Remove
 * works from the path alone without reading the file. List reads the file and describes each
 * schedule word. Install reads it, builds both unit texts with BuildScheduleUnits and writes them
 * into the user unit folder.
 */
#include "console/schedulecommand.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "console/clicommands.h"
#include "engine/reports/showreport.h"
#include "platform/environment.h"
#include "platform/safefile.h"
#include "platform/userdirs.h"
#include "settings/parameters.h"
#include "settings/scheduleword.h"
#include "settings/settingsfile.h"

namespace pelmar {
namespace {

const QString kUsage = QStringLiteral("usage: pelmar6-cli schedule install|remove|list FILE");

bool HasControlCharacter(const QString &text) {
  // Other_Control covers line breaks, carriage returns and tabs, any of which would break a unit
  // line.
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Text for Description=: "%" starts a specifier there.
QString EscapeSpecifiers(QString text) { return text.replace(u'%', QStringLiteral("%%")); }

QString UnitFolder() {
  const cProcessEnvironment env;
  return ConfigHomeFolder(env) + QStringLiteral("/systemd/user");
}

const QList<std::int32_t> &ScheduleOf(const cParameters &p) {
  // Batch files keep their timetable in the batch parameters; profiles keep it at the top level.
  return p.FileKind == kFileBatch ? p.BatchParameters.Schedule : p.Schedule;
}

QString DescribeEntry(std::int32_t word) {
  // Day numbers run 1..7 with 1 as Mon, hence kDays[d - 1].
  static const char *const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  QStringList days;
  for (int d = 1; d <= 7; ++d)
    if (std::uint32_t(word) & ScheduleDayBit(d)) days << QLatin1String(kDays[d - 1]);
  const int minute = ScheduleMinute(word);
  // Example: minute 495 with the Mon and Fri bits set and the entry on prints "08:15 Mon,Fri on".
  return QStringLiteral("%1:%2 %3 %4")
      .arg(minute / 60, 2, 10, QChar(u'0'))
      .arg(minute % 60, 2, 10, QChar(u'0'))
      .arg(days.isEmpty() ? QStringLiteral("(no day)") : days.join(u','))
      .arg(ScheduleOn(word) ? QStringLiteral("on") : QStringLiteral("off"));
}

bool WriteUnit(const QString &path, const QString &text, QString &failure) {
  const cError e = WriteFileSafely(path, text.toUtf8(), eFileMode::Normal);
  if (!e) return true;
  failure = QStringLiteral("cannot write %1 (error %2)").arg(path).arg(e.code);
  return false;
}

}  // namespace

QString ScheduleUnitName(const QString &absolutePath) {
  QString stem = QFileInfo(absolutePath).completeBaseName();
  // Every character other than an ASCII letter or digit, '-' or '_' becomes '_', so "My été" turns
  // into "My__t_".
  for (QChar &c : stem)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_') c = u'_';
  // The first 8 hex digits of the SHA-1 of the whole path keep files with the same stem in
  // different folders apart. The stem is cut to 60 characters.
  const QByteArray hash = QCryptographicHash::hash(absolutePath.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
  return QStringLiteral("pelmar6-%1-%2").arg(stem.left(60), QString::fromLatin1(hash));
}

QString QuoteForExec(const QString &argument) {
  QString quoted;
  for (QChar c : argument) {
    // Example: a"b%c$ becomes "a\"b%%c$$". Backslash and quote get a backslash, while "%" and "$"
    // are doubled.
    if (c == u'\\' || c == u'"') quoted += u'\\';
    if (c == u'%') quoted += u'%';
    if (c == u'$') quoted += u'$';
    quoted += c;
  }
  return u'"' + quoted + u'"';
}

bool BuildScheduleUnits(const QString &absolutePath, const QString &cliPath, const QList<std::int32_t> &schedule,
                        cScheduleUnits &units, QString &failure) {
  if (HasControlCharacter(absolutePath) || HasControlCharacter(cliPath)) {
    failure = QStringLiteral("a path with a line break or control character cannot go into a unit file");
    return false;
  }
  const QStringList calendar = CalendarExpressions(schedule);
  if (calendar.isEmpty()) {
    failure = QStringLiteral("%1 has no scheduler entry that is switched on and has a weekday").arg(absolutePath);
    return false;
  }
  units.BaseName = ScheduleUnitName(absolutePath);
  // The escaped description is built once and used in both units.
  const QString description = EscapeSpecifiers(QStringLiteral("Pelmar 6 run of %1").arg(absolutePath));
  units.Service = QStringLiteral(
                      "[Unit]\n"
                      "Description=%1\n"
                      "\n"
                      "[Service]\n"
                      "Type=oneshot\n"
                      "ExecStart=%2 run %3\n")
                      .arg(description, QuoteForExec(cliPath), QuoteForExec(absolutePath));
  QString timer = QStringLiteral(
                      "[Unit]\n"
                      "Description=%1 (timetable)\n"
                      "\n"
                      "[Timer]\n")
                      .arg(description);
  // One OnCalendar= line is written per calendar expression.
  for (const QString &expression : calendar) timer += QStringLiteral("OnCalendar=%1\n").arg(expression);
  // Persistent=false keeps times missed while the machine was off from being made up. Unit= ties
  // the timer to the service of the same base name.
  timer += QStringLiteral(
               "Persistent=false\n"
               "AccuracySec=1s\n"
               "Unit=%1.service\n"
               "\n"
               "[Install]\n"
               "WantedBy=timers.target\n")
               .arg(units.BaseName);
  units.Timer = timer;
  return true;
}

int ScheduleCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  // Exactly a verb and FILE are required; anything else prints the usage line.
  if (arguments.size() != 2) return FailUsage(err, kUsage);
  const QString verb = arguments[0];
  if (verb != QLatin1String("install") && verb != QLatin1String("remove") && verb != QLatin1String("list"))
    return FailUsage(err, kUsage);
  const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(arguments[1]));
  const QString folder = UnitFolder();
  const QString name = ScheduleUnitName(path);
  const QString timerPath = folder + u'/' + name + QStringLiteral(".timer");
  const QString servicePath = folder + u'/' + name + QStringLiteral(".service");

  if (verb == QLatin1String("remove")) {
    // What "systemctl --user disable" would remove, and the two units.
    const QString wanted = folder + QStringLiteral("/timers.target.wants/") + name + QStringLiteral(".timer");
    // The check happens before anything is removed, so the message reflects what existed. Results
    // of the removals are ignored, and missing files do no harm.
    const bool had = QFileInfo::exists(timerPath) || QFileInfo::exists(servicePath);
    QFile::remove(wanted);
    QFile::remove(timerPath);
    QFile::remove(servicePath);
    // Removing something that was never installed still exits 0.
    if (!had) {
      out << "No timer was installed for " << path << "\n";
      return 0;
    }
    out << "Removed " << timerPath << " and " << servicePath << "\n"
        << "Stop a timer that is still running with: systemctl --user stop " << name << ".timer; "
        << "systemctl --user daemon-reload\n";
    return 0;
  }

  cParameters p;
  QString failure;
  cError readFailure;
  if (!ReadFile(p, path, &readFailure))
    return FailUsage(err, QStringLiteral("cannot read %1: %2").arg(path, FailureText(readFailure)));
  const QList<std::int32_t> &schedule = ScheduleOf(p);

  if (verb == QLatin1String("list")) {
    // The entries are listed even when nothing is installed. "Installed" is judged only by the
    // timer file.
    if (schedule.isEmpty()) out << path << " has no scheduler entries\n";
    for (std::int32_t word : schedule) out << DescribeEntry(word) << "\n";
    out << (QFileInfo::exists(timerPath) ? QStringLiteral("Installed as %1\n").arg(timerPath)
                                         : QStringLiteral("Not installed\n"));
    return 0;
  }

  cScheduleUnits units;
  if (!BuildScheduleUnits(path, QCoreApplication::applicationFilePath(), schedule, units, failure))
    return FailUsage(err, failure);
  // The folder is created only for install.
  if (!QDir().mkpath(folder)) return FailUsage(err, QStringLiteral("cannot create %1").arg(folder));
  // The service is written first, and || stops at the first failing write, leaving that write's
  // message in `failure`.
  if (!WriteUnit(servicePath, units.Service, failure) || !WriteUnit(timerPath, units.Timer, failure))
    return FailUsage(err, failure);
  // systemctl is not run here; the commands to run are printed.
  out << "Wrote " << timerPath << " and " << servicePath << "\n"
      << "Start it with: systemctl --user daemon-reload && systemctl --user enable --now " << name << ".timer\n"
      << "For runs while you are not logged in, allow your user manager to keep running: loginctl enable-linger\n";
  return 0;
}

}  // namespace pelmar
