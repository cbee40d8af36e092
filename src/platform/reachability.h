// Whether a drive or a server can be reached now (the availability trigger).
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

class cReachability {
 public:
  virtual ~cReachability() = default;
  // An absolute directory whose attributes can be read (it exists: a mounted drive, a mount
  // point, a directory). False for a relative or empty path.
  virtual bool DriveAvailable(const QString &drive) = 0;
  // A TCP connection to host:port can be opened (it is closed again at once); gives up after
  // `timeoutMs`.
  virtual bool ServerReachable(const QString &host, std::uint16_t port, int timeoutMs) = 0;
};

class cSystemReachability final : public cReachability {
 public:
  bool DriveAvailable(const QString &drive) override;
  bool ServerReachable(const QString &host, std::uint16_t port, int timeoutMs) override;
};

}  // namespace pelmar
