/*
 * Carries out a Zip destination run. Prepare picks and tests the work directory and expands the
 * password. MergeStep and SplitStep move the archive from and to disks through cRunSplitHost.
 * OpenForSearch opens the archive and validates its entries through a cZipLister. Process builds
 * delete, extract and add lists from the run's candidates and applies them in that order, each
 * phase ending in one commit. The single-entry methods serve the verification and preview and
 * commit at once. m_archive, m_lister, m_password and m_workDir are shared by all of them, so an
 * open archive must exist before any entry operation.
 */
#include "engine/destinations/ziprun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "destinations/splitmerge.h"
#include "destinations/zipnames.h"
#include "drives/driveservices.h"
#include "engine/checks/checkfailure.h"
#include "destinations/copyfile.h"
#include "destinations/directorytree.h"
#include "engine/fileops/directoryprocessing.h"
#include "engine/fileops/fileoperations.h"
#include "engine/run/interruption.h"
#include "engine/run/rundestination.h"
#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "log/errordescription.h"
#include "platform/dirsep.h"
#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/fileopcodes.h"
#include "platform/filecopy.h"
#include "platform/fsidentity.h"
#include "platform/mounts.h"
#include "platform/tempdir.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {

namespace {

// Name of the file that Prepare creates and removes again to prove the work directory is writable.
constexpr char kTestFileName[] = "Pelmar Zip Temp Dir Test File";

// Creates every missing level of the absolute directory `path`, logging each one.
void CreateLocalDirectory(cRun &run, const QString &path) {
  // The tree is rooted at "/", so the absolute path is created level by level from the file system
  // root.
  cDirectoryTree root(QStringLiteral("/"), eTimeBase::Utc);
  CreateDirectoryPath(run, root, cRelPath::Directory(path));
}

// The password as the archive's 8-bit text: Latin-1 where every character has one, otherwise
// UTF-8 (Latin-1 would turn every other character into "?", and so many passwords into one).
QByteArray PasswordBytes(const QString &password) {
  // Example: a password of only characters up to U+00FF, such as "Müller", gives one Latin-1 byte
  // per character. A single character above U+00FF, as in Cyrillic text, switches the whole
  // password to UTF-8.
  for (const QChar c : password) {
    if (c.unicode() > 0xFF) return password.toUtf8();
  }
  return password.toLatin1();
}

QString WithSeparator(const QString &dir) {
  // An empty directory stays empty, so callers can still tell that no directory is known.
  return dir.isEmpty() || dir.endsWith(QChar(kDirSep)) ? dir : dir + QChar(kDirSep);
}

// The split and merge of a run: its log, its questions, its drives.
class cRunSplitHost final : public cSplitMergeHost {
 public:
  // Keeps the password for CheckArchive and the job paths for HoldsJobData, for the length of one
  // split or merge.
  cRunSplitHost(cRun &run, QByteArray password, QStringList jobPaths)
      : m_run(run), m_password(std::move(password)), m_jobPaths(std::move(jobPaths)) {}

  void Log(const QString &key, const QStringList &args) override {
    // Only the two SPLITCANNOT keys carry a code, in their second argument. For the others every
    // argument after the first is passed as extra text.
    if (HasCode(key)) RunLog(m_run, key, args.value(0), args.value(1).toUInt());
    else RunLog(m_run, key, args.value(0), 0, args.mid(1));
  }
  int Ask(const QString &key, const QStringList &args) override {
    const cReportRow *row = FindReportRow(key);
    // A key with no report row is answered No.
    if (!row) return kAnswerNo;
    if (HasCode(key)) return RunReport(m_run, row->Key, args.value(0), {}, {}, args.value(1).toUInt());
    // These two keys take numbers, converted from the text arguments; every other key gets its
    // first argument as text.
    if (key == u"SPLITLITTLESPACE") return RunReport(m_run, row->Key, std::int32_t(args.value(0).toInt()));
    if (key == u"SPLITBUFFERERROR")
      return RunReport(m_run, row->Key, std::int32_t(args.value(0).toInt()), std::int32_t(args.value(1).toInt()),
                       std::int32_t(args.value(2).toInt()));
    return RunReport(m_run, row->Key, args.value(0));
  }
  bool InsertDisk(int n, int estimate, const QString &drive) override {
    cInsertDiskRequest request;
    request.profileFileName = m_run.P.ProfileFileName;
    request.disk = n;
    request.estimate = estimate;
    request.drive = drive;
    // The lambda captures this host, so it is valid only while the split or merge that owns the
    // host runs.
    request.freeSpace = [this, drive] { return FreeSpace(drive); };
    // Tray cancel is off only while the disk dialog is modal, and pending messages are processed
    // after it so the window catches up.
    m_run.Ui.SetTrayCancelEnabled(false);
    const bool ok = m_run.Ui.AskInsertDisk(request);
    m_run.Ui.SetTrayCancelEnabled(true);
    m_run.Ui.ProcessMessages();
    return ok;
  }
  void Sound() override {
    const cParameters &p = m_run.P;
    PlayReportSound(m_run.Ui, p.Problem3Sound, p.Problem3Beep, p.Problem3File, p.SyncSounds);
  }
  // Never a disk that holds the job's data (the run still needs it): the parts may have been kept
  // there, or the split drive is not mounted and its path now lies on another disk.
  void Eject(const QString &drive) override {
    if (!HoldsJobData(drive)) RunDrives(m_run).EjectDrive(drive, {});
  }
  std::int64_t FreeSpace(const QString &drive) override { return RunDrives(m_run).GetFreeSpace(drive).Bytes; }
  bool MayErase(const QString &directory) override {
    // Only a removable mount that is not the root and holds no job data may be erased. A directory
    // whose mount point is not found among the mounts may not.
    const QList<cMount> mounts = cSystemMountTable().MountsWithoutLabels();
    const QString mountPoint = MountPointOf(directory, mounts);
    for (const cMount &m : mounts) {
      if (m.mountPoint == mountPoint) return m.type == eDriveType::Removable && mountPoint != u"/" && !HoldsJobData(directory);
    }
    return false;
  }
  bool HoldsJobData(const QString &directory) override {
    const QString identity = FileSystemIdentity(directory);
    // A directory whose file system cannot be identified counts as holding job data, so it is
    // never ejected or erased.
    if (identity.isEmpty()) return true;
    for (const QString &path : m_jobPaths) {
      // Compares file systems, not paths: a split drive path that lies on the source's file system
      // counts as holding job data.
      if (!path.isEmpty() && FileSystemIdentity(path) == identity) return true;
    }
    return false;
  }
  std::uint32_t CheckArchive(const QString &path) override {
    auto archive = cZipArchive::Open(path, false);
    if (!archive) return archive.error().code;
    // The archive is opened without creating it and tested with the run's password.
    return (*archive)->Test(m_password).code;
  }
  void Progress(std::int64_t position, std::int64_t maximum) override { m_run.Ui.InfoProgress(position, maximum); }
  void ProcessMessages() override { m_run.Ui.ProcessMessages(); }
  bool Cancelled() override { return m_run.CancelRun; }
  void Cancel() override { m_run.CancelRun = true; }
  void AddErrors(int count) override { m_run.ErrorCount += count; }
  void CountAutoRetry() override { ++m_run.Counters.AutoRetries; }

 private:
  static bool HasCode(const QString &key) { return key == u"SPLITCANNOTREAD" || key == u"SPLITCANNOTWRITE"; }
  cRun &m_run;
  QByteArray m_password;
  QStringList m_jobPaths;
};

}  // namespace

cZipRun::cZipRun(cRun &run) : m_run(run) {}
cZipRun::~cZipRun() = default;

// The archive's full path: drive joined with the effective destination directory, then the archive
// name.
QString cZipRun::ArchivePath() const {
  return joinDrive(m_run.P.RunDestDrive, m_run.P.EffectiveDestDir) + m_run.P.EffectiveZipName;
}

QString cZipRun::VariationDirectory() const { return m_run.P.EffectiveDestDir; }

// Empty when the run has no temporary directories or none could be made. Prepare and
// RetrieveZipFile treat empty as unavailable.
QString cZipRun::InstanceTempDir() {
  if (m_run.TempDirs) {
    auto dir = m_run.TempDirs->GetInstanceTempDir(true);
    if (dir) return WithSeparator(*dir);
  }
  return {};
}

void cZipRun::Prepare() {
  cParameters &p = m_run.P;
  const QString instance = InstanceTempDir();
  QString work;
  // Mode 0 builds in the archive's own directory, mode 1 in the instance temporary directory, and
  // any other value in the expanded ZipTempLocation.
  switch (p.ZipTempMode) {
    case 0: work = joinDrive(p.RunDestDrive, p.EffectiveDestDir); break;
    case 1: work = instance; break;
    default: work = ExpandForRun(m_run, p.ZipTempLocation); break;
  }
  work = WithSeparator(work);
  // Mode 1 is not checked. For the others, a work path on a network, removable or CD mount is
  // moved to the instance directory after TEMPDIRCHANGED1 is logged and reported.
  if (p.ZipTempMode != 1 && !work.isEmpty()) {
    // Only a fixed or RAM disk builds archives; names are UTF-8 here, so every path is fit.
    const QList<cMount> mounts = cSystemMountTable().MountsWithoutLabels();
    const QString mountPoint = MountPointOf(work, mounts);
    for (const cMount &m : mounts) {
      if (m.mountPoint != mountPoint) continue;
      if (m.type == eDriveType::Network || m.type == eDriveType::Removable || m.type == eDriveType::CdRom) {
        RunLog(m_run, u"TEMPDIRCHANGED1", work, 0, {instance});
        RunReport(m_run, eReportKey::TEMPDIRCHANGED1, work, instance);
        work = instance;
      }
      // Only the first mount with the matching mount point is looked at.
      break;
    }
  }
  std::uint32_t code = 0;
  if (!work.isEmpty()) {
    // Directories are created only for a work path outside the instance directory: always in mode
    // 2, and in mode 0 only when the run may create and touch destination directories.
    if (work != instance && (p.ZipTempMode == 2 || (p.ZipTempMode == 0 && p.CreateDestDirs && p.RunTouchDest)))
      CreateLocalDirectory(m_run, work);
    // Creating the test file with mode 0600 and removing it proves the directory is writable. A
    // failure without a code becomes access denied.
    auto test = cFileHandle::CreateForWriting(work + QLatin1String(kTestFileName), 0600);
    if (test) {
      test->Close();
      QFile::remove(work + QLatin1String(kTestFileName));
    } else {
      code = test.error().code ? test.error().code : win::kAccessDenied;
    }
  }
  // An empty work path, such as a missing instance directory in mode 1, or a failed test stops the
  // run with TEMPDIRFAILURE and counts one error.
  if (work.isEmpty() || code != 0) {
    RunLog(m_run, u"TEMPDIRFAILURE", work, code);
    RunReport(m_run, eReportKey::TEMPDIRFAILURE, work, {}, {}, code);
    m_run.CountError();
    m_run.CancelRun = true;
  }
  // New versions of the archive are always built through the work file, which flushes them to
  // the device before they replace the archive (libzip's own file does not).
  m_workDir = work;
  // The password is expanded even when the run was cancelled just above. Only the archive name's
  // log and the destination directory depend on the run going on.
  m_password = PasswordBytes(ExpandForRun(m_run, p.ZipPassword));
  if (m_run.CancelRun) return;
  RunLog(m_run, u"ZIPNAME", ArchivePath());
  if (p.CreateDestDirs && p.RunTouchDest) CreateLocalDirectory(m_run, joinDrive(p.RunDestDrive, p.EffectiveDestDir));
}

// The settings split and merge share: the expanded drive, the disk path of the archive name, and
// the message and retry choices.
cSplitMergeSettings cZipRun::SplitMergeSettings() const {
  const cParameters &p = m_run.P;
  cSplitMergeSettings s;
  s.Drive = DriveForm(ExpandForRun(m_run, p.ZipSplitMergeDrive));
  s.DiskPath = SplitDiskPath(s.Drive, p.EffectiveZipName);
  s.Problem3Message = p.Problem3Message;
  s.Retry = p.Retry;
  return s;
}

// Paths the run still needs: source root, archive directory, profile file, home directory and the
// root. HoldsJobData refuses to eject or erase any disk on their file systems.
QStringList cZipRun::JobPaths() const {
  return {m_run.P.RunSrcDrive, DirectoryPartOf(ArchivePath()), m_run.P.ProfileFileName, QDir::homePath(),
          QStringLiteral("/")};
}

void cZipRun::MergeStep() {
  cParameters &p = m_run.P;
  const QString archive = ArchivePath();
  // Merges only when ZipMerge is on, the run touches the source or ZipMergeTouch is off, and the
  // archive is missing or ZipMergeNotExist is off.
  if (!p.ZipMerge || !(p.RunTouchSrc || !p.ZipMergeTouch) || !(!QFileInfo(archive).isFile() || !p.ZipMergeNotExist))
    return;
  m_run.Ui.InfoOpen(QStringLiteral("Merging Zip archive from disks ..."), false);
  cSplitMergeSettings s = SplitMergeSettings();
  s.MergeEject = p.ZipMergeEject;
  s.MergeNotLast = p.ZipMergeNotLast;
  cRunSplitHost own(m_run, m_password, JobPaths());
  // A host set in m_splitHost replaces the run's own host when present.
  cSplitMergeHost &host = m_splitHost ? *m_splitHost : own;
  // A failed merge is remembered so SplitStep will not overwrite the disks. Any answer other than
  // No to MERGECONTINUE clears CancelRun, and the run goes on with the archive as it is.
  if (!MergeArchiveFromDisks(s, archive, host)) {
    m_mergeFailed = true;
    if (RunReport(m_run, eReportKey::MERGECONTINUE) != kAnswerNo) m_run.CancelRun = false;
  }
}

void cZipRun::SplitStep() {
  cParameters &p = m_run.P;
  // Splits only when ZipSplit is on, the run touches the destination or ZipSplitTouch is off, and
  // there was something to process or ZipSplitDifferences is off.
  if (!p.ZipSplit || !(p.RunTouchDest || !p.ZipSplitTouch) || !(!m_run.NothingToProcess || !p.ZipSplitDifferences))
    return;
  const QString archive = ArchivePath();
  if (m_mergeFailed) {
    // The disks still hold the set the merge could not read, perhaps the only copy of what the
    // run's archive lacks: a split would replace it.
    RunLog(m_run, u"GENERALERROR",
           QStringLiteral("The Zip archive \"%1\" was not split to disks: they hold the set that could not be "
                          "merged before the run")
               .arg(archive));
    m_run.CountError();
    return;
  }
  m_run.Ui.InfoOpen(QStringLiteral("Splitting Zip archive to disks ..."), true);
  cSplitMergeSettings s = SplitMergeSettings();
  s.SplitWarn = p.ZipSplitWarn;
  s.SplitEject = p.ZipSplitEject;
  s.SplitNotLast = p.ZipSplitNotLast;
  cRunSplitHost own(m_run, m_password, JobPaths());
  cSplitMergeHost &host = m_splitHost ? *m_splitHost : own;
  // The archive file is deleted only after a successful split with ZipSplitDelete, and SPLITDELETE
  // is logged only when the removal worked.
  if (SplitArchiveToDisks(archive, s, host) && p.ZipSplitDelete && QFile::remove(archive))
    RunLog(m_run, u"SPLITDELETE", archive);
}

bool cZipRun::OpenArchive(bool create) {
  // Opened with the work directory, so commits are built through the work file. Any failure logs
  // and reports OTHERZIPERROR, counts an error and stops the run.
  auto opened = cZipArchive::Open(ArchivePath(), create, m_workDir);
  if (!opened) {
    const cError &e = opened.error();
    const QString text = QStringLiteral("Cannot read the Zip archive \"%1\"%2")
                             .arg(ArchivePath(), e.detail.isEmpty() ? QString() : QStringLiteral(": ") + e.detail);
    RunLog(m_run, u"OTHERZIPERROR", text, e.code);
    RunReport(m_run, eReportKey::OTHERZIPERROR, text, {}, {}, e.code);
    m_run.CountError();
    m_run.CancelRun = true;
    return false;
  }
  m_archive = std::move(*opened);
  // The base hooks let every commit on this archive be stopped, including the single-entry ones.
  m_archive->SetCommitHooks(BaseHooks());
  return true;
}

cZipCommitHooks cZipRun::BaseHooks() {
  cZipCommitHooks hooks;
  hooks.stop = [this] { return StopRequested(); };
  // An archive emptied by the run is a file the run deletes: to the trash with Recycle.
  if (m_run.P.Recycle) hooks.removeArchive = [this](const QString &path) { return DeleteToRecycleBin(m_run, path) == 0; };
  return hooks;
}

bool cZipRun::StopRequested() {
  m_run.Ui.ProcessMessages();
  // The interrupt button stops the archive's current write like Cancel.
  if (m_run.InterruptRequested) {
    m_run.InterruptRequested = false;
    m_run.CancelRun = true;
  }
  return m_run.CancelRun;
}

bool cZipRun::OpenForSearch() {
  // Recorded before the open, because opening with create true makes a missing archive.
  m_archiveExisted = QFileInfo(ArchivePath()).isFile();
  if (!OpenArchive(true)) return false;
  // The lister sees the entries relative to the variation directory, in the profile's time base.
  m_lister = std::make_unique<cZipLister>(m_archive->Entries(), VariationDirectory(),
                                          TimeBaseOf(m_run.P));
  QString bad;
  // An entry that Validate rejects stops the run and drops the lister, so List and HasDirectory
  // answer as if the archive were not open.
  if (const std::uint32_t code = m_lister->Validate(bad)) {
    const QString text = QStringLiteral("The Zip archive \"%1\" holds an entry that cannot be used safely: \"%2\"")
                             .arg(ArchivePath(), bad);
    RunLog(m_run, u"OTHERZIPERROR", text, code);
    RunReport(m_run, eReportKey::OTHERZIPERROR, text, {}, {}, code);
    m_run.CountError();
    m_run.CancelRun = true;
    m_lister.reset();
    return false;
  }
  return true;
}

// The entry name is the source path after the lister's source root: root "/home/u/docs/" and path
// "/home/u/docs/a/b.txt" give "a/b.txt". With no root, or a path outside it, the result is empty.
QString cZipRun::EntryOfSource(const QString &sourcePath) const {
  const QString root = m_lister ? m_lister->SourceRoot() : QString();
  if (root.isEmpty() || !sourcePath.startsWith(root)) return {};
  return sourcePath.mid(root.size());
}

// Strips the drive (unless it is "/"), then the variation directory. Example: drive "/mnt/usb",
// variation "/backup/" and path "/mnt/usb/backup/a.txt" give "/backup/a.txt", then "a.txt". A path
// outside the variation gives empty.
QString cZipRun::EntryOfDestination(const QString &destinationPath) const {
  QString rel = destinationPath;
  const QString drive = m_run.P.RunDestDrive;
  if (drive != u"/" && rel.startsWith(drive + QChar(kDirSep))) rel = rel.mid(drive.size());
  const QString variation = VariationDirectory();
  if (!rel.startsWith(variation)) return {};
  return rel.mid(variation.size());
}

// Removes the items at `positions` and logs them one line per item with ZipLogDrops, otherwise as
// one count. Adds the count to ErrorCount and asks the summary key's report. A No stops the run
// and returns false so the calling phase ends. Empty positions change nothing.
bool cZipRun::Drop(std::vector<cZipTaskItem> &items, const std::vector<int> &positions, const char *itemKey,
                   const char *summaryKey, std::int32_t) {
  if (positions.empty()) return true;
  const cParameters &p = m_run.P;
  if (p.ZipLogDrops) {
    for (int i : positions) RunLog(m_run, QString::fromLatin1(itemKey), items[std::size_t(i)].SourcePath);
  }
  RemovePositions(items, positions);
  const auto count = std::int32_t(positions.size());
  if (!p.ZipLogDrops) RunLog(m_run, QString::fromLatin1(summaryKey), QString::number(count));
  m_run.ErrorCount += count;
  const cReportRow *row = FindReportRow(QString::fromLatin1(summaryKey));
  if (row && RunReport(m_run, row->Key, count) == kAnswerNo) {
    m_run.CancelRun = true;
    return false;
  }
  return true;
}

// A mismatch counts the difference as errors: 8 processed of 10 expected adds 2. A No to the
// report stops the run.
bool cZipRun::CountCheck(const char *key, int processed, int expected) {
  if (processed == expected) return true;
  RunLog(m_run, QString::fromLatin1(key), QString::number(processed), 0, {QString::number(expected)});
  m_run.ErrorCount += std::abs(expected - processed);
  const cReportRow *row = FindReportRow(QString::fromLatin1(key));
  if (row && RunReport(m_run, row->Key, std::int32_t(processed), std::int32_t(expected)) == kAnswerNo) {
    m_run.CancelRun = true;
    return false;
  }
  return true;
}

void cZipRun::BuildTaskLists() {
  m_deleteList.clear();
  m_extractList.clear();
  m_addList.clear();
  m_run.Ui.InfoOpen(QStringLiteral("Building the task list for the Zip archive ..."), true);
  const auto total = std::int64_t(m_run.Candidates.size());
  // The loop ends at a cancel, leaving the lists as far as they were built.
  for (std::size_t i = 0; i < m_run.Candidates.size() && !m_run.CancelRun; ++i) {
    cCandidate &c = m_run.Candidates[i];
    m_run.Ui.InfoProgress(std::int64_t(i), total);
    // Candidates already done by an earlier step are not looked at again.
    if (c.Flags & kDone) continue;
    const QString src = SideFilePath(m_run, c, eSide::Source);
    const QString dest = SideFilePath(m_run, c, eSide::Destination);
    switch (c.action()) {
      case kForward: {
        const QString entry = EntryOfSource(src);
        // A source outside the lister's root gives no entry. It is not added and stays undone.
        if (!entry.isEmpty()) m_addList.push_back({int(i), entry, src, c.SrcInfo.Size, false});
        PaceExtra(m_run, QStringLiteral("Add: ") + entry);
        break;
      }
      case kSkip:
        RunLogFiles(m_run, u"FILESKIPPED", FileText(m_run, src, c.SrcInfo), 0, FileText(m_run, dest, c.DestInfo));
        ++m_run.Counters.FilesSkipped;
        c.Flags |= kDone;
        break;
      case kDelete: {
        // A delete decision also removes the source file when it exists. The candidate is marked
        // done at once, and its archive entry goes to the delete list.
        if (c.SrcInfo.exists()) DeleteSideFile(m_run, c, eSide::Source);
        const QString entry = EntryOfDestination(dest);
        if (c.DestInfo.exists() && !entry.isEmpty()) {
          m_deleteList.push_back({int(i), entry, dest, c.DestInfo.Size, false});
          PaceExtra(m_run, QStringLiteral("Delete: ") + entry);
        }
        c.Flags |= kDone;
        break;
      }
      case kBackward: {
        const QString entry = EntryOfDestination(dest);
        if (!entry.isEmpty())
          m_extractList.push_back({int(i), entry, src, c.DestInfo.Size,
                                   c.SrcInfo.exists() && (c.SrcInfo.FileAttributes & kAttrReadOnly) != 0});
        PaceExtra(m_run, QStringLiteral("Extract: ") + entry);
        break;
      }
      // Every other action is marked done without any work in the archive.
      default:
        c.Flags |= kDone;
        break;
    }
  }
}

bool cZipRun::EnsurePassword() {
  const cParameters &p = m_run.P;
  // A password is needed only when something is added, ZipEncrypt is on and none is known yet.
  if (m_addList.empty() || !p.ZipEncrypt || !m_password.isEmpty()) return true;
  RunLog(m_run, u"ZIPPASSWORD", ArchivePath());
  PlayReportSound(m_run.Ui, p.Problem3Sound, p.Problem3Beep, p.Problem3File, p.SyncSounds);
  if (p.Problem3Message) {
    m_run.Ui.SetTrayCancelEnabled(false);
    cZipPasswordRequest request;
    request.profileFileName = p.ProfileFileName;
    request.expand = [this](const QString &text) { return ExpandForRun(m_run, text); };
    QString typed;
    // A declined dialog or empty text leaves the password empty, which stops the run. Typed text
    // is expanded like the profile's password.
    if (m_run.Ui.AskZipPassword(request, typed) && !typed.isEmpty())
      m_password = PasswordBytes(ExpandForRun(m_run, typed));
    m_run.Ui.SetTrayCancelEnabled(true);
  }
  if (m_password.isEmpty()) {
    m_run.CancelRun = true;
    return false;
  }
  return true;
}

void cZipRun::DeletePhase() {
  if (m_deleteList.empty() || m_run.CancelRun) return;
  m_run.Ui.InfoOpen(QStringLiteral("Deleting files from the Zip archive ..."), false);
  cZipEntryMap entries;
  // Entry names mapped to their read-only state let DropDeleteReadOnly refuse read-only entries
  // unless bit 0 of Attributes allows them.
  for (const cZipEntry &e : m_archive->Entries()) entries.insert(e.Name, {(e.Attributes & attr::kReadOnly) != 0});
  if (!Drop(m_deleteList, DropDeleteReadOnly(m_deleteList, entries, m_run.P.Attributes & 1), "DELETEITEMDROPPED",
            "DELETEITEMSDROPPED"))
    return;
  std::vector<const cZipTaskItem *> staged;
  for (const cZipTaskItem &item : m_deleteList) {
    // Only items that StageDelete accepted count as staged. Refused ones show up in the count
    // check.
    if (!m_archive->StageDelete(item.EntryName)) staged.push_back(&item);
  }
  std::vector<cZipLeftOut> leftOut;
  bool removedEmpty = false;
  // A failed commit clears staged, so no file counts as deleted. A user stop returns before the
  // count check.
  if (cError e = m_archive->Commit(leftOut, &removedEmpty)) {
    staged.clear();
    if (e.code == win::kRequestAborted) return;  // stopped by the user: the archive is as it was
    RunLog(m_run, u"OTHERZIPERROR", e.detail, e.code);
    m_run.CountError();
  }
  // Kept for RemoveEmptyArchive, which logs the archive as deleted when the commit removed it.
  if (removedEmpty) m_removedEmpty = true;
  for (const cZipTaskItem *item : staged) {
    cLogFileText text;
    text.path = item->SourcePath;
    RunLogFiles(m_run, u"FILEDELETED", text);
    ++m_run.Counters.FilesDeleted;
  }
  CountCheck("DELETECOUNTNOTMATCHED", int(staged.size()), int(m_deleteList.size()));
}

void cZipRun::ExtractPhase() {
  if (m_extractList.empty() || m_run.CancelRun) return;
  const cParameters &p = m_run.P;
  if (!Drop(m_extractList, DropExtractReadOnly(m_extractList, p.Attributes & 1), "EXTRACTITEMDROPPED1",
            "EXTRACTITEMSDROPPED1"))
    return;
  // Each target directory that does not exist yet, collected once.
  QSet<QString> missing;
  for (const cZipTaskItem &item : m_extractList) {
    const QString dir = DirectoryPartOf(item.SourcePath);
    if (!QFileInfo(dir).isDir()) missing.insert(dir);
  }
  // With CreateSrcDirs the missing directories are created. Otherwise every item in one of them is
  // dropped, positions gathered from the last item first.
  if (p.CreateSrcDirs) {
    for (const QString &dir : missing) CreateLocalDirectory(m_run, dir);
  } else {
    std::vector<int> positions;
    for (int i = int(m_extractList.size()) - 1; i >= 0; --i) {
      if (missing.contains(DirectoryPartOf(m_extractList[std::size_t(i)].SourcePath))) positions.push_back(i);
    }
    if (!Drop(m_extractList, positions, "EXTRACTITEMDROPPED2", "EXTRACTITEMSDROPPED2")) return;
  }
  // The progress window shows each file and counts its bytes once it is extracted.
  m_run.P.BytesProcessed = 0;
  m_run.P.BytesToProcess = 0;
  for (const cZipTaskItem &item : m_extractList) m_run.P.BytesToProcess += item.Size;
  m_run.Ui.ProgressFileCount(int(m_extractList.size()));
  m_run.Ui.ProgressOpen(eProgressMode::Copying);
  int processed = 0;
  for (const cZipTaskItem &item : m_extractList) {
    // Checked before each file, so an interrupt or cancel stops between files.
    if (StopRequested()) break;
    cCandidate &c = m_run.Candidates[std::size_t(item.Pair)];
    const QString dest = SideFilePath(m_run, c, eSide::Destination);
    cFilePairView view;
    view.givingDirectory = DirectoryPartOf(dest);
    view.givingName = QFileInfo(dest).fileName();
    view.takingDirectory = DirectoryPartOf(item.SourcePath);
    view.takingName = view.givingName;
    m_run.Ui.ProgressFiles(view);
    const int index = m_archive->Find(item.EntryName);
    // An entry that is no longer in the archive fails with kZipFileNotFound instead of being
    // extracted.
    cError e = index < 0 ? cError::failed(owncode::kZipFileNotFound, item.EntryName)
                         : m_archive->Extract(m_archive->Entries()[std::size_t(index)], item.SourcePath, m_password);
    // Bytes are counted even for a failed file, so the bar reaches the total.
    m_run.P.BytesProcessed += item.Size;
    m_run.Ui.ProgressBytes(m_run.P.BytesProcessed, m_run.P.BytesToProcess);
    if (e) {
      RunLogFiles(m_run, u"ERROR", FileText(m_run, dest, c.DestInfo), e.code, FileText(m_run, item.SourcePath, c.SrcInfo));
      // The failure is logged and the candidate stays undone.
      continue;
    }
    const cZipEntry &entry = m_archive->Entries()[std::size_t(index)];
    // Only the read-only and hidden bits of the entry are put on the extracted file.
    SetFileAttributes(item.SourcePath, entry.Attributes & (attr::kReadOnly | attr::kHidden));
    RunLogFiles(m_run, u"FILECOPIEDBACKWARD", FileText(m_run, dest, c.DestInfo), 0,
                FileText(m_run, item.SourcePath, c.DestInfo));
    ++m_run.Counters.FilesCopiedBackward;
    c.Flags |= kDone;
    if (p.Verify) c.Flags |= kToVerify;
    ++processed;
  }
  m_run.Ui.ProgressClose();
  // The count check is skipped after a cancel, since the loop stopped early on purpose.
  if (!m_run.CancelRun) CountCheck("EXTRACTCOUNTNOTMATCHED", processed, int(m_extractList.size()));
}

void cZipRun::AddPhase() {
  if (m_addList.empty() || m_run.CancelRun) return;
  const cParameters &p = m_run.P;
  // The password comes first: without one nothing is dropped or written.
  if (!EnsurePassword()) return;
  // The drop rules run in this order: too large, beyond the entry limit, read-only entries, and
  // then missing directories, but only when destination directories are not created.
  if (!Drop(m_addList, DropAddTooLarge(m_addList), "ADDITEMDROPPED1", "ADDITEMSDROPPED1")) return;
  cZipEntryMap entries;
  for (const cZipEntry &e : m_archive->Entries()) entries.insert(e.Name, {(e.Attributes & attr::kReadOnly) != 0});
  if (!Drop(m_addList, DropAddBeyondEntryLimit(m_addList, entries, std::int64_t(m_archive->Entries().size())),
            "ADDITEMDROPPED2", "ADDITEMSDROPPED2"))
    return;
  if (!Drop(m_addList, DropAddReadOnlyEntry(m_addList, entries, p.Attributes & 1), "ADDITEMDROPPED3",
            "ADDITEMSDROPPED3"))
    return;
  if (!p.CreateDestDirs && !Drop(m_addList, DropAddNoDirectory(m_addList, m_lister->Directories().LeafDirectories),
                                 "ADDITEMDROPPED4", "ADDITEMSDROPPED4"))
    return;
  const cZipAddSettings settings = AddSettings();
  // An encryption that the library cannot write stops the run before anything is staged.
  if (!cZipArchive::EncryptionSupported(settings.Encryption)) {
    const QString text = QStringLiteral("The Zip library of this system cannot write the chosen encryption");
    RunLog(m_run, u"OTHERZIPERROR", text, win::kNotSupported);
    RunReport(m_run, eReportKey::OTHERZIPERROR, text, {}, {}, win::kNotSupported);
    m_run.CountError();
    m_run.CancelRun = true;
    return;
  }
  QSet<QString> failed;
  // Logs the first item with this entry name and marks the name failed, so the success loop below
  // skips it.
  auto logFailure = [&](const QString &entryName, std::uint32_t code) {
    for (const cZipTaskItem &item : m_addList) {
      if (item.EntryName != entryName) continue;
      const cCandidate &c = m_run.Candidates[std::size_t(item.Pair)];
      RunLogFiles(m_run, u"ERROR", FileText(m_run, item.SourcePath, c.SrcInfo), code,
                  FileText(m_run, SideFilePath(m_run, c, eSide::Destination), c.DestInfo));
      failed.insert(entryName);
      return;
    }
  };
  for (const cZipTaskItem &item : m_addList) {
    if (cError e = m_archive->StageAdd(item.EntryName, item.SourcePath, settings))
      logFailure(item.EntryName, e.code == win::kFileNotFound ? owncode::kZipCannotRead : e.code);
  }
  std::vector<cZipLeftOut> leftOut;
  cError committed = CommitWithProgress(leftOut);
  if (committed.code == win::kRequestAborted) return;  // stopped by the user: the archive is as it was
  // A failed commit counts one error and returns. No file counts as copied and no count check
  // follows.
  if (committed) {
    const QString text = QStringLiteral("Cannot write the Zip archive \"%1\": %2").arg(ArchivePath(), committed.detail);
    RunLog(m_run, u"OTHERZIPERROR", text, committed.code);
    RunReport(m_run, eReportKey::OTHERZIPERROR, text, {}, {}, committed.code);
    m_run.CountError();
    return;
  }
  // A source written to while it was read keeps the code a local copy of it gives.
  for (const cZipLeftOut &left : leftOut)
    logFailure(left.EntryName, left.Code == owncode::kZipFileTooLarge || left.Code == owncode::kZipArchiveTooLarge ||
                                       left.Code == win::kSharingViolation
                                   ? left.Code
                                   : owncode::kZipCannotRead);
  // Every item whose name did not fail counts as copied. The count check compares against the list
  // after the drops.
  int processed = 0;
  for (const cZipTaskItem &item : m_addList) {
    if (failed.contains(item.EntryName)) continue;
    cCandidate &c = m_run.Candidates[std::size_t(item.Pair)];
    const QString dest = SideFilePath(m_run, c, eSide::Destination);
    RunLogFiles(m_run, u"FILECOPIEDFORWARD", FileText(m_run, item.SourcePath, c.SrcInfo), 0, FileText(m_run, dest, c.SrcInfo));
    ++m_run.Counters.FilesCopiedForward;
    c.Flags |= kDone;
    if (p.Verify) c.Flags |= kToVerify;
    ++processed;
  }
  CountCheck("ADDCOUNTNOTMATCHED", processed, int(m_addList.size()));
}

cZipAddSettings cZipRun::AddSettings() const {
  cZipAddSettings settings;
  settings.Level = m_run.P.ZipCompression;
  settings.Password = m_password;
  // No password means no encryption even with ZipEncrypt set. Otherwise ZipAesEncryption picks
  // AES-256 over traditional encryption.
  settings.Encryption = m_password.isEmpty() ? eZipEncryption::None
                        : m_run.P.ZipAesEncryption ? eZipEncryption::Aes256
                                                   : eZipEncryption::Traditional;
  return settings;
}

cError cZipRun::CommitWithProgress(std::vector<cZipLeftOut> &leftOut) {
  cParameters &p = m_run.P;
  // The bytes of the phase are those of the files to add; each file counts as it is read.
  p.BytesProcessed = 0;
  p.BytesToProcess = 0;
  for (const cZipTaskItem &item : m_addList) p.BytesToProcess += item.Size;
  m_run.Ui.ProgressFileCount(int(m_addList.size()));
  m_run.Ui.ProgressOpen(eProgressMode::Copying);
  cZipCommitHooks hooks = BaseHooks();
  // fileStarted shows the source file against the archive path in the progress window.
  hooks.fileStarted = [this](const QString &, const QString &sourcePath) {
    cFilePairView view;
    view.givingDirectory = DirectoryPartOf(sourcePath);
    view.givingName = QFileInfo(sourcePath).fileName();
    view.takingDirectory = ArchivePath();
    view.takingName = view.givingName;
    m_run.Ui.ProgressFiles(view);
  };
  hooks.fileBytes = [this](std::int64_t bytes) {
    // fileBytes shows progress inside the current file without adding it to the total, and
    // fileDone adds the whole size once. Two 100-byte files: the first done and 40 bytes of the
    // second show 140 of 200.
    m_run.Ui.ProgressBytes(m_run.P.BytesProcessed + bytes, m_run.P.BytesToProcess);
  };
  hooks.fileDone = [this](std::int64_t size) {
    m_run.P.BytesProcessed += size;
    m_run.Ui.ProgressBytes(m_run.P.BytesProcessed, m_run.P.BytesToProcess);
  };
  m_archive->SetCommitHooks(hooks);
  cError committed = m_archive->Commit(leftOut);
  // The base hooks are restored, so later commits no longer call into the closed progress window.
  m_archive->SetCommitHooks(BaseHooks());
  const QString rate = m_run.Ui.ProgressClose();
  // WRITERATE is logged only when the progress window gave a rate.
  if (!rate.isEmpty()) RunLog(m_run, u"WRITERATE", rate);
  return committed;
}

void cZipRun::RemoveEmptyArchive() {
  if (m_run.CancelRun || !m_archive) return;
  // Only an archive with no entries left is removed.
  if (!m_archive->Entries().empty()) return;
  const QString path = ArchivePath();
  if (QFileInfo(path).isFile()) {
    if (m_run.P.Recycle ? DeleteToRecycleBin(m_run, path) == 0 : QFile::remove(path)) {
      RunLog(m_run, u"EMPTYZIPFILEDELETED", path);
    } else {
      RunLog(m_run, u"EMPTYZIPFILENOTDELETED", path);
      m_run.CountError();
    }
  } else if (m_removedEmpty) {
    RunLog(m_run, u"EMPTYZIPFILEDELETED", path);  // libzip removed it when its last entry went
  }
}

// The copies are read back from the archive and compared with the plain files; a difference
// goes to the interruption decision like a failed verification of a directory destination
// (the "delete" decision removes the entry of a forward copy from the archive).
void cZipRun::Verify() {
  // Nothing is verified without Verify, after a cancel, or without an open archive.
  if (!m_run.P.Verify || m_run.CancelRun || !m_archive) return;
  VerifyCopies(m_run);
}

void cZipRun::Tidy() {
  const cParameters &p = m_run.P;
  if (m_run.CancelRun) return;
  // The source's empty search directories, last first; an archive keeps no empty directories,
  // so the destination's part is the archive's directory below.
  if (p.DeleteEmptySrcDirs && p.RunTouchSrc) RemoveEmptyDirectories(m_run);
  if (p.DeleteEmptyDestDirs && p.RunTouchDest) {
    const QString dir = joinDrive(p.RunDestDrive, p.EffectiveDestDir);
    // The archive's directory is removed only when it is not the drive's root, exists and holds no
    // entries at all, hidden and system ones included.
    if (dir != joinDrive(p.RunDestDrive, QString(QChar(kDirSep))) && QFileInfo(dir).isDir() &&
        QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
    {
      cDirectoryTree root(QStringLiteral("/"), eTimeBase::Utc);
      RemoveEmptyDirectory(m_run, root, cRelPath::Directory(dir));
    }
  }
  // With CreateAllSrcDirs every leaf directory of the archive is created under the source root,
  // even where no file was extracted into it.
  if (p.CreateAllSrcDirs && p.RunTouchSrc && m_lister && !m_lister->SourceRoot().isEmpty()) {
    for (const QString &leaf : m_lister->Directories().LeafDirectories) {
      if (leaf.isEmpty()) continue;
      const QString dir = m_lister->SourceRoot() + leaf;
      if (!QFileInfo(dir).isDir()) CreateLocalDirectory(m_run, dir);
    }
  }
}

void cZipRun::Process() {
  // Nothing runs without an open archive or after a cancel. The phases also check for a cancel,
  // and the lists are cleared at the end either way.
  if (!m_archive || m_run.CancelRun) return;
  BuildTaskLists();
  DeletePhase();
  ExtractPhase();
  AddPhase();
  RemoveEmptyArchive();
  Verify();
  Tidy();
  m_deleteList.clear();
  m_extractList.clear();
  m_addList.clear();
}

QString cZipRun::RetrieveZipFile(const QString &destinationPath) {
  const QString entryName = EntryOfDestination(destinationPath);
  const QString temp = InstanceTempDir();
  // Refuses an entry outside the variation directory, a missing temporary directory, and a name
  // that IsSafeZipEntryName rejects.
  if (entryName.isEmpty() || temp.isEmpty() || !IsSafeZipEntryName(entryName)) return {};
  // Opens the archive without creating it when the run has not opened it yet.
  if (!m_archive && !OpenArchive(false)) return {};
  const QString target = temp + entryName;
  QDir().mkpath(DirectoryPartOf(target));
  // An old copy is removed first, so an existing file is never taken for a fresh extraction.
  QFile::remove(target);
  const int index = m_archive->Find(entryName);
  cError e = index < 0 ? cError::failed(owncode::kZipFileNotFound, entryName)
                       : m_archive->Extract(m_archive->Entries()[std::size_t(index)], target, m_password);
  if (e) {
    // "Filespec Not Matched" stands in for the detail when the library gave none.
    RunReport(m_run, eReportKey::ZIPNOTRETRIEVED, entryName, e.detail.isEmpty() ? QStringLiteral("Filespec Not Matched") : e.detail,
              {}, e.code);
    return {};
  }
  // The path is returned only when a file exists after the extraction.
  return QFileInfo(target).isFile() ? target : QString();
}

std::uint32_t cZipRun::ExtractTo(const QString &destinationPath, const QString &localTarget) {
  if (!m_archive) return win::kFileNotFound;
  const int index = m_archive->Find(EntryOfDestination(destinationPath));
  if (index < 0) return win::kFileNotFound;
  return m_archive->Extract(m_archive->Entries()[std::size_t(index)], localTarget, m_password).code;
}

const cZipEntry *cZipRun::EntryAt(const QString &destinationPath) const {
  if (!m_archive) return nullptr;
  const QString name = EntryOfDestination(destinationPath);
  // An empty name is never looked up and gives no entry.
  const int index = name.isEmpty() ? -1 : m_archive->Find(name);
  return index < 0 ? nullptr : &m_archive->Entries()[std::size_t(index)];
}

cResult<std::unique_ptr<cReadStream>> cZipRun::OpenEntry(const QString &destinationPath) {
  const cZipEntry *entry = EntryAt(destinationPath);
  if (!entry) return cError::failed(win::kFileNotFound, destinationPath);
  return m_archive->OpenEntry(*entry, m_password);
}

cResult<std::int64_t> cZipRun::EntryTime(const QString &destinationPath) const {
  const cZipEntry *entry = EntryAt(destinationPath);
  if (!entry) return cError::failed(win::kFileNotFound, destinationPath);
  return entry->ModTime;
}

std::uint32_t cZipRun::PutEntry(const QString &localSource, const QString &destinationPath) {
  if (!m_archive) return win::kFileNotFound;
  const QString name = EntryOfDestination(destinationPath);
  if (name.isEmpty()) return win::kInvalidName;
  const cZipAddSettings settings = AddSettings();
  if (!cZipArchive::EncryptionSupported(settings.Encryption)) return win::kNotSupported;
  if (cError e = m_archive->StageAdd(name, localSource, settings)) {
    // A failed stage discards all staged changes, so the next commit does not carry this half-done
    // add.
    m_archive->Discard();
    return e.code;
  }
  std::vector<cZipLeftOut> leftOut;
  if (cError e = m_archive->Commit(leftOut)) return e.code;
  // A source left out of the commit gives its code even though the commit itself worked, e.g. a
  // sharing violation.
  return leftOut.empty() ? 0 : leftOut.front().Code;
}

std::uint32_t cZipRun::RemoveEntry(const QString &destinationPath, bool overwriteReadOnly) {
  const cZipEntry *entry = EntryAt(destinationPath);
  if (!entry) return win::kFileNotFound;
  // A read-only entry is removed only with overwriteReadOnly; otherwise kReadOnlyNotAllowed.
  if ((entry->Attributes & attr::kReadOnly) && !overwriteReadOnly) return fileop::kReadOnlyNotAllowed;
  if (cError e = m_archive->StageDelete(entry->Name)) return e.code;
  std::vector<cZipLeftOut> leftOut;
  bool removedEmpty = false;
  if (cError e = m_archive->Commit(leftOut, &removedEmpty)) return e.code;
  // Remembered like in DeletePhase, so RemoveEmptyArchive logs the archive as deleted.
  if (removedEmpty) m_removedEmpty = true;
  return 0;
}

std::uint32_t cZipRun::RenameZipEntry(const QString &oldPath, const QString &newPath) {
  if (!m_archive) return win::kFileNotFound;
  const QString from = EntryOfDestination(oldPath);
  const QString to = EntryOfDestination(newPath);
  if (from.isEmpty() || to.isEmpty()) return win::kFileNotFound;
  // A new name that is an existing directory of the archive is taken too.
  for (const cZipEntry &e : m_archive->Entries()) {
    // Example: renaming to "docs" while "docs/a.txt" exists answers kNameExists.
    if (e.Name.startsWith(to + QChar(kDirSep))) return owncode::kNameExists;
  }
  if (cError e = m_archive->StageRename(from, to)) return e.code;
  std::vector<cZipLeftOut> leftOut;
  if (cError e = m_archive->Commit(leftOut)) return e.code;
  return 0;
}

}  // namespace pelmar
