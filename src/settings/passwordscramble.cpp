/*
 * Reversibly shifts each UTF-16 code unit of a password by an amount that depends on its position,
 * modulo 65535, and stores the result as five-digit decimal groups. Scramble and Unscramble share
 * Shifted with opposite directions, and the digit functions wrap these two.
 */
#include "settings/passwordscramble.h"

namespace pelmar {
namespace {

constexpr std::int64_t kModulus = 65535;

char16_t Shifted(std::int64_t unit, qsizetype position, int direction) {
  // Reducing the shift first keeps the sum within one modulus of the range, so a single correction
  // suffices. C++ % keeps the sign, so unscrambling unit 10 at position 1 gives 10 - 73 = -63,
  // which the next line lifts to 65472.
  const std::int64_t value = (unit + direction * (ScrambleShift(position) % kModulus)) % kModulus;
  return char16_t(value < 0 ? value + kModulus : value);
}

}  // namespace

std::int64_t ScrambleShift(qsizetype i) {
  const std::int64_t n = i;
  return 19 * n * n + 26 * n + 28;
}

QString Scramble(const QString &plain) {
  QString out(plain.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < plain.size(); ++i) out[i] = QChar(Shifted(plain[i].unicode(), i + 1, +1));
  return out;
}

QString Unscramble(const QString &scrambled) {
  QString out(scrambled.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < scrambled.size(); ++i)
    out[i] = QChar(Shifted(scrambled[i].unicode(), i + 1, -1));
  return out;
}

QString ScrambleToDigits(const QString &plain) {
  const QString scrambled = Scramble(plain);
  QString line;
  line.reserve(scrambled.size() * 5);
  for (QChar c : scrambled) line += QStringLiteral("%1").arg(uint(c.unicode()), 5, 10, QChar(u'0'));
  return line;
}

QString UnscrambleDigits(const QString &line) {
  const qsizetype groups = line.size() / 5;
  QString out(groups, Qt::Uninitialized);
  for (qsizetype g = 0; g < groups; ++g) {
    bool ok = false;
    const uint number = QStringView(line).mid(g * 5, 5).toUInt(&ok);
    // A group that fails to parse unscrambles from 0. Values up to 99999 still fold into range
    // through the modulus.
    out[g] = QChar(Shifted(ok ? number : 0, g + 1, -1));
  }
  return out;
}

}  // namespace pelmar
