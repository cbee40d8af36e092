// cRun: the state of one run of a profile, from its first log entry to its last. It carries the
// run-wide flags and counters, the working lists, and the services the run talks to. Functions
// of the run take it explicitly instead of reaching for process globals. It is the host of its
// log writer and log delivery (log/loghost.h): the log asks the run, never the other way.
#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/run/candidate.h"
#include "engine/run/runui.h"
#include "destinations/directorytree.h"
#include "log/errordescription.h"
#include "log/loghost.h"
#include "platform/pendingflush.h"

namespace pelmar {

class cParameters;
class cLog;
class cClock;
class cEnvironment;
class cSnapshot;
class cSnapshotDraft;
class cDriveServices;
class cTempDirs;
class cConfinedTree;

// Counters that feed the SUMMARY log entry and the NOFILESFOUND report.
struct cRunCounters {
  std::int32_t DirPairsSearched = 0;
  std::int32_t FilePairsExamined = 0;
  std::int32_t FilesCopiedForward = 0;
  std::int32_t FilesCopiedBackward = 0;
  std::int32_t FilesSkipped = 0;
  std::int32_t FilesDeleted = 0;
  std::int32_t DirsCreated = 0;
  std::int32_t DirsDeleted = 0;
  std::int32_t FilesVerified = 0;
  std::int32_t PropertiesCopiedForward = 0;
  std::int32_t PropertiesCopiedBackward = 0;
  std::int32_t ErrorsNotConfirmed = 0;
  std::int32_t AutoRetries = 0;
};

// The results of a run.
enum eRunResult : std::uint8_t { kRunSuccess = 0, kRunCanceled = 1, kRunErrors = 2 };

class cRun final : public cLogHost, public cLogDeliveryHost {
 public:
  cRun(cParameters &parameters, cRunUi &ui, const cClock &clock, const cEnvironment &environment)
      : P(parameters), Ui(ui), Clock(clock), Env(environment) {}
  cRun(const cRun &) = delete;
  cRun &operator=(const cRun &) = delete;

  cParameters &P;
  cRunUi &Ui;
  const cClock &Clock;
  const cEnvironment &Env;
  // The log writer of the run, from the opening of the log to its closing; null when the run
  // writes no log (tests may run without one, or lend one of their own).
  cLog *Log = nullptr;
  // Owns the log writer that the run opened itself.
  std::shared_ptr<cLog> OwnLog;
  // Free space, labels, ejecting and the dial-up state; null: the system's (drives/driveservices.h).
  cDriveServices *Drives = nullptr;
  // The private temporary directories of this process; null: none (tests).
  cTempDirs *TempDirs = nullptr;
  // The two sides of the run (engine/run/rundestination.h): the source tree, and the destination
  // from the destination step to the end of the run. Reach them through RunSource and
  // RunDestination, which make them on first use.
  std::unique_ptr<cDirectoryTree> Source;
  std::unique_ptr<cDestination> Destination;
  // Makes the run's destination in place of the profile's kind; empty: the profile's (tests
  // give an in-memory destination here).
  std::function<std::unique_ptr<cDestination>(cRun &run)> MakeDestination;

  bool CancelRun = false;
  std::int32_t ErrorCount = 0;
  bool InterruptRequested = false;
  std::uint8_t RunResult = kRunSuccess;
  bool NothingToProcess = false;
  bool SnapshotMissing = true;
  // The answer of the list of names the destination cannot store: exclude those files from the
  // source (set on OK of that list when "Exclude from source" was ticked).
  bool ExcludeUnstorableNames = false;
  cRunCounters Counters;
  // The texts of the codes 12201-12203 and 12402, recorded just before such a code is reported.
  cErrorContext ErrorTexts;

  // The copies of this run whose data is flushed together at the end of the copying.
  cPendingFlush PendingFlush;

  cCandidateList Candidates;
  cFolderList Groups;
  // The snapshot of the previous synchronisation, from just before the search to the end of
  // the processing (shared, so this header needs only its name).
  std::shared_ptr<cSnapshot> Snapshot;
  // What the search saw for the snapshot a synchronisation writes (engine/search/snapshotdraft.h),
  // from the search to the writing of the snapshot; null when the run writes none.
  std::shared_ptr<cSnapshotDraft> SnapshotDraft;

  // The source and destination roots while the run works in them (platform/beneath.h): no
  // operation of the run follows a symbolic link below them. Set by the search step.
  std::vector<std::shared_ptr<cConfinedTree>> ConfinedTrees;

  // The program's command line (the switches "/sync", "/backup", "/restore" override the
  // touch settings of this run).
  QStringList CommandLine;
  // Called as each step of the run begins, with the step's number; used by diagnostics and
  // tests. It may throw to stand for an unexpected failure inside that step.
  std::function<void(int step)> OnStep;

  // Counts one reported problem.
  void CountError() { ++ErrorCount; }

  // ---- The host of the log writer and the log delivery (engine/run/runloghost.cpp) ----
  cParameters &LogSettings() override { return P; }
  QDateTime LogNow() const override;
  QString LogErrorText(std::uint32_t code) const override;
  cSearchFigures LogSearchFigures() const override;
  cSummaryTable LogSummary() const override;
  // NOLOGSPECIFIED or LOGUNAVAILABLE; the answer No cancels the run.
  void LogUnavailable(const QString &name, std::uint32_t code) override;
  // LOGCUTFAILED.
  void LogCutFailed(std::int32_t step, std::uint32_t code) override;
  cLogPresenter *DeliveryPresenter() override;
  // The instance's temporary directory, else the user's temporary root.
  QString MailWorkFolder() override;
  void DeliveryBusy(bool busy) override;
  void DeliveryInfo(const QString &text) override;
  void DeliveryIdle() override;
  void DeliveryNotice(const QString &text) override;
  // The timed message window with the profile's caption.
  void DeliveryFailed(const QString &what, const QString &file, const QString &failure) override;
};

}  // namespace pelmar
