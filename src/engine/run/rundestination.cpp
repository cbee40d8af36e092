/*
 * Builds and hands out the two sides of a run. The destination is made once by MakeRunDestination:
 * a test factory first, otherwise by DestType. The source is a plain directory tree on
 * RunSrcDrive. RunDestinationFeatures answers before the destination exists by asking the kind.
 * cRunTransfer links each transfer to the run's progress, stop flags, recycle setting and deferred
 * flush.
 */
#include "engine/run/rundestination.h"

#include "engine/fileops/fileoperations.h"
#include "engine/run/run.h"
#include "destinations/storedchain.h"
#include "engine/destinations/ftprundestination.h"
#include "engine/destinations/zipdestination.h"
#include "settings/parameters.h"

namespace pelmar {

eTimeBase TimeBaseOf(const cParameters &p) { return p.UseUTC ? eTimeBase::Utc : eTimeBase::Local; }

// Directory, FTP and Zip are accepted; any other DestType gets the refusal text, matching the null
// that MakeRunDestination returns for it.
QString DestinationRefusal(const cRun &run) {
  switch (run.P.DestType) {
    case kDestDirectory:
      return {};
    case kDestFtp:
    case kDestZip:
      return {};
    default:
      return QStringLiteral("This kind of destination is not available in this version");
  }
}

namespace {

cStoredForm StoredFormOf(const cParameters &p) {
  cStoredForm form;
  form.Compressed = p.DirZlib;
  form.Encrypted = p.DirAes;
  return form;
}

}  // namespace

cDestinationFeatures RunDestinationFeatures(const cRun &run) {
  // Once made, the destination's own features take precedence over the kind's static ones.
  if (run.Destination) return run.Destination->Features();
  switch (run.P.DestType) {
    case kDestZip:
      return cZipDestination::KindFeatures();
    case kDestFtp:
      return cFtpDestination::KindFeatures();
    default:
      // Any other DestType, directory included, answers with directory-tree features for the
      // DirZlib and DirAes form.
      return cDirectoryTree::KindFeatures(StoredFormOf(run.P));
  }
}

std::unique_ptr<cDestination> MakeRunDestination(cRun &run) {
  // The test factory is asked before DestType is looked at, so it is used even for kinds that
  // DestinationRefusal refuses.
  if (run.MakeDestination) return run.MakeDestination(run);
  const cParameters &p = run.P;
  if (p.DestType == kDestZip) return std::make_unique<cZipDestination>(run);
  if (p.DestType == kDestFtp) return std::make_unique<cFtpRunDestination>(run);
  if (p.DestType != kDestDirectory) return nullptr;
  cStoredForm form = StoredFormOf(p);
  // The key points into p.KeyCache, so the settings object must outlive the tree.
  form.Key = &p.KeyCache;
  form.Chains = StoredFileChainFactory(ZlibLevelForRate(p.DirZlibCompression), &run.ErrorTexts);
  return std::make_unique<cDirectoryTree>(p.RunDestDrive, TimeBaseOf(p), std::move(form));
}

cDestination &RunDestination(cRun &run) {
  if (!run.Destination) run.Destination = MakeRunDestination(run);
  return *run.Destination;
}

cDirectoryTree &RunSource(cRun &run) {
  // The source tree gets no stored form, unlike the directory destination.
  if (!run.Source) run.Source = std::make_unique<cDirectoryTree>(run.P.RunSrcDrive, TimeBaseOf(run.P));
  return *run.Source;
}

cDestination &RunSide(cRun &run, eSide side) {
  // RunSource returns the concrete tree, cast up to cDestination to match the other branch.
  return side == eSide::Source ? static_cast<cDestination &>(RunSource(run)) : RunDestination(run);
}

cTransferOptions RunTransferOptions(const cRun &run) {
  cTransferOptions options;
  options.Safe = run.P.SafeCopy;
  // Progress is always requested for the run's copies.
  options.ShowProgress = true;
  options.BufferAuto = run.P.CopyBufferAuto;
  options.BufferSize = run.P.CopyBufferSize;
  return options;
}

bool cRunTransfer::AfterBlock(std::int64_t bytesOfFile, bool showProgress) {
  // The bar shows bytes done before this file plus the file's bytes so far; e.g. 1000 processed
  // and 200 of the current file give 1200 of BytesToProcess.
  if (showProgress) m_run.Ui.ProgressBytes(m_run.P.BytesProcessed + bytesOfFile, m_run.P.BytesToProcess);
  m_run.Ui.ProcessMessages();
  // True tells the transfer to stop after this block.
  return m_run.CancelRun || m_run.InterruptRequested;
}

bool cRunTransfer::Recycle() const { return m_run.P.Recycle; }

std::uint32_t cRunTransfer::MoveToTrash(const QString &localPath, cError *reason) {
  return DeleteToRecycleBin(m_run, localPath, reason);
}

// After a power failure a new copy whose flush was deferred may be short with its source's
// stamps; in a synchronisation a size-difference default that prefers its side could then copy
// it back over the intact source, so there every copy is flushed before the run goes on.
cPendingFlush *cRunTransfer::DeferredFlush() {
  // Both touch flags set means a synchronisation.
  if (m_run.P.RunTouchSrc && m_run.P.RunTouchDest) return nullptr;
  return &m_run.PendingFlush;
}

}  // namespace pelmar
