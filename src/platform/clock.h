// The clock of the program. Everything that depends on today's date or the time of day asks
// a cClock, so tests can fix the date, the time and the time zone.
#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace pelmar {

class cClock {
 public:
  virtual ~cClock() = default;
  // The current local date and time (with the zone the program runs in).
  virtual QDateTime Now() const = 0;
};

class cSystemClock final : public cClock {
 public:
  QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still at a given moment (tests).
class cFixedClock final : public cClock {
 public:
  explicit cFixedClock(QDateTime now) : m_now(std::move(now)) {}
  QDateTime Now() const override { return m_now; }
  void Set(QDateTime now) { m_now = std::move(now); }

 private:
  QDateTime m_now;
};

}  // namespace pelmar
