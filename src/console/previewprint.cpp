/*
 * Builds the console's two forms of a preview from the run behind a cPreviewModel: PreviewJson for
 * scripts and PreviewText for terminals. Both read the same state: the run's candidates in order,
 * and from the parameters the drives, the free and remaining space, the four totals and the bytes
 * to process. They share the helpers for the destination's name and for a candidate's marks, so
 * the marks appear in the same order in both. Only the text form passes outside text through
 * PrintableText; the JSON form keeps paths as they are, since JSON escapes control characters
 * itself.
 */
#include "console/previewprint.h"

#include <QJsonArray>

#include "console/printable.h"

#include "engine/checks/checkfailure.h"
#include "engine/preview/categories.h"
#include "engine/preview/previewmodel.h"
#include "engine/preview/previewtexts.h"
#include "engine/run/run.h"
#include "platform/dirsep.h"
#include "platform/filetime.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// Picks SrcInfo or DestInfo by `side`. A missing file yields only "path" and "exists": false, with
// no size or time.
QJsonObject SideJson(const cRun &run, const cCandidate &c, ePreviewSide side) {
  const cFileInfo &info = side == ePreviewSide::Source ? c.SrcInfo : c.DestInfo;
  QJsonObject o{{"path", SidePath(run, c, side)}, {"exists", info.exists()}};
  if (info.exists()) {
    o.insert("size", double(info.Size));
    o.insert("modified", FileTimeToFields(info.WriteTime).toString(Qt::ISODate));
  }
  return o;
}

// Reads the four marks in a fixed order; for example, SizeDifference and PathTooLong together give
// ["SizeDifference", "PathTooLong"]. Other bits, such as kCopyContent, are not marks.
QJsonArray Marks(std::uint16_t flags) {
  QJsonArray marks;
  if (flags & kDoubleModification) marks.append("DoubleModification");
  if (flags & kSizeDifference) marks.append("SizeDifference");
  if (flags & kPropertiesDiffer) marks.append("PropertiesDiffer");
  if (flags & kPathTooLong) marks.append("PathTooLong");
  return marks;
}

// An unknown figure becomes JSON null rather than a number.
QJsonValue Bytes(std::int64_t value, bool known) { return known ? QJsonValue(double(value)) : QJsonValue(); }

QJsonObject DriveJson(const QString &drive, std::int64_t freeSpace, std::int64_t spaceLeft, const QLocale &locale) {
  // Whether the figures are known depends on freeSpace alone. A negative freeSpace nulls both
  // numbers, even if spaceLeft holds a value, while spaceText is still computed from both.
  const bool known = freeSpace >= 0;
  return {{"drive", drive},
          {"freeSpace", Bytes(freeSpace, known)},
          {"spaceLeft", Bytes(spaceLeft, known)},
          {"spaceText", SpaceLeftText(spaceLeft, freeSpace, locale)}};
}

QString DestinationDrive(const cParameters &p) {
  // An FTP destination is named by its server, as it has no drive.
  if ((p.DestType == kDestFtp)) return p.RunDestServer;
  return p.RunDestDrive;
}

QString SideText(const cRun &run, const cCandidate &c, ePreviewSide side) {
  const cFileInfo &info = side == ePreviewSide::Source ? c.SrcInfo : c.DestInfo;
  const QLocale &locale = run.P.Locale;
  // The plain form is read at a terminal: a name's control characters are shown as '?'.
  QString text = PrintableText(SidePath(run, c, side));
  // A file that exists gets its size and its time in the run's locale; a missing one reads
  // "(none)".
  if (info.exists())
    text += QStringLiteral(" (") + PreviewSize(info.Size, locale) + QStringLiteral(" bytes, ") +
            PreviewDate(info, locale) + u' ' + PreviewTime(info, locale) + u')';
  else
    text += QStringLiteral(" (none)");
  return text;
}

}  // namespace

QJsonObject PreviewJson(const cPreviewModel &model, const QString &profilePath, const cGenerationNote &generation) {
  const cRun &run = model.Run();
  const cParameters &p = run.P;
  QJsonArray actions;
  // Every candidate is listed in the run's order, with nothing filtered out.
  for (const cCandidate &c : run.Candidates) {
    actions.append(QJsonObject{{"category", QString::fromLatin1(CategoryName(c.action()))},
                               {"copyContent", (c.Flags & kCopyContent) != 0},
                               {"marks", Marks(c.Flags)},
                               {"source", SideJson(run, c, ePreviewSide::Source)},
                               {"destination", SideJson(run, c, ePreviewSide::Destination)}});
  }
  const bool ftp = (p.DestType == kDestFtp);
  // For FTP the free space is passed as -1, so both space figures come out null whatever
  // DestSpaceLeft holds.
  QJsonObject destination = DriveJson(DestinationDrive(p), ftp ? -1 : p.DestFreeSpace, p.DestSpaceLeft, p.Locale);
  // The archive's path is the drive joined with the effective destination folder, followed
  // directly by the effective Zip name.
  if (p.DestType == kDestZip) destination.insert("archive", joinDrive(p.RunDestDrive, p.EffectiveDestDir) + p.EffectiveZipName);
  QJsonObject out{{"version", kPreviewJsonVersion},
          {"profile", profilePath},
          {"source", DriveJson(p.RunSrcDrive, p.SrcFreeSpace, p.SrcSpaceLeft, p.Locale)},
          {"destination", destination},
          {"counts", QJsonObject{{"forward", p.TotalForward},
                                 {"skip", p.TotalSkip},
                                 {"delete", p.TotalDelete},
                                 {"backward", p.TotalBackward}}},
          {"bytesToProcess", double(p.BytesToProcess)},
          {"transferText", TransferText(p.BytesToProcess, p.Locale)},
          {"actions", actions}};
  // Present only for rotating generations; "now" is null when the run starts a new Grandson.
  if (generation.Rotates)
    out.insert("generation", QJsonObject{{"name", QStringLiteral("Grandson")},
                                         {"now", generation.Now.isEmpty() ? QJsonValue() : QJsonValue(generation.Now)}});
  return out;
}

QString PreviewText(const cPreviewModel &model, const QString &profilePath, const cGenerationNote &generation) {
  const cRun &run = model.Run();
  const cParameters &p = run.P;
  const QLocale &locale = p.Locale;
  QString out = QStringLiteral("Preview of ") + PrintableText(profilePath) + u'\n';
  // Writes one line per side. The space text follows after two spaces only when SpaceLeftText
  // returns one.
  auto drive = [&](const char *label, const QString &name, std::int64_t freeSpace, std::int64_t left) {
    const QString space = SpaceLeftText(left, freeSpace, locale);
    out += QString::fromLatin1(label) + PrintableText(name) + (space.isEmpty() ? QString() : QStringLiteral("  ") + space) + u'\n';
  };
  drive("Source: ", p.RunSrcDrive, p.SrcFreeSpace, p.SrcSpaceLeft);
  // FTP again gets -1 for free space, matching the JSON form.
  drive("Destination: ", DestinationDrive(p), (p.DestType == kDestFtp) ? -1 : p.DestFreeSpace, p.DestSpaceLeft);
  if (p.DestType == kDestZip) out += QStringLiteral("Archive: ") + PrintableText(joinDrive(p.RunDestDrive, p.EffectiveDestDir) + p.EffectiveZipName) + u'\n';
  if (generation.Rotates)
    out += generation.Now.isEmpty()
               ? QStringLiteral("Generation: the run rotates the generations and writes a new Grandson\n")
               : QStringLiteral("Generation: the run rotates the generations and writes Grandson, now %1\n").arg(PrintableText(generation.Now));
  out += QStringLiteral("Forward %1, Skip %2, Delete %3, Backward %4; %5\n")
             .arg(CountText(p.TotalForward, locale), CountText(p.TotalSkip, locale), CountText(p.TotalDelete, locale),
                  CountText(p.TotalBackward, locale), TransferText(p.BytesToProcess, locale));
  for (const cCandidate &c : run.Candidates) {
    QString marks;
    for (const QJsonValue &mark : Marks(c.Flags)) marks += QStringLiteral(" [") + mark.toString() + u']';
    // Only the text form adds PropertiesOnly, for a Forward or Backward that leaves the content
    // alone; the JSON form shows this as "copyContent": false.
    if ((c.action() == kForward || c.action() == kBackward) && !(c.Flags & kCopyContent))
      marks += QStringLiteral(" [PropertiesOnly]");
    // Each candidate takes three lines: the category with its marks, then the source and the
    // destination, each indented by two spaces.
    out += QStringLiteral("%1%2\n  %3\n  %4\n")
               .arg(QString::fromLatin1(CategoryName(c.action())), marks, SideText(run, c, ePreviewSide::Source),
                    SideText(run, c, ePreviewSide::Destination));
  }
  return out;
}

}  // namespace pelmar
