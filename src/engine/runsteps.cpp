// Steps of the run whose capability is not built yet do nothing; each names what fills it.
#include "engine/runsteps.h"

#include "engine/run.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

bool OpenLog(cRun &) { return true; }                      // the log writer
void WriteInit(cRun &, std::uint8_t) {}                     // the log writer
void LogOverrideTouch(cRun &, const QString &) {}           // the log writer
void WriteTimeZone(cRun &) {}                               // the log writer
void LogCanceled(cRun &) {}                                 // the log writer
void WriteSummary(cRun &) {}                                // the log writer
void ReportGeneralError(cRun &, const QString &) {}         // the log writer and reports
void WriteExit(cRun &, std::uint8_t) {}                     // the log writer
void CloseAndCutLog(cRun &) {}                              // the log writer

void CheckDialUp(cRun &) {}                                 // drives
void CreateDestinationModule(cRun &) {}                     // Zip and FTP destinations
void ExpandRunValues(cRun &) {}                             // variables
void ChecksBeforeDestination(cRun &) {}                     // pre-run checks
void ComputeDestination(cRun &) {}                          // settings object
void ChecksAfterDestination(cRun &) {}                      // pre-run checks
void ComputeLimits(cRun &) {}                               // search filters
void MergeArchive(cRun &) {}                                // split and merge of archives

void ReadSnapshotStep(cRun &) {}                            // snapshot
void Search(cRun &) {}                                      // search
void ChecksAfterSearch(cRun &) {}                           // pre-run checks
void ReportNothingFound(cRun &) {}                          // the log writer and reports
void ConflictLists(cRun &) {}                               // pre-run checks
void ResolveDefaultActions(cRun &) {}                       // comparison
void ChecksBeforeProcessing(cRun &) {}                      // pre-run checks
void BuildGroupsStep(cRun &) {}                             // search (grouping)
void BeforePreview(cRun &) {}                               // search (grouping) and sounds
void LogSort(cRun &) {}                                     // the log writer

void WakeUp(cRun &) {}                                      // drives
void Process(cRun &) {}                                     // processing of the destination
void WriteSnapshotStep(cRun &) {}                           // snapshot
void SplitArchive(cRun &) {}                                // split and merge of archives
void EjectDestination(cRun &) {}                            // drives
void FinishDestination(cRun &) {}                           // Zip and FTP destinations
void CleanTemporaryFiles(cRun &) {}                         // start-up (instance directory)

}  // namespace pelmar::RunSteps
