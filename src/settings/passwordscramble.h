// Scrambling of passwords and keys stored in profiles and in the options file.
//
// The code unit c at 1-based position i is stored as (c + k(i)) mod 65535 with the shift
// k(i) = 19 i^2 + 26 i + 28 (k(1) = 73, k(2) = 156; k first exceeds 65535 at position 59).
// The modulus is 65535, not 65536, so every code unit below 0xFFFF comes back unchanged at every
// position; 0xFFFF itself (a non-character) comes back as 0. This hides a password from a casual
// look at the file; it is not encryption, which is why such files are written 0600.
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

// The shift of 1-based position `i` (i >= 1).
std::int64_t ScrambleShift(qsizetype i);

// Scrambles or unscrambles every code unit; the text keeps its length.
QString Scramble(const QString &plain);
QString Unscramble(const QString &scrambled);

// The stored line of a password: the scrambled code units as five decimal digits each, with
// leading zeros; the empty password gives the empty line.
QString ScrambleToDigits(const QString &plain);
// The password of a stored line: cut into groups of five characters (a shorter rest is
// ignored), each group read as a decimal number (a group that is not one reads as 0), then
// unscrambled.
QString UnscrambleDigits(const QString &line);

}  // namespace pelmar
