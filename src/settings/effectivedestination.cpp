/*
 * Works out where a run writes its copy and rotates the generation names before a run.
 * VariationText turns the variation mode, a date shifted back by DateOffset, the locale and the
 * environment into a text. ComputeEffectiveDestination inserts that text in front of the archive
 * extension when the archive carries the variation, and otherwise appends it to the destination
 * directory as a subdirectory. RotateDestinationGenerations renames existing generations using the
 * same layout, base + stem + " " + word + extension or base + word. That layout matches the
 * "Grandson" name the generations variation produces.
 */
#include "settings/effectivedestination.h"

#include <QFileInfo>

#include "platform/clock.h"
#include "platform/dirsep.h"
#include "platform/environment.h"
#include "platform/filecopy.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

bool PathExists(const QString &path) {
  const QFileInfo info(path);
  // exists() follows links, so a dangling symlink reports false; isSymLink keeps such a name
  // counted as taken.
  return info.exists() || info.isSymLink();
}

// Renames from to to unless to exists; true on success. The platform's rename never replaces,
// so a name that appears meanwhile is not overwritten either.
bool RenameIfFree(const QString &from, const QString &to) {
  if (!PathExists(from) || PathExists(to)) return false;
  // The result of RenameNoReplace is negated: a false (zero) result counts as a successful rename.
  return !RenameNoReplace(from, to);
}

}  // namespace

QString WithoutNameBreakers(QString text) {
  static const QString breakers = QStringLiteral("\\/:*?\"<>|");
  text.removeIf([](QChar c) { return breakers.contains(c); });
  return text;
}

QString VariationUserName(const cEnvironment &environment) {
  QString name = environment.Get(QStringLiteral("USERNAME"));
  // USER is consulted only when USERNAME is empty or unset.
  if (name.isEmpty()) name = environment.Get(QStringLiteral("USER"));
  return name.isEmpty() ? QStringLiteral("Unknown user") : name;
}

QString VariationText(std::uint8_t variation, const QDate &today, const QLocale &locale,
                      const QString &longDateFormat, const cEnvironment &environment) {
  switch (variation) {
    case kVariationDate:
      return WithoutNameBreakers(longDateFormat.isEmpty()
                                     ? locale.toString(today, QLocale::LongFormat)
                                     : locale.toString(today, longDateFormat));
    case kVariationWeekday:
      return WithoutNameBreakers(locale.dayName(today.dayOfWeek(), QLocale::LongFormat));
    case kVariationEvenOdd:
      // A nonzero remainder means odd: the 15th gives "Odd", the 16th "Even".
      return today.day() % 2 ? QStringLiteral("Odd") : QStringLiteral("Even");
    case kVariationGenerations: return QStringLiteral("Grandson");
    case kVariationUserName: return VariationUserName(environment);
    default: return {};
  }
}

QString ArchiveExtension(const QString &name) {
  const qsizetype lastSeparator = name.lastIndexOf(QChar(kDirSep));
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // Both indexes are -1 when there is neither a dot nor a separator, so nothing is returned.
  // "dir.v1/backup" gives "" because the dot lies before the separator, and "a.tar.gz" gives
  // ".gz".
  return dot > lastSeparator ? name.mid(dot) : QString();
}

QString InsertBeforeExtension(const QString &name, const QString &insert) {
  const QString extension = ArchiveExtension(name);
  // "Backup.zip" with " Monday" becomes "Backup Monday.zip"; "Backup" becomes "Backup Monday".
  return name.left(name.size() - extension.size()) + insert + extension;
}

int RotateGenerations(const QString &base, const QString &prefix, const QString &suffix) {
  // Each successful rename adds one to the count.
  auto path = [&](const char *word) { return base + prefix + QLatin1String(word) + suffix; };
  int renames = 0;
  // The order frees each name before it is reused. With Father, Son and Grandson present, Father
  // goes to Grandfather, Son to Father and Grandson to Son. The old Father then ends up as
  // Grandson, the slot the next run writes into.
  renames += RenameIfFree(path("Father"), path("Grandfather"));
  renames += RenameIfFree(path("Son"), path("Father"));
  renames += RenameIfFree(path("Grandson"), path("Son"));
  renames += RenameIfFree(path("Grandfather"), path("Grandson"));
  return renames;
}

void cParameters::RotateDestinationGenerations() {
  // FTP destinations are never rotated.
  if (Variation != kVariationGenerations || DestType == kDestFtp) return;
  // Only an absolute base is rotated: a relative one would rename below the working directory.
  const QString base = joinDrive(RunDestDrive, RunDestDirectory);
  if (!base.startsWith(QChar(kDirSep))) return;
  if (DestType == kDestZip && ZipAddVariation) {
    const QString extension = ArchiveExtension(RunDestZipName);
    const QString stem = RunDestZipName.left(RunDestZipName.size() - extension.size());
    RotateGenerations(base, stem + QLatin1Char(' '), extension);
  } else {
    RotateGenerations(base, {}, {});
  }
}

void cParameters::ComputeEffectiveDestination() {
  EffectiveDestDir = RunDestDirectory;
  EffectiveZipName = RunDestZipName;
  if (Variation == kVariationFixed) return;

  // DateOffset is in days: with 0.5 the clock is moved back 43,200,000 ms. A run at 11:00 then
  // counts as the previous day.
  const qint64 offsetMs = qint64(DateOffset * 86400.0 * 1000.0);
  const QDate today = Clock->Now().addMSecs(-offsetMs).date();
  const QString text = VariationText(Variation, today, Locale, LongDateFormat, *Env);
  if (DestType == kDestZip && ZipAddVariation)
    EffectiveZipName = InsertBeforeExtension(RunDestZipName, QLatin1Char(' ') + text);
  else
    EffectiveDestDir = RunDestDirectory + text + QChar(kDirSep);
}

}  // namespace pelmar
