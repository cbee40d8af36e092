#include "settings/olderformats.h"

#include <QStringList>

#include "settings/linereader.h"
#include "settings/parameters.h"

namespace pelmar {

bool IsOlderFormatLine(const QString &firstLine) {
  static const QStringList kLines = {
      QStringLiteral("Pelmar 4.00 Workfile"),   QStringLiteral("Pelmar 4.1 Profile"),
      QStringLiteral("Pelmar 4.2 Profile"),     QStringLiteral("Pelmar 5.0 Profile"),
      QStringLiteral("Pelmar 4.00 Batch File"), QStringLiteral("Pelmar 5.00 Batch File"),
      QStringLiteral("Pelmar 3.00 Workfile"),   QStringLiteral("Pelmar 3.00 Batch File"),
      QStringLiteral("0"),                      QStringLiteral("1"),
      QStringLiteral("11")};
  return kLines.contains(firstLine);
}

// The converting readers of the older formats fill this function; until they exist, every
// older file is reported as an invalid format and the settings stay untouched.
std::uint8_t ReadOlderFormat(cLineReader &, const QString &, cParameters &) { return kFileUnknown; }

}  // namespace pelmar
