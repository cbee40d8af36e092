#include "settings/optionsfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include "platform/dirsep.h"
#include "platform/userdirs.h"
#include "settings/commandline.h"

namespace pelmar {
namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString WithTrailingSeparator(const QString &folder) {
  if (folder.isEmpty() || folder.endsWith(QChar(kDirSep))) return folder;
  return folder + QChar(kDirSep);
}

QString VendorFolderIn(const QString &folder) {
  if (folder.isEmpty()) return {};
  return WithTrailingSeparator(folder) + kVendorFolderName.toString() + QChar(kDirSep);
}

// Copies `source` to `target` when the source is a file and the target does not exist yet; the
// target is created exclusively (never through an existing name or link) with mode 0600.
bool CopyWithoutOverwrite(const QString &source, const QString &target) {
  if (source.isEmpty() || !QFileInfo(source).isFile()) return false;
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) return false;
  if (out.write(bytes) != bytes.size() || !out.flush()) {
    out.close();
    out.remove();
    return false;
  }
  return true;
}

bool Exists(const QString &path) { return QFileInfo::exists(path); }

// Of the files "Pelmar50.ini" and "Pelmar6.ini" in the sub-folders "Pelm*" of `parent`, the one
// written last (the first found wins a tie); empty when there is none.
QString NewestOlderOptionsFile(const QString &parent) {
  const QStringList folders = QDir(parent).entryList({QStringLiteral("Pelm*")},
                                                     QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  QString newest;
  QDateTime newestTime;
  for (const QString &folder : folders) {
    for (QStringView name : {kOlderOptionsFileName, kOptionsFileName}) {
      const QFileInfo info(QDir(parent).filePath(folder) + QChar(kDirSep) + name.toString());
      if (!info.isFile()) continue;
      const QDateTime written = info.lastModified();
      if (newest.isEmpty() || written > newestTime) {
        newest = info.filePath();
        newestTime = written;
      }
    }
  }
  return newest;
}

// Windows-1252 code points of the bytes 0x80 to 0x9F; the other bytes equal their code points.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeCp1252(const QByteArray &bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    text[i] = QChar(byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : char16_t(byte));
  }
  return text;
}

// Text of a file by its byte-order mark: UTF-16 of either order, UTF-8; without a mark UTF-8
// when the bytes are valid UTF-8, else Windows-1252.
QString DecodeText(const QByteArray &bytes) {
  if (bytes.startsWith("\xFF\xFE"))
    return QStringDecoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless)(bytes.mid(2));
  if (bytes.startsWith("\xFE\xFF"))
    return QStringDecoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless)(bytes.mid(2));
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)(bytes.mid(3));
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8(bytes);
  return utf8.hasError() ? DecodeCp1252(bytes) : text;
}

// UTF-16 LE with a byte-order mark; every line (the last one included) ends with CR LF.
QByteArray EncodeUtf16Lines(const QString &text) {
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  QStringList lines = normalised.split(u'\n');
  if (lines.last().isEmpty()) lines.removeLast();  // a final line end opens no further line
  QString out;
  for (const QString &line : lines) out += line + QStringLiteral("\r\n");
  QByteArray bytes("\xFF\xFE", 2);
  bytes.append(reinterpret_cast<const char *>(out.utf16()), out.size() * 2);
  return bytes;
}

// Replaces `path` by `bytes` through a temporary file in the same folder, with mode 0600.
bool WriteReplacing(const QString &path, const QByteArray &bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.setPermissions(kOwnerOnly);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace

bool IsPortableProgram(const QString &programFilePath) {
  return QFileInfo(programFilePath).fileName() == kPortableProgramName;
}

QString UserOptionsFolder(const cEnvironment &env) { return VendorFolderIn(ConfigHomeFolder(env)); }

QString DocumentsOptionsFolder(const cEnvironment &env) {
  return VendorFolderIn(UserDirectory(env, QStringLiteral("DOCUMENTS")));
}

QString ProgramFolder(const QString &programFilePath) {
  if (programFilePath.isEmpty()) return {};
  return WithTrailingSeparator(QFileInfo(programFilePath).absolutePath());
}

QString ChooseOptionsFolder(const QStringList &arguments, const QString &programFilePath,
                            const cEnvironment &env) {
  if (IsSwitchGiven(arguments, kSwitchIni3)) return DocumentsOptionsFolder(env);
  if (IsPortableProgram(programFilePath) || IsSwitchGiven(arguments, kSwitchIni2))
    return ProgramFolder(programFilePath);
  // "/ini1" and the default differ only on systems with an all-users data folder.
  return UserOptionsFolder(env);
}

bool ForceDirectories(const QString &path) {
  if (!path.startsWith(QChar(kDirSep))) return false;
  const QStringList components = path.split(QChar(kDirSep), Qt::SkipEmptyParts);
  QString level;
  for (const QString &component : components) {
    level += QChar(kDirSep) + component;
    const QFileInfo info(level);
    if (info.isDir()) continue;
    if (info.exists() || info.isSymLink() || !QDir().mkdir(level)) return false;
  }
  return true;
}

void MigrateOptionsFile(const QString &optionsFile, const QStringList &arguments,
                        const QString &programFilePath, const cEnvironment &env) {
  const bool ini1 = IsSwitchGiven(arguments, kSwitchIni1);
  const bool ini2 = IsSwitchGiven(arguments, kSwitchIni2);
  const bool ini3 = IsSwitchGiven(arguments, kSwitchIni3);
  // The all-users and the per-user data folder are the same folder here, so the first two
  // candidates coincide; each later candidate is tried only while the file is still missing.
  const struct { bool use; QString folder; } candidates[] = {
      {ini1 || ini2 || ini3, UserOptionsFolder(env)},
      {!ini1, UserOptionsFolder(env)},
      {!ini2, ProgramFolder(programFilePath)},
      {!ini3, DocumentsOptionsFolder(env)},
      {true, WithTrailingSeparator(UserDirectory(env, QStringLiteral("DOCUMENTS")))},
  };
  for (const auto &candidate : candidates) {
    if (Exists(optionsFile)) return;
    // A folder the environment cannot name is skipped, never read relative to the working directory.
    if (!candidate.use || candidate.folder.isEmpty()) continue;
    const QString source = candidate.folder + kOptionsFileName.toString();
    if (source != optionsFile) CopyWithoutOverwrite(source, optionsFile);
  }
  if (Exists(optionsFile)) return;
  // Older versions kept their options in sibling folders of the options folder.
  const QString parent = QFileInfo(QFileInfo(optionsFile).absolutePath()).absolutePath();
  CopyWithoutOverwrite(NewestOlderOptionsFile(parent), optionsFile);
}

bool EnsureUtf16OptionsFile(const QString &optionsFile) {
  QFile file(optionsFile);
  if (!file.exists() && !QFileInfo(optionsFile).isSymLink()) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) return false;
    return file.write("\xFF\xFE", 2) == 2 && file.flush();
  }
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  file.close();
  if (bytes.startsWith("\xFF\xFE")) return true;
  return WriteReplacing(optionsFile, EncodeUtf16Lines(DecodeText(bytes)));
}

}  // namespace pelmar
