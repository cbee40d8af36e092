// Steps of a run done by the search, the comparison and the snapshot.
#include "engine/run/runsteps.h"

#include "engine/search/comparison.h"
#include "engine/search/dirmapping.h"
#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "engine/search/search.h"
#include "engine/search/searchfilter.h"
#include "engine/run/runreport.h"
#include "engine/reports/showreport.h"
#include "engine/search/snapshot.h"
#include "engine/search/snapshotdraft.h"
#include "engine/search/sortgroup.h"
#include "platform/beneath.h"
#include "platform/dirsep.h"
#include "engine/destinations/storedsize.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

namespace {

// The snapshot is kept for synchronisations that look orphans up in it, beside a saved profile.
bool SnapshotInUse(const cParameters &p) {
  return p.RunTouchSrc && p.RunTouchDest && eOrphanMode(p.OrphanModeB) == eOrphanMode::Snapshot && !p.Untitled;
}

QString SnapshotPath(const cParameters &p) { return p.ProfileFileName + QStringLiteral(".lst"); }

}  // namespace

void ComputeLimits(cRun &run) { pelmar::ComputeLimits(run.P, run.Clock); }

void ReadSnapshotStep(cRun &run) {
  run.Snapshot = std::make_shared<cSnapshot>();
  if (!SnapshotInUse(run.P)) return;
  run.Ui.InfoOpen(QStringLiteral("Reading snapshot ..."), true);
  const QString path = SnapshotPath(run.P);
  const std::uint32_t code = run.Snapshot->ReadSnapshot(path, run, CurrentSnapIdentity(run));
  RunLog(run, u"SNAPSHOTREAD", path, code);
  run.SnapshotMissing = code != 0;
}

// The trees the run works in: the source below the common part of the search directories, a
// directory destination below its destination directory. From here to the end of the run no
// operation follows a link below these roots.
void ConfineTrees(cRun &run) {
  const cParameters &p = run.P;
  run.ConfinedTrees.clear();
  const QString srcRoot = ComputeCommonRoot(1, {}, p.RunSearchDirectories.ToStringList());
  run.ConfinedTrees.push_back(std::make_shared<cConfinedTree>(joinDrive(p.RunSrcDrive, srcRoot)));
  if (RunDestinationFeatures(run).LocalPaths)
    run.ConfinedTrees.push_back(std::make_shared<cConfinedTree>(joinDrive(p.RunDestDrive, p.EffectiveDestDir)));
}

// The run starts with empty candidate and group lists; the search appends to them.
void Search(cRun &run) {
  // A destination that cannot be read (an archive) has stopped the run.
  if (run.Destination && !run.Destination->OpenForSearch()) return;
  ConfineTrees(run);
  cSearchServices services;
  services.Snapshot = run.Snapshot.get();
  services.StoredSize = StoredSizeService(run);
  if (SnapshotInUse(run.P)) {
    run.SnapshotDraft = std::make_shared<cSnapshotDraft>();
    services.Draft = run.SnapshotDraft.get();
  }
  SearchAll(run, services);
  // The processing resolves its directories afresh: nothing the search kept open outlives it.
  ForgetOpenDirectories();
  if (run.Snapshot) run.Snapshot->ReleaseLookups();
  if (!run.Candidates.empty())
    SortCandidates(run.Candidates, run.P.SrcFolders.ToStringList(), run.P.RunSortMode, run.P.RunReverseOrder);
}

void ResolveDefaultActions(cRun &run) { ResolveDefaults(run); }

void BuildGroupsStep(cRun &run) {
  run.Groups = BuildGroups(run.Candidates, run.P.SrcFolders.ToStringList(), run.P.CommonRoot, run.P.RunSortMode,
                           run.P.PreviewParameters.OpenFolders);
}

void BeforePreview(cRun &run) {
  CountGroups(run.Groups, run.Candidates);
  PlayReportSound(run.Ui, run.P.Event5Sound, run.P.Event5Beep, run.P.Event5File, run.P.SyncSounds);
}

void WriteSnapshotStep(cRun &run) {
  if (!SnapshotInUse(run.P) || (run.NothingToProcess && !run.SnapshotMissing)) return;
  run.Ui.InfoOpen(QStringLiteral("Writing snapshot ..."), true);
  const QString path = SnapshotPath(run.P);
  const std::uint32_t code = WriteSnapshot(path, run);
  RunLog(run, u"SNAPSHOTWRITTEN", path, code);
  run.P.SrcFolders.Clear();
  run.P.DestFolders.Clear();
  run.Snapshot.reset();
}

}  // namespace pelmar::RunSteps
