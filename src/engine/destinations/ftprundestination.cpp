/*
 * Wraps the run's FTP destination so that the run can treat it like any destination before the
 * server exists: PrepareRun opens it once through OpenFtpDestination, and each operation forwards
 * to it, answering not supported (path not found for a listing) while there is none, as after a
 * missing login or after Close. Commit and Abandon both close through CloseFtpDestination,
 * differing only in whether the run counts as gone through, and drop the server. The features are
 * the FTP kind's fixed ones, known without a connection.
 */
#include "engine/destinations/ftprundestination.h"

#include "engine/destinations/ftprun.h"
#include "engine/run/run.h"
#include "platform/errorcodes.h"

namespace pelmar {

namespace {
// Pause in milliseconds between the logout and the new login of WakeUp.
constexpr int kWakeUpPauseMs = 1000;
}  // namespace

cFtpRunDestination::cFtpRunDestination(cRun &run) : m_run(run), m_features(cFtpDestination::KindFeatures()) {}
cFtpRunDestination::~cFtpRunDestination() = default;

QString cFtpRunDestination::Display(const cRelPath &rel) const {
  // Without a server the display text is the relative path itself.
  return m_server ? m_server->Display(rel) : rel.Text();
}

std::uint32_t cFtpRunDestination::List(const cRelPath &directory, cDirListing &out) {
  if (!m_server) {
    // The listing is emptied so that a caller sees no entries, with path not found rather than not
    // supported.
    out.Clear();
    return win::kPathNotFound;
  }
  return m_server->List(directory, out);
}

bool cFtpRunDestination::HasDirectory(const cRelPath &directory) {
  // False without a server.
  return m_server && m_server->HasDirectory(directory);
}

std::uint32_t cFtpRunDestination::Put(const QString &localSource, const cRelPath &target, std::int64_t expectedSize,
                                      const cTransferOptions &options, cTransferContext &context,
                                      cTransferResult &result) {
  if (!m_server) return win::kNotSupported;
  return m_server->Put(localSource, target, expectedSize, options, context, result);
}

std::uint32_t cFtpRunDestination::Retrieve(const cRelPath &source, const QString &localTarget,
                                           const cTransferOptions &options, cTransferContext &context,
                                           cTransferResult &result) {
  if (!m_server) return win::kNotSupported;
  return m_server->Retrieve(source, localTarget, options, context, result);
}

cResult<std::unique_ptr<cReadStream>> cFtpRunDestination::OpenForReading(const cRelPath &file) {
  if (!m_server) return cError::failed(win::kNotSupported);
  return m_server->OpenForReading(file);
}

std::uint32_t cFtpRunDestination::Remove(const cRelPath &file, std::uint32_t attributes, bool overwriteReadOnly,
                                         cTransferContext &context) {
  if (!m_server) return win::kNotSupported;
  return m_server->Remove(file, attributes, overwriteReadOnly, context);
}

std::uint32_t cFtpRunDestination::Rename(const cRelPath &from, const cRelPath &to) {
  if (!m_server) return win::kNotSupported;
  return m_server->Rename(from, to);
}

std::uint32_t cFtpRunDestination::MakeDirectory(const cRelPath &directory) {
  if (!m_server) return win::kNotSupported;
  return m_server->MakeDirectory(directory);
}

std::uint32_t cFtpRunDestination::RemoveEmptyDirectory(const cRelPath &directory, bool overwriteReadOnly) {
  if (!m_server) return win::kNotSupported;
  return m_server->RemoveEmptyDirectory(directory, overwriteReadOnly);
}

cResult<cFileStamps> cFtpRunDestination::ReadStamps(const cRelPath &rel) {
  if (!m_server) return cError::failed(win::kNotSupported);
  return m_server->ReadStamps(rel);
}

std::uint32_t cFtpRunDestination::SetStamps(const cRelPath &rel, const cFileStamps &stamps) {
  if (!m_server) return win::kNotSupported;
  return m_server->SetStamps(rel, stamps);
}

void cFtpRunDestination::PrepareRun() {
  // Only the first call opens; a later call keeps the first result, even a null one.
  if (m_prepared) return;
  m_prepared = true;
  m_server = OpenFtpDestination(m_run);
}

void cFtpRunDestination::WakeUp() {
  // Reconnects by logging out, pausing a second and logging in again.
  if (!m_server) return;
  m_server->Session().Logout();
  m_run.Ui.Sleep(kWakeUpPauseMs);
  m_server->Session().Login();
}

void cFtpRunDestination::Close(bool wentThrough) {
  // After Close the server is gone, so later calls answer as without one, a second Close does
  // nothing, and PrepareRun does not reopen.
  if (m_server) CloseFtpDestination(m_run, *m_server, wentThrough);
  m_server.reset();
}

std::uint32_t cFtpRunDestination::Commit(cTransferContext &) {
  // Always answers 0; failures of writing or uploading the list are logged by CloseFtpDestination
  // rather than returned.
  Close(true);
  return 0;
}

void cFtpRunDestination::Abandon() { Close(false); }

}  // namespace pelmar
