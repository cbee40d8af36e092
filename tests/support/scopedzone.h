// Sets the process's time zone (TZ) for the life of the object and puts the old value back.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace pelmar::test {

class cScopedZone {
 public:
  explicit cScopedZone(const char *tz) {
    const char *old = std::getenv("TZ");
    m_had = old != nullptr;
    if (old) m_old = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~cScopedZone() {
    if (m_had) setenv("TZ", m_old.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  cScopedZone(const cScopedZone &) = delete;
  cScopedZone &operator=(const cScopedZone &) = delete;

 private:
  bool m_had = false;
  std::string m_old;
};

}  // namespace pelmar::test
