/*
 * Sends one prepared message through libcurl's SMTP support. SendMail first rejects unusable
 * settings without touching the network, then configures one easy handle owned by cCurlScope: the
 * URL scheme from the TLS choice, timeouts, certificate checks, login, envelope addresses and an
 * upload that ReadBody feeds from the message bytes. During the transfer Progress forwards to the
 * caller's idle callback. On failure libcurl's detail, its error kind and the server's reply code
 * are merged into one error text.
 */
#include "log/smtpclient.h"

#include <curl/curl.h>

#include <QFile>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

void GlobalInit() {
  // The global init runs exactly once per process before the first handle, even when several
  // threads send at the same time.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct cUpload {
  const QByteArray *data;
  qsizetype at = 0;
};

// Copies up to size*count bytes from the current position; returning 0 once everything is sent
// tells libcurl the body is complete.
size_t ReadBody(char *buffer, size_t size, size_t count, void *user) {
  auto *upload = static_cast<cUpload *>(user);
  const qsizetype left = upload->data->size() - upload->at;
  const qsizetype chunk = std::min<qsizetype>(left, qsizetype(size * count));
  if (chunk <= 0) return 0;
  std::memcpy(buffer, upload->data->constData() + upload->at, size_t(chunk));
  upload->at += chunk;
  return size_t(chunk);
}

// Returning 0 lets the transfer go on; a non-zero value would abort it, so this callback never
// stops a send.
int Progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto *idle = static_cast<const std::function<void()> *>(user);
  if (*idle) (*idle)();
  return 0;
}

cError Failure(const QString &text) { return cError::failed(win::kGenFailure, {}, text); }

// Frees the handle and the recipient list however the transfer ends; the connection is closed
// with the handle (QUIT is sent when the session got that far).
struct cCurlScope {
  CURL *curl = curl_easy_init();
  curl_slist *recipients = nullptr;
  ~cCurlScope() {
    curl_slist_free_all(recipients);
    if (curl) curl_easy_cleanup(curl);
  }
};

QByteArray Bracketed(const QString &address) { return "<" + address.toUtf8() + ">"; }

bool HasLineBreak(const QString &text) { return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0)); }

}  // namespace

bool IsLoopbackHost(const QString &host) {
  QString name = host.trimmed().toLower();
  // A trailing dot of a fully qualified name is ignored, so "localhost." counts.
  if (name.endsWith(u'.')) name.chop(1);
  if (name == QLatin1String("localhost")) return true;
  if (name == QLatin1String("::1") || name == QLatin1String("[::1]")) return true;
  const QStringList parts = name.split(u'.');
  if (parts.size() != 4 || parts.first() != QLatin1String("127")) return false;
  for (const QString &part : parts) {
    bool ok = false;
    const int number = part.toInt(&ok);
    if (!ok || number < 0 || number > 255 || part.isEmpty() || part.size() > 3) return false;
  }
  return true;
}

cError SendMail(const cSmtpSettings &settings, const cSmtpEnvelope &envelope, const std::function<void()> &idle) {
  // Checked first, so nothing below can lead to a connection that would carry the password.
  if (settings.Login && !settings.Tls && !IsLoopbackHost(settings.Host))
    return Failure(QStringLiteral(
        "The password is sent only over an encrypted connection: switch TLS on for the server %1.").arg(settings.Host));
  if (settings.Host.trimmed().isEmpty()) return Failure(QStringLiteral("No SMTP server is given."));
  if (settings.Port <= 0 || settings.Port > 65535) return Failure(QStringLiteral("The SMTP port %1 is not valid.").arg(settings.Port));
  if (envelope.Recipients.isEmpty()) return Failure(QStringLiteral("No recipient is given."));
  // CR, LF or NUL in these texts could add SMTP commands of their own or cut a string short, so
  // they are refused before any connection.
  for (const QString &text : {settings.Host, settings.UserName, settings.Password, envelope.From})
    if (HasLineBreak(text)) return Failure(QStringLiteral("A setting of the e-mail holds a line break."));

  GlobalInit();
  cCurlScope scope;
  CURL *curl = scope.curl;
  if (!curl) return Failure(QStringLiteral("The mail library could not be started."));

  const bool implicitTls = settings.Tls && settings.ImplicitTls;
  QString host = settings.Host.trimmed();
  // A bare IPv6 literal needs brackets so its colons are not read as the port separator: "::1"
  // becomes "[::1]".
  if (host.contains(u':') && !host.startsWith(u'[')) host = u'[' + host + u']';
  const QByteArray url = (implicitTls ? QByteArray("smtps://") : QByteArray("smtp://")) + host.toUtf8() + ":" +
                         QByteArray::number(settings.Port);
  // libcurl writes its detailed message into this buffer during curl_easy_perform; it lives until
  // the function returns.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(settings.ConnectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(settings.ResponseTimeoutSeconds));
  // Together with LOW_SPEED_TIME: fewer than 1 byte per second for ResponseTimeoutSeconds stops
  // the transfer.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(settings.ResponseTimeoutSeconds));

  const QByteArray caFile = QFile::encodeName(settings.CaFile);
  if (settings.Tls) {
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.CaFile.isEmpty()) {
      if (!QFile::exists(settings.CaFile))
        return Failure(QStringLiteral("The certificate file %1 does not exist.").arg(settings.CaFile));
      curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
      // Clearing CAPATH keeps the system's certificate directory out, so only the given file's
      // certificates are used for verification.
      curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
  } else {
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
  }

  const QByteArray user = settings.UserName.toUtf8();
  const QByteArray password = settings.Password.toUtf8();
  if (settings.Login) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  }

  const QByteArray from = Bracketed(envelope.From);
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
  for (const QString &recipient : envelope.Recipients) {
    // This return comes after recipients may have been appended; cCurlScope still frees the list
    // and the handle.
    if (HasLineBreak(recipient)) return Failure(QStringLiteral("A recipient's address holds a line break."));
    scope.recipients = curl_slist_append(scope.recipients, Bracketed(recipient).constData());
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, scope.recipients);

  cUpload upload{&envelope.Message};
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBody);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(envelope.Message.size()));
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &idle);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

  const CURLcode result = curl_easy_perform(curl);
  if (result == CURLE_OK) return {};
  // libcurl's detail ("RCPT failed: 550") and the kind of failure ("Login denied").
  const QString kind = QString::fromUtf8(curl_easy_strerror(result));
  QString text = QString::fromUtf8(errorBuffer).trimmed();
  // When the buffer text already contains the kind it is not repeated; otherwise the kind is
  // appended in parentheses.
  if (text.isEmpty())
    text = kind;
  else if (!text.contains(kind, Qt::CaseInsensitive))
    text += QStringLiteral(" (") + kind + u')';
  long response = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
  // A reply code of 400 or above is added only when its number is not already in the text, so 550
  // is not repeated after "RCPT failed: 550".
  if (response >= 400 && !text.contains(QString::number(response)))
    text += QStringLiteral(" (server answer %1)").arg(response);
  // Timeouts and refused connections get codes of their own so callers can tell them from other
  // failures.
  const std::uint32_t code = result == CURLE_OPERATION_TIMEDOUT ? win::kTimeout
                             : result == CURLE_COULDNT_CONNECT ? win::kConnectionRefused
                                                                : win::kGenFailure;
  return cError::failed(code, {}, text);
}

}  // namespace pelmar
