/*
 * Adapts Qt's commitDataRequest to cLogOffHook. Each request wraps the QSessionManager in a
 * cSessionEnd that lives only for the call to OnSessionEnding. When the handler returns, the
 * wrapper's destructor releases any interaction still held.
 */
#include "ui/shell/sessionendhook.h"

#include <QGuiApplication>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace pelmar {
namespace {

#if QT_CONFIG(sessionmanager)
class cQtSessionEnd final : public cSessionEnd {
 public:
  explicit cQtSessionEnd(QSessionManager &manager) : m_manager(manager) {}
  ~cQtSessionEnd() override { Release(); }
  bool Hold() override {
    // Asks for interaction until it is granted; after that the stored answer is returned without
    // asking again.
    if (!m_held) m_held = m_manager.allowsInteraction();
    return m_held;
  }
  void Refuse() override {
    // Cancelling the session's end is only attempted while interaction is held.
    if (m_held) m_manager.cancel();
  }
  void Release() override {
    if (m_held) m_manager.release();
    m_held = false;
  }

 private:
  QSessionManager &m_manager;
  bool m_held = false;
};
#endif

}  // namespace

cQtLogOffHook::cQtLogOffHook(QObject *parent) : QObject(parent) {
#if QT_CONFIG(sessionmanager)
  if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::commitDataRequest, this, &cQtLogOffHook::CommitDataRequest, Qt::DirectConnection);
#endif
}

#if QT_CONFIG(sessionmanager)
void cQtLogOffHook::CommitDataRequest(QSessionManager &manager) {
  if (!OnSessionEnding) return;
  cQtSessionEnd end(manager);
  OnSessionEnding(end);
}
#endif

}  // namespace pelmar
