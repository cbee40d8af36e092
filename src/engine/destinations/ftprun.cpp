/*
 * Runs the FTP destination's life within a run: OpenFtpDestination builds the connection from the
 * profile, asks for a missing login, logs in and, when the stamps list is used, fetches it under a
 * server lock; CloseFtpDestination writes the list locally, uploads it, releases the lock and logs
 * out. RetrieveFtpFile downloads one server file into the instance's temporary directory for
 * viewing, and RemoveRetrievedFtpCopy deletes such a copy. NoteServerFailure keeps a server
 * failure's text as the run's LastFailure before the failure is logged or reported.
 */
#include "engine/destinations/ftprun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "engine/checks/checkfailure.h"
#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "engine/run/runreport.h"
#include "engine/reports/showreport.h"
#include "log/errordescription.h"
#include "platform/clock.h"
#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/tempdir.h"
#include "settings/parameters.h"
#include "settings/textcodec.h"

namespace pelmar {
namespace {

// Code used when a local list path holds a NUL character, which no file name can contain.
constexpr std::uint32_t kInvalidPath = 2003;

// Only the file name of the profile, without its directory.
QString ProfileName(const cRun &run) { return QFileInfo(run.P.ProfileFileName).fileName(); }

// The server path of the destination directory ("/" form, ending with "/").
QString DestinationDirectory(const cRun &run) {
  // Backslashes become slashes and a leading and a trailing slash are ensured: "data\out" gives
  // "/data/out/", and "" gives "/".
  QString dir = run.P.EffectiveDestDir;
  dir.replace(u'\\', u'/');
  if (!dir.startsWith(u'/')) dir.prepend(u'/');
  if (!dir.endsWith(u'/')) dir.append(u'/');
  return dir;
}

// The server's failure as the text of 12402.
std::uint32_t NoteServerFailure(cRun &run, cFtpSession &session, std::uint32_t code) {
  // Only the generic FTP failure code carries server text; other codes pass through and leave
  // LastFailure as it was. The code is returned so that calls can be chained.
  if (code == kFtpFailure) run.ErrorTexts.LastFailure = session.LastFailure();
  return code;
}

void RemoveLocal(const QString &path) {
  if (!QFileInfo::exists(path)) return;
  // The owner's write permission is added first so that a read-only copy can still be removed.
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
  QFile::remove(path);
}

// The download of a file for viewing: it lets window messages run, never stops on its own and
// replaces nothing (the old copy is removed before).
class cViewTransfer final : public cTransferContext {
 public:
  explicit cViewTransfer(cRun &run) : m_run(run) {}
  // Returning false never asks the transfer to stop; processing messages keeps the window
  // responsive during the download.
  bool AfterBlock(std::int64_t, bool) override {
    m_run.Ui.ProcessMessages();
    return false;
  }
  bool Recycle() const override { return false; }
  // Any request to move a file to the trash answers not supported.
  std::uint32_t MoveToTrash(const QString &, cError *) override { return win::kNotSupported; }
  // No pending-flush list is offered for this download.
  cPendingFlush *DeferredFlush() override { return nullptr; }

 private:
  cRun &m_run;
};

// Fetching and reading the stamps list before the search.
void FetchStampsList(cRun &run, cFtpDestination &d) {
  const cParameters &p = run.P;
  const QString local = LocalStampsListPath(run);
  cFtpSession &session = d.Session();
  // With FtpCopyList the server's copy of the list is fetched under a lock; otherwise only the
  // local list is read.
  if (p.FtpCopyList) {
    d.Lock = std::make_unique<cFtpStampsLock>(session, RemoteStampsListPath(run));
    // When the list is locked by another holder, only No cancels; any other answer takes the lock
    // over and goes on.
    if (d.Lock->Acquire() == eFtpLockState::LockedByOther) {
      if (RunReport(run, eReportKey::STAMPSLISTLOCKEDONSERVER, d.Lock->LockPath()) == kAnswerNo) {
        run.CancelRun = true;
        return;
      }
      d.Lock->TakeOver();
    }
    // The list comes down into a temporary file that replaces the local list only when whole.
    const QString temp = local + QStringLiteral(".tmp");
    RemoveLocal(temp);
    // Downloads from the path the lock names for reading into the temporary file.
    std::uint32_t code = session.Retrieve(d.Lock->DownloadPath(), temp);
    if (code != 0) {
      NoteServerFailure(run, session, code);
      // Any download failure is logged as the FTP failure code, after its server text was noted,
      // and the partial temporary file is removed.
      code = kFtpFailure;
      RemoveLocal(temp);
    } else {
      // The old local list is removed before the rename, so a failing rename leaves no local list
      // and is logged as access denied.
      RemoveLocal(local);
      if (!QFile::rename(temp, local)) {
        code = win::kAccessDenied;
        RemoveLocal(temp);
      }
    }
    QString shown = d.Lock->DownloadPath();
    RunLog(run, u"STAMPSLISTCOPIEDFROMSERVER", shown.replace(u'/', u'\\'), code);
  }
  std::uint32_t code = 0;
  // After a failed download the old local list is still in place and is read here.
  if (local.contains(QChar(0))) {
    code = kInvalidPath;
  } else {
    code = d.Stamps().ReadFile(local);
  }
  RunLog(run, u"STAMPSLISTREAD", local, code);
}

}  // namespace

QString LocalStampsListPath(const cRun &run) {
  if (run.P.Untitled) return {};
  return run.P.ProfileFileName + QStringLiteral(".ftp");
}

QString RemoteStampsListPath(const cRun &run) {
  return DestinationDirectory(run) + ProfileName(run) + QStringLiteral(".ftp");
}

std::unique_ptr<cFtpDestination> OpenFtpDestination(cRun &run) {
  cParameters &p = run.P;
  if (p.FtpLogComm) run.Ui.FtpLogOpen(p.ProfileFileName);
  RunLog(run, u"FTPSERVER", p.RunDestServer);
  cFtpConnection c;
  c.Host = p.RunDestServer;
  c.Port = p.FtpPort;
  // A timeout of zero or less falls back to 30 seconds.
  c.TimeOutSeconds = p.FtpTimeOut > 0 ? p.FtpTimeOut : 30;
  c.Passive = p.FtpPassive;
  c.UseTls = p.FtpTls;
  // The certificate file is expanded only with TLS; without it the CA file stays empty.
  c.CaFile = p.FtpTls ? ExpandForRun(run, p.FtpCertificateFile) : QString();
  c.UserName = ExpandForRun(run, p.RunDestUserName);
  c.Password = ExpandForRun(run, p.RunDestPassword);
  // A missing user name or password first plays the Problem3 sound; with Problem3Message the user
  // is asked, the tray's cancel disabled during the dialog, and accepted answers are stored
  // unexpanded in the parameters but used expanded.
  if (c.UserName.isEmpty() || c.Password.isEmpty()) {
    PlayReportSound(run.Ui, p.Problem3Sound, p.Problem3Beep, p.Problem3File, p.SyncSounds,
                    [&run](const QString &text) { return ExpandForRun(run, text); });
    if (p.Problem3Message) {
      QString user = p.RunDestUserName, password = p.RunDestPassword;
      run.Ui.SetTrayCancelEnabled(false);
      const bool ok = run.Ui.AskLogin(c.Host, user, password);
      run.Ui.SetTrayCancelEnabled(true);
      if (ok) {
        p.RunDestUserName = user;
        p.RunDestPassword = password;
        c.UserName = ExpandForRun(run, user);
        c.Password = ExpandForRun(run, password);
      }
    }
  }
  // Still incomplete after asking, or not asked at all: PASSWORD is logged, the error counted, the
  // run cancelled and null returned.
  if (c.UserName.isEmpty() || c.Password.isEmpty()) {
    RunLog(run, u"PASSWORD", c.Host);
    run.CountError();
    run.CancelRun = true;
    return nullptr;
  }

  cFtpDestinationSettings settings;
  settings.RootPath = QStringLiteral("/");
  settings.UseMdtm = p.FtpUseMdtm;
  // An untitled profile never uses the list, as it has no local list path.
  settings.UseList = p.FtpUseList && !p.Untitled;
  settings.ListedStamps = {p.FtpFixFuture, p.FtpServerLocal};
  settings.TimeBase = TimeBaseOf(p);
  // The stamps list and its lock file are the hidden names, in the destination directory.
  settings.HiddenNamesDirectory = cRelPath::Directory(DestinationDirectory(run));
  // When no temporary directory can be had, TemporaryDirectory stays unset.
  if (run.TempDirs) {
    const cResult<QString> temp = run.TempDirs->GetInstanceTempDir(true);
    if (temp) settings.TemporaryDirectory = *temp;
  }
  if (!p.Untitled) {
    const QString list = ProfileName(run) + QStringLiteral(".ftp");
    settings.HiddenNames = {list, list + QStringLiteral(".lock")};
  }
  auto session = std::make_unique<cFtpSession>(c);
  if (p.FtpLogComm) {
    // Every line sent and received, the password masked by the session, to the communication
    // window.
    cRunUi &ui = run.Ui;
    session->SetLineSink([&ui](eFtpLineKind kind, const QString &line) {
      ui.FtpLogLine(kind == eFtpLineKind::Sent ? eCommLine::Sent : eCommLine::Reply, line);
    });
  }
  auto destination = std::make_unique<cFtpDestination>(std::move(session), settings, run.Clock);
  // Each refused name is logged and counted as an error, and the run goes on.
  destination->SetRefusedNameHandler([&run](const cRelPath &directory, const QString &name) {
    RunLog(run, u"FTPNAMEREFUSED", directory.Text() + name);
    run.CountError();
  });

  // The session is taken from the destination, as the local unique_ptr was moved into it.
  cFtpSession *sessionOfRun = &destination->Session();
  // A directory that cannot be listed stops the whole run.
  destination->SetListFailureHandler([&run, sessionOfRun](const cRelPath &directory, std::uint32_t code) {
    NoteServerFailure(run, *sessionOfRun, code);
    RunLog(run, u"FTPNOTLISTED", directory.Text(), code);
    run.CountError();
    run.CancelRun = true;
  });
  const std::uint32_t code = destination->Session().Login();
  // Unlike a missing login, a failed login still returns the destination; CancelRun stops the rest
  // of the run.
  if (code != 0) {
    NoteServerFailure(run, destination->Session(), code);
    RunLog(run, u"LOGINFAILED", QString(), kFtpFailure);
    RunReport(run, eReportKey::LOGINFAILED, {}, {}, {}, kFtpFailure);
    run.CountError();
    run.CancelRun = true;
    return destination;  // the end of the run still closes it
  }
  // The list is fetched only after a successful login and while the run goes on.
  if (!run.CancelRun && settings.UseList) FetchStampsList(run, *destination);
  return destination;
}

void CloseFtpDestination(cRun &run, cFtpDestination &d, bool wentThrough) {
  const cParameters &p = run.P;
  cFtpSession &session = d.Session();
  // The list is written only for a run that went through, was not cancelled, uses the list and had
  // something to process; the old local file is removed first.
  if (wentThrough && !run.CancelRun && d.Settings().UseList && !run.NothingToProcess) {
    const QString local = LocalStampsListPath(run);
    RemoveLocal(local);
    const std::uint32_t code = local.contains(QChar(0)) ? kInvalidPath : d.Stamps().WriteFile(local);
    RunLog(run, u"STAMPSLISTWRITTEN", local, code);
    // Uploaded only when the local write worked, with FtpCopyList and a lock made by the fetch.
    if (code == 0 && p.FtpCopyList && d.Lock) {
      const std::uint32_t upload =
          NoteServerFailure(run, session, d.Lock->Upload(EncodeLines(d.Stamps().ToLines())));
      // The log names the lock path when this run holds the lock, the list path otherwise, with
      // backslashes.
      QString shown = d.Lock->State() == eFtpLockState::Holder ? d.Lock->LockPath() : d.Lock->ListPath();
      RunLog(run, u"STAMPSLISTCOPIEDTOSERVER", shown.replace(u'/', u'\\'), upload == 0 ? 0 : kFtpFailure);
    }
  }
  // Releasing the lock and clearing the stamps happen whatever the outcome; logout is tried only
  // while still logged in.
  if (d.Lock) d.Lock->Release();
  d.Stamps().Clear();
  if (session.LoggedIn()) {
    const std::uint32_t code = session.Logout();
    if (code != 0) {
      NoteServerFailure(run, session, code);
      RunLog(run, u"LOGOUTFAILED", QString(), kFtpFailure);
    }
  }
}

QString RetrieveFtpFile(cRun &run, cFtpDestination &d, const QString &directory, const QString &separator,
                        const QString &name) {
  // Backslashes count as slashes, and a leading slash makes the path start at the server's root.
  QString remote = directory + separator + name;
  remote.replace(u'\\', u'/');
  if (!remote.startsWith(u'/')) remote.prepend(u'/');
  QString base;
  if (run.TempDirs) {
    const cResult<QString> dir = run.TempDirs->GetInstanceTempDir(true);
    if (dir) base = *dir;
  }
  // The path below the temporary directory is made of checked names only.
  const QStringList parts =
      (directory + separator).split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
  // A temporary directory must exist and the name and every directory part must pass
  // IsUsableRemoteName; otherwise nothing is downloaded, a client text is set and the code stays
  // the FTP failure.
  bool usable = !base.isEmpty() && IsUsableRemoteName(name);
  for (const QString &part : parts) usable = usable && IsUsableRemoteName(part);
  std::uint32_t code = kFtpFailure;
  QString target;
  if (usable) {
    if (!base.endsWith(u'/')) base.append(u'/');
    // Mirrors the server directories below the temporary directory: "/a/b" + "/" + "f" gives base
    // + "a/b/f".
    const QString targetDir = base + parts.join(u'/') + (parts.isEmpty() ? QString() : QStringLiteral("/"));
    QDir().mkpath(targetDir);
    target = targetDir + name;
    RemoveLocal(target);
    // The server path below the destination's root ("/"): the same download as a backward copy.
    cViewTransfer context(run);
    cTransferOptions options;
    options.ShowProgress = false;
    cTransferResult result;
    code = d.Retrieve(cRelPath::FromText(remote), target, options, context, result);
    // File or path not found become the FTP failure code with the session's text, so the report
    // shows the server's words.
    if (code == win::kFileNotFound || code == win::kPathNotFound) {
      run.ErrorTexts.LastFailure = d.Session().LastFailure();
      code = kFtpFailure;
    } else if (code != 0) {
      NoteServerFailure(run, d.Session(), code);
    }
  } else {
    run.ErrorTexts.LastFailure = QStringLiteral("The name cannot be used as a local file name");
  }
  // Every failure, an unusable name included, reports FTPNOTRETRIEVED and returns an empty path.
  if (code != 0) {
    RunReport(run, eReportKey::FTPNOTRETRIEVED, remote, {}, {}, code);
    return {};
  }
  return target;
}

void RemoveRetrievedFtpCopy(cRun &run, const QString &path) {
  // Nothing to do for an empty path or a run without temporary directories.
  if (path.isEmpty() || !run.TempDirs) return;
  const cResult<QString> dir = run.TempDirs->GetInstanceTempDir(false);
  // Only a copy inside the instance's temporary directory is ever removed.
  if (!dir || !QDir::cleanPath(path).startsWith(QDir::cleanPath(*dir) + u'/')) return;
  RemoveLocal(path);
}

}  // namespace pelmar
