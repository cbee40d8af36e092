#include "engine/run/executerun.h"

#include <exception>

#include "engine/run/run.h"
#include "engine/run/runcopies.h"
#include "engine/run/runsteps.h"
#include "engine/search/snapshot.h"
#include "engine/search/snapshotdraft.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// The sequence of one run. Each step is one method; a step runs only while CancelRun is clear
// unless it says otherwise, and the steps marked "(N)" also wait for something to process.
class cRunDriver {
 public:
  cRunDriver(cRun &run, std::uint8_t continueCondition, std::uint8_t startKind, bool askSave)
      : m_run(run), m_p(run.P), m_continueCondition(continueCondition), m_startKind(startKind),
        m_askSave(askSave) {}

  std::uint8_t Execute() {
    // A key left from before is wiped, so every run obtains its key afresh; the run's key is
    // wiped at its end, whatever the outcome.
    m_p.WipeKeyCache();
    m_run.CancelRun = false;
    if (!RunSteps::OpenLog(m_run)) {
      // The user declined to run without a log: nothing of the run is written.
      m_run.RunResult = kRunCanceled;
    } else {
      try {
        Steps();
      } catch (const std::exception &failure) {
        Fail(QString::fromLocal8Bit(failure.what()));
      } catch (...) {
        Fail(QStringLiteral("Unknown failure"));
      }
      RunSteps::WriteExit(m_run, m_continueCondition);
    }
    Step(33);
    RunSteps::CloseAndCutLog(m_run);
    Step(34);
    m_p.WipeKeyCache();
    RunSteps::CleanTemporaryFiles(m_run);
    return m_run.RunResult;
  }

 private:
  void Step(int number) {
    m_run.Ui.ProcessMessages();
    if (m_run.OnStep) m_run.OnStep(number);
  }
  bool Go() const { return !m_run.CancelRun; }
  bool GoWithWork() const { return !m_run.CancelRun && !m_run.NothingToProcess; }

  void Steps() {
    Step(2);
    m_run.Counters = cRunCounters{};
    m_run.ErrorCount = 0;
    m_run.InterruptRequested = false;
    m_run.NothingToProcess = false;
    m_run.SnapshotMissing = true;
    RunSteps::WriteInit(m_run, m_startKind);
    TakeRunCopies(m_p);
    Step(3);
    const QString override = ApplyTouchOverride(m_p, m_run.CommandLine);
    if (!override.isEmpty()) RunSteps::LogOverrideTouch(m_run, override);
    Step(4);
    RunSteps::WriteTimeZone(m_run);
    Step(5);
    if (Go()) RunSteps::CheckDialUp(m_run);
    Step(6);
    RunSteps::CreateDestinationModule(m_run);
    Step(7);
    RunSteps::ExpandRunValues(m_run);
    Step(8);
    if (Go()) RunSteps::ChecksBeforeDestination(m_run);
    Step(9);
    if (Go()) RunSteps::ComputeDestination(m_run);
    Step(10);
    if (Go()) RunSteps::ChecksAfterDestination(m_run);
    Step(11);
    if (Go()) RunSteps::ComputeLimits(m_run);
    Step(12);
    Step(13);
    if (Go()) RunSteps::BeforeSearch(m_run);
    Step(14);
    if (Go()) RunSteps::ReadSnapshotStep(m_run);
    Step(15);
    if (Go()) RunSteps::Search(m_run);
    Step(16);
    if (Go()) RunSteps::ChecksAfterSearch(m_run);
    Step(17);
    if (Go() && m_run.Candidates.empty()) {
      RunSteps::ReportNothingFound(m_run);
      m_run.NothingToProcess = true;
    }
    Step(18);
    if (GoWithWork()) RunSteps::ConflictLists(m_run);
    Step(19);
    if (GoWithWork()) RunSteps::ResolveDefaultActions(m_run);
    Step(20);
    if (GoWithWork()) RunSteps::ChecksBeforeProcessing(m_run);
    Step(21);
    RunSteps::BuildGroupsStep(m_run);
    Step(22);
    if (GoWithWork() && m_p.RunShowPreview) Preview();
    Step(23);
    if (GoWithWork()) RunSteps::LogSort(m_run);
    Step(24);
    if (Go() && m_p.WakeUp) RunSteps::WakeUp(m_run);
    Step(25);
    if (Go()) RunSteps::Process(m_run);
    Step(26);
    m_run.Candidates.clear();
    m_run.Groups.clear();
    Step(27);
    if (Go()) RunSteps::WriteSnapshotStep(m_run);
    m_p.SrcFolders.Clear();
    m_p.DestFolders.Clear();
    Step(28);
    m_run.Snapshot.reset();
    m_run.SnapshotDraft.reset();  // a run that wrote no snapshot leaves its draft unused
    m_run.Candidates.shrink_to_fit();
    m_run.Groups.shrink_to_fit();
    Step(29);
    if (Go()) RunSteps::AfterRun(m_run);
    Step(30);
    m_run.Ui.InfoClose();
    // The destination lets go of its files (an archive stays open until then) before its disk
    // is ejected: a file system that holds an open file cannot be unmounted.
    RunSteps::FinishDestination(m_run);
    m_destinationFinished = true;
    if (m_p.DiskEject) RunSteps::EjectDestination(m_run);
    Step(31);
    Result();
  }

  // Step 22: the preview, then the save question when the program exits after the run.
  void Preview() {
    RunSteps::BeforePreview(m_run);
    m_run.Ui.SetTrayCancelEnabled(false);
    const int answer = m_run.Ui.ShowPreview(m_run);
    m_run.Ui.SetTrayCancelEnabled(true);
    if (answer == kAnswerCancel) {
      m_run.CancelRun = true;
      return;
    }
    m_run.Candidates.shrink_to_fit();
    if (m_askSave || m_p.BatchRunning) AskSaveChanges();
  }

  void AskSaveChanges() {
    const QString current = m_p.CurrentFileName;
    m_p.CurrentFileName = m_p.ProfileFileName;
    if (m_p.Modified) {
      const int answer = m_run.Ui.AskSaveChanges(m_p);
      if (answer == kAnswerCancel)
        m_run.CancelRun = true;
      else
        m_p.Modified = false;
    }
    m_p.CurrentFileName = current;
  }

  // Step 31.
  void Result() {
    m_run.RunResult = kRunSuccess;
    if (m_run.CancelRun) {
      RunSteps::LogCanceled(m_run);
      m_run.RunResult = kRunCanceled;
    }
    if (m_run.ErrorCount > 0) m_run.RunResult = kRunErrors;
    RunSteps::WriteSummary(m_run);
  }

  // Step 32: an unexpected failure ends the steps at once.
  void Fail(const QString &message) {
    if (m_run.Destination && !m_destinationFinished) m_run.Destination->Abandon();
    m_run.Ui.InfoClose();
    RunSteps::ReportGeneralError(m_run, message);
    m_run.CountError();
    m_run.RunResult = kRunErrors;
  }

  cRun &m_run;
  cParameters &m_p;
  std::uint8_t m_continueCondition;
  std::uint8_t m_startKind;
  bool m_askSave;
  bool m_destinationFinished = false;
};

}  // namespace

std::uint8_t ExecuteRun(cRun &run, std::uint8_t ContinueCondition, std::uint8_t StartKind, bool AskSave) {
  return cRunDriver(run, ContinueCondition, StartKind, AskSave).Execute();
}

}  // namespace pelmar
