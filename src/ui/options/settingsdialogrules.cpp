/*
 * Window-free rules for the preview, log and program options dialogs. They convert between stored
 * 0xBBGGRR integers and QColor, hand out the fixed number-field descriptions, and decide enable
 * states by the control's object name. They also edit field text while keeping the caret in place,
 * build captions, and reset the directory viewer fields. The dialogs pass in parameter structs and
 * strings and apply what comes back.
 */
#include "ui/options/settingsdialogrules.h"

#include <algorithm>

#include "settings/commandline.h"
#include "settings/parameters.h"

namespace pelmar {

// ----- preview -----

QColor ColorOfStored(std::int32_t stored) {
  // Example: stored 0x0000FF gives red 255, green 0 and blue 0; the highest byte is ignored.
  return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

std::int32_t StoredOfColor(const QColor &color) {
  // Alpha is dropped. Example: QColor(1, 2, 3) is stored as 0x030201.
  return std::int32_t(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QColor PreviewColor(bool system, std::int32_t stored, const QColor &systemColor) {
  return system ? systemColor : ColorOfStored(stored);
}

const cNumberField &PreviewFontSizeField() {
  // There is one static instance, so every caller gets the same field description.
  static const cNumberField field{"FontSize", 2, 1, 99, 1, 99};
  return field;
}

// ----- log -----

bool LogControlEnabled(QStringView control, const cLogParameters &log, int viewerKind) {
  // "Active" is checked before the Active test, so it stays usable while logging is off; names not
  // listed below are enabled whenever Active is set.
  if (control == u"Active") return true;
  if (!log.Active) return false;
  if (control == u"Limit") return log.Append;
  // Example: with Append on and Limit off, "Limit" is enabled but "LimitValue" and "LimitUnit" are
  // not.
  if (control == u"LimitValue" || control == u"LimitUnit") return log.Append && log.Limit;
  if (control == u"TestBtn") return !log.FileName.isEmpty();
  if (control == u"ViewerSwitches") return viewerKind != 0;
  if (control == u"ViewerProgram" || control == u"ViewerBrowse") return viewerKind == 4;
  if (control == u"ViewerTest") return viewerKind == 4 && !log.ViewerProgram.isEmpty();
  return true;
}

cFieldEdit WithoutLogFileVariable(const QString &text, int caret) {
  static const QString kVariable = QStringLiteral("%LOGFILE%");
  cFieldEdit edit{text, caret};
  // The search restarts at the position of the removal, because removing shifts the following text
  // there; "%LOGFILE%%LOGFILE%" therefore loses both copies.
  for (int at = edit.Text.indexOf(kVariable, 0, Qt::CaseInsensitive); at >= 0;
       at = edit.Text.indexOf(kVariable, at, Qt::CaseInsensitive)) {
    edit.Text.remove(at, int(kVariable.size()));
    // A caret before the match stays put, and a caret inside it moves to its start. Example:
    // "a%LOGFILE%b" with caret 11 becomes "ab" with caret 2, while caret 5 becomes 1.
    if (at < edit.Caret) edit.Caret = std::max(at, edit.Caret - int(kVariable.size()));
  }
  return edit;
}

QStringList LimitUnitEntries(std::optional<std::int64_t> count) {
  // No number (empty field) or any count other than 1 gives the plural words.
  const bool one = count && *count == 1;
  return {one ? QStringLiteral("run") : QStringLiteral("runs"), QStringLiteral("MB"),
          one ? QStringLiteral("day") : QStringLiteral("days")};
}

const cNumberField &LogLimitField() {
  static const cNumberField field{"LimitValue", 3, 1, 999, 1, 999};
  return field;
}

const cNumberField &LogAbridgeField() {
  static const cNumberField field{"Abridge", 3, 30, 300, 1, 999};
  return field;
}

int ViewerRowOfKind(int kind) {
  // Kind 2 and any unknown kind fall to row 0, "Built-in".
  switch (kind) {
    case 1: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
  }
}

int ViewerKindOfRow(int row) {
  static const int kinds[] = {0, 1, 3, 4};
  // Rows outside 0 to 3 give kind 0, so a round trip maps kind 3 to row 2 and back to 3.
  return row >= 0 && row < 4 ? kinds[row] : 0;
}

// ----- program options -----

QString WithoutQuotes(const QString &text) { return QString(text).remove(u'"'); }

cFieldEdit InsertAtCaret(const QString &text, int caret, const QString &insert) {
  // An out-of-range caret is clamped first. Example: "abc", caret 9, insert "X" gives "abcX" with
  // caret 4.
  caret = std::clamp(caret, 0, int(text.size()));
  return {text.left(caret) + insert + text.mid(caret), caret + int(insert.size())};
}

bool ProgramControlEnabled(QStringView control, const cProgrammParameters &o) {
  if (control == u"InfoPanel2") return o.InfoPanel1;
  if (control == u"ShowC") return o.ShowTwo;
  if (control == u"MessagePath") return o.MainDisplay == 1;
  if (control == u"PicturePath" || control == u"FitSize") return o.MainDisplay == 2;
  if (control == u"FrameColor") return o.MainDisplay == 2 && !o.FitSize;
  if (control == u"BirthDate") return o.MainDisplay == 3;
  if (control == u"TestShowA") return !o.ShowA.isEmpty();
  if (control == u"TestCompareA") return !o.CompareA.isEmpty();
  if (control == u"TestOpenA") return !o.OpenA.isEmpty();
  if (control == u"MessageBrowse") return o.MainDisplay == 1;
  if (control == u"MessageTest") return o.MainDisplay == 1 && !o.MessagePath.isEmpty();
  if (control == u"PictureBrowse") return o.MainDisplay == 2;
  if (control == u"PictureTest") return o.MainDisplay == 2 && !o.PicturePath.isEmpty();
  // Controls not named above are always enabled.
  return true;
}

QString BrowseStartFolder(const QString &expanded, const QString &fallback) {
  if (!IsWellFormedAbsoluteFilePath(expanded)) return fallback;
  const qsizetype slash = expanded.lastIndexOf(u'/');
  // A slash at index 0 gives the root. Example: "/file" gives "/" and "/a/b.txt" gives "/a".
  return slash <= 0 ? QStringLiteral("/") : expanded.left(slash);
}

QString PictureSpaceText(const QSize &space) {
  // QSize::isEmpty is true when either side is 0 or less, so an invalid size yields an empty line.
  if (space.isEmpty()) return {};
  return QStringLiteral("The picture space is %1 x %2 pixels.").arg(space.width()).arg(space.height());
}

QString PictureSizeText(const QSize &picture) {
  if (picture.isEmpty()) return {};
  return QStringLiteral("Your selected picture is %1 x %2 pixels.").arg(picture.width()).arg(picture.height());
}

void ResetDirectoryViewer(cProgrammParameters &o) {
  const cProgrammParameters defaults;
  o.ShowA = defaults.ShowA;
  // ShowTwo is forced on here rather than copied from the defaults, unlike the three program
  // fields.
  o.ShowTwo = true;
  o.ShowB = defaults.ShowB;
  o.ShowC = defaults.ShowC;
}

}  // namespace pelmar
