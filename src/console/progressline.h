// The console's progress line of a copying or comparing phase: one line that is redrawn in
// place on a terminal, with the files done of the phase's files, the bytes done of its bytes,
// the percentage, the rate and the elapsed and remaining times, for example
//   "3/10 files  50.0 MB of 100.0 MB  50%  2,560.0 kB/sec  00:00:20 elapsed  00:00:20 left".
// The rate and the remaining time read "-" until the clock has them (after 10 seconds).
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

namespace pelmar {

struct cProgressFigures {
  int filesDone = 0;
  int filesTotal = -1;  // -1: not known; the line then counts files without a total
  std::int64_t bytesDone = 0;
  std::int64_t bytesTotal = 0;  // 0: no percentage
  QString rate;                 // "" while not measured
  QString elapsed;
  QString remaining;            // "" while not known
};

QString ProgressLineText(const cProgressFigures &figures, const QLocale &locale);

}  // namespace pelmar
