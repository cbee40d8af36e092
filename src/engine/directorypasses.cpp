// The passes of a directory destination that work on directories and deletions rather than on
// copies: the deletion pass before the copy loop, and empty directories, all directories and
// directory properties after it.
#include "engine/directoryprocessing.h"
#include "engine/dirmapping.h"
#include "engine/fileoperations.h"
#include "engine/run.h"
#include "engine/runreport.h"
#include "engine/stamptransfer.h"
#include "engine/rundestination.h"
#include "platform/fileattributes.h"
#include "settings/parameters.h"

namespace pelmar {

// Goes through every candidate in list order and deletes both sides of each kDelete candidate not
// yet done. Cancelling stops the pass between candidates. Each handled candidate gets kDone, so
// the copy loop, which returns early on kDone, never deletes it a second time.
void DeletionPass(cRun &run) {
  run.Ui.InfoOpen(QStringLiteral("Searching for files to delete ..."), true);
  const int count = int(run.Candidates.size());
  for (int i = 0; i < count && !run.CancelRun; ++i) {
    cCandidate &c = run.Candidates[std::size_t(i)];
    // A candidate already marked done is passed over, but it still counts in the progress below.
    if (c.action() == kDelete && !(c.Flags & kDone)) {
      if (c.SrcInfo.exists()) {
        const QString path = SideFilePath(run, c, eSide::Source);
        PaceExtra(run, path);
        const cLogFileText details = FileText(run, path, c.SrcInfo);
        // The result is not checked here: DeleteFileLogged logs and counts a failure itself. The
        // candidate is marked done even when a deletion failed.
        DeleteSideFile(run, c, eSide::Source, &details);
      }
      if (c.DestInfo.exists()) {
        const QString path = SideFilePath(run, c, eSide::Destination);
        PaceExtra(run, path);
        const cLogFileText details = FileText(run, path, c.DestInfo);
        DeleteSideFile(run, c, eSide::Destination, &details);
      }
      c.Flags |= kDone;
    }
    // Progress counts every candidate, not only deletions. For example, with 200 candidates, the
    // 50th one shows 50 of 200.
    run.Ui.InfoProgress(i + 1, count);
    run.Ui.ProcessMessages();
  }
  run.Ui.InfoExtra(QString());
  run.Ui.InfoClose();
}

// Removes emptied directories on each side whose setting and touch flag are both on. The folders
// are walked from last to first, so a subdirectory listed after its parent is removed before the
// parent is tested for emptiness.
void RemoveEmptyDirectories(cRun &run) {
  cParameters &p = run.P;
  const bool src = p.DeleteEmptySrcDirs && p.RunTouchSrc;
  const bool dest = p.DeleteEmptyDestDirs && p.RunTouchDest;
  if (!src && !dest) return;
  cDestination &source = RunSource(run);
  cDestination &destination = RunDestination(run);
  // A destination that keeps no empty directories has none to remove.
  const bool destHolds = dest && destination.Features().HoldsEmptyDirectories;
  run.Ui.InfoOpen(QStringLiteral("Deleting empty directories ..."), false);
  for (int i = p.SrcFolders.Count() - 1; i >= 0 && !run.CancelRun; --i) {
    if (src) RemoveEmptyDirectory(run, source, cRelPath::Directory(p.SrcFolders[i]));
    // The same index walks both folder lists. The destination list may be shorter, so its entry is
    // used only where it exists.
    if (destHolds && i < p.DestFolders.Count())
      RemoveEmptyDirectory(run, destination, cRelPath::Directory(p.DestFolders[i]));
    run.Ui.ProcessMessages();
  }
  // The two destination roots go last, after the folders below them had their chance. They are
  // removed only if they are now empty.
  if (destHolds && !run.CancelRun) {
    RemoveEmptyDirectory(run, destination, cRelPath::Directory(p.EffectiveDestDir));
    RemoveEmptyDirectory(run, destination, cRelPath::Directory(p.RunDestDirectory));
  }
  run.Ui.InfoExtra(QString());
  run.Ui.InfoClose();
}

// The destination directory of a source directory of the run.
static QString DestinationOf(const cParameters &p, const QString &srcFolder) {
  // Gives an empty string for a folder outside the common root; callers test for that and skip the
  // folder.
  return MapToDestination(srcFolder, NormaliseRoot(p.CommonRoot), NormaliseRoot(p.EffectiveDestDir));
}

// Makes the missing leaf directories in two passes: pass 0 creates in the destination from the
// source, pass 1 creates in the source from the destination. Only leaves are listed, because
// CreateDirectoryPath makes every missing parent on the way.
void CreateAllDirectories(cRun &run) {
  cParameters &p = run.P;
  const bool toDest = p.CreateAllDestDirs && p.RunTouchDest;
  const bool toSrc = p.CreateAllSrcDirs && p.RunTouchSrc;
  if (!toDest && !toSrc) return;
  cDestination &source = RunSource(run);
  cDestination &destination = RunDestination(run);
  run.Ui.InfoOpen(QStringLiteral("Creating directories ..."), false);
  // Both lists are rebuilt on each call and kept parallel: entry i of LeafDestFolders is the
  // mapping of entry i of LeafFolders.
  p.LeafFolders.Clear();
  p.LeafDestFolders.Clear();
  for (const QString &leaf : LeafDirectories(p.SrcFolders.ToStringList())) {
    p.LeafFolders.Add(leaf);
    p.LeafDestFolders.Add(DestinationOf(p, leaf));
  }
  for (int pass = 0; pass < 2; ++pass) {
    const bool forward = pass == 0;
    if (forward ? !toDest : !toSrc) continue;
    cDestination &targetTree = forward ? destination : source;
    cDestination &modelTree = forward ? source : destination;
    if (!targetTree.Features().HoldsEmptyDirectories) continue;
    for (int i = 0; i < p.LeafFolders.Count() && !run.CancelRun; ++i) {
      if (p.LeafDestFolders[i].isEmpty()) continue;  // outside the common root: no mapping
      const cRelPath src = cRelPath::Directory(p.LeafFolders[i]);
      const cRelPath dest = cRelPath::Directory(p.LeafDestFolders[i]);
      const cRelPath &target = forward ? dest : src;
      const cRelPath &model = forward ? src : dest;
      // A directory is created only where the model side has it. For example, in the forward pass
      // a leaf missing from the source is not recreated in the destination.
      if (!targetTree.HasDirectory(target) && modelTree.HasDirectory(model)) {
        PaceExtra(run, targetTree.Display(target));
        CreateDirectoryPath(run, targetTree, target);
      }
      run.Ui.ProcessMessages();
    }
  }
  run.Ui.InfoExtra(QString());
  run.Ui.InfoClose();
}

// For each folder in PropertyFolders that exists on both sides, copies its stamps, then its
// properties, then its attributes to the destination. Each failure is logged and counted, and the
// loop goes on to the next step and the next folder.
void TransferDirectoryProperties(cRun &run) {
  cParameters &p = run.P;
  if (!(p.TransferDirProperties && p.RunTouchDest)) return;
  cDirectoryTree &sourceTree = RunSource(run);
  cDestination &destination = RunDestination(run);
  // Directories of a destination that keeps none carry no properties either.
  if (!destination.Features().HoldsEmptyDirectories) return;
  run.Ui.InfoOpen(QStringLiteral("Transferring directory properties ..."), false);
  for (int i = 0; i < p.PropertyFolders.Count() && !run.CancelRun; ++i) {
    const QString mapped = DestinationOf(p, p.PropertyFolders[i]);
    if (mapped.isEmpty()) continue;
    const cRelPath sourceRel = cRelPath::Directory(p.PropertyFolders[i]);
    const cRelPath targetRel = cRelPath::Directory(mapped);
    if (!sourceTree.HasDirectory(sourceRel) || !destination.HasDirectory(targetRel)) continue;
    const QString source = sourceTree.Display(sourceRel);
    const QString target = destination.Display(targetRel);
    PaceExtra(run, source + QStringLiteral(" to ") + target);
    if (destination.Features().SetsStamps) {
      if (const std::uint32_t code = TransferDirectoryStamps(sourceTree, sourceRel, destination, targetRel)) {
        RunLog(run, u"STAMPSNOTCOPIED", target, code);
        run.CountError();
      } else {
        RunLog(run, u"STAMPSCOPIEDFORWARD", source, 0, {target});
      }
    }
    // A destination that carries no properties also gets no attributes; only the stamps above
    // apply to it.
    if (!destination.Features().CarriesProperties) {
      run.Ui.ProcessMessages();
      continue;
    }
    if (const std::uint32_t code =
            destination.TransferProperties(targetRel, sourceTree.Local(sourceRel), true, true, true)) {
      RunLog(run, u"PROPERTIESNOTCOPIED", target, code);
      run.CountError();
    } else {
      RunLog(run, u"PROPERTIESCOPIEDFORWARD", source, 0, {target});
      ++run.Counters.PropertiesCopiedForward;
    }
    auto attributes = GetFileAttributes(sourceTree.Local(sourceRel));
    // A failure to read the source's attributes is logged with that read error code, as if setting
    // them had failed.
    const std::uint32_t code =
        attributes.ok() ? destination.SetAttributes(targetRel, *attributes) : attributes.error().code;
    if (code) {
      RunLog(run, u"ATTRIBUTESNOTCOPIED", target, code);
      run.CountError();
    } else {
      RunLog(run, u"ATTRIBUTESCOPIEDFORWARD", source, 0, {target});
    }
    run.Ui.ProcessMessages();
  }
  run.Ui.InfoExtra(QString());
  run.Ui.InfoClose();
}

}  // namespace pelmar
