// A real SMTP server for the tests (tests/data/smtp/smtpserver.py, aiosmtpd) on 127.0.0.1 with
// a free port, certificates made with openssl, and the reader of the received messages.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pelmar::test {

extern const QString kPython;    // Debian's python, which has aiosmtpd
extern const QString kSmtpData;  // the folder of the server and reader scripts, with a '/'

// Runs a program to its end (at most a minute); returns its exit code, -1 when it did not
// finish. `out` receives its standard output.
int RunTool(const QString &program, const QStringList &arguments, QByteArray *out = nullptr);

// A self-signed certificate and key for `names` (a subjectAltName text such as
// "IP:127.0.0.1,DNS:localhost"), written into `dir` as STEM.crt and STEM.key.
struct cCertificate {
  QString Cert, Key;
};
cCertificate MakeCertificate(const QString &dir, const QString &stem, const QString &names);

// The server, started in the constructor with the script's `options` (see the script); its
// files go below `dir`. Port is 0 when it did not come up. Stopped with the object.
class cSmtpServer {
 public:
  cSmtpServer(const QString &dir, const QStringList &options);
  ~cSmtpServer();
  cSmtpServer(const cSmtpServer &) = delete;
  cSmtpServer &operator=(const cSmtpServer &) = delete;

  int Port = 0;
  // The stored records of the received messages, in the order received.
  QStringList Received() const;

 private:
  QString m_out;
  QProcess m_process;
};

// What readmessage.py (Python's own e-mail parser) made of a received message: envelope,
// header fields, text body, attachments (saved below `outDir`).
QJsonObject ReadMessage(const QString &record, const QString &outDir);

// A listening socket on 127.0.0.1 that never answers: a server that hangs, so a client waits
// until its response time runs out.
class cSilentServer {
 public:
  cSilentServer() {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(m_fd, 4);
    socklen_t length = sizeof address;
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
    Port = ntohs(address.sin_port);
  }
  ~cSilentServer() { ::close(m_fd); }
  cSilentServer(const cSilentServer &) = delete;
  cSilentServer &operator=(const cSilentServer &) = delete;
  int Port = 0;

 private:
  int m_fd = -1;
};

}  // namespace pelmar::test
