/*
 * Tells whether a dial-up link is up from two sources: the types of active NetworkManager
 * connections, then the kernel's interface names.
 */
#include "drives/dialup.h"

#include <QStringList>

#include "platform/connectionstatus.h"

namespace pelmar {

bool IsDialUpType(const QString &connectionType) {
  static const QStringList kDialUp{QStringLiteral("gsm"), QStringLiteral("cdma"), QStringLiteral("pppoe"),
                                   QStringLiteral("adsl")};
  return kDialUp.contains(connectionType);
}

int IsDialUpActive(cConnectionStatus &status) {
  const cResult<QStringList> types = status.ActiveConnectionTypes();
  if (types.ok()) {
    for (const QString &type : *types)
      if (IsDialUpType(type)) return 1;
  }
  // A PPP link started outside NetworkManager is not among its connections.
  const cResult<QStringList> interfaces = status.InterfaceNames();
  if (interfaces.ok()) {
    for (const QString &name : *interfaces)
      if (name.startsWith(QStringLiteral("ppp"))) return 1;
  }
  // A negative answer needs only one readable source; -1 means both queries failed.
  return types.ok() || interfaces.ok() ? 0 : -1;
}

}  // namespace pelmar
