/*
 * Adapts cZipRun to the cDestination interface. Each file method turns its relative path into the
 * archive's display path and passes it to m_zip, and each run stage calls the matching cZipRun
 * step. m_zip exists from construction until Commit or Abandon resets it; every method tests it
 * first and, once it is gone, answers not supported or does nothing. Listing needs the lister,
 * which exists only after OpenForSearch has opened and validated the archive.
 */
#include "engine/destinations/zipdestination.h"

#include "engine/destinations/ziprun.h"
#include "engine/run/run.h"
#include "platform/dirsep.h"
#include "platform/errorcodes.h"
#include "platform/filetime.h"
#include "platform/freespace.h"
#include "settings/parameters.h"

namespace pelmar {

cZipDestination::cZipDestination(cRun &run)
    : m_run(run), m_features(KindFeatures()), m_zip(std::make_unique<cZipRun>(run)) {}
cZipDestination::~cZipDestination() = default;

QString cZipDestination::Display(const cRelPath &rel) const { return JoinRoot(m_run.P.RunDestDrive, rel); }

void cZipDestination::Prepare(const QString &sourceRoot) {
  // Before the archive is open there is no lister, and Prepare does nothing.
  if (m_zip && m_zip->Lister()) m_zip->Lister()->Prepare(sourceRoot);
}

std::uint32_t cZipDestination::List(const cRelPath &directory, cDirListing &out) {
  out.Clear();
  // No lister means the archive is not open, or its validation failed and the lister was dropped.
  if (!m_zip || !m_zip->Lister()) return win::kPathNotFound;
  return m_zip->Lister()->List(directory.Text(), out);
}

bool cZipDestination::HasDirectory(const cRelPath &directory) {
  if (!m_zip || !m_zip->Lister()) return false;
  return m_zip->Lister()->Directories().AllDestinationDirectories.contains(directory.Text());
}

std::uint32_t cZipDestination::Put(const QString &localSource, const cRelPath &target, std::int64_t,
                                   const cTransferOptions &, cTransferContext &, cTransferResult &) {
  if (!m_zip) return win::kNotSupported;
  // Display(target) gives the full path from which cZipRun takes the entry name. The size, options
  // and context are not used.
  return m_zip->PutEntry(localSource, Display(target));
}

std::uint32_t cZipDestination::Retrieve(const cRelPath &source, const QString &localTarget, const cTransferOptions &,
                                        cTransferContext &, cTransferResult &) {
  if (!m_zip) return win::kNotSupported;
  return m_zip->ExtractTo(Display(source), localTarget);
}

cResult<std::unique_ptr<cReadStream>> cZipDestination::OpenForReading(const cRelPath &file) {
  if (!m_zip) return cError::failed(win::kNotSupported);
  return m_zip->OpenEntry(Display(file));
}

std::uint32_t cZipDestination::Remove(const cRelPath &file, std::uint32_t, bool overwriteReadOnly, cTransferContext &) {
  if (!m_zip) return win::kNotSupported;
  return m_zip->RemoveEntry(Display(file), overwriteReadOnly);
}

std::uint32_t cZipDestination::Rename(const cRelPath &from, const cRelPath &to) {
  if (!m_zip) return win::kNotSupported;
  return m_zip->RenameZipEntry(Display(from), Display(to));
}

// Directories are never created inside the archive: they exist through their files.
std::uint32_t cZipDestination::MakeDirectory(const cRelPath &) { return 0; }
std::uint32_t cZipDestination::RemoveEmptyDirectory(const cRelPath &, bool) { return 0; }

cResult<cFileStamps> cZipDestination::ReadStamps(const cRelPath &rel) {
  if (!m_zip) return cError::failed(win::kNotSupported);
  // An entry has only its write time. The other stamps stay at their defaults, and
  // FileTimeFromUnix converts the entry's Unix time.
  auto time = m_zip->EntryTime(Display(rel));
  if (!time) return time.error();
  cFileStamps stamps;
  stamps.LastWrite = FileTimeFromUnix(*time, 0);
  return stamps;
}
std::uint32_t cZipDestination::SetStamps(const cRelPath &, const cFileStamps &) { return win::kNotSupported; }

void cZipDestination::PrepareRun() {
  if (m_zip) m_zip->Prepare();
}

void cZipDestination::BeforeSearch() {
  if (m_zip) m_zip->MergeStep();
}

// False as well after the end of the run, when m_zip is gone.
bool cZipDestination::OpenForSearch() { return m_zip && m_zip->OpenForSearch(); }

void cZipDestination::ProcessRun() {
  if (m_zip) m_zip->Process();
}

void cZipDestination::AfterRun() {
  if (m_zip) m_zip->SplitStep();
}

std::int64_t cZipDestination::FreeSpace() {
  const cFreeSpace space = ReadFreeSpace(m_run.P.RunDestDrive);
  // A negative byte count from ReadFreeSpace is passed on as -1.
  return space.Bytes >= 0 ? space.Bytes : -1;
}

std::uint32_t cZipDestination::Commit(cTransferContext &) {
  // Releasing m_zip ends the archive state. Every later call answers not supported, or does
  // nothing for the stage methods.
  m_zip.reset();
  return 0;
}

void cZipDestination::Abandon() { m_zip.reset(); }

}  // namespace pelmar
