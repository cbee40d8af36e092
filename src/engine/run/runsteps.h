// The steps of a run that ExecuteRun calls in order. Each one is done by the module of its
// capability (log, checks, search, processing, destinations); this header is the one list of
// them, so the sequence in executerun.cpp reads like the run itself.
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

class cRun;

namespace RunSteps {

// Log frame.
bool OpenLog(cRun &run);  // false: the user declined to run without a log
void WriteInit(cRun &run, std::uint8_t startKind);
void LogOverrideTouch(cRun &run, const QString &switchText);
void WriteTimeZone(cRun &run);
void LogCanceled(cRun &run);
void WriteSummary(cRun &run);
void ReportGeneralError(cRun &run, const QString &message);
void WriteExit(cRun &run, std::uint8_t continueCondition);
void CloseAndCutLog(cRun &run);

// Preparation.
void CheckDialUp(cRun &run);
void CreateDestinationModule(cRun &run);
void ExpandRunValues(cRun &run);
void ChecksBeforeDestination(cRun &run);
void ComputeDestination(cRun &run);
void ChecksAfterDestination(cRun &run);
void ComputeLimits(cRun &run);
void BeforeSearch(cRun &run);

// Search and decisions.
void ReadSnapshotStep(cRun &run);
void Search(cRun &run);
void ChecksAfterSearch(cRun &run);
void ReportNothingFound(cRun &run);
void ConflictLists(cRun &run);
void ResolveDefaultActions(cRun &run);
void ChecksBeforeProcessing(cRun &run);
void BuildGroupsStep(cRun &run);
void BeforePreview(cRun &run);
void LogSort(cRun &run);

// Processing and the end of the run.
void WakeUp(cRun &run);
void Process(cRun &run);
void WriteSnapshotStep(cRun &run);
void AfterRun(cRun &run);
void EjectDestination(cRun &run);
void FinishDestination(cRun &run);
void CleanTemporaryFiles(cRun &run);

}  // namespace RunSteps
}  // namespace pelmar
