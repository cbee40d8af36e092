#include "destinations/ftpsession.h"

#include <curl/curl.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <vector>

#include "destinations/ftpstamprules.h"
#include "platform/errorcodes.h"
#include "platform/errortext.h"
#include "platform/filecopy.h"
#include <cstring>

namespace pelmar {
namespace {

enum eMode { kNoBody = 0, kDownload = 1, kUpload = 2 };

// A listing larger than this is not a directory but a server that does not stop sending.
constexpr qsizetype kMaxListingBytes = 256LL * 1024 * 1024;

struct cExchange {
  QString Command;
  QStringList Replies;
};

void GlobalInit() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

int ReplyCode(const QString &line) {
  if (line.size() < 3) return 0;
  bool ok = false;
  const int code = QStringView(line).first(3).toInt(&ok);
  return ok ? code : 0;
}

}  // namespace

struct cFtpSession::cImpl {
  CURL *Curl = nullptr;
  std::vector<cExchange> Exchanges;
  QString Pending;  // an incoming line not yet ended
  // Download side: where the body goes; returns false to stop.
  std::function<bool(const char *, std::size_t)> Write;
  // Upload side: fills the buffer, returns the bytes given (0 at the end).
  std::function<std::size_t(char *, std::size_t)> Read;
  cProgress Progress;
  std::int64_t UploadSize = -1;
  bool Interrupted = false;
  cLineSink *Sink = nullptr;

  static int Debug(CURL *, curl_infotype type, char *data, std::size_t size, void *self) {
    auto *impl = static_cast<cImpl *>(self);
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
    const QString text = QString::fromUtf8(data, qsizetype(size));
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      QString line = lines[i];
      if (line.endsWith(u'\r')) line.chop(1);
      if (i == lines.size() - 1 && line.isEmpty()) break;
      if (type == CURLINFO_HEADER_OUT) {
        impl->Exchanges.push_back({line, {}});
        if (*impl->Sink) (*impl->Sink)(eFtpLineKind::Sent, MaskPassword(line));
      } else {
        if (impl->Exchanges.empty()) impl->Exchanges.push_back({QString(), {}});  // the greeting
        impl->Exchanges.back().Replies << line;
        if (*impl->Sink) (*impl->Sink)(eFtpLineKind::Reply, line);
      }
    }
    return 0;
  }
  static std::size_t WriteBody(char *data, std::size_t size, std::size_t count, void *self) {
    auto *impl = static_cast<cImpl *>(self);
    const std::size_t bytes = size * count;
    if (!impl->Write || !impl->Write(data, bytes)) return 0;  // 0 makes curl stop with an error
    return bytes;
  }
  static std::size_t ReadBody(char *buffer, std::size_t size, std::size_t count, void *self) {
    auto *impl = static_cast<cImpl *>(self);
    if (!impl->Read) return 0;
    const std::size_t n = impl->Read(buffer, size * count);
    return n == std::size_t(-1) ? CURL_READFUNC_ABORT : n;
  }
  static int Xfer(void *self, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
    auto *impl = static_cast<cImpl *>(self);
    if (!impl->Progress) return 0;
    if (!impl->Progress(std::int64_t(dlnow > ulnow ? dlnow : ulnow))) {
      impl->Interrupted = true;
      return 1;
    }
    return 0;
  }
};

QString MaskPassword(const QString &line) {
  const qsizetype at = line.indexOf(u"PASS", 0, Qt::CaseInsensitive);
  if (at < 0) return line;
  QString masked = line;
  for (qsizetype i = at + 5; i < masked.size(); ++i) masked[i] = u'*';
  return masked;
}

bool IsSafeCommandText(const QString &text) {
  for (QChar c : text)
    if (c == u'\r' || c == u'\n' || c.unicode() == 0) return false;
  return true;
}

cFtpSession::cFtpSession(cFtpConnection connection)
    : m_connection(std::move(connection)), m_impl(std::make_unique<cImpl>()) {
  GlobalInit();
  m_impl->Sink = &m_sink;
}

cFtpSession::~cFtpSession() {
  if (m_impl->Curl) curl_easy_cleanup(m_impl->Curl);
}

QString cFtpSession::UploadTempName(const QString &remote) {
  const qsizetype slash = remote.lastIndexOf(u'/');
  return remote.left(slash + 1) + u'.' + remote.mid(slash + 1) + QStringLiteral(".pelmar-upload");
}

bool cFtpSession::IsUploadTempName(const QString &name) {
  return name.startsWith(u'.') && name.endsWith(u".pelmar-upload");
}

QString cFtpSession::UrlOf(const QString &path) const {
  // "%2F" keeps the path absolute on the server; curl sends it whole (no CWD of its own).
  QString url = QStringLiteral("ftp://") + m_connection.Host + u':' + QString::number(m_connection.Port) + u'/';
  if (!path.isEmpty()) url += QString::fromLatin1(QUrl::toPercentEncoding(path));
  return url;
}

std::uint32_t cFtpSession::Perform(const QString &url, int mode, const QStringList &quote, const cProgress &progress) {
  for (const QString &line : quote) {
    if (!IsSafeCommandText(line)) {
      m_lastFailure = QStringLiteral("A name holds a line break or NUL and cannot be sent to the server");
      return kFtpFailure;
    }
  }
  if (!m_impl->Curl) {
    m_impl->Curl = curl_easy_init();
    if (!m_impl->Curl) {
      m_lastFailure = QStringLiteral("The FTP client could not be created");
      return kFtpFailure;
    }
  }
  CURL *c = m_impl->Curl;
  curl_easy_reset(c);
  const QByteArray urlBytes = url.toUtf8();
  const QByteArray user = m_connection.UserName.toUtf8();
  const QByteArray password = m_connection.Password.toUtf8();
  const QByteArray caFile = m_connection.CaFile.toUtf8();
  curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(m_connection.TimeOutSeconds));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_connection.TimeOutSeconds));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(m_connection.TimeOutSeconds));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  if (m_connection.Passive) {
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
  } else {
    // Active mode: the server connects back to the address the control connection uses.
    curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
  }
  if (m_connection.UseTls) {
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));  // AUTH TLS, not the old AUTH SSL
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
  }
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &cImpl::Debug);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, m_impl.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &cImpl::WriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, m_impl.get());
  curl_easy_setopt(c, CURLOPT_READFUNCTION, &cImpl::ReadBody);
  curl_easy_setopt(c, CURLOPT_READDATA, m_impl.get());
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &cImpl::Xfer);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, m_impl.get());
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, progress ? 0L : 1L);
  if (mode == kNoBody) curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  if (mode == kUpload) {
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(m_impl->UploadSize));
  }

  std::vector<QByteArray> quoteBytes;
  curl_slist *quoteList = nullptr;
  for (const QString &line : quote) {
    // "*": curl goes on after a refused command instead of closing the connection; the
    // replies are judged below.
    quoteBytes.push_back("*" + line.toUtf8());
    quoteList = curl_slist_append(quoteList, quoteBytes.back().constData());
  }
  if (quoteList) curl_easy_setopt(c, CURLOPT_QUOTE, quoteList);

  m_impl->Exchanges.clear();
  m_impl->Progress = progress;
  m_impl->Interrupted = false;
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode rc = curl_easy_perform(c);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(quoteList);
  m_impl->Progress = {};

  m_lastReplyCode = 0;
  QString lastReply;
  for (const cExchange &e : m_impl->Exchanges) {
    if (!e.Replies.isEmpty()) {
      lastReply = e.Replies.back();
      m_lastReplyCode = ReplyCode(lastReply);
    }
  }
  if (rc == CURLE_OK) {
    m_loggedIn = true;
    // Each quoted command in turn, found by the text that was sent (the exchanges hold it
    // unmasked): the first one the server refused, or that never got a reply, is the failure.
    std::size_t next = 0;
    for (const QString &line : quote) {
      while (next < m_impl->Exchanges.size() && m_impl->Exchanges[next].Command != line) ++next;
      const QStringList noReplies;
      const QStringList &replies = next < m_impl->Exchanges.size() ? m_impl->Exchanges[next].Replies : noReplies;
      const QString reply = replies.isEmpty() ? QString() : replies.back();
      const int replyCode = ReplyCode(reply);
      if (replyCode < 100 || replyCode >= 400) {
        m_lastReplyCode = replyCode;
        m_lastFailure = reply.isEmpty() ? QStringLiteral("No reply to ") + line.section(u' ', 0, 0) : reply;
        return kFtpFailure;
      }
      ++next;
    }
    return 0;
  }
  if (rc == CURLE_LOGIN_DENIED || rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST ||
      rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_WEIRD_SERVER_REPLY || rc == CURLE_RECV_ERROR ||
      rc == CURLE_SEND_ERROR || rc == CURLE_GOT_NOTHING || rc == CURLE_USE_SSL_FAILED ||
      rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CONNECT_ERROR)
    m_loggedIn = false;
  if (m_impl->Interrupted || rc == CURLE_ABORTED_BY_CALLBACK) {
    m_lastFailure = QStringLiteral("The transfer was interrupted");
    return kFtpInterrupted;
  }
  // The server's own words where it gave some (a refused command), the client's otherwise.
  const bool serverSaid = m_lastReplyCode >= 400 &&
                          (rc == CURLE_QUOTE_ERROR || rc == CURLE_LOGIN_DENIED || rc == CURLE_REMOTE_ACCESS_DENIED ||
                           rc == CURLE_REMOTE_FILE_NOT_FOUND || rc == CURLE_UPLOAD_FAILED ||
                           rc == CURLE_FTP_COULDNT_RETR_FILE || rc == CURLE_REMOTE_DISK_FULL ||
                           rc == CURLE_FTP_ACCEPT_FAILED || rc == CURLE_FTP_PORT_FAILED ||
                           rc == CURLE_PARTIAL_FILE || rc == CURLE_FTP_WEIRD_PASV_REPLY ||
                           // curl reports a 421 ("service not available") as a time-out
                           (rc == CURLE_OPERATION_TIMEDOUT && m_lastReplyCode == 421));
  if (serverSaid) {
    m_lastFailure = lastReply;
  } else {
    m_lastFailure = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
    m_lastReplyCode = 0;
  }
  return kFtpFailure;
}

std::uint32_t cFtpSession::Login() {
  m_loggedIn = false;
  QString reply;
  const std::uint32_t code = Command(QStringLiteral("PWD"), &reply);
  if (code != 0) {
    m_loggedIn = false;
    return code;
  }
  // 257 "/home/anna" is the current directory
  const qsizetype open = reply.indexOf(u'"'), close = reply.indexOf(u'"', open + 1);
  m_startDirectory = open >= 0 && close > open ? reply.mid(open + 1, close - open - 1) : QString();
  return 0;
}

bool cFtpSession::ConnectionOpen() const {
  if (!m_impl->Curl) return false;
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (curl_easy_getinfo(m_impl->Curl, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK) return false;
  return socket != CURL_SOCKET_BAD;
}

std::uint32_t cFtpSession::Logout() {
  std::uint32_t code = 0;
  // QUIT on the open control connection, so that its reply tells whether the server ended the
  // session; a connection that is already closed (after an interrupted transfer) is not opened
  // again only to be closed.
  if (ConnectionOpen()) code = Command(QStringLiteral("QUIT"));
  if (m_impl->Curl) curl_easy_cleanup(m_impl->Curl);
  m_impl->Curl = nullptr;
  m_loggedIn = false;
  return code;
}

std::uint32_t cFtpSession::Command(const QString &line, QString *reply, QStringList *allReplies) {
  const std::uint32_t code = Perform(UrlOf(QString()), kNoBody, {line}, {});
  // The reply to this command is the one after the line that was sent last with its text.
  for (auto it = m_impl->Exchanges.rbegin(); it != m_impl->Exchanges.rend(); ++it) {
    if (it->Command != line) continue;
    if (reply) *reply = it->Replies.isEmpty() ? QString() : it->Replies.back();
    if (allReplies) *allReplies = it->Replies;
    if (!it->Replies.isEmpty()) m_lastReplyCode = ReplyCode(it->Replies.back());
    break;
  }
  return code;
}

std::uint32_t cFtpSession::Commands(const QStringList &lines) {
  return Perform(UrlOf(QString()), kNoBody, lines, {});
}

std::uint32_t cFtpSession::ChangeDirectory(const QString &path) { return Command(QStringLiteral("CWD ") + path); }

std::uint32_t cFtpSession::List(const QString &directory, QByteArray &body) {
  body.clear();
  if (!IsSafeCommandText(directory)) {
    m_lastFailure = QStringLiteral("A name holds a line break or NUL and cannot be sent to the server");
    return kFtpFailure;
  }
  // The CWD goes first on its own so that a directory that is not there is told apart from a
  // listing that fails (some servers answer LIST of a missing path with an empty listing).
  const std::uint32_t cwd = ChangeDirectory(directory);
  if (cwd != 0) return cwd == kFtpFailure && m_lastReplyCode == 550 ? win::kPathNotFound : cwd;
  bool tooLarge = false;
  m_impl->Write = [&](const char *data, std::size_t size) {
    if (body.size() + qsizetype(size) > kMaxListingBytes) {
      tooLarge = true;
      return false;
    }
    body.append(data, qsizetype(size));
    return true;
  };
  const std::uint32_t code = Perform(UrlOf(QString()), kDownload, {}, {});
  m_impl->Write = {};
  if (tooLarge) m_lastFailure = QStringLiteral("The directory listing is too large");
  if (code != 0) body.clear();
  return code;
}

std::uint32_t cFtpSession::Size(const QString &path, std::int64_t &size) {
  size = -1;
  QString reply;
  // SIZE is answered in binary mode only by several servers.
  std::uint32_t code = Perform(UrlOf(QString()), kNoBody, {QStringLiteral("TYPE I"), QStringLiteral("SIZE ") + path}, {});
  for (auto it = m_impl->Exchanges.rbegin(); it != m_impl->Exchanges.rend(); ++it) {
    if (!it->Command.startsWith(u"SIZE ")) continue;
    if (!it->Replies.isEmpty()) reply = it->Replies.back();
    m_lastReplyCode = ReplyCode(reply);
    break;
  }
  if (code != 0) return m_lastReplyCode == 550 ? win::kFileNotFound : code;
  bool ok = false;
  size = reply.mid(4).trimmed().toLongLong(&ok);
  if (!ok || m_lastReplyCode != 213) {
    m_lastFailure = reply;
    size = -1;
    return kFtpFailure;
  }
  return 0;
}

std::uint32_t cFtpSession::Retrieve(const QString &remote, const QString &localPath, const cProgress &progress,
                                    const std::function<std::uint32_t()> &beforeReplace) {
  QSaveFile file(localPath);
  if (!file.open(QIODevice::WriteOnly)) {
    m_lastFailure = file.errorString();
    return file.error() == QFileDevice::PermissionsError ? win::kAccessDenied : win::kCannotMake;
  }
  bool writeFailed = false;
  m_impl->Write = [&](const char *data, std::size_t size) {
    if (file.write(data, qint64(size)) != qint64(size)) {
      writeFailed = true;
      return false;
    }
    return true;
  };
  std::uint32_t code = Perform(UrlOf(remote), kDownload, {}, progress);
  m_impl->Write = {};
  if (writeFailed) {
    m_lastFailure = file.errorString();
    code = win::kWriteFault;
  }
  // An interrupted transfer needs no ABOR afterwards: curl ended it by closing the data
  // connection and the control connection, which ends the transfer on the server too. An ABOR
  // now would go on a new connection, where there is nothing to abort.
  if (code == 0 && beforeReplace) code = beforeReplace();
  if (code != 0) {
    file.cancelWriting();
    return code;
  }
  if (!file.commit()) {
    m_lastFailure = file.errorString();
    return win::kWriteFault;
  }
  return 0;
}

std::uint32_t cFtpSession::StoreFrom(std::function<std::size_t(char *, std::size_t)> read, std::int64_t total,
                                     const QString &remote, const cProgress &progress,
                                     const std::function<bool()> &sourceChanged) {
  const QString temp = UploadTempName(remote);
  m_impl->Read = std::move(read);
  m_impl->UploadSize = total;
  std::uint32_t code = Perform(UrlOf(temp), kUpload, {}, progress);
  m_impl->Read = {};
  if (code != kFtpInterrupted && sourceChanged && sourceChanged()) {
    m_lastFailure = QStringLiteral("The file was changed while it was sent");
    code = win::kSharingViolation;
  }
  if (code != 0) {
    // No ABOR after an interruption (see Retrieve): the transfer ended with its connections,
    // and the partial upload goes on the next connection.
    const QString failure = m_lastFailure;
    Command(QStringLiteral("DELE ") + temp);
    m_lastFailure = failure;
    return code;
  }
  code = Rename(temp, remote);
  if (code == 0) return 0;
  // Servers that do not rename over an existing file: the old one moves aside, the new one
  // takes its name, and only then does the old one go. The server's file is never deleted
  // before the new one holds its name: where a step is refused, what was there is put back.
  const QString failure = m_lastFailure;
  const QString aside = UploadTempName(temp);
  if (Rename(remote, aside) != 0) {
    // Nothing to move aside (or no rename at all): one more try, for a passing refusal.
    code = Rename(temp, remote);
  } else {
    code = Rename(temp, remote);
    if (code == 0) {
      Command(QStringLiteral("DELE ") + aside);
      return 0;
    }
    if (Rename(aside, remote) != 0) {
      // The old file cannot get its name back: both versions stay, under their hidden names.
      m_lastFailure = failure + QStringLiteral(" (the server's file is kept as ") + aside + u')';
      return code;
    }
  }
  if (code != 0) {
    Command(QStringLiteral("DELE ") + temp);
    m_lastFailure = failure;
  }
  return code;
}

std::uint32_t cFtpSession::Store(const QString &localPath, const QString &remote, const cProgress &progress) {
  cFileHandle::cStatus status;
  auto opened = cFileHandle::OpenForReading(localPath, &status);
  if (!opened) {
    m_lastFailure = SystemErrorText(opened.error().code);
    return opened.error().code == win::kFileNotFound ? win::kFileNotFound : win::kAccessDenied;
  }
  cFileHandle &file = *opened;
  std::uint32_t readFailure = 0;
  auto read = [&](char *buffer, std::size_t size) -> std::size_t {
    const auto n = file.Read(buffer, std::int64_t(size));
    if (!n) {
      readFailure = n.error().code;
      return std::size_t(-1);
    }
    return std::size_t(*n);
  };
  // A source written to while it was sent gave the server a mixture of its old and new content
  // (or a part of it): the upload is refused as a local copy of it would be.
  const auto changed = [&] { return file.Version() != status.version; };
  const std::uint32_t code = StoreFrom(read, status.version.size, remote, progress, changed);
  if (readFailure != 0 && code != win::kSharingViolation) {
    m_lastFailure = SystemErrorText(readFailure);
    return win::kReadFault;
  }
  return code;
}

std::uint32_t cFtpSession::StoreBytes(const QByteArray &data, const QString &remote) {
  qsizetype at = 0;
  auto read = [&](char *buffer, std::size_t size) -> std::size_t {
    const qsizetype n = std::min(qsizetype(size), data.size() - at);
    std::memcpy(buffer, data.constData() + at, std::size_t(n));
    at += n;
    return std::size_t(n);
  };
  return StoreFrom(read, data.size(), remote, {});
}

std::uint32_t cFtpSession::Delete(const QString &path) { return Command(QStringLiteral("DELE ") + path); }
std::uint32_t cFtpSession::Rename(const QString &from, const QString &to) {
  return Commands({QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to});
}
std::uint32_t cFtpSession::MakeDirectory(const QString &path) { return Command(QStringLiteral("MKD ") + path); }
std::uint32_t cFtpSession::RemoveDirectory(const QString &path) { return Command(QStringLiteral("RMD ") + path); }

std::uint64_t cFtpSession::ModificationTime(const QString &path) {
  QString reply;
  if (Command(QStringLiteral("MDTM ") + path, &reply) != 0) return 0;
  return ParseMdtmReply(reply);
}

QStringList cFtpSession::Features() {
  QStringList replies;
  if (Command(QStringLiteral("FEAT"), nullptr, &replies) != 0) return {};
  QStringList features;
  for (const QString &line : replies) {
    if (line.startsWith(u' ')) features << line.trimmed().section(u' ', 0, 0).toUpper();
  }
  return features;
}

}  // namespace pelmar
