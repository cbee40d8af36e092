/*
 * Creates, prints and changes profile and batch files from the command line. Each command applies
 * UseCliOptionsFile to a cParameters, loads the file into it, changes it in memory and writes it
 * back with Save only when every step succeeded, so a failed step leaves the file as it was. Read
 * and write failures and bad arguments are reported through FailUsage and give kExitUsage. A batch
 * file's Profiles list is three parallel lists (drives, directories, file names), which this file
 * always adds to and deletes from together at the same index.
 */
#include "console/editcommands.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include "console/clicommands.h"
#include "console/optionscommand.h"
#include "console/settingforms.h"
#include "engine/showreport.h"
#include "platform/dirsep.h"
#include "platform/mounts.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"
#include "settings/settingsfile.h"

namespace pelmar {
namespace {

const QString kProfilesList = QStringLiteral("Profiles");

// Reports a failure itself and returns false; callers then return kExitUsage without a second
// message.
bool Load(cParameters &p, const QString &path, QTextStream &err) {
  cError failure;
  if (ReadFile(p, path, &failure)) return true;
  FailUsage(err, QStringLiteral("cannot read %1: %2").arg(path, FailureText(failure)));
  return false;
}

// Returns the exit code directly: 0 when written, kExitUsage after the message.
int Save(cParameters &p, const QString &path, QTextStream &err) {
  cError failure;
  if (WriteFile(p, path, &failure)) return 0;
  return FailUsage(err, QStringLiteral("cannot write %1: %2").arg(path, FailureText(failure)));
}

// The drive of an absolute directory: the longest mount point that contains it.
QString DriveOf(const QString &directory) {
  // Starting at the root means a directory under no listed mount gets the root. With mounts "/"
  // and "/home", "/home/anna/x" gives "/home", while "/homework" stays "/", because a separator
  // must follow the point.
  QString best = QString(kDirSep);
  for (const cMount &mount : cSystemMountTable().Mounts()) {
    const QString &point = mount.mountPoint;
    if (point.size() > best.size() && (directory == point || directory.startsWith(point + kDirSep)))
      best = point;
  }
  return best;
}

// A batch entry for a typed profile path: drive, directory (with leading and trailing
// separator) and the name without extension plus ".pel". A path holding a variable is kept
// as typed, all of it in the file name, to be expanded when the batch runs.
void SplitProfilePath(const QString &typed, QString &drive, QString &directory, QString &name) {
  // A '%' anywhere keeps the whole text as the name, with an empty drive and directory.
  if (typed.contains(u'%')) {
    drive.clear(), directory.clear(), name = typed;
    return;
  }
  // Relative paths are taken from the current directory, foreign separators are turned, and "."
  // and ".." are removed. For example, "Jobs/Daily.PEL" typed in /home/anna with a mount at /home
  // gives drive "/home", directory "/anna/Jobs/" and name "Daily.pel"; on the root drive the
  // directory keeps the whole path.
  const QFileInfo info(QDir::cleanPath(QDir::current().absoluteFilePath(
      QString(typed).replace(QChar(kForeignDirSep), QChar(kDirSep)))));
  const QString dir = info.absolutePath();
  drive = DriveOf(dir);
  directory = drive == QString(kDirSep) ? dir : dir.mid(drive.size());
  if (!directory.endsWith(QChar(kDirSep))) directory += kDirSep;
  if (!directory.startsWith(QChar(kDirSep))) directory.prepend(kDirSep);
  name = info.completeBaseName() + QStringLiteral(".pel");
}

bool EditProfiles(cBatchProfiles &profiles, bool add, const QStringList &entry, QString &problem) {
  QString drive, directory, name;
  SplitProfilePath(entry.value(0), drive, directory, name);
  if (add) {
    bool ok = true;
    // A missing condition means 0; a non-number or a value outside 0..2 is rejected before any
    // list changes.
    const int condition = entry.size() > 1 ? entry[1].toInt(&ok) : 0;
    if (!ok || condition < 0 || condition > 2) {
      problem = QStringLiteral("the continue condition needs 0, 1 or 2");
      return false;
    }
    profiles.Drives.Add(drive), profiles.Directories.Add(directory);
    profiles.FileNames.Add(name, condition);
    return true;
  }
  // An entry matches by its rebuilt full path, or by the typed text equal to the stored name, so
  // an entry kept whole because of a variable is removed by the same text. Only the first match is
  // removed.
  const QString joined = joinDrive(drive, directory) + name;
  for (int i = 0; i < profiles.Count(); ++i) {
    const QString stored = joinDrive(profiles.Drives.Strings(i), profiles.Directories.Strings(i)) +
                           profiles.FileNames[i];
    if (stored == joined || profiles.FileNames[i] == entry.value(0)) {
      profiles.Drives.Delete(i), profiles.Directories.Delete(i), profiles.FileNames.Delete(i);
      return true;
    }
  }
  problem = QStringLiteral("Profiles has no entry \"%1\"").arg(entry.value(0));
  return false;
}

// Applies one NAME=VALUE; false with `problem` set when it cannot.
bool Assign(cParameters &p, const QString &assignment, QString &problem) {
  // A position of 0 or less means no '=' or an empty name. The value is everything after the first
  // '=': "A=b=c" sets A to "b=c", and "A=" gives an empty value for ParseScalar to judge.
  const qsizetype equals = assignment.indexOf(u'=');
  if (equals <= 0) {
    problem = QStringLiteral("\"%1\" is not NAME=VALUE").arg(assignment);
    return false;
  }
  const QString name = assignment.left(equals);
  const cSettingInfo *info = FindFileSetting(p, name);
  if (!info) {
    problem = QStringLiteral("unknown setting %1").arg(name);
    return false;
  }
  QVariant value;
  if (!ParseScalar(*info, assignment.mid(equals + 1), value, problem)) return false;
  if (!SetSettingValue(p, *info, value)) {
    problem = QStringLiteral("%1 cannot take the value \"%2\"").arg(name, assignment.mid(equals + 1));
    return false;
  }
  return true;
}

}  // namespace

int NewCommand(const QStringList &arguments, QTextStream &, QTextStream &err) {
  // --batch may stand anywhere; exactly one other argument, the file, must remain.
  const bool batch = arguments.contains(QStringLiteral("--batch"));
  QStringList files = arguments;
  files.removeAll(QStringLiteral("--batch"));
  if (files.size() != 1) return FailUsage(err, QStringLiteral("usage: pelmar6-cli new FILE [--batch]"));
  // A new file never replaces one that exists: that would lose its settings without a word.
  if (QFileInfo::exists(files[0]) || QFileInfo(files[0]).isSymLink())
    return FailUsage(err, QStringLiteral("%1 already exists").arg(files[0]));
  cParameters p;
  UseCliOptionsFile(p);
  if (batch) {
    p.SetBatchDefaults();
  } else {
    p.SetProfileDefaults();
    p.AddDefaultCompareMask();
  }
  return Save(p, files[0], err);
}

int DumpCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  const bool reveal = arguments.contains(QStringLiteral("--reveal"));
  QStringList files = arguments;
  files.removeAll(QStringLiteral("--reveal"));
  if (files.size() != 1) return FailUsage(err, QStringLiteral("usage: pelmar6-cli dump FILE [--reveal]"));
  cParameters p;
  UseCliOptionsFile(p);
  if (!Load(p, files[0], err)) return kExitUsage;
  out << QString::fromUtf8(QJsonDocument(DumpObject(p, reveal)).toJson(QJsonDocument::Indented));
  return 0;
}

int SetCommand(const QStringList &arguments, QTextStream &, QTextStream &err) {
  if (arguments.size() < 2) return FailUsage(err, QStringLiteral("usage: pelmar6-cli set FILE NAME=VALUE ..."));
  cParameters p;
  UseCliOptionsFile(p);
  if (!Load(p, arguments[0], err)) return kExitUsage;
  QString problem;
  // Assignments are applied in order; the first failure stops without saving, so none of them
  // reaches the file.
  for (const QString &assignment : arguments.mid(1))
    if (!Assign(p, assignment, problem)) return FailUsage(err, problem);
  return Save(p, arguments[0], err);
}

int ListCommand(bool add, const QStringList &arguments, QTextStream &, QTextStream &err) {
  // Only add takes a fourth argument (CONDITION), and only the batch Profiles list accepts it; any
  // other list reports that it takes one entry.
  const qsizetype most = add ? 4 : 3;
  if (arguments.size() < 3 || arguments.size() > most)
    return FailUsage(err, add ? QStringLiteral("usage: pelmar6-cli add FILE LIST ENTRY [CONDITION]")
                         : QStringLiteral("usage: pelmar6-cli remove FILE LIST ENTRY"));
  cParameters p;
  UseCliOptionsFile(p);
  if (!Load(p, arguments[0], err)) return kExitUsage;
  const QString &list = arguments[1];
  QString problem;
  bool done = false;
  // Profiles is special only in batch files; in any other file the name is looked up as an
  // ordinary setting.
  if (p.FileKind == kFileBatch && list == kProfilesList) {
    done = EditProfiles(p.BatchParameters.Profiles, add, arguments.mid(2), problem);
  } else if (const cSettingInfo *info = FindFileSetting(p, list); !info) {
    problem = QStringLiteral("unknown setting %1").arg(list);
  } else if (arguments.size() > 3) {
    problem = QStringLiteral("%1 takes one entry").arg(list);
  } else {
    done = add ? AddListEntry(p, *info, arguments[2], problem) : RemoveListEntry(p, *info, arguments[2], problem);
  }
  return done ? Save(p, arguments[0], err) : FailUsage(err, problem);
}

}  // namespace pelmar
