// cFtpSession: the conversation with one FTP server during a run, on one libcurl handle so
// that the control connection is opened and logged in once and reused by every command.
//
// Paths are the server's absolute paths with "/" ("/backup/docs/a.txt"); they go on the wire
// as UTF-8. A path or command holding a line break or NUL is refused before anything is sent
// (it would smuggle a second command into the conversation).
//
// Every operation returns 0 or an error code: kFtpFailure (12402) for a failure the server
// reported or the connection suffered, described by LastFailure() (the reply line or the
// client's text); kFtpInterrupted (1235) when the progress callback asked to stop; the system
// error code for failures of local files. Every command line sent and every reply line received
// is handed to the line sink, the password masked ("PASS ****").
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace pelmar {

constexpr std::uint32_t kFtpFailure = 12402;
constexpr std::uint32_t kFtpInterrupted = 1235;

struct cFtpConnection {
  QString Host;
  int Port = 21;
  int TimeOutSeconds = 30;  // connection, each reply, and a data transfer that stalls
  bool Passive = false;     // false: active mode (PORT/EPRT), the server connects back
  QString UserName;
  QString Password;
  // Explicit TLS (AUTH TLS) for the control and data connections, the server's certificate and
  // name checked. `CaFile` names extra trusted certificates (empty: the system's).
  bool UseTls = false;
  QString CaFile;
};

enum class eFtpLineKind { Sent, Reply };

// The line as it may be shown or logged: in a line that holds "PASS" (any case), every
// character after those four letters and the one following them becomes "*".
QString MaskPassword(const QString &line);

// True when `text` can be part of one command line (no CR, LF or NUL).
bool IsSafeCommandText(const QString &text);

class cFtpSession {
 public:
  // Byte progress of a transfer: bytes done so far; returning false stops the transfer.
  using cProgress = std::function<bool(std::int64_t done)>;
  using cLineSink = std::function<void(eFtpLineKind kind, const QString &maskedLine)>;

  explicit cFtpSession(cFtpConnection connection);
  ~cFtpSession();
  cFtpSession(const cFtpSession &) = delete;
  cFtpSession &operator=(const cFtpSession &) = delete;

  void SetLineSink(cLineSink sink) { m_sink = std::move(sink); }
  const cFtpConnection &Connection() const { return m_connection; }

  // Connects, logs in (USER, PASS) and reads the current directory (PWD).
  std::uint32_t Login();
  // Ends the session: QUIT on the open control connection, whose reply decides the result (0, or
  // kFtpFailure with LastFailure), then closes it; nothing is sent when no connection is open.
  // The next command logs in again.
  std::uint32_t Logout();
  // True while the control connection is open. An interrupted transfer closes it (the server
  // ends the transfer when its connections close, as with ABOR); the next command opens a new
  // one and logs in again.
  bool ConnectionOpen() const;
  bool LoggedIn() const { return m_loggedIn; }
  // The directory PWD gave after the login ("" before).
  const QString &StartDirectory() const { return m_startDirectory; }

  // Sends one raw command line. 0 when the server's reply is positive (1xx-3xx); `reply` gets
  // the last reply line, `allReplies` every line of the reply (multi-line replies).
  std::uint32_t Command(const QString &line, QString *reply = nullptr, QStringList *allReplies = nullptr);
  // Several commands in a row (RNFR + RNTO); stops at the first refused one.
  std::uint32_t Commands(const QStringList &lines);

  // CWD into `directory`, then LIST it. 0 with the listing's raw bytes; win::kPathNotFound (3)
  // when the server refuses the CWD with a 550 reply; kFtpFailure for every other failure,
  // the LIST ones included (a failed LIST is never an empty directory).
  std::uint32_t List(const QString &directory, QByteArray &body);

  // The size of a file (TYPE I, SIZE). 0 with `size`; win::kFileNotFound (2) when the server
  // answers 550; kFtpFailure otherwise.
  std::uint32_t Size(const QString &path, std::int64_t &size);

  // Downloads `remote` to `localPath`. The data goes to a temporary file beside it, which
  // replaces `localPath` only when the transfer is complete; on failure or interruption the old
  // local file stays as it was. `beforeReplace`, when given, runs after a complete transfer
  // and before the replacement (moving the old file to the trash); a code other than 0 drops
  // the download and is the result.
  std::uint32_t Retrieve(const QString &remote, const QString &localPath, const cProgress &progress = {},
                         const std::function<std::uint32_t()> &beforeReplace = {});
  // Uploads `localPath` to `remote` under a temporary name in the same server directory and
  // renames it over `remote` when complete (when the server refuses to rename over an existing
  // file, the old one is deleted first). On failure or interruption the temporary file is
  // deleted and the old server file stays as it was. A source whose size or write time changes
  // while it is sent fails with 32 the same way (the upload would mix two versions of it).
  std::uint32_t Store(const QString &localPath, const QString &remote, const cProgress &progress = {});
  // Uploads bytes held in memory the same way (the stamps list).
  std::uint32_t StoreBytes(const QByteArray &data, const QString &remote);

  std::uint32_t Delete(const QString &path);                             // DELE
  std::uint32_t Rename(const QString &from, const QString &to);          // RNFR + RNTO
  std::uint32_t MakeDirectory(const QString &path);                      // MKD
  std::uint32_t RemoveDirectory(const QString &path);                    // RMD
  std::uint32_t ChangeDirectory(const QString &path);                    // CWD

  // The modification time the server reports for `path` (MDTM), as a UTC file time; 0 when
  // the command fails or the reply is not a usable time.
  std::uint64_t ModificationTime(const QString &path);
  // The features the server lists for FEAT (upper case, one per entry); empty when refused.
  QStringList Features();

  // The text of the last failure (reply line or client message).
  const QString &LastFailure() const { return m_lastFailure; }
  // Records a failure found by the caller, so that 12402 describes it.
  void NoteFailure(const QString &text) { m_lastFailure = text; }
  // The code of the last reply received (0 when none).
  int LastReplyCode() const { return m_lastReplyCode; }

  // The name an upload of `remote` is written to before the rename.
  static QString UploadTempName(const QString &remote);
  // True for the names of such temporary uploads (left out of the search).
  static bool IsUploadTempName(const QString &name);

  struct cImpl;

 private:
  std::uint32_t Perform(const QString &url, int mode, const QStringList &quote, const cProgress &progress);
  // Uploads what `read` gives; `sourceChanged`, when given, is asked once the transfer ended:
  // true drops the upload with 32 before it takes the server's name.
  std::uint32_t StoreFrom(std::function<std::size_t(char *, std::size_t)> read, std::int64_t total,
                          const QString &remote, const cProgress &progress,
                          const std::function<bool()> &sourceChanged = {});
  QString UrlOf(const QString &path) const;

  cFtpConnection m_connection;
  cLineSink m_sink;
  std::unique_ptr<cImpl> m_impl;
  bool m_loggedIn = false;
  QString m_startDirectory;
  QString m_lastFailure;
  int m_lastReplyCode = 0;
};

}  // namespace pelmar
