/*
 * Turns percent-sign references in a text into values. Expand finds the first pair of percent
 * signs, hands the name between them to Evaluate and splices the result back in, then starts again
 * from the front, so values that hold references are expanded too. Evaluate tries, in order, the
 * EXTRACT_ functions, the date and time names, the numbered and labelled drives, the folder names,
 * a few fixed names and finally the environment. Every value comes from the cVariableSources
 * pointers and the cVariableSettings copy held by cVariables. One cBudget is made per public call
 * and passed by reference through every nested Expand, so all nested lookups share one replacement
 * count.
 */
#include "settings/variables.h"

#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <utility>

#include "platform/clock.h"
#include "platform/dirsep.h"
#include "platform/environment.h"
#include "platform/mounts.h"
#include "platform/userinfo.h"
#include "settings/parameters.h"

namespace pelmar {

// Only a list for the menus: Evaluate never reads it, so a name added here is not resolved unless
// one of the Evaluate branches knows it.
const QStringList kVariableMenuNames = {
    QStringLiteral("NETCOMPUTER"),       QStringLiteral("NETUSER"),
    QStringLiteral("MYDOCS_DRIVE"),      QStringLiteral("MYDOCS_DIRECTORY"),
    QStringLiteral("DESKTOP_DRIVE"),     QStringLiteral("DESKTOP_DIRECTORY"),
    QStringLiteral("WIN_DRIVE"),         QStringLiteral("WIN_DIRECTORY"),
    QStringLiteral("DRIVE_WITH_LABEL"),  QStringLiteral("FIXED_DRIVE_1"),
    QStringLiteral("REMOVABLE_DRIVE_1"), QStringLiteral("NETWORK_DRIVE_1"),
    QStringLiteral("CD_DRIVE_1"),        QStringLiteral("RAM_DRIVE_1"),
    QStringLiteral("DAYOFWEEK"),         QStringLiteral("SHORTDAYOFWEEK"),
    QStringLiteral("DAY"),               QStringLiteral("MONTH"),
    QStringLiteral("LONGMONTH"),         QStringLiteral("SHORTMONTH"),
    QStringLiteral("YEAR"),              QStringLiteral("SHORTDATE"),
    QStringLiteral("LONGDATE"),          QStringLiteral("HOUR"),
    QStringLiteral("MINUTE"),            QStringLiteral("SECOND"),
    QStringLiteral("SHORTTIME"),         QStringLiteral("LONGTIME"),
    QStringLiteral("EXTRACT_DRIVE()"),   QStringLiteral("EXTRACT_DIRECTORY()"),
    QStringLiteral("PELMAR_DRIVE"),      QStringLiteral("PELMAR_DIRECTORY"),
    QStringLiteral("PROGRAMS_DRIVE"),    QStringLiteral("PROGRAMS_DIRECTORY"),
    QStringLiteral("DRIVE_WITH_ALTERNATIVE_LABEL"),
    QStringLiteral("EXTRACT_FILENAME()"), QStringLiteral("EXTRACT_EXTENSION()"),
    QStringLiteral("PROFILE"),           QStringLiteral("LOGFILE"),
    QStringLiteral("DAY1"),              QStringLiteral("MONTH1"),
    QStringLiteral("YEAR2"),
};

namespace {

// The separator as a one-character string, for the startsWith, endsWith and contains tests below.
const QString kSep = QString(QChar(kDirSep));
const QString kProgramsFolder = QStringLiteral("/usr/bin");

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString ReduceSeparators(QString text) {
  // Loops because one replace pass is not enough: "///" becomes "//" after the first pass and "/"
  // after the second.
  const QString doubled = kSep + kSep;
  while (text.contains(doubled)) text.replace(doubled, kSep);
  return text;
}

// An empty path stays empty, so a folder that was not found does not turn into "/".
QString WithTrailingSeparator(const QString &path) {
  return path.isEmpty() || path.endsWith(kSep) ? path : path + kSep;
}

// The file name of a path: everything after its last separator.
QString FileNameOf(const QString &path) { return path.mid(path.lastIndexOf(kSep) + 1); }

// Splits a path at the last dot of its file name; the extension keeps its dot.
std::pair<QString, QString> SplitExtension(const QString &path) {
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  // A dot before the last separator belongs to a directory: "/a.b/c" has no extension. A file name
  // starting with a dot is all extension: "/x/.rc" gives "/x/" and ".rc".
  if (dot < 0 || dot < path.lastIndexOf(kSep)) return {path, QString()};
  return {path.left(dot), path.mid(dot)};
}

// *known separates an unmatched prefix from a match, because None is also what the loop would
// return for a miss.
eDriveType DriveTypeNamed(const QString &prefix, bool *known) {
  static const std::pair<const char *, eDriveType> kTypes[] = {
      {"FIXED_DRIVE_", eDriveType::Fixed},  {"REMOVABLE_DRIVE_", eDriveType::Removable},
      {"NETWORK_DRIVE_", eDriveType::Network}, {"CD_DRIVE_", eDriveType::CdRom},
      {"RAM_DRIVE_", eDriveType::Ram}};
  for (const auto &[name, type] : kTypes) {
    if (prefix == QLatin1String(name)) {
      *known = true;
      return type;
    }
  }
  *known = false;
  return eDriveType::None;
}

}  // namespace

// The function-local statics are built on the first call and live for the rest of the process,
// which keeps the returned pointers valid. The user info reads the same environment object as the
// sources do.
const cVariableSources &SystemVariableSources() {
  static const cSystemClock clock;
  static const cProcessEnvironment environment;
  static const cSystemMountTable mounts;
  static const cSystemUserInfo user(environment);
  static const cVariableSources sources{&clock, &environment, &mounts, &user, QLocale::system(), QString()};
  return sources;
}

cVariables::cVariables(const cVariableSources &sources, cVariableSettings settings)
    : m_sources(sources), m_settings(std::move(settings)) {}

// Each public call starts a fresh budget of kMaxReplacements, so one call's nesting cannot use up
// the next call's steps.
QString cVariables::ExpandVariables(const QString &text) const {
  cBudget budget;
  return Expand(text, budget);
}

QString cVariables::Value(const QString &name) const {
  cBudget budget;
  return Evaluate(name, budget);
}

QString cVariables::Expand(QString text, cBudget &budget) const {
  for (;;) {
    const qsizetype open = text.indexOf(QLatin1Char('%'));
    if (open < 0) break;
    const qsizetype close = text.indexOf(QLatin1Char('%'), open + 1);
    // A missing closing sign, or one farther than kVariableNameWindow, ends the whole loop rather
    // than skipping that sign, so no reference after it is expanded.
    if (close < 0 || close - open > kVariableNameWindow) break;
    // The length is checked before each replacement, so a single last value can still push the
    // text past kMaxExpandedLength.
    if (budget.left <= 0 || text.size() > kMaxExpandedLength) break;
    --budget.left;
    QString value = Evaluate(text.mid(open + 1, close - open - 1), budget);
    // Join without doubling the separator ("/" + "/home/..." is "/home/...").
    if (value.startsWith(kSep) && open > 0 && text[open - 1] == QChar(kDirSep)) value.remove(0, 1);
    // The same on the right: a value "/home/" placed before "/x" gives "/home/x".
    if (value.endsWith(kSep) && close + 1 < text.size() && text[close + 1] == QChar(kDirSep)) value.chop(1);
    // Replaces the reference together with both percent signs; the next pass searches from
    // position 0 again, so any "%" inside the value is found.
    text.replace(open, close - open + 1, value);
  }
  return text;
}

// The environment is asked last, so an environment variable named like a table name (DAY, PROFILE)
// is never seen. Functions get the name in its original case so their argument keeps it.
QString cVariables::Evaluate(const QString &name, cBudget &budget) const {
  const QString upper = name.toUpper();
  QString value;
  if (EvaluateFunction(name, budget, &value) || EvaluateDate(upper, &value) ||
      EvaluateDrive(upper, budget, &value) || EvaluateFolder(upper, &value))
    return value;
  if (upper == QLatin1String("NETUSER")) return m_sources.user->UserName();
  if (upper == QLatin1String("NETCOMPUTER")) return m_sources.user->HostName();
  if (upper == QLatin1String("PROFILE")) return m_settings.ProfileFileName;
  if (upper == QLatin1String("LOGFILE")) return LogFile();
  value = m_sources.environment->Get(name);
  // Upper-casing is tried only when it changes the name: "home" finds HOME when there is no
  // "home".
  if (value.isEmpty() && upper != name) value = m_sources.environment->Get(upper);
  // This fallback applies only when the environment has no APPDATA under either spelling.
  if (value.isEmpty() && upper == QLatin1String("APPDATA")) value = m_sources.user->ConfigHome();
  return value;
}

bool cVariables::EvaluateFunction(const QString &name, cBudget &budget, QString *value) const {
  static const char *const kFunctions[] = {"EXTRACT_DRIVE", "EXTRACT_DIRECTORY", "EXTRACT_FILENAME",
                                           "EXTRACT_EXTENSION"};
  const QString upper = name.toUpper();
  for (const char *function : kFunctions) {
    const QLatin1String prefix(function);
    // Needs the prefix, "(" right after it and ")" at the end; "EXTRACT_DRIVE()" passes the size
    // check with an empty argument.
    if (!upper.startsWith(prefix) || upper.size() < prefix.size() + 2 || upper[prefix.size()] != QLatin1Char('(') ||
        !upper.endsWith(QLatin1Char(')')))
      continue;
    // Cut from name, not upper, so the argument keeps its letter case for the environment lookup.
    const QString argument = name.mid(prefix.size() + 1, name.size() - prefix.size() - 2);
    // The argument is itself a variable name: it is wrapped in percent signs and expanded with the
    // shared budget, so EXTRACT_FILENAME(PROFILE) works on the profile's file name.
    const QString path = Expand(QLatin1Char('%') + argument + QLatin1Char('%'), budget);
    if (prefix == QLatin1String("EXTRACT_DRIVE") || prefix == QLatin1String("EXTRACT_DIRECTORY")) {
      // The directory is what follows the drive's length in the string with a trailing separator:
      // with drive "/" and full "/home/anna/", "home/anna/" is left, which DirectoryForm makes
      // "/home/anna/".
      const QString full = WithTrailingSeparator(path);
      const QString drive = MountPointOf(full, m_sources.mounts->MountsWithoutLabels());
      *value = prefix == QLatin1String("EXTRACT_DRIVE") ? DriveForm(drive) : DirectoryForm(full.mid(drive.size()));
    } else {
      const auto [base, extension] = SplitExtension(FileNameOf(path));
      if (prefix == QLatin1String("EXTRACT_FILENAME"))
        *value = base;
      else
        *value = extension.isEmpty() ? QStringLiteral(".") : extension;
    }
    return true;
  }
  return false;
}

QDate cVariables::Today() const {
  // Whole days back: an offset of 0.5 days from midnight already reaches yesterday's date.
  const double offset = m_settings.DateOffset;
  // ceil moves toward later days: 0.5 goes 1 day back, -0.5 gives 0 and -1.5 goes one day ahead. A
  // non-finite or huge offset counts as 0, which keeps addDays in range.
  const qint64 days = std::isfinite(offset) && std::fabs(offset) < 1e6 ? static_cast<qint64>(std::ceil(offset)) : 0;
  return m_sources.clock->Now().date().addDays(-days);
}

bool cVariables::EvaluateDate(const QString &upper, QString *value) const {
  const QLocale &locale = m_sources.locale;
  const QDate today = Today();
  // The time of day is read on its own, without DateOffset.
  const QTime time = m_sources.clock->Now().time();
  // The lambdas capture the locals by reference, and only the matching one runs. YEAR pads to four
  // digits; YEAR2 keeps the last two, so a year ending in 07 gives "07".
  const QList<std::pair<const char *, std::function<QString()>>> kDates = {
      {"DAYOFWEEK", [&] { return locale.dayName(today.dayOfWeek(), QLocale::LongFormat); }},
      {"SHORTDAYOFWEEK", [&] { return locale.dayName(today.dayOfWeek(), QLocale::ShortFormat); }},
      {"DAY", [&] { return TwoDigits(today.day()); }},
      {"DAY1", [&] { return QString::number(today.day()); }},
      {"MONTH", [&] { return TwoDigits(today.month()); }},
      {"MONTH1", [&] { return QString::number(today.month()); }},
      {"SHORTMONTH", [&] { return locale.monthName(today.month(), QLocale::ShortFormat); }},
      {"LONGMONTH", [&] { return locale.monthName(today.month(), QLocale::LongFormat); }},
      {"YEAR", [&] { return QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0')); }},
      {"YEAR2", [&] { return TwoDigits(today.year() % 100); }},
      {"SHORTDATE", [&] { return locale.toString(today, QLocale::ShortFormat); }},
      {"LONGDATE", [&] { return LongDate(today); }},
      {"HOUR", [&] { return TwoDigits(time.hour()); }},
      {"MINUTE", [&] { return TwoDigits(time.minute()); }},
      {"SECOND", [&] { return TwoDigits(time.second()); }},
      {"SHORTTIME", [&] { return locale.toString(time, QLocale::ShortFormat); }},
      {"LONGTIME", [&] { return LongTimeText(locale, time); }},
  };
  for (const auto &[name, compute] : kDates) {
    if (upper == QLatin1String(name)) {
      *value = compute();
      return true;
    }
  }
  return false;
}

bool cVariables::EvaluateDrive(const QString &upper, cBudget &budget, QString *value) const {
  if (upper == QLatin1String("DRIVE_WITH_LABEL")) {
    *value = DriveWithLabel(m_settings.DiskLabel, budget);
    return true;
  }
  if (upper == QLatin1String("DRIVE_WITH_ALTERNATIVE_LABEL")) {
    *value = DriveWithLabel(m_settings.AlternativeLabel, budget);
    return true;
  }
  // FIXED_DRIVE_1 to FIXED_DRIVE_9 and the same for the other types.
  const qsizetype digitAt = upper.size() - 1;
  // Only one final digit from 1 to 9 is read. "FIXED_DRIVE_10" ends in '0', so it is not a drive
  // name and falls through to the folder and environment lookups.
  if (digitAt < 1 || upper[digitAt] < QLatin1Char('1') || upper[digitAt] > QLatin1Char('9')) return false;
  bool known = false;
  const eDriveType type = DriveTypeNamed(upper.left(digitAt), &known);
  if (!known) return false;
  // Counts down over the mounts of the wanted type in table order, so FIXED_DRIVE_2 stops at the
  // second fixed mount. With fewer such mounts the value stays empty but true is still returned,
  // so the environment is not consulted.
  int wanted = upper[digitAt].digitValue();
  value->clear();
  for (const cMount &mount : m_sources.mounts->MountsWithoutLabels()) {
    if (mount.type == type && --wanted == 0) {
      *value = DriveForm(mount.mountPoint);
      break;
    }
  }
  return true;
}

QString cVariables::DriveWithLabel(const QString &label, cBudget &budget) const {
  // The label is expanded first; an empty result matches nothing. Mounts of type None are skipped.
  const QString wanted = Expand(label, budget);
  if (wanted.isEmpty()) return {};
  for (const cMount &mount : m_sources.mounts->Mounts()) {
    if (mount.type != eDriveType::None && mount.label.compare(wanted, Qt::CaseInsensitive) == 0)
      return DriveForm(mount.mountPoint);
  }
  return {};
}

bool cVariables::EvaluateFolder(const QString &upper, QString *value) const {
  const cUserInfo &user = *m_sources.user;
  if (upper == QLatin1String("COMMON_APPDATA")) {
    *value = WithTrailingSeparator(user.ConfigHome());
    return true;
  }
  if (upper == QLatin1String("COMMON_DOCUMENTS") || upper == QLatin1String("COMMON_DESKTOPDIRECTORY")) {
    const bool desktop = upper == QLatin1String("COMMON_DESKTOPDIRECTORY");
    *value = WithTrailingSeparator(user.Folder(desktop ? eUserFolder::Desktop : eUserFolder::Documents));
    return true;
  }
  const qsizetype underscore = upper.indexOf(QLatin1Char('_'));
  const QString kind = upper.mid(underscore + 1);
  // Splits at the first underscore: "MYDOCS_DIRECTORY" gives MYDOCS and DIRECTORY, while
  // "MY_DOCS_DRIVE" fails because its kind is "DOCS_DRIVE".
  if (underscore < 0 || (kind != QLatin1String("DRIVE") && kind != QLatin1String("DIRECTORY"))) return false;
  const QString prefix = upper.left(underscore);
  QString folder;
  if (prefix == QLatin1String("MYDOCS"))
    folder = user.Folder(eUserFolder::Documents);
  else if (prefix == QLatin1String("DESKTOP"))
    folder = user.Folder(eUserFolder::Desktop);
  else if (prefix == QLatin1String("PELMAR"))
    folder = user.ProgramDirectory();
  else if (prefix == QLatin1String("PROGRAMS"))
    folder = kProgramsFolder;
  else if (prefix != QLatin1String("WIN"))
    return false;
  value->clear();
  // WIN, and any folder the user info cannot find, end here with an empty value. They still count
  // as handled, so the environment is not searched.
  if (folder.isEmpty()) return true;
  const QString full = WithTrailingSeparator(folder);
  const QString drive = MountPointOf(full, m_sources.mounts->MountsWithoutLabels());
  *value = kind == QLatin1String("DRIVE") ? DriveForm(drive) : DirectoryForm(full.mid(drive.size()));
  return true;
}

QString cVariables::LogFile() const {
  if (!m_settings.CurrentLogFile.isEmpty()) return m_settings.CurrentLogFile;
  // A %LOGFILE% inside the configured name is removed first, so LOGFILE cannot refer to itself.
  const QString name = RemoveVariable(m_settings.LogFileName, QStringLiteral("%LOGFILE%"));
  if (!m_settings.LogDaily) return name;
  const auto [base, extension] = SplitExtension(name);
  // The date goes before the extension: "Pelmar Log.txt" becomes "Pelmar Log of " plus the long
  // date plus ".txt".
  return base + QStringLiteral(" of ") + LongDate(Today()) + extension;
}

QString cVariables::LongDate(const QDate &date) const {
  // An empty longDateFormat selects the locale's own long format.
  if (m_sources.longDateFormat.isEmpty()) return m_sources.locale.toString(date, QLocale::LongFormat);
  return m_sources.locale.toString(date, m_sources.longDateFormat);
}

cVariableSettings VariableSettingsOf(const cParameters &parameters) {
  cVariableSettings settings;
  settings.DateOffset = parameters.DateOffset;
  settings.ProfileFileName = parameters.ProfileFileName;
  settings.DiskLabel = parameters.DiskLabel;
  settings.AlternativeLabel = parameters.AlternativeLabel;
  settings.CurrentLogFile = parameters.LogParameters.CurrentLogFile;
  settings.LogFileName = parameters.LogParameters.FileName;
  settings.LogDaily = parameters.LogParameters.Daily;
  return settings;
}

QString ExpandVariables(const QString &text, const cParameters &parameters) {
  // Without a percent sign the text is returned at once, and no sources are built.
  if (!text.contains(QLatin1Char('%'))) return text;
  const cVariableSources &system = SystemVariableSources();
  // The user info is built from the parameters' environment for this call only, so NETUSER and
  // APPDATA follow that environment. Mounts come from the process-wide table.
  const cSystemUserInfo user(*parameters.Env);
  const cVariableSources sources{parameters.Clock, parameters.Env, system.mounts, &user, parameters.Locale,
                                 parameters.LongDateFormat};
  return cVariables(sources, VariableSettingsOf(parameters)).ExpandVariables(text);
}

QString RemoveVariable(const QString &text, const QString &reference) {
  // An empty reference returns the text unchanged.
  if (reference.isEmpty()) return text;
  QString result = text;
  result.remove(reference, Qt::CaseInsensitive);
  return result;
}

bool ContainsVariable(const QString &text) {
  const qsizetype first = text.indexOf(QLatin1Char('%'));
  // Searching from first + 2 needs at least one character between the signs: "%%" and "%a" do not
  // count, but "%a%" does.
  return first >= 0 && text.indexOf(QLatin1Char('%'), first + 2) >= 0;
}

QString DriveForm(const QString &drive) {
  if (drive.isEmpty() || ContainsVariable(drive)) return drive;
  // Examples: "home/" gives "/home", "/" stays "/", and "//mnt//x/" gives "/mnt/x".
  QString result = ReduceSeparators(drive.startsWith(kSep) ? drive : kSep + drive);
  if (result.size() > 1 && result.endsWith(kSep)) result.chop(1);
  return result;
}

QString DirectoryForm(const QString &path) {
  if (path.isEmpty()) return kSep;
  if (ContainsVariable(path)) return path;
  QString result = path;
  // The foreign separator becomes the platform one before the leading and trailing checks.
  result.replace(QChar(kForeignDirSep), QChar(kDirSep));
  if (!result.startsWith(kSep)) result.prepend(kSep);
  if (!result.endsWith(kSep) && !result.contains(QLatin1Char('*')) && !result.contains(QLatin1Char('?')))
    result.append(kSep);
  return ReduceSeparators(result);
}

namespace {

// The length of the run of equal characters of `format` that starts at `i` (a field's width).
qsizetype RunAt(const QString &format, qsizetype i) {
  qsizetype run = 1;
  while (i + run < format.size() && format.at(i + run) == format.at(i)) ++run;
  return run;
}

// Whether `format` holds nothing but the fields h, hh, H, HH, m, mm, s, ss and characters that
// are not letters or quotes, so that FormatPlainTime writes what QLocale writes.
bool IsPlainTimeFormat(const QString &format) {
  // Steps a whole run at a time, so "hh:mm" is read as the field hh, the character ":" and the
  // field mm.
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format.at(i);
    const qsizetype run = RunAt(format, i);
    const bool field = c == u'h' || c == u'H' || c == u'm' || c == u's';
    // A field of three or more letters ("hhh"), any other letter (such as an AM/PM marker) or a
    // quote rejects the format and leaves the writing to QLocale.
    if (field ? run > 2 : (c.isLetter() || c == u'\'')) return false;
    i += run;
  }
  return true;
}

// `time` in a plain format (IsPlainTimeFormat) with Latin digits: a log line per file asks for
// it, and QLocale parses the format anew each time.
QString FormatPlainTime(const QString &format, const QTime &time) {
  QString text;
  text.reserve(format.size() + 2);
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format.at(i);
    const qsizetype run = RunAt(format, i);
    int value = -1;
    // h and H both give the 24-hour hour, which matches QLocale only because a plain format has no
    // AM/PM marker.
    if (c == u'h' || c == u'H') value = time.hour();
    else if (c == u'm') value = time.minute();
    else if (c == u's') value = time.second();
    if (value < 0) {
      // Any other character is copied as a whole run.
      text.append(format.constData() + i, run);
    } else {
      // A one-letter field writes one digit below 10: 7 gives "7" under h and "07" under hh, while
      // 23 gives "23" under either.
      if (run == 2 || value >= 10) text.append(QChar(u'0' + value / 10));
      text.append(QChar(u'0' + value % 10));
    }
    i += run;
  }
  return text;
}

}  // namespace

QString LongTimeText(const QLocale &locale, const QTime &time) {
  // The format asks the system's locale each time: a run formats thousands of times, so the
  // last locale's format is kept, and a plain one is written here.
  thread_local QLocale formatLocale;
  thread_local QString format;
  thread_local bool plain = false;
  // An empty format also means "not yet computed", so a locale whose stripped format is empty is
  // recomputed on every call. thread_local gives each thread its own cache.
  if (format.isEmpty() || !(formatLocale == locale)) {
    // Removes a whole word of t letters together with the whitespace before it: "HH:mm:ss t"
    // becomes "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral(R"(\s*\bt+\b)"));
    format = locale.timeFormat(QLocale::LongFormat);
    format.remove(zone);
    format = format.trimmed();
    formatLocale = locale;
    // The fast path also needs the locale's zero digit to be "0", because FormatPlainTime writes
    // Latin digits.
    plain = IsPlainTimeFormat(format) && locale.zeroDigit() == QStringLiteral("0");
  }
  // An invalid time always goes to QLocale.
  if (plain && time.isValid()) return FormatPlainTime(format, time);
  return locale.toString(time, format);
}

QString EvaluationMessage(const QString &text, const QString &expanded) {
  // The text is inserted as it is, so any quotes inside it show unchanged.
  return QLatin1Char('"') + text + QStringLiteral("\" evaluates to:\n\n") + expanded;
}

}  // namespace pelmar
