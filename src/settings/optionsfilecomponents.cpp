/*
 * Reads and writes the "Drive Lists" and "Print Format" sections of an options file already held
 * as a cIniFile, so the caller does all file access. The print format runs its fields through
 * visitor templates that serve both reading and writing, which pairs each key with one field in
 * the same way in both directions. Integers go through the 16-bit check of Read16 and Write16.
 */
#include "settings/optionsfilecomponents.h"

#include <algorithm>
#include <limits>

#include "settings/inifile.h"

namespace pelmar {
namespace {

constexpr int kPenWidthWritten = 5;

bool Fits16(std::int32_t value) {
  return value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

// `value` is also the default: a missing key returns it, and a stored number outside 16 bits, such
// as 70000, is dropped so that the default stays.
void Read16(const cIniFile &ini, QStringView key, std::int32_t &value) {
  const std::int32_t stored = ini.ReadInteger(kSectionPrintFormat, key, value);
  if (Fits16(stored)) value = stored;
}

// A value outside 16 bits is skipped, so the key keeps whatever the file already held.
void Write16(cIniFile &ini, QStringView key, std::int32_t value) {
  if (Fits16(value)) ini.WriteInteger(kSectionPrintFormat, key, value);
}

// The integer fields of the print format with their keys, for reading and writing alike.
template <typename F>
void ForEachInteger(F &format, auto &&visit) {
  // F is cPrintFormat when reading and const cPrintFormat when writing, so a field added here is
  // both read and written under the same key.
  visit(u"Orientation", format.Orientation);
  visit(u"HeaderFontSize", format.HeaderFontSize);
  visit(u"DataFontSize", format.DataFontSize);
  visit(u"Selection", format.Selection);
  visit(u"Copies", format.Copies);
  visit(u"BlockShade1", format.BlockShade1);
  visit(u"BlockShade2", format.BlockShade2);
  visit(u"TopMargin", format.TopMargin);
  visit(u"LeftMargin", format.LeftMargin);
  visit(u"RightMargin", format.RightMargin);
  visit(u"BottomMargin", format.BottomMargin);
  visit(u"Spacing", format.Spacing);
}

template <typename F>
void ForEachBool(F &format, auto &&visit) {
  visit(u"HeaderFontBold", format.HeaderFontBold);
  visit(u"HeaderFontItalic", format.HeaderFontItalic);
  visit(u"DataFontBold", format.DataFontBold);
  visit(u"DataFontItalic", format.DataFontItalic);
  visit(u"DividingLine", format.DividingLine);
  visit(u"InColor", format.InColor);
}

template <typename F>
void ForEachString(F &format, auto &&visit) {
  visit(u"PrinterName", format.PrinterName);
  visit(u"HeaderFontName", format.HeaderFontName);
  visit(u"DataFontName", format.DataFontName);
  visit(u"Remark", format.Remark);
}

QString Key(QStringView prefix, QStringView suffix) { return prefix.toString() + suffix.toString(); }

}  // namespace

QStringList ReadDriveListShares(const cIniFile &ini, QStringView prefix) {
  const QStringView s = kSectionDriveLists;
  // A missing Count gives 0, so no entry is accepted.
  const std::int32_t count = ini.ReadInteger(s, Key(prefix, u"Count"), 0);
  // Only keys that exist are looked at, so a huge count costs nothing.
  QList<std::int32_t> numbers;
  for (const QString &key : ini.Keys(s)) {
    if (!key.startsWith(prefix, Qt::CaseInsensitive)) continue;
    bool ok = false;
    // The rest of the key after the prefix must parse as a decimal number: "Src12" gives 12 and
    // "SrcCount" fails; "Src01" and "Src1" both give 1, which the contains check keeps only once.
    const std::int32_t number = key.mid(prefix.size()).toInt(&ok, 10);
    if (ok && number >= 1 && number <= count && !numbers.contains(number)) numbers.append(number);
  }
  // Keys come in file order, and sorting restores list order: Count 3 with keys 3, 1 and 7 yields
  // 1 then 3, because 7 is beyond the count.
  std::sort(numbers.begin(), numbers.end());
  QStringList shares;
  for (std::int32_t number : numbers) {
    const QString share = ini.ReadString(s, Key(prefix, QString::number(number)), {});
    if (!share.isEmpty()) shares.append(share);
  }
  return shares;
}

void WriteDriveListShares(cIniFile &ini, QStringView prefix, const QStringList &shares) {
  const QStringView s = kSectionDriveLists;
  // Every numbered key of the prefix is erased, whatever its number, so a shorter list leaves
  // nothing stale; prefix + "Count" does not parse and is overwritten below instead.
  for (const QString &key : ini.Keys(s)) {
    if (!key.startsWith(prefix, Qt::CaseInsensitive)) continue;
    bool ok = false;
    key.mid(prefix.size()).toInt(&ok, 10);
    if (ok) ini.EraseKey(s, key);
  }
  int written = 0;
  // Numbering counts only the entries kept, so ["a", "", "b"] becomes 1=a, 2=b and Count 2, with
  // no gap.
  for (const QString &share : shares)
    if (!share.isEmpty() && cIniFile::IsValidValue(share))
      ini.WriteString(s, Key(prefix, QString::number(++written)), share);
  ini.WriteInteger(s, Key(prefix, u"Count"), written);
}

cBrowserPlacement ReadBrowserPlacement(const cIniFile &ini) {
  const QStringView s = kSectionDriveLists;
  cBrowserPlacement placement;
  placement.Maximized = ini.ReadBool(s, u"BrowserMaximized", placement.Maximized);
  placement.Left = ini.ReadInteger(s, u"BrowserLeft", placement.Left);
  placement.Top = ini.ReadInteger(s, u"BrowserTop", placement.Top);
  placement.Right = ini.ReadInteger(s, u"BrowserRight", placement.Right);
  placement.Bottom = ini.ReadInteger(s, u"BrowserBottom", placement.Bottom);
  return placement;
}

void WriteBrowserPlacement(cIniFile &ini, const cBrowserPlacement &placement) {
  const QStringView s = kSectionDriveLists;
  ini.WriteBool(s, u"BrowserMaximized", placement.Maximized);
  ini.WriteInteger(s, u"BrowserLeft", placement.Left);
  ini.WriteInteger(s, u"BrowserTop", placement.Top);
  ini.WriteInteger(s, u"BrowserRight", placement.Right);
  ini.WriteInteger(s, u"BrowserBottom", placement.Bottom);
}

cBrowserPlacement CenteredBrowserPlacement(int screenWidth, int screenHeight) {
  // For a 1920x1080 screen this gives 1680x945 with Left 120, Top 67 (integer halves of 240 and
  // 135), Right 1800 and Bottom 1012.
  const int width = screenWidth * 7 / 8;
  const int height = screenHeight * 7 / 8;
  cBrowserPlacement placement;
  placement.Left = (screenWidth - width) / 2;
  placement.Top = (screenHeight - height) / 2;
  placement.Right = placement.Left + width;
  placement.Bottom = placement.Top + height;
  return placement;
}

cPrintFormat DefaultPrintFormat(bool metric) {
  cPrintFormat format;
  const std::int32_t margin = metric ? 25 : 100;
  format.TopMargin = format.LeftMargin = format.RightMargin = format.BottomMargin = margin;
  return format;
}

cPrintFormat ReadPrintFormat(const cIniFile &ini, bool metric) {
  // Starting from the locale defaults means each missing or out-of-range integer leaves the right
  // default.
  cPrintFormat format = DefaultPrintFormat(metric);
  const QStringView s = kSectionPrintFormat;
  ForEachInteger(format, [&](QStringView key, std::int32_t &value) { Read16(ini, key, value); });
  ForEachBool(format, [&](QStringView key, bool &value) { value = ini.ReadBool(s, key, value); });
  ForEachString(format, [&](QStringView key, QString &value) { value = ini.ReadString(s, key, value); });
  // PenWidth is read outside ForEachInteger because writing stores kPenWidthWritten for it instead
  // of the field.
  Read16(ini, u"PenWidth", format.PenWidth);
  return format;
}

void WritePrintFormat(cIniFile &ini, const cPrintFormat &format) {
  const QStringView s = kSectionPrintFormat;
  ForEachInteger(format, [&](QStringView key, std::int32_t value) { Write16(ini, key, value); });
  ForEachBool(format, [&](QStringView key, bool value) { ini.WriteBool(s, key, value); });
  ForEachString(format, [&](QStringView key, const QString &value) { ini.WriteString(s, key, value); });
  ini.WriteInteger(s, u"PenWidth", kPenWidthWritten);
}

}  // namespace pelmar
