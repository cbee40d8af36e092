/*
 * Formats the texts of the main window's information panel: file name, folder, last write and last
 * successful run, using the parameters' locale and long date format.
 */
#include "ui/shell/fileinfo.h"

#include <QFileInfo>

#include "platform/filetime.h"
#include "settings/parameters.h"

namespace pelmar {

QString OnDateAtTime(const cParameters &p, const QDateTime &when) {
  // An empty LongDateFormat falls back to the locale's own long date format.
  const QString date = p.LongDateFormat.isEmpty() ? p.Locale.toString(when.date(), QLocale::LongFormat)
                                                  : p.Locale.toString(when.date(), p.LongDateFormat);
  return QStringLiteral("on ") + date + QStringLiteral(" at ") + p.Locale.toString(when.time(), QLocale::ShortFormat);
}

QString LastRunText(const cParameters &p, std::uint64_t lastRun) {
  // Any file time before 1 January 1980, including zero, counts as never run.
  if (lastRun < FileTimeFromFields(QDate(1980, 1, 1))) return QStringLiteral("none so far");
  return OnDateAtTime(p, FileTimeToFields(lastRun));
}

cFileInfoTexts FileInfoTexts(const cParameters &p, const QDateTime &lastWrite, std::uint64_t lastRun) {
  cFileInfoTexts texts;
  // An untitled file keeps "-" in all four fields.
  if (p.Untitled) return texts;
  const QFileInfo info(p.CurrentFileName);
  texts.FileName = info.fileName();
  texts.Location = info.path();
  if (lastWrite.isValid()) texts.Modification = OnDateAtTime(p, lastWrite);
  texts.LastRun = LastRunText(p, lastRun);
  return texts;
}

}  // namespace pelmar
