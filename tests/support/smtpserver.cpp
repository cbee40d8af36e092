/*
 * Starts the test SMTP server as a Python child process and reads back what it stored. The
 * constructor waits for the script to write its port into a file and reads it from there; the
 * destructor kills the process. RunTool runs openssl and the message reader to their end within a
 * minute, and MakeCertificate and ReadMessage mark a failing tool with a gtest expectation instead
 * of stopping the test.
 */
#include "support/smtpserver.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

namespace pelmar::test {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kSmtpData = QStringLiteral(PELMAR_TEST_DATA "/smtp/");

// Runs a program to its end (at most a minute); returns its exit code, -1 when it did not finish.
int RunTool(const QString &program, const QStringList &arguments, QByteArray *out) {
  QProcess process;
  process.start(program, arguments);
  // A program still running after 60000 ms is killed and waited for, so the child does not outlive
  // the call.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return -1;
  }
  // Read after the finish, so the whole output is there.
  if (out) *out = process.readAllStandardOutput();
  // A crash gives -1 like a timeout; only a normal exit returns the program's own code.
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

cCertificate MakeCertificate(const QString &dir, const QString &stem, const QString &names) {
  // The paths are set before openssl runs, so they are returned even when it fails.
  cCertificate c{dir + u'/' + stem + QStringLiteral(".crt"), dir + u'/' + stem + QStringLiteral(".key")};
  // A self-signed P-256 certificate whose key has no passphrase (-nodes), valid for two days.
  const int rc = RunTool(QStringLiteral("openssl"),
                         {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                          QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                          QStringLiteral("-keyout"), c.Key, QStringLiteral("-out"), c.Cert, QStringLiteral("-days"),
                          QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Pelmar test"),
                          QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + names});
  // EXPECT rather than ASSERT: the test is marked failed but still gets the paths back.
  EXPECT_EQ(rc, 0) << "openssl could not make the certificate";
  return c;
}

cSmtpServer::cSmtpServer(const QString &dir, const QStringList &options) : m_out(dir + QStringLiteral("/received")) {
  QDir().mkpath(m_out);
  const QString portFile = dir + QStringLiteral("/port");
  // A leftover port file would end the wait at once with a stale port, so it is removed first.
  QFile::remove(portFile);
  // The script's error output goes straight to the test's own error output.
  m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_process.start(kPython, QStringList{kSmtpData + QStringLiteral("smtpserver.py"), QStringLiteral("--port-file"), portFile,
                                       QStringLiteral("--out"), m_out} +
                               options);
  // Polls every 20 ms for up to 30 s until the port file appears or the script exits; when neither
  // file nor number comes, Port stays 0.
  QDeadlineTimer deadline(30000);
  while (!deadline.hasExpired() && !QFile::exists(portFile) && m_process.state() != QProcess::NotRunning)
    QThread::msleep(20);
  QFile file(portFile);
  // Text that is not a number also leaves Port at 0.
  if (file.open(QIODevice::ReadOnly)) Port = file.readAll().trimmed().toInt();
}

cSmtpServer::~cSmtpServer() {
  // Killed outright, then waited for up to 10 s.
  m_process.kill();
  m_process.waitForFinished(10000);
}

QStringList cSmtpServer::Received() const {
  QStringList files;
  // Only files matching message*.json count, sorted by name.
  for (const QString &name : QDir(m_out).entryList({QStringLiteral("message*.json")}, QDir::Files, QDir::Name))
    files << m_out + u'/' + name;
  return files;
}

// What readmessage.py made of a received message.
QJsonObject ReadMessage(const QString &record, const QString &outDir) {
  // The reader writes summary.json and the attachments into outDir, so it is created first.
  QDir().mkpath(outDir);
  EXPECT_EQ(RunTool(kPython, {kSmtpData + QStringLiteral("readmessage.py"), record, outDir}), 0);
  QFile file(outDir + QStringLiteral("/summary.json"));
  // Without a summary the result is an empty object.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}


}  // namespace pelmar::test
