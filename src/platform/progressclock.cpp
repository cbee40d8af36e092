/*
 * Counts a phase's elapsed time from a replaceable millisecond clock and derives rate and
 * remaining time from the reported bytes. Tick moves time on, Report adds bytes, and the readers
 * compute from these fields when asked.
 */
#include "platform/progressclock.h"

#include <chrono>
#include <cmath>

namespace pelmar {

cProgressClock::cProgressClock(std::function<std::int64_t()> nowMs) : m_nowMs(std::move(nowMs)) {
  if (!m_nowMs)
    m_nowMs = [] {
      return std::int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
    };
  Start();
}

void cProgressClock::Start() {
  m_lastTickMs = m_nowMs();
  m_elapsedMs = 0;
  m_windowBytes = 0;
  m_currentBytes = 0;
  m_paused = false;
}

void cProgressClock::Report(std::int64_t deltaBytes, std::int64_t currentBytes) {
  m_windowBytes += deltaBytes;
  m_currentBytes = currentBytes;
}

void cProgressClock::Tick() {
  const std::int64_t now = m_nowMs();
  // A clock that stands still or steps back adds nothing instead of shrinking the elapsed time.
  if (!m_paused && now > m_lastTickMs) m_elapsedMs += now - m_lastTickMs;
  m_lastTickMs = now;
}

double cProgressClock::Rate() const {
  if (m_elapsedMs < kRateAfterMs) return 0.0;
  // E.g. 25,600,000 bytes in 10,000 ms give 2,560,000 bytes per second, which RateText shows as
  // 2,500.0 kB/sec.
  return double(m_windowBytes) * 1000.0 / double(m_elapsedMs);
}

QString cProgressClock::RateText(const QLocale &locale) const {
  if (m_elapsedMs < kRateAfterMs) return {};
  return locale.toString(Rate() / 1024.0, 'f', 1) + QStringLiteral(" kB/sec");
}

std::int64_t cProgressClock::RemainingSeconds(std::int64_t toProcess, std::int64_t processed) const {
  const double rate = Rate();
  if (rate <= 0.0) return -1;
  // The current pair's done bytes count as done too: 10,000,000 to process, 4,000,000 processed,
  // 1,000,000 current at 500,000 bytes/s leave 10 s.
  const std::int64_t left = std::max<std::int64_t>(0, toProcess - processed - m_currentBytes);
  return std::int64_t(double(left) / rate + 0.5);
}

QString cProgressClock::RemainingText(std::int64_t toProcess, std::int64_t processed) const {
  const std::int64_t seconds = RemainingSeconds(toProcess, processed);
  return seconds < 0 ? QString() : TimeText(seconds);
}

QString cProgressClock::TimeText(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // E.g. 90,061 seconds read 25:01:01; the width 2 is a minimum, so 100 hours or more show three
  // digits.
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace pelmar
