// Where the program learns which network connections are up: NetworkManager on the system bus,
// and the network interfaces the kernel lists. Tests replace the interface.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/result.h"

namespace pelmar {

class cConnectionStatus {
 public:
  virtual ~cConnectionStatus() = default;
  // The types of NetworkManager's active connections ("802-3-ethernet", "gsm", "pppoe", ...);
  // an error when NetworkManager cannot be asked.
  virtual cResult<QStringList> ActiveConnectionTypes() = 0;
  // The names of the network interfaces ("lo", "eth0", "ppp0"); an error when they cannot be
  // listed.
  virtual cResult<QStringList> InterfaceNames() = 0;
};

class cSystemConnectionStatus final : public cConnectionStatus {
 public:
  // `interfaceFolder`: where the kernel lists the interfaces.
  explicit cSystemConnectionStatus(QString interfaceFolder = QStringLiteral("/sys/class/net"))
      : m_interfaceFolder(std::move(interfaceFolder)) {}
  cResult<QStringList> ActiveConnectionTypes() override;
  cResult<QStringList> InterfaceNames() override;

 private:
  QString m_interfaceFolder;
};

}  // namespace pelmar
