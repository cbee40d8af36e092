// An FTP server as the run's cDestination. The server destination itself (cFtpDestination)
// comes into being only with its session, which logs in; so the run's destination is made
// without it and opens it in PrepareRun, where the run has always logged in (after the checks
// of the destination's path). Its stages are the FTP part of the run (ftprun.h): PrepareRun the
// login and the stamps list, WakeUp a new login, Commit and Abandon the end (the stamps list
// written back after a run that went through, the lock given back, the logout).
//
// Every file and directory operation goes to the server destination; before the login, and
// when no login was possible, they answer 50 (not supported) and List 3.
#pragma once

#include <memory>

#include "destinations/ftpdestination.h"

namespace pelmar {

class cRun;

class cFtpRunDestination final : public cDestination {
 public:
  explicit cFtpRunDestination(cRun &run);
  ~cFtpRunDestination() override;

  // The server destination; null before PrepareRun and when it could not log in.
  cFtpDestination *Server() { return m_server.get(); }

  const cDestinationFeatures &Features() const override { return m_features; }
  // The server's address with the path; the path alone before the login.
  QString Display(const cRelPath &rel) const override;
  std::uint32_t List(const cRelPath &directory, cDirListing &out) override;
  bool HasDirectory(const cRelPath &directory) override;
  std::uint32_t Put(const QString &localSource, const cRelPath &target, std::int64_t expectedSize,
                    const cTransferOptions &options, cTransferContext &context, cTransferResult &result) override;
  std::uint32_t Retrieve(const cRelPath &source, const QString &localTarget, const cTransferOptions &options,
                         cTransferContext &context, cTransferResult &result) override;
  cResult<std::unique_ptr<cReadStream>> OpenForReading(const cRelPath &file) override;
  std::uint32_t Remove(const cRelPath &file, std::uint32_t attributes, bool overwriteReadOnly,
                       cTransferContext &context) override;
  std::uint32_t Rename(const cRelPath &from, const cRelPath &to) override;
  std::uint32_t MakeDirectory(const cRelPath &directory) override;
  std::uint32_t RemoveEmptyDirectory(const cRelPath &directory, bool overwriteReadOnly) override;
  cResult<cFileStamps> ReadStamps(const cRelPath &rel) override;
  std::uint32_t SetStamps(const cRelPath &rel, const cFileStamps &stamps) override;
  std::uint32_t SetAttributes(const cRelPath &, std::uint32_t) override { return 0; }
  std::uint32_t TransferProperties(const cRelPath &, const QString &, bool, bool, bool) override { return 0; }
  std::int64_t FreeSpace() override { return -1; }

  // Logs in (OpenFtpDestination); once only.
  void PrepareRun() override;
  // Logs out, waits a second and logs in again; the outcome shows only in the session's state.
  void WakeUp() override;
  // CloseFtpDestination after a run that went through; 0.
  std::uint32_t Commit(cTransferContext &context) override;
  // CloseFtpDestination after a cancelled run.
  void Abandon() override;

 private:
  void Close(bool wentThrough);

  cRun &m_run;
  cDestinationFeatures m_features;
  std::unique_ptr<cFtpDestination> m_server;
  bool m_prepared = false;
};

}  // namespace pelmar
