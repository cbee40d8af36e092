// cProgressClock: the clock of a copying or comparing phase. It counts the elapsed time (not
// while the run waits for an answer), measures the rate over the bytes moved since the phase
// began, and estimates the remaining time. The progress window and the console's progress line
// both draw from it.
//
// Rules: Tick() adds the time since the last tick to the elapsed time unless paused; the last
// tick moves on in every case, so time spent paused is never counted. The rate is shown only
// once 10 seconds have been counted. The remaining time is the bytes still to do divided by the
// rate, plus half a second, cut to whole seconds; it is empty while the rate is 0 or not shown.
// Times read "hh:mm:ss" with the hours counted on past 24 (a run of 25 hours shows "25:00:00").
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>

namespace pelmar {

class cProgressClock {
 public:
  static constexpr std::int64_t kRateAfterMs = 10000;

  // `nowMs` gives a monotonic time in milliseconds; empty: the system's steady clock.
  explicit cProgressClock(std::function<std::int64_t()> nowMs = {});

  // Starts the phase: nothing moved, nothing counted, the last tick is now.
  void Start();
  // After every block: `deltaBytes` moved since the last report, `currentBytes` of the current
  // pair done so far.
  void Report(std::int64_t deltaBytes, std::int64_t currentBytes);
  // While paused (the run waits for an answer) the elapsed time does not advance.
  void SetPaused(bool paused) { m_paused = paused; }
  bool Paused() const { return m_paused; }
  void Tick();

  std::int64_t ElapsedMs() const { return m_elapsedMs; }
  std::int64_t WindowBytes() const { return m_windowBytes; }
  std::int64_t CurrentBytes() const { return m_currentBytes; }
  // Bytes per second; 0 before 10 seconds were counted.
  double Rate() const;
  // "" before 10 seconds were counted, else e.g. "2,560.0 kB/sec" (kB of 1,024 bytes, one
  // decimal, the locale's group separator).
  QString RateText(const QLocale &locale) const;
  QString ElapsedText() const { return TimeText(m_elapsedMs / 1000); }
  // The remaining time of a phase of `toProcess` bytes of which `processed` are done before
  // the current pair; "" while there is no rate.
  QString RemainingText(std::int64_t toProcess, std::int64_t processed) const;
  // Seconds left, or -1 while there is no rate.
  std::int64_t RemainingSeconds(std::int64_t toProcess, std::int64_t processed) const;

  // "hh:mm:ss" of a count of seconds; hours go on past 24; negative counts read as 0.
  static QString TimeText(std::int64_t seconds);

 private:
  std::function<std::int64_t()> m_nowMs;
  std::int64_t m_lastTickMs = 0;
  std::int64_t m_elapsedMs = 0;
  std::int64_t m_windowBytes = 0;
  std::int64_t m_currentBytes = 0;
  bool m_paused = false;
};

}  // namespace pelmar
