// Verification: every copy marked to be verified is compared byte by byte with the file it was
// copied from; a difference is counted and decided on like a failed copy.
#include <QFileInfo>

#include "destinations/copyfile.h"
#include "engine/checks/checkfailure.h"
#include "engine/fileops/directoryprocessing.h"
#include "engine/fileops/fileoperations.h"
#include "engine/run/interruption.h"
#include "engine/fileops/linkcopy.h"
#include "engine/run/rundestination.h"
#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// Runs one verification pass over the run's candidates, keeping the progress byte totals in step
// with what is compared and unmarked.
class cVerification {
 public:
  explicit cVerification(cRun &run)
      : m_run(run), m_p(run.P), m_source(RunSource(run)), m_destination(RunDestination(run)), m_transfer(run) {}

  void Run() {
    m_run.Ui.Sleep(1000);
    // The progress total is rebuilt from the marked copies only, so it covers just this pass.
    m_p.BytesToProcess = 0;
    int files = 0;
    for (const cCandidate &c : m_run.Candidates)
      if (c.Flags & kToVerify) {
        m_p.BytesToProcess += CopyBytes(c);
        ++files;
      }
    m_p.BytesProcessed = 0;
    m_run.Ui.ProgressFileCount(files);
    m_run.Ui.ProgressOpen(eProgressMode::Comparing);
    // The index moves on only when Item returns true. After a failure the same candidate is
    // handled again, and it is compared again only if the decision kept its mark, as Retry does.
    // Quit ends the loop through CancelRun.
    for (int index = 0; index < int(m_run.Candidates.size()) && !m_run.CancelRun;) {
      m_run.Ui.ProcessMessages();
      if (Item(index)) ++index;
    }
    const QString rate = m_run.Ui.ProgressClose();
    if (!rate.isEmpty()) RunLog(m_run, u"READRATE", rate);
  }

 private:
  // Verifies the candidate at `index`; false when the same index is to be processed again.
  bool Item(int index) {
    cCandidate &c = m_run.Candidates[std::size_t(index)];
    if (!(c.Flags & kToVerify)) return true;
    // A backward copy was written from destination to source, so the giving and written sides
    // swap.
    const bool forward = c.action() != kBackward;
    const cRelPath sourceRel = SideRelPath(m_run, c, eSide::Source);
    const cRelPath destinationRel = SideRelPath(m_run, c, eSide::Destination);
    const QString source = m_source.Display(sourceRel);
    const QString destination = m_destination.Display(destinationRel);
    const QString &giving = forward ? source : destination;
    const QString &written = forward ? destination : source;
    cFilePairView view;
    view.givingDirectory = QFileInfo(giving).path();
    view.givingName = QFileInfo(giving).fileName();
    view.takingDirectory = QFileInfo(written).path();
    view.takingName = view.givingName;
    m_run.Ui.ProgressFiles(view);

    const std::int64_t size = CopyBytes(c);
    std::int64_t count = 0;
    // A link copied as a link is verified by its target text; its target is never read.
    const bool link = IsLinkInfo(forward ? c.SrcInfo : c.DestInfo);
    // Links are compared by display path; files are opened through the trees by relative path.
    const std::uint32_t code = link ? CompareLinkTargets(source, destination) : Compare(sourceRel, destinationRel, count);
    // A matching link is credited with its expected size.
    if (link && code == 0) count = size;
    if (code != 0) {
      NotVerified(index, c, giving, written, code);
      return false;
    }
    // The total follows the bytes actually compared: expected 100 and compared 120 raise
    // BytesToProcess by 20, while BytesProcessed gains 120.
    if (count != size) m_p.BytesToProcess += count - size;
    RunLogFiles(m_run, u"FILEVERIFIED", {written}, 0, {giving});
    ++m_run.Counters.FilesVerified;
    m_p.BytesProcessed += count;
    c.Flags &= ~kToVerify;
    return true;
  }

  // The source's file against what the destination gives back for it.
  std::uint32_t Compare(const cRelPath &sourceRel, const cRelPath &destinationRel, std::int64_t &count) {
    count = 0;
    auto source = m_source.OpenForReading(sourceRel);
    if (!source) return source.error().code;
    auto destination = m_destination.OpenForReading(destinationRel);
    if (!destination) return destination.error().code;
    return CompareContents(**source, **destination, count, true, m_transfer);
  }

  // Reports the difference, asks for a decision and applies it. Every decision except Retry and
  // Quit clears the mark on this candidate, and Next folder and End of copying also clear later
  // ones.
  void NotVerified(int index, cCandidate &c, const QString &giving, const QString &written, std::uint32_t code) {
    m_run.Ui.ProgressQuestionMark(true);
    RunLogFiles(m_run, u"FILENOTVERIFIED", {written}, code, {giving});
    m_run.CountError();
    PlayReportSound(m_run.Ui, m_p.Problem4Sound, m_p.Problem4Beep, m_p.Problem4File, m_p.SyncSounds,
                    RunReportContext(m_run).Expand);
    cInterruptionRequest request;
    request.mode = eProgressMode::Comparing;
    request.code = code;
    request.pair.givingDirectory = QFileInfo(giving).path();
    request.pair.givingName = QFileInfo(giving).fileName();
    request.pair.takingDirectory = QFileInfo(written).path();
    request.pair.takingName = request.pair.givingName;
    request.givingIsSource = c.action() != kBackward;
    request.destinationRemote = !RunDestinationFeatures(m_run).OnLocalDrive;
    const int decision = AskInterruption(m_run, request);
    // Ranges start at `index`, because earlier candidates were already passed: the loop only moves
    // forward.
    int first = index, last = index;
    switch (decision) {
      case kDecisionRetry:
        // The mark stays, so Run compares this copy again; ErrorCount is lowered by one.
        --m_run.ErrorCount;
        RunLog(m_run, u"MANUALRETRY", written);
        break;
      case kDecisionNextFolder:
        // When the group is not found, only this candidate is unmarked.
        if (!FindGroupOf(m_run, index, first, last)) {
          RunLog(m_run, u"CURRENTFOLDERNOTFOUND");
          m_run.CountError();
          RunReport(m_run, eReportKey::CURRENTFOLDERNOTFOUND);
          last = index;
        }
        Unmark(index, last);
        break;
      case kDecisionEndOfCopying:
        Unmark(index, int(m_run.Candidates.size()) - 1);
        break;
      case kDecisionDelete:
        // The written side is the source for a backward copy.
        DeleteWrittenSideFile(m_run, c, c.action() == kBackward ? eSide::Source : eSide::Destination);
        Unmark(index, index);
        break;
      case kDecisionQuit:
        // The mark stays; the loop in Run stops on CancelRun.
        m_run.CancelRun = true;
        break;
      default:
        Unmark(index, index);
        break;
    }
    // Cleared after every decision, including Quit.
    m_run.InterruptRequested = false;
    m_run.Ui.ProgressQuestionMark(false);
  }

  // Clears marks from `first` to `last`, clamped to the list, and subtracts bytes only for copies
  // still marked, so no copy is subtracted twice.
  void Unmark(int first, int last) {
    for (int i = first; i <= last && i < int(m_run.Candidates.size()); ++i) {
      cCandidate &c = m_run.Candidates[std::size_t(i)];
      if (!(c.Flags & kToVerify)) continue;
      c.Flags &= ~kToVerify;
      m_p.BytesToProcess -= CopyBytes(c);
    }
  }

  cRun &m_run;
  cParameters &m_p;
  cDirectoryTree &m_source;
  cDestination &m_destination;
  cRunTransfer m_transfer;
};

}  // namespace

// Each call builds a fresh cVerification for one pass.
void VerifyCopies(cRun &run) { cVerification(run).Run(); }

}  // namespace pelmar
