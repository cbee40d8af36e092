// The announcement of a log-off from the desktop's session manager (X11 session management,
// which KDE, GNOME and Xfce speak): Qt delivers it as QGuiApplication::commitDataRequest. Holding
// the end of the session is the session manager's "interaction" (allowsInteraction), refusing it
// is cancel(), and letting it go on is release(). Without a session manager (Wayland without
// the X11 protocol, no desktop) nothing is ever announced.
#pragma once

#include <QObject>
#include <QtGui/qtguiglobal.h>

#include "platform/shutdownhook.h"

class QSessionManager;

namespace pelmar {

class cQtLogOffHook final : public QObject, public cLogOffHook {
  Q_OBJECT
 public:
  // Listens to the application's session manager; needs a QGuiApplication.
  explicit cQtLogOffHook(QObject *parent = nullptr);

 private:
#if QT_CONFIG(sessionmanager)
  void CommitDataRequest(QSessionManager &manager);
#endif
};

}  // namespace pelmar
