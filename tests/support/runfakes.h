// Fakes of the services around a run: a session that records the wishes to shut down or log
// off instead of carrying them out, and a process starter that records every start and opening
// and, when asked to, hands the starts to the real starter.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/errorcodes.h"
#include "platform/process.h"
#include "platform/session.h"

namespace pelmar::test {

class cFakeSession final : public cSession {
 public:
  std::vector<std::uint32_t> Actions;
  cError ExitWindows(std::uint32_t action) override {
    Actions.push_back(action);
    return {};
  }
};

class cRecordingProcessStarter final : public cProcessStarter {
 public:
  // Where the records go: "Start PROGRAM|ARG|ARG" and "Open TEXT". Not owned.
  explicit cRecordingProcessStarter(QStringList &log, bool startForReal) : m_log(log), m_real(startForReal) {}

  cError StartDetached(const QString &program, const QStringList &arguments) override {
    m_log << QStringLiteral("Start ") + QStringList(QStringList{program} + arguments).join(u'|');
    if (m_real) return m_system.StartDetached(program, arguments);
    return {};
  }
  // Never hands anything to the desktop: a test must not open windows.
  cError OpenWithDefaultHandler(const QString &target) override {
    m_log << QStringLiteral("Open ") + target;
    return {};
  }

 private:
  QStringList &m_log;
  bool m_real;
  cSystemProcessStarter m_system;
};

}  // namespace pelmar::test
