// A private D-Bus session bus started by the test (dbus-daemon --session), with a fake logind
// and a fake UDisks2 on it that answer in their own thread and record what they were asked.
// Nothing here reaches the system bus.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QMutex>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <unistd.h>

namespace pelmar::test {

// The private bus: started in the constructor, killed in the destructor.
class cPrivateBus {
 public:
  cPrivateBus() {
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    m_daemon.start();
    if (!m_daemon.waitForStarted(5000)) return;
    while (m_address.isEmpty() && m_daemon.waitForReadyRead(5000))
      m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
  }
  ~cPrivateBus() {
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
  }
  QString Address() const { return m_address; }
  // A new connection of its own to the bus.
  QDBusConnection Connect(const QString &name) const { return QDBusConnection::connectToBus(m_address, name); }

 private:
  QProcess m_daemon;
  QString m_address;
};

// org.freedesktop.login1.Manager at /org/freedesktop/login1.
class cFakeLogindManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
 public:
  ~cFakeLogindManager() override {
    if (LockReadEnd >= 0) ::close(LockReadEnd);
  }
  QStringList Calls() {
    QMutexLocker l(&m_lock);
    return m_calls;
  }
  int LockReadEnd = -1;  // the fake's end of the inhibitor lock: reads EOF once it is released

 public Q_SLOTS:
  void PowerOff(bool interactive) { Record(QStringLiteral("PowerOff %1").arg(interactive ? "true" : "false")); }
  void Reboot(bool interactive) { Record(QStringLiteral("Reboot %1").arg(interactive ? "true" : "false")); }
  QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode) {
    Record(QStringList{QStringLiteral("Inhibit"), what, who, why, mode}.join(u'|'));
    int fds[2];
    if (::pipe(fds) != 0) return {};
    LockReadEnd = fds[0];
    QDBusUnixFileDescriptor lock(fds[1]);  // duplicates the descriptor
    ::close(fds[1]);
    return lock;
  }

 private:
  void Record(const QString &call) {
    QMutexLocker l(&m_lock);
    m_calls << call;
  }
  QMutex m_lock;
  QStringList m_calls;
};

// org.freedesktop.login1.Session at /org/freedesktop/login1/session/auto.
class cFakeLogindSession : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
 public:
  int Terminated() {
    QMutexLocker l(&m_lock);
    return m_terminated;
  }
 public Q_SLOTS:
  void Terminate() {
    QMutexLocker l(&m_lock);
    ++m_terminated;
  }

 private:
  QMutex m_lock;
  int m_terminated = 0;
};

// The fakes, registered under the services' names on a connection of their own, living in a
// thread of their own so that blocking calls from the test's thread are answered.
class cFakeServices {
 public:
  explicit cFakeServices(const cPrivateBus &bus) : m_bus(bus.Connect(QStringLiteral("fake-services"))) {
    m_thread.start();
    Manager.moveToThread(&m_thread);
    Session.moveToThread(&m_thread);
    m_bus.registerService(QStringLiteral("org.freedesktop.login1"));
    m_bus.registerService(QStringLiteral("org.freedesktop.UDisks2"));
    m_bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &Manager, QDBusConnection::ExportAllSlots);
    m_bus.registerObject(QStringLiteral("/org/freedesktop/login1/session/auto"), &Session,
                         QDBusConnection::ExportAllSlots);
  }
  ~cFakeServices() {
    m_bus.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
    m_bus.unregisterObject(QStringLiteral("/org/freedesktop/login1/session/auto"));
    m_thread.quit();
    m_thread.wait();
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-services"));
  }
  // Sends a signal from the fake services' connection.
  bool Emit(const QString &path, const QString &interface, const QString &name, const QVariantList &arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    return m_bus.send(signal);
  }
  bool Connected() const { return m_bus.isConnected(); }

  cFakeLogindManager Manager;
  cFakeLogindSession Session;

 private:
  QDBusConnection m_bus;
  QThread m_thread;
};

}  // namespace pelmar::test
