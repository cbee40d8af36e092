// Variables in paths, names and commands: a name between percent signs ("%DAYOFWEEK%",
// "%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%Pelmar Log.txt") that is replaced by its value when the
// text is used, never when it is stored.
//
// How names map onto this system:
// - A drive is an absolute directory, normally a mount point: "/" or a path without a trailing
//   separator. The drive part of a path is the longest mount point that is a prefix of it
//   (MountPointOf), so "/home/anna/Documents" on a machine that mounts only "/" has the drive
//   "/" and the directory "/home/anna/Documents/".
// - Drive types and labels come from the mount table (cMountTable); drives are counted in the
//   order of their mount points, and only mounts of the wanted type count. A label matches
//   ignoring letter case; an empty label matches no drive.
// - MYDOCS_* and DESKTOP_* are the XDG documents and desktop folders; PELMAR_* the directory of
//   the running program; PROGRAMS_* "/usr/bin"; WIN_* are empty. COMMON_APPDATA is the user's
//   configuration folder, COMMON_DOCUMENTS and COMMON_DESKTOPDIRECTORY the XDG documents and
//   desktop folders, each with a trailing separator. APPDATA, when the environment has no such
//   variable, is the configuration folder without a trailing separator. A folder that cannot be
//   found gives empty values.
// - NETCOMPUTER is the host name up to its first dot; NETUSER the login name.
// - Any other name is looked up in the environment as written and then upper-cased (Linux
//   names are case-sensitive, the names of the table are not).
// - When a value is put next to a separator that it also begins or ends with, one of the two is
//   dropped, so "%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%" gives "/home/anna/Documents/" and not a
//   doubled separator when the drive is "/".
//
// Expansion always ends. Each replacement is one step of a budget (kMaxReplacements) shared by
// the nested expansions that some names need (the four functions, the label of
// DRIVE_WITH_LABEL); when the budget is spent, or the text has grown beyond kMaxExpandedLength,
// the remaining references stay in the text as they are. A self-referring environment variable
// ("X=%X%") therefore gives a text that still holds "%X%".
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace pelmar {

class cClock;
class cEnvironment;
class cMountTable;
class cUserInfo;
class cParameters;

// The names offered by the insert menus, in menu order; names ending in "()" are functions.
extern const QStringList kVariableMenuNames;

// The services the values come from. Not owned; they must outlive every cVariables using them.
struct cVariableSources {
  const cClock *clock = nullptr;
  const cEnvironment *environment = nullptr;
  const cMountTable *mounts = nullptr;
  const cUserInfo *user = nullptr;
  QLocale locale = QLocale::system();  // month and day names, date and time formats
  QString longDateFormat;              // the user's long date format; empty: the locale's
};

// The process's real services (system clock, process environment, mount table, user info).
const cVariableSources &SystemVariableSources();

// The settings that some names read.
struct cVariableSettings {
  double DateOffset = 0;    // days subtracted from today's date (never from the time of day)
  QString ProfileFileName;  // PROFILE
  QString DiskLabel;        // DRIVE_WITH_LABEL (expanded itself first)
  QString AlternativeLabel; // DRIVE_WITH_ALTERNATIVE_LABEL (expanded itself first)
  QString CurrentLogFile;   // LOGFILE
  QString LogFileName;      // LOGFILE when CurrentLogFile is empty: the log's FileName ...
  bool LogDaily = false;    // ... and whether the date is added to it
};

constexpr int kMaxReplacements = 256;
constexpr int kMaxExpandedLength = 65536;
// The closing percent sign must follow within this many characters of the opening one.
constexpr int kVariableNameWindow = 260;

class cVariables {
 public:
  cVariables(const cVariableSources &sources, cVariableSettings settings);

  // Replaces every reference: finds the first "%" and the next "%" within kVariableNameWindow
  // characters, replaces both and the name between them by the name's value, and starts again
  // from the beginning, so values that hold references are expanded too. Stops when no such
  // pair is left or the budget is spent (see above). An unknown name gives an empty value, so
  // "%%" disappears and "50% and 60%" loses "% and 60%". Never fails.
  QString ExpandVariables(const QString &text) const;

  // The value of one name (without percent signs, any letter case), as a reference to it
  // would be replaced by, before its own references are expanded. The menus' constants use it.
  QString Value(const QString &name) const;

 private:
  struct cBudget {
    int left = kMaxReplacements;
  };
  QString Expand(QString text, cBudget &budget) const;
  QString Evaluate(const QString &name, cBudget &budget) const;
  bool EvaluateFunction(const QString &name, cBudget &budget, QString *value) const;
  bool EvaluateDate(const QString &upper, QString *value) const;
  bool EvaluateDrive(const QString &upper, cBudget &budget, QString *value) const;
  bool EvaluateFolder(const QString &upper, QString *value) const;
  QString DriveWithLabel(const QString &label, cBudget &budget) const;
  QString LogFile() const;
  QString LongDate(const QDate &date) const;
  QDate Today() const;

  cVariableSources m_sources;
  cVariableSettings m_settings;
};

// The variable settings of a settings object (its DateOffset, ProfileFileName, labels and log
// name).
cVariableSettings VariableSettingsOf(const cParameters &parameters);

// Expands with the clock, environment, locale and long date format of `parameters`, the
// system's mount table and user information, and the settings of `parameters`.
QString ExpandVariables(const QString &text, const cParameters &parameters);

// `text` without any occurrence of `reference` (such as "%LOGFILE%"), compared ignoring case
// as names are.
QString RemoveVariable(const QString &text, const QString &reference);

// True when the text holds a "%" followed, at least two characters later, by another "%".
bool ContainsVariable(const QString &text);

// The drive form of a drive: unchanged when it is empty or holds a variable; otherwise with a
// leading separator, doubled separators reduced to one and no trailing separator unless it is
// the root "/".
QString DriveForm(const QString &drive);

// The directory form of a path without its drive: "" becomes "/"; unless it holds a variable,
// "\" becomes "/", a leading "/" is added, a trailing "/" is added when the path has no "*" or
// "?", and doubled separators are reduced to one.
QString DirectoryForm(const QString &path);

// The long time format of the locale without its time-zone name, as the clock of a desktop
// shows it ("3:05:07 PM").
QString LongTimeText(const QLocale &locale, const QTime &time);

// The body of the evaluation message: the text in double quotes, " evaluates to:", an empty
// line and the expanded text.
QString EvaluationMessage(const QString &text, const QString &expanded);

}  // namespace pelmar
