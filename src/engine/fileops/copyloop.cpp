// The copy loop of a directory destination: every planned candidate is copied, skipped or
// deleted in list order, with the target's attributes, stamps and properties afterwards, and
// every failure goes through the automatic retries and then the interruption decision.
#include <algorithm>

#include "destinations/copyfile.h"
#include "engine/fileops/copyahead.h"
#include "engine/fileops/directoriesahead.h"
#include "engine/fileops/directoryprocessing.h"
#include "engine/fileops/fileoperations.h"
#include "engine/checks/checkfailure.h"
#include "engine/run/interruption.h"
#include "engine/fileops/linkcopy.h"
#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "engine/fileops/stamptransfer.h"
#include "log/errordescription.h"
#include "engine/run/rundestination.h"
#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/fileopcodes.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// One side of a copy: where the bytes come from (giving) or go to (taking). `path` and
// `directory` are the texts of the file and its directory as logs and windows show them.
struct cSide {
  cDestination *tree = nullptr;
  cRelPath rel;
  QString path;
  QString directory;
  cFileInfo *info = nullptr;
  cLogFileText text;
};

class cCopyLoop {
 public:
  explicit cCopyLoop(cRun &run)
      : m_run(run), m_p(run.P), m_source(RunSource(run)), m_destination(RunDestination(run)), m_transfer(run) {}

  void Run() {
    m_budget = m_p.Retry;
    m_p.BytesProcessed = 0;
    m_run.Ui.ProgressFileCount(int(std::count_if(m_run.Candidates.begin(), m_run.Candidates.end(), [](const cCandidate &c) {
      return !(c.Flags & kDone) && (c.action() == kForward || c.action() == kBackward);
    })));
    m_run.Ui.ProgressOpen(eProgressMode::Copying);
    StartCopyingAhead();
    for (int index = 0; index < int(m_run.Candidates.size()) && !m_run.CancelRun;) {
      m_run.Ui.ProcessMessages();
      if (Item(index)) ++index;
      if (m_ahead) m_ahead->DropBelow(index);
    }
    m_ahead.reset();  // copies not taken (a cancelled run) go without ever having had a name
    m_directoriesAhead.ReportRest(m_run);
    FlushCopies();
    const QString rate = m_run.Ui.ProgressClose();
    if (!rate.isEmpty()) RunLog(m_run, u"WRITERATE", rate);
  }

 private:
  // Small new files of a directory destination (stored plain, compressed or encrypted) are
  // written ahead on other threads where the machine has cores to spare (copyahead.h); safe
  // copies only, since only their content can wait without a name.
  void StartCopyingAhead() {
    const int workers = cCopyAhead::WorkersForThisMachine();
    cDirectoryTree *tree = m_destination.TwoStepPuts();
    const cTransferOptions options = RunTransferOptions(m_run);
    if (workers < 1 || !tree || !options.Safe) return;
    m_aheadTree = tree;
    m_ahead = std::make_unique<cCopyAhead>(*tree, options, workers);
    // The next folders' directories are made ahead only where the loop would make them itself
    // and nothing goes the other way (directoriesahead.h).
    const bool backward = std::any_of(m_run.Candidates.begin(), m_run.Candidates.end(), [](const cCandidate &c) {
      return !(c.Flags & kDone) && c.action() == kBackward;
    });
    m_directoriesAheadAllowed = m_p.CreateDestDirs && tree->Features().HoldsEmptyDirectories && !backward;
  }

  // Whether the workers may write into `folder`'s destination directory: made ahead when allowed.
  bool DirectoryReadyAhead(int folder) {
    return m_directoriesAheadAllowed &&
           m_directoriesAhead.Make(*m_aheadTree, folder, cRelPath::Directory(m_p.DestFolders[folder]));
  }

  // A candidate whose copy may be written ahead: a new file (nothing to replace, recycle or
  // make writable first) that is copied forward in one block.
  static bool CopiesAhead(const cCandidate &c) {
    return !(c.Flags & kDone) && c.action() == kForward && (c.Flags & kCopyContent) && !c.DestInfo.exists() &&
           !IsLinkInfo(c.SrcInfo) && c.SrcInfo.Size <= kAheadLargest;
  }

  // Queues the copies ahead of `index`, up to kAheadWindow waiting: those in its folder (whose
  // directory the loop has just made) and those of later folders whose directories could be
  // made ahead.
  void QueueAhead(int index, const cCandidate &current) {
    if (!m_ahead) return;
    int next = std::max(m_aheadNext, index + 1);
    const int end = int(m_run.Candidates.size());
    for (int waiting = m_ahead->Waiting(); next < end && waiting < kAheadWindow; ++next) {
      const cCandidate &c = m_run.Candidates[std::size_t(next)];
      if (!CopiesAhead(c)) continue;
      if (c.FolderIndex != current.FolderIndex && !DirectoryReadyAhead(c.FolderIndex)) break;
      m_ahead->Submit(next, m_source.Local(SideRelPath(m_run, c, eSide::Source)),
                      SideRelPath(m_run, c, eSide::Destination), c.SrcInfo.Size);
      ++waiting;
    }
    m_aheadNext = next;
  }

  // Puts the data of the new files on the device before the run goes on to verify them or to
  // report its result; a failure here means copies may not survive a power failure.
  void FlushCopies() {
    if (m_run.PendingFlush.IsEmpty()) return;
    const cError error = m_run.PendingFlush.Flush();
    if (error.ok()) return;
    RunLog(m_run, u"GENERALERROR",
           QStringLiteral("Cannot flush the copied files to the device (%1): %2")
               .arg(error.path, ErrorDescription(error.code)));
    m_run.CountError();
  }

  // Handles the candidate at `index`; false when the same index is to be processed again.
  bool Item(int index) {
    cCandidate &c = m_run.Candidates[std::size_t(index)];
    if (c.Flags & kDone) return true;
    const cRelPath srcRel = SideRelPath(m_run, c, eSide::Source);
    const cRelPath destRel = SideRelPath(m_run, c, eSide::Destination);
    const QString srcPath = m_source.Display(srcRel);
    const QString destPath = m_destination.Display(destRel);
    cLogFileText srcText = FileText(m_run, srcPath, c.SrcInfo);
    cLogFileText destText = FileText(m_run, destPath, c.DestInfo);
    switch (c.action()) {
      case kSkip:
        RunLogFiles(m_run, u"FILESKIPPED", srcText, 0, destText);
        ++m_run.Counters.FilesSkipped;
        c.Flags |= kDone;
        return true;
      case kDelete:
        DeleteBoth(c, srcText, destText);
        return true;
      case kForward:
      case kBackward:
        break;
      default:
        c.Flags |= kDone;  // no action: nothing to do
        return true;
    }
    const bool forward = c.action() == kForward;
    cDestination *srcTree = &m_source, *destTree = &m_destination;
    cSide giving{forward ? srcTree : destTree, forward ? srcRel : destRel, forward ? srcPath : destPath, {},
                 forward ? &c.SrcInfo : &c.DestInfo, forward ? srcText : destText};
    cSide taking{forward ? destTree : srcTree, forward ? destRel : srcRel, forward ? destPath : srcPath, {},
                 forward ? &c.DestInfo : &c.SrcInfo, forward ? destText : srcText};
    giving.directory = DirectoryPartOf(giving.path);
    taking.directory = DirectoryPartOf(taking.path);
    ShowPair(giving, taking);
    MakeDirectories(c, forward);
    if (forward) QueueAhead(index, c);
    if (c.Flags & kCopyContent) return CopyContent(index, c, forward, giving, taking);
    TransferProperties(forward, giving, taking);
    c.Flags |= kDone;
    return true;
  }

  void DeleteBoth(cCandidate &c, const cLogFileText &srcText, const cLogFileText &destText) {
    if (c.SrcInfo.exists()) DeleteSideFile(m_run, c, eSide::Source, &srcText);
    if (c.DestInfo.exists()) DeleteSideFile(m_run, c, eSide::Destination, &destText);
    c.Flags |= kDone;
  }

  void ShowPair(const cSide &giving, const cSide &taking) {
    cFilePairView view;
    view.givingDirectory = giving.directory;
    view.givingName = giving.path.sliced(giving.directory.size());
    view.givingSize = giving.text.size;
    view.givingDate = giving.text.date;
    view.givingTime = giving.text.time;
    view.takingDirectory = taking.directory;
    view.takingName = view.givingName;
    view.takingSize = taking.text.size;
    view.takingDate = taking.text.date;
    view.takingTime = taking.text.time;
    m_run.Ui.ProgressFiles(view);
  }

  // Creates the taking side's directory when the candidate's folder is a new one.
  void MakeDirectories(const cCandidate &c, bool forward) {
    if (c.FolderIndex == m_lastFolder) return;
    m_lastFolder = c.FolderIndex;
    const bool create = forward ? m_p.CreateDestDirs : m_p.CreateSrcDirs;
    cDestination &tree = forward ? m_destination : static_cast<cDestination &>(m_source);
    if (!create || !tree.Features().HoldsEmptyDirectories) return;
    const cRelPath directory =
        cRelPath::Directory(forward ? m_p.DestFolders[c.FolderIndex] : m_p.SrcFolders[c.FolderIndex]);
    if (forward && m_directoriesAhead.Report(m_run, c.FolderIndex, directory)) return;
    if (!tree.HasDirectory(directory)) CreateDirectoryPath(m_run, tree, directory);
  }

  // The taking side's attributes with those cleared that the setting Attributes allows to
  // overwrite; set on the target when they changed.
  std::uint32_t PrepareTarget(const cSide &taking) {
    const std::uint32_t had = taking.info->FileAttributes;
    std::uint32_t attributes = had;
    if ((had & kAttrReadOnly) && (m_p.Attributes & 1)) attributes &= ~std::uint32_t(kAttrReadOnly);
    if ((had & kAttrHidden) && (m_p.Attributes & 2)) attributes &= ~std::uint32_t(kAttrHidden);
    if ((had & kAttrSystem) && (m_p.Attributes & 4)) attributes &= ~std::uint32_t(kAttrSystem);
    if (attributes != had && taking.info->exists()) taking.tree->SetAttributes(taking.rel, attributes);
    return attributes;
  }

  bool CopyContent(int index, cCandidate &c, bool forward, cSide &giving, cSide &taking) {
    // The file to be replaced was written to since the search: the run decided about another
    // version, which stays as it is (its attributes too), as a source that changes while it is
    // read does.
    if (taking.info->exists() && !UnchangedSinceSearch(m_run, *taking.tree, taking.rel, *taking.info))
      return Failure(index, c, giving, taking, win::kSharingViolation);
    const std::uint32_t targetAttributes = PrepareTarget(taking);
    std::int64_t bytes = giving.info->Size;
    std::uint32_t code = fileop::kReadOnlyNotAllowed;
    bool stampsSet = false;
    int targetPermissions = -1;
    if (IsLinkInfo(*giving.info)) {
      // A link is carried as a link: same target text, its own stamps; never followed. Only a
      // destination that HoldsLinks is given one (the search leaves links out elsewhere).
      code = m_destination.Features().HoldsLinks ? CopyLink(giving.path, taking.path) : win::kNotSupported;
      stampsSet = true;
    } else if (!(targetAttributes & kAttrReadOnly) || !taking.info->exists()) {
      cTransferResult result;
      result.BytesRead = bytes;
      std::optional<cPreparedCopy> prepared;
      if (forward && m_ahead) prepared = m_ahead->Take(index);
      // The source is a directory tree: its side's path as shown is its local path.
      const QString &local = forward ? giving.path : taking.path;
      if (prepared)
        code = m_aheadTree->PutPrepared(std::move(*prepared), local, taking.rel, bytes, RunTransferOptions(m_run),
                                        m_transfer, result);
      else
        code = forward ? m_destination.Put(local, taking.rel, bytes, RunTransferOptions(m_run), m_transfer, result)
                       : m_destination.Retrieve(giving.rel, local, RunTransferOptions(m_run), m_transfer, result);
      if (code == 0) {
        bytes = result.BytesRead;
        stampsSet = result.StampsSet;
        targetPermissions = result.TargetPermissions;
      }
    }
    if (code != 0 && code != fileop::kInterrupted && m_p.VerifyErrors) code = ConfirmError(giving, taking, code);
    if (code != 0) return Failure(index, c, giving, taking, code);
    Copied(c, forward, giving, taking, bytes, stampsSet, targetPermissions);
    return true;
  }

  // A failed copy whose two files compare equal is not counted as an error.
  std::uint32_t ConfirmError(const cSide &giving, const cSide &taking, std::uint32_t code) {
    m_run.Ui.ProgressRedLabel(QStringLiteral("Verifying error ..."));
    std::int64_t count = 0;
    auto givingStream = giving.tree->OpenForReading(giving.rel);
    auto takingStream = taking.tree->OpenForReading(taking.rel);
    const bool equal = givingStream && takingStream &&
                       CompareContents(**givingStream, **takingStream, count, false, m_transfer) == 0;
    m_run.Ui.ProgressRedLabel(QString());
    if (!equal) return code;
    RunLog(m_run, u"ERRORNOTCONFIRMED", giving.path, code, {taking.path});
    ++m_run.Counters.ErrorsNotConfirmed;
    return 0;
  }

  // `stampsSet`: the copy already carries the giving file's stamps; `targetPermissions`: the
  // permission bits the copy left on the taking file, -1 when unknown.
  void Copied(cCandidate &c, bool forward, cSide &giving, cSide &taking, std::int64_t bytesRead, bool stampsSet,
              int targetPermissions) {
    if (bytesRead != giving.info->Size) GivingChanged(giving, bytesRead);
    const std::int64_t size = giving.info->Size;
    if (forward) {
      RunLogFiles(m_run, u"FILECOPIEDFORWARD", giving.text, 0, taking.text);
      ++m_run.Counters.FilesCopiedForward;
    } else {
      RunLogFiles(m_run, u"FILECOPIEDBACKWARD", giving.text, 0, taking.text);
      ++m_run.Counters.FilesCopiedBackward;
    }
    m_p.BytesProcessed += size;
    c.Flags |= kDone;
    if (m_p.Verify) c.Flags |= kToVerify;
    if (!stampsSet && taking.tree->Features().SetsStamps) {
      taking.tree->SetAttributes(taking.rel, 0);  // a read-only target would refuse its stamps
      targetPermissions = -1;
      TransferStampsAsked(giving, taking);
    }
    if (!m_run.CancelRun) TransferProperties(forward, giving, taking, targetPermissions);
    // The archive attribute does not exist on this platform: ClearArchiveBit has nothing to do.
    m_budget = m_p.Retry;
  }

  // The giving file changed while the run went on: the totals and its info follow what was read.
  void GivingChanged(cSide &giving, std::int64_t bytesRead) {
    const std::int64_t difference = bytesRead - giving.info->Size;
    m_p.BytesToProcess += difference;
    giving.info->Size = bytesRead;
    if (const std::uint64_t written = RunWriteTime(m_run, *giving.tree, giving.rel)) giving.info->WriteTime = written;
    giving.text = FileText(m_run, giving.path, *giving.info);
  }

  // Asks after a failed step: Yes (or Retry) repeats, No goes on, Cancel stops the run.
  enum class eNext { Repeat, GoOn, Stop };
  eNext AskAfter(eReportKey key, const cReportArg &a1, std::uint32_t code, bool yesRepeats) {
    const int answer = RunReport(m_run, key, a1, {}, {}, code);
    if (answer == kAnswerCancel) {
      m_run.CancelRun = true;
      return eNext::Stop;
    }
    if (answer == kAnswerNo) return eNext::GoOn;
    if (yesRepeats && answer != kAnswerYes) return eNext::GoOn;
    return eNext::Repeat;
  }

  void TransferStampsAsked(const cSide &giving, const cSide &taking) {
    for (;;) {
      const cStampsResult result =
          TransferStamps(m_run, *giving.tree, giving.rel, *taking.tree, taking.rel, *giving.info);
      if (result.Ok) return;
      RunLog(m_run, u"STAMPSNOTCOPIED", taking.path, result.Code);
      m_run.CountError();
      if (AskAfter(eReportKey::STAMPSNOTCOPIED, taking.path, result.Code, true) != eNext::Repeat) return;
    }
  }

  // `targetPermissions`: the taking file's permission bits where known (-1 otherwise); its
  // attributes are then set only when they differ.
  void TransferProperties(bool forward, const cSide &giving, const cSide &taking, int targetPermissions = -1) {
    if ((m_p.TransferPermissions || m_p.TransferOwner) && m_destination.Features().CarriesProperties) {
      targetPermissions = -1;
      const cRelPath &destRel = forward ? taking.rel : giving.rel;
      const QString local = m_source.Local(forward ? giving.rel : taking.rel);
      for (;;) {
        const std::uint32_t code =
            m_destination.TransferProperties(destRel, local, forward, m_p.TransferPermissions, m_p.TransferOwner);
        if (code == 0) {
          RunLogFiles(m_run, forward ? u"PROPERTIESCOPIEDFORWARD" : u"PROPERTIESCOPIEDBACKWARD",
                      giving.text, 0, taking.text);
          ++(forward ? m_run.Counters.PropertiesCopiedForward : m_run.Counters.PropertiesCopiedBackward);
          break;
        }
        RunLog(m_run, u"PROPERTIESNOTCOPIED", taking.path, code);
        m_run.CountError();
        const eNext next = AskAfter(eReportKey::PROPERTIESNOTCOPIED, taking.path, code, false);
        if (next == eNext::Stop) return;
        if (next == eNext::GoOn) break;
      }
    }
    // A new copy made with the giving file's permission bits mostly has its attributes already:
    // no look at it by name.
    if (targetPermissions >= 0 && AttributesMatchMode(giving.info->FileAttributes, unsigned(targetPermissions)))
      return;
    for (;;) {
      const std::uint32_t code = taking.tree->SetAttributes(taking.rel, giving.info->FileAttributes);
      if (!code) return;
      RunLog(m_run, u"ATTRIBUTESNOTCOPIED", taking.path, code);
      m_run.CountError();
      if (AskAfter(eReportKey::ATTRIBUTESNOTCOPIED, taking.path, code, false) != eNext::Repeat) return;
    }
  }

  // The error protocol; returns false when the same index is to be processed again.
  bool Failure(int index, cCandidate &c, const cSide &giving, const cSide &taking, std::uint32_t code) {
    if (m_run.InterruptRequested || m_budget < 1) return Interrupted(index, c, giving, taking, code);
    RunLogFiles(m_run, u"ERROR", giving.text, code, taking.text);
    const int attempt = m_p.Retry - m_budget + 1;
    RunLog(m_run, u"AUTORETRY", QString::number(attempt), 0, {QString::number(m_p.Retry)});
    ++m_run.Counters.AutoRetries;
    --m_budget;
    return false;
  }

  bool Interrupted(int index, cCandidate &c, const cSide &giving, const cSide &taking, std::uint32_t code) {
    if (taking.info->exists()) taking.tree->SetAttributes(taking.rel, taking.info->FileAttributes);
    m_run.Ui.ProgressQuestionMark(true);
    RunLogFiles(m_run, u"ERROR", giving.text, code, taking.text);
    m_run.CountError();
    PlayReportSound(m_run.Ui, m_p.Problem4Sound, m_p.Problem4Beep, m_p.Problem4File, m_p.SyncSounds,
                    RunReportContext(m_run).Expand);
    cInterruptionRequest request;
    request.mode = eProgressMode::Copying;
    request.code = code;
    request.pair.givingDirectory = giving.directory;
    request.pair.givingName = giving.path.sliced(giving.directory.size());
    request.pair.givingSize = giving.text.size;
    request.pair.givingDate = giving.text.date;
    request.pair.givingTime = giving.text.time;
    request.pair.takingDirectory = taking.directory;
    request.pair.takingSize = taking.text.size;
    request.pair.takingDate = taking.text.date;
    request.pair.takingTime = taking.text.time;
    request.pair.takingName = request.pair.givingName;
    request.givingIsSource = c.action() != kBackward;
    request.takingExists = taking.info->exists();
    request.destinationRemote = !RunDestinationFeatures(m_run).OnLocalDrive;
    Decide(index, c, AskInterruption(m_run, request));
    m_run.InterruptRequested = false;
    m_run.Ui.ProgressQuestionMark(false);
    m_lastFolder = -1;
    m_budget = m_p.Retry;
    return false;
  }

  void SkipFrom(int first, int last) {
    for (int i = first; i <= last && i < int(m_run.Candidates.size()); ++i) {
      cCandidate &c = m_run.Candidates[std::size_t(i)];
      if (c.Flags & kDone) continue;
      if (c.action() == kForward || c.action() == kBackward) m_p.BytesToProcess -= CopyBytes(c);
      c.setAction(kSkip);
    }
  }

  void Decide(int index, cCandidate &c, int decision) {
    switch (decision) {
      case kDecisionRetry:
        --m_run.ErrorCount;
        RunLog(m_run, u"MANUALRETRY", SideFilePath(m_run, c, c.action() == kForward ? eSide::Source : eSide::Destination));
        break;
      case kDecisionNextFolder: {
        int first = index, last = index;
        if (!FindGroupOf(m_run, index, first, last)) {
          RunLog(m_run, u"CURRENTFOLDERNOTFOUND");
          m_run.CountError();
          RunReport(m_run, eReportKey::CURRENTFOLDERNOTFOUND);
          last = index;
        }
        SkipFrom(index, last);
        break;
      }
      case kDecisionEndOfCopying:
        SkipFrom(index, int(m_run.Candidates.size()) - 1);
        break;
      case kDecisionDelete:
        m_p.BytesToProcess -= CopyBytes(c);
        c.setAction(kDelete);
        break;
      case kDecisionQuit:
        m_run.CancelRun = true;
        break;
      default:  // Next file
        SkipFrom(index, index);
        break;
    }
  }

  cRun &m_run;
  cParameters &m_p;
  cDirectoryTree &m_source;
  cDestination &m_destination;
  cRunTransfer m_transfer;
  int m_budget = 0;
  int m_lastFolder = -1;
  // Copies queued or prepared and not yet taken: enough that a worker does not run dry while
  // the loop waits for the disk (making a directory, reading an inode table) for a moment.
  static constexpr int kAheadWindow = 48;
  static constexpr std::int64_t kAheadLargest = 1 << 20;  // one block of the kernel's copy
  std::unique_ptr<cCopyAhead> m_ahead;
  cDirectoryTree *m_aheadTree = nullptr;
  int m_aheadNext = 0;  // the first index not yet looked at for copying ahead
  cDirectoriesAhead m_directoriesAhead;
  bool m_directoriesAheadAllowed = false;
};

}  // namespace

void CopyLoop(cRun &run) { cCopyLoop(run).Run(); }

}  // namespace pelmar
