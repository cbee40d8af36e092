/*
 * Gives the preview access to the files of a run's candidates, and starts the configured programs
 * that open files, show directories and compare. A side that can be read directly yields its own
 * path; otherwise `LocalFile` retrieves a copy into a temporary directory, creating that directory
 * on first need and giving each copy its own numbered folder. `CompareInternally` opens both sides
 * as read streams, extracting archive entries through `LocalFile`, and compares their contents.
 * The destructor removes the temporary directory along with every copy in it.
 */
#include "ui/preview/previewfiles.h"

#include <QDir>
#include <QFileInfo>

#include "destinations/copyfile.h"
#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "platform/process.h"
#include "platform/relpath.h"
#include "platform/tempdir.h"
#include "settings/optionsfileprograms.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {
namespace {

// Climbs toward the root until it reaches an existing directory: "/a/b/c" where only "/a" exists
// gives "/a". The loop stops when a path is its own parent, as at the root.
QString NearestExisting(QString directory) {
  while (!directory.isEmpty() && !QFileInfo(directory).isDir()) {
    const QString parent = QFileInfo(QDir::cleanPath(directory)).path();
    if (parent == directory) break;
    directory = parent;
  }
  return directory;
}

// The transfers of the preview need no progress and cannot be interrupted.
class cQuietTransfer final : public cTransferContext {
 public:
  bool AfterBlock(std::int64_t, bool) override { return false; }
  bool Recycle() const override { return false; }
  std::uint32_t MoveToTrash(const QString &, cError *) override { return 0; }
  cPendingFlush *DeferredFlush() override { return nullptr; }
};

}  // namespace

cPreviewFiles::cPreviewFiles(cRun &run, cProcessStarter &starter) : m_run(run), m_starter(starter) {}

// `QTemporaryDir::remove` deletes the directory recursively, taking every retrieved copy with it.
cPreviewFiles::~cPreviewFiles() {
  if (m_temp) m_temp->remove();
}

// Empty when no copy was ever needed or when the directory could not be created.
QString cPreviewFiles::TempDir() const { return m_temp && m_temp->isValid() ? m_temp->path() : QString(); }

bool cPreviewFiles::PlainSide(ePreviewSide side) const {
  const cParameters &p = m_run.P;
  // The source side is always read in place; the destination only when it is a directory
  // destination without `DirZlib` or `DirAes`.
  return side == ePreviewSide::Source || (p.DestType == kDestDirectory && !p.DirZlib && !p.DirAes);
}

// `code` is 0 on success; a plain side returns its path without checking that the file exists.
QString cPreviewFiles::LocalFile(const cCandidate &c, ePreviewSide side, std::uint32_t &code) {
  code = 0;
  if (PlainSide(side)) return SidePath(m_run, c, side);
  if (!m_temp) {
    QString base = QDir::tempPath();
    // The run's per-instance temporary directory is preferred; the system temporary path is used
    // otherwise.
    if (m_run.TempDirs) {
      if (auto instance = m_run.TempDirs->GetInstanceTempDir(true)) base = *instance;
    }
    // QTemporaryDir makes the directory with mode 0700.
    m_temp = std::make_unique<QTemporaryDir>(base + QStringLiteral("/preview-XXXXXX"));
  }
  // A failed creation is not retried, so each later call also returns empty with code 5.
  if (!m_temp->isValid()) {
    code = 5;
    return {};
  }
  // Each copy in its own numbered directory under its own name, so two copies never collide
  // and the program that opens it sees the file's real name.
  const QString folder = m_temp->path() + u'/' + QString::number(++m_copies);
  QDir().mkpath(folder);
  const QString target = folder + u'/' + c.fileName();
  const QString dir = SideDirectory(m_run.P, c, ePreviewSide::Destination);
  cQuietTransfer context;
  cTransferResult result;
  cTransferOptions options;
  options.Safe = false;
  options.ShowProgress = false;
  code = RunDestination(m_run).Retrieve(cRelPath::File(dir, c.fileName()), target, options, context, result);
  // On failure the caller gets an empty path; the numbered folder is left in place and goes when
  // the temporary directory is removed.
  return code == 0 ? target : QString();
}

// Returns empty on success, otherwise a message; the default handler is tried first, then the
// configured OpenA program with its OpenB arguments.
QString cPreviewFiles::Open(const QString &path) {
  const cError failure = m_starter.OpenWithDefaultHandler(path);
  if (!failure) return {};
  const cProgrammParameters &options = m_run.P.ProgrammParameters;
  // With no fallback program configured, the default handler's failure is reported as it stands.
  if (options.OpenA.trimmed().isEmpty()) return failure.detail.isEmpty() ? QStringLiteral("No program is associated with it.") : failure.detail;
  const cError again = m_starter.StartDetached(ExpandVariables(options.OpenA, m_run.P),
                                               ProgramArguments(options.OpenB, path, {}));
  return again ? (again.detail.isEmpty() ? QStringLiteral("The program could not be started.") : again.detail) : QString();
}

void cPreviewFiles::ShowDirectories(const QString &first, const QString &second) {
  const cProgrammParameters &options = m_run.P.ProgrammParameters;
  if (options.ShowA.trimmed().isEmpty()) return;
  // Empty paths stay empty; every other path becomes its nearest existing ancestor, so the program
  // is always given a directory that exists.
  const QString a = first.isEmpty() ? QString() : NearestExisting(first);
  const QString b = second.isEmpty() ? QString() : NearestExisting(second);
  m_starter.StartDetached(ExpandVariables(options.ShowA, m_run.P), ProgramArguments(options.ShowB, a, b));
}

void cPreviewFiles::ShowDestinationDirectory(const QString &directory) {
  const cProgrammParameters &options = m_run.P.ProgrammParameters;
  if (options.ShowA.trimmed().isEmpty() || directory.isEmpty()) return;
  // Uses the ShowC argument pattern and passes the directory as the second argument, leaving the
  // first empty.
  m_starter.StartDetached(ExpandVariables(options.ShowA, m_run.P), ProgramArguments(options.ShowC, {}, NearestExisting(directory)));
}

// Returns empty when the program starts, otherwise its failure detail or a general message.
QString cPreviewFiles::CompareExternally(const QString &first, const QString &second) {
  const cProgrammParameters &options = m_run.P.ProgrammParameters;
  const cError failure = m_starter.StartDetached(ExpandVariables(options.CompareA, m_run.P),
                                                 ProgramArguments(options.CompareB, first, second));
  return failure ? (failure.detail.isEmpty() ? QStringLiteral("The program could not be started.") : failure.detail)
                 : QString();
}

std::uint32_t cPreviewFiles::CompareInternally(const cCandidate &a, ePreviewSide sideA, const cCandidate &b,
                                               ePreviewSide sideB) {
  auto open = [this](const cCandidate &c, ePreviewSide side) -> cResult<std::unique_ptr<cReadStream>> {
    const QString dir = SideDirectory(m_run.P, c, side);
    // An archive's entry is compared from its extracted copy.
    if (side == ePreviewSide::Destination && RunDestinationFeatures(m_run).OneArchiveFile) {
      std::uint32_t code = 0;
      const QString local = LocalFile(c, side, code);
      if (local.isEmpty()) return cError{true, code, {}, {}};
      return OpenLocalForReading(local);
    }
    return RunSide(m_run, side == ePreviewSide::Source ? eSide::Source : eSide::Destination)
        .OpenForReading(cRelPath::File(dir, c.fileName()));
  };
  auto first = open(a, sideA);
  // A failed open returns its error code, or 5 when the error carries none, and the second side is
  // then not opened.
  if (!first) return first.error().code ? first.error().code : 5;
  auto second = open(b, sideB);
  if (!second) return second.error().code ? second.error().code : 5;
  cQuietTransfer context;
  std::int64_t count = 0;
  return CompareContents(**first, **second, count, false, context);
}

}  // namespace pelmar
