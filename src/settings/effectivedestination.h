// The pieces of cParameters::ComputeEffectiveDestination and RotateDestinationGenerations: the
// variation text, the archive name with the variation, and the rotation of the three generations.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <cstdint>

namespace pelmar {

class cEnvironment;

// The variation text for today's date (the date already lowered by DateOffset):
// 1 the long date (in longDateFormat, or the locale's long format when that is empty), 2 the
// long weekday name of the locale (both with \ / : * ? " < > | removed),
// 3 "Odd" or "Even" by the day of the month, 4 "Grandson", 5 the user name. 0 and unknown
// variations give "".
QString VariationText(std::uint8_t variation, const QDate &today, const QLocale &locale,
                      const QString &longDateFormat, const cEnvironment &environment);

// The text without the characters \ / : * ? " < > |, which cannot stand in a name on every
// system the profiles move between.
QString WithoutNameBreakers(QString text);

// The user name of the user-name variation: USERNAME; on Linux, where that is seldom set, USER
// when USERNAME is empty; "Unknown user" when both are empty.
QString VariationUserName(const cEnvironment &environment);

// The extension of an archive name: the part from the last "." after the last separator, or "".
QString ArchiveExtension(const QString &name);

// The archive name with insert placed in front of its extension (the part from the last "."
// after the last separator); without an extension, insert is appended.
QString InsertBeforeExtension(const QString &name, const QString &insert);

// Rotates the generations below base (an absolute directory ending with the separator). The
// four names are base + prefix + word + suffix for the words "Grandfather", "Father", "Son",
// "Grandson"; a directory destination uses an empty prefix and suffix, an archive that carries
// the variation uses its name without extension + " " and its extension. Renames, in order and
// each only when it succeeds: Father to Grandfather, Son to Father, Grandson to Son,
// Grandfather to Grandson. A rename whose target exists is skipped. Returns the number of
// renames done.
int RotateGenerations(const QString &base, const QString &prefix, const QString &suffix);

}  // namespace pelmar
