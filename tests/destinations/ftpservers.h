// FTP servers for the tests, each a real process on 127.0.0.1 with a port the system picked,
// serving a temporary root and stopped when the object goes: pyftpdlib (listing in UTC, MFMT,
// MDTM read), vsftpd (its own reply texts, MDTM write form) and a scripted hostile server.
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <memory>

#include "destinations/ftpsession.h"

namespace pelmar::test {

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

// pyftpdlib serving `Root()` to user "anna" with password "s3cret pw".
class cPyFtpServer : public cFtpServerProcess {
 public:
  bool Start() {
    if (!m_root.isValid()) return false;
    static const char *kScript = R"PY(
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm="elradfmwMT")
class Handler(FTPHandler):
    pass
Handler.authorizer = authorizer
Handler.banner = "test server ready"
server = FTPServer(("127.0.0.1", 0), Handler)
print("PORT", server.socket.getsockname()[1], flush=True)
server.serve_forever()
)PY";
    return StartPython(QString::fromUtf8(kScript), {m_root.path(), User(), Password()});
  }
  QString Root() const { return m_root.path(); }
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
    return c;
  }

 private:
  QTemporaryDir m_root;
};

// A server of a few lines of Python sockets that misbehaves as `scenario` says:
//   "climbing"  lists names that try to leave the directory ("..", "a/b", "a\b", control chars)
//   "listerror" refuses LIST with 451
//   "drop"      closes the data connection halfway through a RETR, then the control connection
//   "silent"    accepts the connection and never says anything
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
        elif verb == "QUIT": say("221 bye"); return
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
