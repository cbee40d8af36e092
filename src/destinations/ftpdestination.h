// cFtpDestination: a directory on an FTP server as the destination of a run. It owns the run's
// session (one connection for the whole run), the stamps list and its server lock.
//
// Paths: a cRelPath below the destination root becomes the server path root + relative path
// with "/" ("/backup/" + "docs/a.txt"). Listing: every directory is listed again when asked
// (CWD + LIST); a CWD refused with 550 is a missing directory (3), every other failure of CWD
// or LIST is the failure's code (12402), never an empty directory. Names from the server that
// could not be local names are passed to the refusal callback and left out. Left out as well:
// the stamps list and its lock, and unfinished uploads (".<name>.pelmar-upload").
//
// Stamps of listed files, in this order: the listed date and time (FixFuture, ServerLocal),
// the server's MDTM answer (UseMdtm), the stamps list entry (UseList); then the run's time base.
// After an upload the source file's write time goes to the server (MFMT when the server offers
// it, else the MDTM write form; UseMdtm) and into the stamps list (UseList).
#pragma once

#include <QDateTime>
#include <QHash>
#include <functional>
#include <memory>

#include "destinations/destination.h"
#include "destinations/ftplisting.h"
#include "destinations/ftpsession.h"
#include "destinations/ftpstamprules.h"
#include "destinations/ftpstampslist.h"
#include "destinations/ftpstampslock.h"
#include "platform/dirlister.h"

namespace pelmar {

class cClock;

struct cFtpDestinationSettings {
  // The server path of the destination root, beginning and ending with "/".
  QString RootPath = QStringLiteral("/");
  bool UseMdtm = true;
  bool UseList = true;
  cListedStampRules ListedStamps;
  eTimeBase TimeBase = eTimeBase::Utc;
  // Names left out of the listing of one directory (the stamps list and its lock in the
  // destination directory).
  cRelPath HiddenNamesDirectory;
  QStringList HiddenNames;
  // Where the downloads read back by OpenForReading (verification) are kept while they are
  // read: the instance's private temporary directory; empty: the system's.
  QString TemporaryDirectory;
};

class cFtpDestination final : public cDestination {
 public:
  cFtpDestination(std::unique_ptr<cFtpSession> session, cFtpDestinationSettings settings, const cClock &clock);
  // A server's directory: stamps and empty directories, nothing of this computer's drives.
  static cDestinationFeatures KindFeatures();

  cFtpSession &Session() { return *m_session; }
  cFtpStampsList &Stamps() { return m_stamps; }
  // The server lock of the stamps list; null when the run keeps no list on the server.
  std::unique_ptr<cFtpStampsLock> Lock;
  const cFtpDestinationSettings &Settings() const { return m_settings; }
  // The server path of `rel` ("/" form; a directory without its trailing "/" unless the root).
  QString Remote(const cRelPath &rel) const;
  // Called with the directory and the name of every listed name that is refused.
  void SetRefusedNameHandler(std::function<void(const cRelPath &, const QString &)> handler) {
    m_onRefused = std::move(handler);
  }
  // Called when a directory cannot be listed (any failure other than a missing directory), with
  // the code; the run stops then instead of taking the directory as empty.
  void SetListFailureHandler(std::function<void(const cRelPath &, std::uint32_t)> handler) {
    m_onListFailure = std::move(handler);
  }
  // How stamps are set on the server: asked once (FEAT) at the first upload.
  eStampCommand StampCommandKind();

  const cDestinationFeatures &Features() const override { return m_features; }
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
  // MKD. A refusal is checked against the server: a directory that is there after all gives
  // 183 (vsftpd says only "Create directory operation failed" in both cases).
  std::uint32_t MakeDirectory(const cRelPath &directory) override;
  // RMD. A refusal is checked against the server: 3 when the directory is gone, 145 when it
  // still has entries, else the failure (12402).
  std::uint32_t RemoveEmptyDirectory(const cRelPath &directory, bool overwriteReadOnly) override;
  cResult<cFileStamps> ReadStamps(const cRelPath &rel) override;
  std::uint32_t SetStamps(const cRelPath &rel, const cFileStamps &stamps) override;
  std::uint32_t SetAttributes(const cRelPath &, std::uint32_t) override { return 0; }
  std::uint32_t TransferProperties(const cRelPath &, const QString &, bool, bool, bool) override { return 0; }
  std::int64_t FreeSpace() override { return -1; }

 private:
  // The UTC stamp of a listed file by the rules above.
  std::uint64_t DecideStamp(const cRelPath &directory, const cFtpListEntry &entry, const QDateTime &now);

  std::unique_ptr<cFtpSession> m_session;
  cFtpDestinationSettings m_settings;
  const cClock &m_clock;
  cDestinationFeatures m_features;
  cFtpStampsList m_stamps;
  // UTC stamps of the files listed so far, by relative path (for Retrieve and ReadStamps).
  QHash<QString, std::uint64_t> m_listedStamps;
  std::function<void(const cRelPath &, const QString &)> m_onRefused;
  std::function<void(const cRelPath &, std::uint32_t)> m_onListFailure;
  int m_stampCommand = -1;  // eStampCommand once known
};

}  // namespace pelmar
