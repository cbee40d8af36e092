/*
 * Makes a plain copy of a stored file for the key test and for opening destination files.
 * RetrieveFile joins the stored path. When the profile's directory destination compresses or
 * encrypts, it checks the relative path, gets the instance temporary directory, clears an old copy
 * there and copies the stored file through the stored-file chain into the plain file. Failed turns
 * every error into a cRetrieved and reports it when asked. RemoveRetrievedCopy deletes only what
 * RetrieveFile marked as a copy.
 */
#include "engine/destinations/retrievefile.h"

#include <QDir>

#include "engine/destinations/getkey.h"
#include "destinations/storedchain.h"
#include "destinations/copyfile.h"
#include "engine/run/rundestination.h"
#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "platform/directories.h"
#include "platform/dirsep.h"
#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/tempdir.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

constexpr std::uint32_t kBadPathName = 161;

// subPath without a leading separator and with a trailing one, then directory and name.
QString RelativePlainPath(const QString &subPath, const QString &directory, const QString &name) {
  QString sub = subPath;
  while (sub.startsWith(QChar(kDirSep))) sub.remove(0, 1);
  if (!sub.isEmpty() && !sub.endsWith(QChar(kDirSep))) sub += QChar(kDirSep);
  QString dir = directory;
  while (dir.startsWith(QChar(kDirSep))) dir.remove(0, 1);
  return sub + dir + name;
}

// A relative path that stays inside the directory it is joined to.
bool StaysInside(const QString &relative) {
  // An empty path is refused. So is any path with a part exactly "..", even "a/../b", which would
  // stay inside. Empty parts from doubled separators are skipped.
  if (relative.isEmpty()) return false;
  for (const QString &part : relative.split(QChar(kDirSep), Qt::SkipEmptyParts))
    if (part == QLatin1String("..")) return false;
  return true;
}

cRetrieved Failed(cRun &run, const QString &stored, std::uint32_t code, bool noKey, bool showErrors) {
  cRetrieved result;
  result.code = code;
  result.noKey = noKey;
  // No report when no key was obtained: GetKey has already logged why.
  if (showErrors && !noKey) RunReport(run, eReportKey::DIRNOTRETRIEVED, stored, {}, {}, code);
  return result;
}

}  // namespace

cRetrieved RetrieveFile(cRun &run, const QString &root, const QString &subPath, const QString &directory,
                        const QString &name, bool showErrors) {
  cParameters &p = run.P;
  const QString stored = joinDrive(joinDrive(joinDrive(root, subPath), directory), name);
  // Neither transform is on: the stored file is used in place, with code 0 and isCopy false, and
  // nothing else is checked.
  if (!p.DirZlib && !p.DirAes) {
    cRetrieved own;
    own.path = stored;
    return own;
  }
  const QString relative = RelativePlainPath(subPath, directory, name);
  if (!StaysInside(relative)) return Failed(run, stored, kBadPathName, false, showErrors);
  if (!run.TempDirs) return Failed(run, stored, win::kPathNotFound, false, showErrors);
  auto temp = run.TempDirs->GetInstanceTempDir(true);
  // An error without a code becomes path-not-found, so a failure never carries code 0.
  if (!temp) return Failed(run, stored, temp.error().code ? temp.error().code : win::kPathNotFound, false, showErrors);
  const QString plain = joinDrive(*temp, relative);

  // The plain file's directory is created with all its parents.
  const QString plainDirectory = plain.left(plain.lastIndexOf(QChar(kDirSep)));
  if (!QDir().mkpath(plainDirectory)) return Failed(run, stored, win::kPathNotFound, false, showErrors);
  if (IsExistingFile(plain)) {
    // The attributes are cleared before removing, so a read-only copy left by an earlier retrieval
    // does not block its removal.
    SetFileAttributes(plain, 0);
    if (const cError e = RemoveFile(plain)) return Failed(run, stored, e.code, false, showErrors);
  }

  const int compress = p.DirZlib ? 2 : 0;
  const int encrypt = p.DirAes ? 2 : 0;
  // The key is fetched only for an encrypted destination. True from GetKey means no key, which is
  // returned with noKey set.
  if (p.DirAes && GetKey(run)) return Failed(run, stored, 1, true, showErrors);
  std::int64_t size = 0;
  cCopyOptions options;
  options.Compression = eCompression(compress);
  options.Encryption = eEncryption(encrypt);
  // The key length in bits comes from the cache's size, e.g. 32 bytes give 256.
  options.KeyBits = std::int32_t(8 * p.KeyCache.size());
  options.Key = p.KeyCache;
  options.Chains = StoredFileChainFactory(ZlibLevelForRate(p.DirZlibCompression), &run.ErrorTexts);
  options.WriteSizeHeader = false;
  options.ShowProgress = false;
  options.Safe = false;
  options.BufferAuto = p.CopyBufferAuto;
  options.BufferSize = p.CopyBufferSize;
  cRunTransfer transfer(run);
  const std::uint32_t code = CopyFile(stored, plain, size, options, transfer);
  // The options' reference to the key is dropped once the copy is done.
  options.Key.clear();
  if (code != 0) return Failed(run, stored, code, false, showErrors);
  cRetrieved result;
  result.path = plain;
  result.size = size;
  result.isCopy = true;
  return result;
}

void RemoveRetrievedCopy(const cRetrieved &retrieved) {
  if (retrieved.isCopy && !retrieved.path.isEmpty()) RemoveFile(retrieved.path);
}

}  // namespace pelmar
