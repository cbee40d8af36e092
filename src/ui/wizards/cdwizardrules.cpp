/*
 * Implements the wizard rules that need no window: page captions, the optical mount points
 * offered, the drive check, and the three disc tests with their closing verdict. cDiscTester
 * carries the only state, the drive and the path of the test file it created. Write sets that path
 * and Delete clears it, so Delete succeeds only after a Write that created a file. DiscResults
 * turns the three steps into verdicts and a closing text, and CdWizardResultDrive decides what the
 * confirmed wizard hands back.
 */
#include "ui/wizards/cdwizardrules.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "engine/search/namerules.h"
#include "log/errordescription.h"
#include "platform/dirsep.h"
#include "platform/freespace.h"
#include "platform/mounts.h"
#include "settings/variables.h"

namespace pelmar {

namespace {

// A name may be taken by a file, a directory or a link (also one that points nowhere).
bool NameTaken(const QString &path) {
  // QFileInfo::exists follows links, so a link whose target is gone reports false; isSymLink
  // catches that case so the name still counts as taken.
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

// Adds the separator only when the drive lacks a trailing one, so a mount point given with or
// without it yields exactly one separator before the name.
QString InRoot(const QString &drive, const QString &name) {
  return drive.endsWith(QChar(kDirSep)) ? drive + name : drive + QChar(kDirSep) + name;
}

// Write tries attempts 1 to 99, that is the plain name and then "Pelmar Test 2.txt" up to "Pelmar
// Test 99.txt", before giving up.
constexpr int kMostTestFileAttempts = 99;

}  // namespace

QString CdPageCaption(int page) {
  static const char *const kCaptions[kCdPageCount] = {"Welcome!",        "Select Drive",    "Preparations",
                                                      "Test 1: Read",    "Test 2: Write",   "Test 3: Delete",
                                                      "Results"};
  // Any page outside 0 to kCdPageCount - 1 gets an empty caption instead of a read past the table.
  return page >= 0 && page < kCdPageCount ? QString::fromLatin1(kCaptions[page]) : QString();
}

QStringList OpticalDrives(const QList<cMount> &mounts) {
  QStringList drives;
  // Only mounts typed CdRom count, kept in the table's order.
  for (const cMount &mount : mounts)
    if (mount.type == eDriveType::CdRom) drives << mount.mountPoint;
  return drives;
}

cDriveCheck CheckCdDrive(const QString &typed, const std::function<QString(const QString &)> &expand) {
  cDriveCheck check;
  // The typed text is trimmed and put in drive form before expansion; an expansion that yields
  // nothing is invalid without asking IsValidDriveName.
  check.Drive = DriveForm(typed.trimmed());
  check.Expanded = expand(check.Drive);
  check.Valid = !check.Expanded.isEmpty() && IsValidDriveName(check.Expanded, true);
  return check;
}

QString DiscTestFileName(int attempt) {
  // Attempt 1 (or less) gives the plain name; attempt 3 gives "Pelmar Test 3.txt".
  return attempt <= 1 ? QStringLiteral("Pelmar Test.txt") : QStringLiteral("Pelmar Test %1.txt").arg(attempt);
}

cDiscTestStep cDiscTester::Read() {
  const cFreeSpace space = ReadFreeSpace(m_drive);
  // A negative byte count marks failure. Example: 5,242,880 free bytes give 5242880 / 1048576 =
  // 5.000, shown as "5.000 MB free" with the locale's decimal mark.
  if (space.Bytes >= 0)
    return {true, true, QLocale().toString(double(space.Bytes) / 1048576.0, 'f', 3) + QStringLiteral(" MB free")};
  // Done is true even on failure; the drive's error code is described when one was given, else a
  // fixed text is used.
  return {true, false, space.Code ? ErrorDescription(space.Code) : QStringLiteral("The free space cannot be read.")};
}

cDiscTestStep cDiscTester::Write() {
  // A test repeated (after Back) first takes away its own earlier file, so none is left over.
  if (!m_testFile.isEmpty()) QFile::remove(m_testFile);
  // Cleared before the loop, so a failed open below leaves no stale path for Delete to act on.
  m_testFile.clear();
  for (int attempt = 1; attempt <= kMostTestFileAttempts; ++attempt) {
    const QString path = InRoot(m_drive, DiscTestFileName(attempt));
    // Taken names, dangling links included, are skipped and never overwritten.
    if (NameTaken(path)) continue;
    QFile file(path);
    // NewOnly: the file is created or the test fails; a file that appeared meanwhile stays.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return {true, false, file.errorString()};
    // Recorded before writing, so a file that was created but not fully written is still removed
    // by a later Write or Delete.
    m_testFile = path;
    if (file.write("!", 1) != 1 || !file.flush()) {
      const QString failure = file.errorString();
      return {true, false, failure};
    }
    file.close();
    // close() flushes the file; an error reported there also fails the test, while the file stays
    // recorded.
    if (file.error() != QFileDevice::NoError) return {true, false, file.errorString()};
    return {true, true, QStringLiteral("File \"%1\" written.").arg(path)};
  }
  // Reached only when all 99 names are taken.
  return {true, false, QStringLiteral("Every name for the test file is taken.")};
}

cDiscTestStep cDiscTester::Delete() {
  if (m_testFile.isEmpty()) return {true, false, QStringLiteral("No test file was written.")};
  QFile file(m_testFile);
  // On failure the path is kept, so a later Delete can try again.
  if (!file.remove()) return {true, false, file.errorString()};
  const QString removed = m_testFile;
  m_testFile.clear();
  return {true, true, QStringLiteral("File \"%1\" deleted.").arg(removed)};
}

cDiscResults DiscResults(const cDiscTestStep &read, const cDiscTestStep &write, const cDiscTestStep &remove) {
  cDiscResults results;
  // One verdict per step, in the order read, write, delete.
  for (const cDiscTestStep *step : {&read, &write, &remove})
    results.Verdicts << (step->Passed ? QStringLiteral("passed") : QStringLiteral("failed"));
  results.AllPassed = read.Passed && write.Passed && remove.Passed;
  results.Text = results.AllPassed
                     ? QStringLiteral("Congratulations, your writer has passed all tests!\r\rFrom now on you can write to "
                                      "CDs, DVDs and Blu-rays with Pelmar.")
                     : QStringLiteral("I'm sorry, your writer has failed.\r\rPlease consult your writing software's "
                                      "documentation on how to install packet writing, or contact its manufacturer's "
                                      "support.");
  return results;
}

QString CdWizardResultDrive(bool confirmed, bool setAsDestination, const QString &drive) {
  // Empty unless the wizard was confirmed and the box ticked; a confirmed wizard with the box
  // cleared also hands back nothing.
  return confirmed && setAsDestination ? drive : QString();
}

}  // namespace pelmar
