/*
 * Turns a cProgressFigures into the single progress line. It counts files, shows the bytes done
 * and, when the total is known, the total and the percentage, then the rate and the elapsed and
 * remaining times, with "-" for any figure not yet known.
 */
#include "console/progressline.h"

#include <algorithm>

namespace pelmar {

QString ProgressLineText(const cProgressFigures &f, const QLocale &locale) {
  // A filesTotal of -1 gives "3 files" instead of "3/10 files".
  QString line = f.filesTotal >= 0 ? QStringLiteral("%1/%2 files").arg(f.filesDone).arg(f.filesTotal)
                                   : QStringLiteral("%1 files").arg(f.filesDone);
  const auto size = [&locale](std::int64_t bytes) {
    // A negative byte count is shown as zero.
    return locale.formattedDataSize(std::max<std::int64_t>(0, bytes), 1, QLocale::DataSizeTraditionalFormat);
  };
  line += QStringLiteral("  ") + size(f.bytesDone);
  if (f.bytesTotal > 0) {
    // The percentage is truncated and clamped: 99.9 % reads 99, and bytesDone above bytesTotal
    // reads 100.
    const std::int64_t percent = std::clamp<std::int64_t>(
        std::int64_t(double(std::max<std::int64_t>(0, f.bytesDone)) * 100.0 / double(f.bytesTotal)), 0, 100);
    line += QStringLiteral(" of %1  %2%").arg(size(f.bytesTotal)).arg(percent);
  }
  line += QStringLiteral("  ") + (f.rate.isEmpty() ? QStringLiteral("- kB/sec") : f.rate);
  line += QStringLiteral("  %1 elapsed  %2 left").arg(f.elapsed, f.remaining.isEmpty() ? QStringLiteral("-") : f.remaining);
  return line;
}

}  // namespace pelmar
