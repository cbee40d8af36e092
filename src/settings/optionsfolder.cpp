#include "settings/optionsfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/directories.h"
#include "platform/dirsep.h"
#include "platform/safefile.h"
#include "platform/userdirs.h"
#include "settings/commandline.h"
#include "settings/textcodec.h"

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
  const auto content = ReadWholeFile(source);
  if (!content) return false;
  const QByteArray &bytes = *content;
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
    if (info.exists() || info.isSymLink()) return false;
    // Another instance may make the same level at the same moment: what counts is that it is a
    // directory afterwards.
    if (CreateDirectory(level) && !IsExistingDirectory(level)) return false;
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
  const auto bytes = ReadWholeFile(optionsFile);
  if (!bytes) return false;
  if (bytes->startsWith("\xFF\xFE")) return true;
  return WriteTextFile(optionsFile, DecodeLines(*bytes), eFileMode::Private).ok();
}

}  // namespace pelmar
