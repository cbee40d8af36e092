#include "platform/filetypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/safefile.h"

namespace pelmar {

namespace {

// A desktop-entry argument: quoted when it holds anything beyond plain path characters, with
// the characters the quoting rules reserve escaped by a backslash.
QString DesktopEntryArgument(const QString &argument) {
  static const QString kPlain = QStringLiteral("/._-+,:@=");
  bool plain = !argument.isEmpty();
  for (const QChar c : argument)
    if (!c.isLetterOrNumber() && !kPlain.contains(c)) plain = false;
  if (plain) return argument;
  QString quoted;
  for (const QChar c : argument) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    quoted += c;
  }
  // In a desktop file a backslash in a string value is itself escaped, and a percent sign doubled.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
  // A line break or tab taken as it is would end the Exec line and let the rest of the folder's
  // name stand as lines of its own; a string value carries them only as escapes.
  quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  quoted.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
  quoted.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool WriteWhenDifferent(const QString &path, const QString &text) {
  const QByteArray data = text.toUtf8();
  QFile old(path);
  if (old.open(QIODevice::ReadOnly) && old.readAll() == data) return false;
  QDir().mkpath(QFileInfo(path).path());
  return WriteFileSafely(path, data, eFileMode::Normal).ok();
}

void RunTool(const QString &name, const QString &folder) {
  const QString tool = QStandardPaths::findExecutable(name);
  if (!tool.isEmpty()) QProcess::execute(tool, {folder});
}

}  // namespace

QString MimePackageText() {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"%1\">\n"
             "    <comment>Pelmar Profile</comment>\n"
             "    <glob pattern=\"*.pel\"/>\n"
             "  </mime-type>\n"
             "  <mime-type type=\"%2\">\n"
             "    <comment>Pelmar Batch File</comment>\n"
             "    <glob pattern=\"*.pbf\"/>\n"
             "  </mime-type>\n"
             "</mime-info>\n")
      .arg(kProfileMimeType, kBatchMimeType);
}

QString DesktopEntryText(const QString &programPath) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Quindrel Pelmar 6\n"
             "Comment=Back up and synchronise files\n"
             "Exec=%1 %f\n"
             "MimeType=%2;%3;\n"
             "Terminal=false\n"
             "Categories=Utility;Archiving;\n")
      .arg(DesktopEntryArgument(programPath), kProfileMimeType, kBatchMimeType);
}

cFileTypeRegistration RegisterFileTypes(const QString &programPath, const QString &dataHome) {
  const QString home = dataHome.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                          : dataHome;
  cFileTypeRegistration result;
  if (home.isEmpty()) return result;
  const QString mimeFolder = home + QStringLiteral("/mime");
  const QString applications = home + QStringLiteral("/applications");
  result.MimeChanged = WriteWhenDifferent(mimeFolder + QStringLiteral("/packages/pelmar6.xml"), MimePackageText());
  result.DesktopChanged =
      WriteWhenDifferent(applications + QStringLiteral("/pelmar6.desktop"), DesktopEntryText(programPath));
  if (result.MimeChanged) RunTool(QStringLiteral("update-mime-database"), mimeFolder);
  if (result.DesktopChanged) RunTool(QStringLiteral("update-desktop-database"), applications);
  return result;
}

}  // namespace pelmar
