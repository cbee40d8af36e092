// SendMail: hands one message to an SMTP server over one connection (libcurl).
//
// Security:
// - With `Tls` the connection is encrypted: with `ImplicitTls` from the first byte (the log's
//   settings ask for that on port 465), otherwise by STARTTLS, which the server must offer (the
//   transfer stops when it does not). Every TLS method of the
//   settings means TLS 1.2 or later; the old methods (TLS 1.0, SSL 3, SSL 2) are no longer
//   offered by any sound library and are not honoured. The server's certificate and host name
//   are always checked, against the system's authorities or, when `CaFile` is set, against the
//   certificates of that file only (a private server's own certificate or authority).
// - The password is never sent over a connection without TLS, except to a server on the
//   loopback address ("localhost", 127.x.x.x, ::1): such a transfer is refused before
//   connecting.
// - Every wait is bounded: connecting by `ConnectTimeoutSeconds`, each answer of the server by
//   `ResponseTimeoutSeconds`, a transfer that moves no data for that long is stopped too.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "platform/result.h"

namespace pelmar {

struct cSmtpSettings {
  QString Host;
  int Port = 587;
  bool Tls = true;
  bool ImplicitTls = false;  // with Tls: TLS from the first byte instead of STARTTLS
  int TlsMethod = 0;  // 0..3 of the settings; all mean TLS 1.2 or later
  bool Login = false;
  QString UserName;
  QString Password;
  QString CaFile;  // empty: the system's certificate authorities
  int ConnectTimeoutSeconds = 30;
  int ResponseTimeoutSeconds = 60;
};

struct cSmtpEnvelope {
  QString From;                // the sender's address
  QList<QString> Recipients;   // the recipients' addresses, each given to the server
  QByteArray Message;          // the whole message, CR LF line ends
};

// The port on which the log's settings speak implicit TLS; every other port starts in plain
// text and asks for STARTTLS.
constexpr int kImplicitTlsPort = 465;

// True for a host name that names this computer's loopback interface.
bool IsLoopbackHost(const QString &host);

// Sends the message. Returns no error when the server accepted it for every recipient;
// otherwise an error whose detail is a readable text (libcurl's message and the server's
// answer, where there is one). `idle` is called now and then while waiting (it lets pending
// window messages run); it must not send mail itself.
cError SendMail(const cSmtpSettings &settings, const cSmtpEnvelope &envelope, const std::function<void()> &idle = {});

}  // namespace pelmar
