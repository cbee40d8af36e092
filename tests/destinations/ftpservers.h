// FTP servers for the tests, each a real process on 127.0.0.1 with a port the system picked,
// serving a temporary root and stopped when the object goes: pyftpdlib (listing in UTC, MFMT,
// MDTM read), vsftpd (its own reply texts, MDTM write form) and a scripted hostile server.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <memory>

#include <gtest/gtest.h>

#include "destinations/ftpsession.h"

namespace pelmar::test {

// Files on the servers' side, as the tests write and read them directly.
inline void WriteAll(const QString &path, const QByteArray &data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

inline QByteArray ReadAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A throwaway self-signed certificate with its key for 127.0.0.1 (name and address), made by
// openssl into `path` (PEM, key and certificate in one file). False when openssl failed.
inline bool MakeLocalCertificate(const QString &path) {
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                 QStringLiteral("-keyout"), path, QStringLiteral("-out"), path});
  return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

// A server process that prints "PORT <n>" on its first line when it listens.
class cFtpServerProcess {
 public:
  ~cFtpServerProcess() { Stop(); }
  bool StartPython(const QString &script, const QStringList &arguments) {
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments(QStringList{QStringLiteral("-c"), script} + arguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000)) return false;
    while (m_process.waitForReadyRead(15000) || m_process.canReadLine()) {
      if (!m_process.canReadLine()) continue;
      const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
      if (line.startsWith(u"PORT ")) {
        m_port = line.mid(5).toInt();
        return m_port > 0;
      }
    }
    m_error = QString::fromUtf8(m_process.readAllStandardError());
    return false;
  }
  void Stop() {
    if (m_process.state() != QProcess::NotRunning) {
      m_process.kill();
      m_process.waitForFinished(5000);
    }
  }
  int Port() const { return m_port; }
  QString Error() const { return m_error; }
  QProcess &Process() { return m_process; }

 protected:
  QProcess m_process;
  int m_port = 0;
  QString m_error;
};

// pyftpdlib serving `Root()` to user "anna" with password "s3cret pw". With `tls` it demands
// explicit TLS (AUTH TLS) on the control and data connections before the login, with a
// certificate for 127.0.0.1 made for it (CertificateFile(); needs python3-openssl). Its TLS
// data connections do not work with libcurl 7.88 (it resets curl's handshake on the data
// connection), so with `tls` only commands without data are usable. `permissions` are
// pyftpdlib's letters for the user (all by default; without "f" renames are refused). Without
// `renameReplaces` it refuses to rename onto an existing name, as some servers do.
class cPyFtpServer : public cFtpServerProcess {
 public:
  bool Start(bool tls = false, const QString &permissions = QStringLiteral("elradfmwMT"), bool renameReplaces = true) {
    if (!m_root.isValid() || !m_private.isValid()) return false;
    if (tls && !MakeLocalCertificate(CertificateFile())) {
      m_error = QStringLiteral("openssl could not make a certificate");
      return false;
    }
    m_tls = tls;
    static const char *kScript = R"PY(
import os, sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm=sys.argv[5])
Base = FTPHandler
if sys.argv[4]:
    from pyftpdlib.handlers import TLS_FTPHandler
    Base = TLS_FTPHandler
class Handler(Base):
    def ftp_RNTO(self, path):
        if sys.argv[6] == "keep" and self._rnfr and os.path.lexists(path):
            self._rnfr = None
            self.respond("553 Destination exists.")
            return
        return Base.ftp_RNTO(self, path)
if sys.argv[4]:
    Handler.certfile = sys.argv[4]
    Handler.tls_control_required = True
    Handler.tls_data_required = True
Handler.authorizer = authorizer
Handler.banner = "test server ready"
server = FTPServer(("127.0.0.1", 0), Handler)
print("PORT", server.socket.getsockname()[1], flush=True)
server.serve_forever()
)PY";
    return StartPython(QString::fromUtf8(kScript),
                       {m_root.path(), User(), Password(), tls ? CertificateFile() : QString(), permissions,
                        renameReplaces ? QStringLiteral("replace") : QStringLiteral("keep")});
  }
  QString Root() const { return m_root.path(); }
  // Outside the served root, so the client never sees it in a listing.
  QString CertificateFile() const { return m_private.filePath(QStringLiteral("server.pem")); }
  static QString User() { return QStringLiteral("anna"); }
  static QString Password() { return QStringLiteral("s3cret pw"); }
  cFtpConnection Connection(bool passive = true) const {
    cFtpConnection c;
    c.Host = QStringLiteral("127.0.0.1");
    c.Port = Port();
    c.TimeOutSeconds = 10;
    c.Passive = passive;
    c.UserName = User();
    c.Password = Password();
    c.UseTls = m_tls;
    c.CaFile = m_tls ? CertificateFile() : QString();
    return c;
  }

 private:
  QTemporaryDir m_root;
  QTemporaryDir m_private;
  bool m_tls = false;
};

// vsftpd serving `Root()` (a directory the anonymous user may write) to "anonymous", with
// listings in UTC and the MDTM write form. With `tls` it demands explicit TLS on the control
// and data connections, with a certificate for 127.0.0.1 made for it (CertificateFile()). It needs root (it changes to the "ftp" user and
// into the root); Start() is false with Error() set when it cannot run here.
class cVsftpdServer : public cFtpServerProcess {
 public:
  bool Start(bool tls = false) {
    if (!m_dir.isValid()) return false;
    if (tls) {
      if (!MakeLocalCertificate(CertificateFile())) {
        m_error = QStringLiteral("openssl could not make a certificate");
        return false;
      }
      m_tls = true;
    }
    const QString top = m_dir.path() + QStringLiteral("/top");
    const QString empty = m_dir.path() + QStringLiteral("/empty");
    QDir().mkpath(top + QStringLiteral("/pub"));
    QDir().mkpath(empty);
    // The chroot must not be writable by the user; the directory below it is.
    QFile::setPermissions(top, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                   QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                   QFileDevice::ExeOther);
    QFile::setPermissions(m_dir.path(), QFile::permissions(top));
    QProcess chown;
    chown.start(QStringLiteral("chown"), {QStringLiteral("ftp:ftp"), top + QStringLiteral("/pub")});
    chown.waitForFinished(5000);
    if (chown.exitCode() != 0) {
      m_error = QStringLiteral("the test cannot give the directory to the ftp user (not root?)");
      return false;
    }
    // A port the system gives out now; vsftpd cannot be told to pick one itself.
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import socket; s=socket.socket(); s.bind(('127.0.0.1',0)); "
                                                      "print(s.getsockname()[1])")});
    probe.waitForFinished(10000);
    const int port = QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toInt();
    if (port <= 0) return false;
    const QString config = m_dir.path() + QStringLiteral("/vsftpd.conf");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QTextStream out(&f);
    out << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" << port << "\n"
        << "background=NO\nanonymous_enable=YES\nno_anon_password=YES\nlocal_enable=NO\n"
        << "anon_root=" << top << "\nwrite_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
        << "anon_other_write_enable=YES\nanon_world_readable_only=NO\nanon_umask=022\n"
        << "secure_chroot_dir=" << empty << "\nseccomp_sandbox=NO\nxferlog_enable=NO\n"
        << "vsftpd_log_file=" << m_dir.path() << "/vsftpd.log\nuse_localtime=NO\nmdtm_write=YES\n"
        << "pasv_enable=YES\nport_enable=YES\nconnect_from_port_20=NO\nhide_ids=NO\n"
        << "ftpd_banner=vsftpd test\ndirmessage_enable=NO\n";
    if (tls)
      out << "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
          << "require_ssl_reuse=NO\nrsa_cert_file=" << CertificateFile() << "\nrsa_private_key_file=" << CertificateFile()
          << "\n";
    out.flush();
    f.close();
    m_process.setProgram(QStringLiteral("/usr/sbin/vsftpd"));
    m_process.setArguments({config});
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
      m_error = QStringLiteral("vsftpd did not start");
      return false;
    }
    m_port = port;
    // Ready when a login goes through.
    for (int attempt = 0; attempt < 50; ++attempt) {
      cFtpSession probeSession(Connection());
      if (probeSession.Login() == 0) return true;
      if (m_process.state() == QProcess::NotRunning) break;
      QThread::msleep(100);
    }
    m_error = QStringLiteral("vsftpd did not answer: ") + QString::fromUtf8(m_process.readAllStandardError()) +
              QString::fromUtf8(m_process.readAllStandardOutput());
    return false;
  }
  QString CertificateFile() const { return m_dir.path() + QStringLiteral("/server.pem"); }
  // The directory the client writes in (server path "/pub").
  QString Root() const { return m_dir.path() + QStringLiteral("/top/pub"); }
  cFtpConnection Connection(bool passive = true) const {
    cFtpConnection c;
    c.Host = QStringLiteral("127.0.0.1");
    c.Port = m_port;
    c.TimeOutSeconds = 10;
    c.Passive = passive;
    c.UserName = QStringLiteral("anonymous");
    c.Password = QStringLiteral("guest@example.org");
    c.UseTls = m_tls;
    c.CaFile = m_tls ? CertificateFile() : QString();
    return c;
  }

 private:
  QTemporaryDir m_dir;
  bool m_tls = false;
};

// A server of a few lines of Python sockets that misbehaves as `scenario` says:
//   "climbing"  lists names that try to leave the directory ("..", "a/b", "a\b", control chars)
//   "listerror" refuses LIST with 451
//   "drop"      closes the data connection halfway through a RETR, then the control connection
//   "silent"    accepts the connection and never says anything
//   "badquit"   answers QUIT with 421
class cHostileFtpServer : public cFtpServerProcess {
 public:
  bool Start(const QString &scenario) {
    static const char *kScript = R"PY(
import socket, sys, threading
scenario = sys.argv[1]
srv = socket.socket(); srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", 0)); srv.listen(5)
print("PORT", srv.getsockname()[1], flush=True)
LISTING = (b"-rw-r--r-- 1 o g 5 Jan 02 2024 good.txt\r\n"
           b"-rw-r--r-- 1 o g 5 Jan 02 2024 ..\r\n"
           b"-rw-r--r-- 1 o g 5 Jan 02 2024 a/b\r\n"
           b"-rw-r--r-- 1 o g 5 Jan 02 2024 a\\b\r\n"
           b"-rw-r--r-- 1 o g 5 Jan 02 2024 bad\x01name\r\n"
           b"drwxr-xr-x 1 o g 0 Jan 02 2024 ..\r\n")
def serve(c):
    f = c.makefile("rb")
    def say(t): c.sendall(t.encode() + b"\r\n")
    if scenario == "silent":
        threading.Event().wait(60); return
    say("220 hostile")
    data = None
    while True:
        line = f.readline()
        if not line: return
        cmd = line.decode(errors="replace").strip()
        verb = cmd.split(" ")[0].upper()
        if verb == "USER": say("331 go on")
        elif verb == "PASS": say("230 in")
        elif verb == "PWD": say('257 "/" is current')
        elif verb == "CWD": say("250 ok")
        elif verb == "TYPE": say("200 ok")
        elif verb in ("EPSV",):
            data = socket.socket(); data.bind(("127.0.0.1", 0)); data.listen(1)
            say("229 Entering Extended Passive Mode (|||%d|)" % data.getsockname()[1])
        elif verb == "PASV":
            data = socket.socket(); data.bind(("127.0.0.1", 0)); data.listen(1)
            p = data.getsockname()[1]
            say("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (p // 256, p % 256))
        elif verb == "LIST":
            if scenario == "listerror":
                say("451 Requested action aborted: local error in processing"); continue
            say("150 here it comes")
            d, _ = data.accept(); d.sendall(LISTING); d.close()
            say("226 done")
        elif verb == "SIZE": say("213 100000")
        elif verb == "RETR":
            say("150 opening")
            d, _ = data.accept(); d.sendall(b"x" * 4096); d.close()
            c.close(); return
        elif verb == "QUIT": say("421 cannot close the session" if scenario == "badquit" else "221 bye"); return
        else: say("502 not here")
while True:
    conn, _ = srv.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
)PY";
    return StartPython(QString::fromUtf8(kScript), {scenario});
  }
  cFtpConnection Connection() const {
    cFtpConnection c;
    c.Host = QStringLiteral("127.0.0.1");
    c.Port = Port();
    c.TimeOutSeconds = 3;
    c.Passive = true;
    c.UserName = QStringLiteral("u");
    c.Password = QStringLiteral("p");
    return c;
  }
};

}  // namespace pelmar::test
