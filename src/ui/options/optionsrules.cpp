/*
 * Applies the options dialog's rules to an edited copy of the settings, with no window involved.
 * Sections, tabs, choice lists, number fields and enabling rules are fixed static tables, each
 * searched by a linear scan over Latin-1 names. The remembered page packs section and tab as 16 ×
 * section + tab, so OptionsPlaceOf and OptionsPageOf must keep the same factor. Number text is
 * read with the person's locale first and the C locale second, then checked against the field's
 * Largest. ApplyWriteBackRules normalises the copy, and CopyOptionsSettings moves the settings the
 * dialog owns (the registry's options settings plus the two command lists) into a target.
 */
#include "ui/options/optionsrules.h"

#include <algorithm>
#include <limits>

#include "destinations/keymaterial.h"
#include "platform/dirsep.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"
#include "settings/variables.h"

namespace pelmar {

const std::vector<QString> &OptionsSectionEntries() {
  // Entries and headings are parallel vectors: index i of each describes section i, the same index
  // OptionsSectionTopic switches on.
  static const std::vector<QString> entries = {QStringLiteral("General"), QStringLiteral("Destination: Directory"),
                                               QStringLiteral("Destination: Zip"), QStringLiteral("Destination: FTP")};
  return entries;
}

const std::vector<QString> &OptionsSectionHeadings() {
  static const std::vector<QString> headings = {QStringLiteral("General Options"),
                                                QStringLiteral("Options for Destinations of Type Directory"),
                                                QStringLiteral("Options for Destinations of Type Zip"),
                                                QStringLiteral("Options for Destinations of Type FTP")};
  return headings;
}

const std::vector<cOptionsTab> &OptionsGeneralTabs() {
  // Twelve entries, which matches kOptionsGeneralTabCount, the bound OptionsPlaceOf applies to a
  // remembered tab. A topic may differ from its caption, e.g. "Age, Size" has the topic "AgeSize".
  static const std::vector<cOptionsTab> tabs = {
      {"Scope", "Scope"},       {"Directories", "Directories"}, {"Age, Size", "AgeSize"},
      {"Orphans", "Orphans"},   {"Sorting", "Sorting"},         {"Checks", "Checks"},
      {"Problems", "Problems"}, {"Events", "Events"},           {"Automation", "Automation"},
      {"Logins", "Logins"},     {"Before & After", "BeforeAfter"}, {"Miscellaneous", "Misc"}};
  return tabs;
}

QString OptionsSectionTopic(int section, int tab) {
  switch (section) {
    case 1: return QStringLiteral("DirOptions");
    case 2: return QStringLiteral("ZipOptions1");
    case 3: return QStringLiteral("FTPOptions");
    default: break;
  }
  // Section 0 and any unknown section use the general tab's topic. The tab is clamped into 0..11,
  // so tab 15 gives "Misc" and tab -3 gives "Scope".
  const auto &tabs = OptionsGeneralTabs();
  return QString::fromLatin1(tabs[std::size_t(std::clamp(tab, 0, int(tabs.size()) - 1))].Topic);
}

cOptionsPlace OptionsPlaceOf(std::int32_t page) {
  // A page beyond the four sections is not a remembered place at all: the first tab.
  if (page < 0 || page >= 16 * kOptionsDlgSectionCount) return {};
  // Example: page 35 gives section 2, tab 3. Page 30 gives section 1, tab 14, which the next line
  // resets to tab 0.
  cOptionsPlace place{page / 16, page % 16};
  if (place.Tab >= kOptionsGeneralTabCount) place.Tab = 0;
  return place;
}

// Inverse of OptionsPlaceOf for valid places, e.g. section 2, tab 3 gives 35. Nothing is
// range-checked, so a tab of 16 or more would spill into the next section's number.
std::int32_t OptionsPageOf(int section, int generalTab) { return 16 * section + generalTab; }

// ----- lists -----

const std::vector<cChoiceList> &OptionsChoiceLists() {
  // Values[i] is the stored value for Entries[i], so both vectors must have the same length. Some
  // lists skip values: OrphanModeD1 offers 0, 1 and 6, so a stored 2 has no row there.
  static const std::vector<cChoiceList> lists = {
      {"OrphanModeD1", {"Forward", "Skip", "Orphans only"}, {0, 1, 6}},
      {"OrphanModeD2", {"Skip", "Delete"}, {1, 2}},
      {"OrphanModeB", {"Forward/backward", "Skip", "Delete", "Look up in snapshot", "Orphans only"}, {4, 1, 2, 5, 6}},
      {"OrphanModeS1", {"Backward", "Skip", "Orphans only"}, {3, 1, 6}},
      {"OrphanModeS2", {"Skip", "Delete"}, {1, 2}},
      {"DoubleModificationsDefault", {"Keep newer version", "Forward", "Skip", "Backward", "None"}, {0, 1, 2, 3, 4}},
      {"SizeDifferencesDefault", {"Keep newer version", "Forward", "Skip", "Backward", "None"}, {0, 1, 2, 3, 4}},
      {"ShowSummary", {"Always", "After errors", "Never"}, {0, 1, 2}},
      {"AutoShutdown", {"-", "Shut down", "Log off", "Restart"}, {0, 1, 2, 3}},
      {"SortMode", {"Path", "Name", "Type", "Size", "Date/time", "Category"}, {0, 1, 2, 3, 4, 5}},
      {"Size1Unit", {"B", "kB", "MB", "GB", "TB"}, {0, 1, 2, 3, 4}},
      {"Size2Unit", {"B", "kB", "MB", "GB", "TB"}, {0, 1, 2, 3, 4}},
      {"ShortenPaths", {"No", "Automatically", "By this part:"}, {0, 1, 2}},
      {"DirAesStrength", {"128 bit", "192 bit", "256 bit"}, {0, 1, 2}},
      {"DirAesStorage", {"In the profile", "In a key file", "Nowhere (asked for at every run)"}, {0, 1, 2}},
      {"ZipTempMode", {"Same path as the archive", "System temporary folder", "Here:"}, {0, 1, 2}},
  };
  return lists;
}

// The pointer refers into the static table and stays valid for the program's life. A setting with
// no list gives nullptr.
const cChoiceList *FindChoiceList(QStringView setting) {
  for (const cChoiceList &list : OptionsChoiceLists())
    if (setting == QString::fromLatin1(list.Setting)) return &list;
  return nullptr;
}

// Returns the first matching row. Example: in OrphanModeB the value 5 is row 3, while 0 is not
// offered and gives -1.
int ChoiceRow(const cChoiceList &list, int value) {
  const auto it = std::find(list.Values.begin(), list.Values.end(), value);
  return it == list.Values.end() ? -1 : int(it - list.Values.begin());
}

int TouchChoice(bool touchSrc, bool touchDest) {
  if (touchDest && touchSrc) return 1;
  if (touchDest) return 0;
  if (touchSrc) return 2;
  return -1;
}

// Inverse of TouchChoice: 0 sets destination only, 1 sets both, 2 sets source only. Any other
// choice, including -1, leaves both flags as they are.
void ApplyTouchChoice(int choice, cParameters &p) {
  if (choice < 0 || choice > 2) return;
  p.TouchDest = choice <= 1;
  p.TouchSrc = choice >= 1;
}

// ----- numbers -----

const std::vector<cNumberField> &OptionsNumberFields() {
  // Largest is the int32 maximum for every field but FtpPort, so ReadNumberField's narrowing cast
  // keeps the value. Low and High only bound the arrows; typed values up to Largest are accepted.
  constexpr std::int64_t kInt = std::numeric_limits<std::int32_t>::max();
  static const std::vector<cNumberField> fields = {
      {"RelativeAge", 3, 0, 999, 1, kInt},
      {"Size1Value", 3, 0, 999, 1, kInt},
      {"Size2Value", 3, 0, 999, 1, kInt},
      {"SizeDifferencesFactor", 2, 2, 99, 1, kInt},
      {"MidnightHours", 2, 1, 23, 1, kInt},
      {"PercentageThreshold", 2, 5, 95, 5, kInt},
      {"PercentageCount", 3, 2, 999, 1, kInt},
      {"Retry", 2, 0, 99, 1, kInt},
      {"SlowDown", 5, 0, 9900, 100, kInt},  // room for a group separator ("9.900")
      {"TimeDifference", 3, 0, 999, 1, kInt},
      {"IgnoreDST", 3, 0, 23, 1, kInt},
      {"FtpTimeOut", 3, 1, 600, 1, kInt},
      {"FtpPort", 5, 0, 65535, 1, 65535},
  };
  return fields;
}

const cNumberField *FindNumberField(QStringView setting) {
  for (const cNumberField &field : OptionsNumberFields())
    if (setting == QString::fromLatin1(field.Setting)) return &field;
  return nullptr;
}

std::optional<std::int64_t> ReadLocaleNumber(const QString &text, const QLocale &locale) {
  const QString trimmed = text.trimmed();
  // Trimming first means surrounding spaces are ignored, and whitespace alone counts as no number.
  if (trimmed.isEmpty()) return std::nullopt;
  bool ok = false;
  qlonglong value = locale.toLongLong(trimmed, &ok);
  // The C-locale retry accepts forms the person's locale rejects. The locale's result is used
  // whenever it parses.
  if (!ok) value = QLocale::c().toLongLong(trimmed, &ok);
  if (!ok) return std::nullopt;
  return std::int64_t(value);
}

std::optional<std::int32_t> ReadNumberField(const cNumberField &field, const QString &text, const QLocale &locale) {
  const std::optional<std::int64_t> value = ReadLocaleNumber(text, locale);
  // Out-of-range values are refused, not clamped. Example: FtpPort "70000" gives nullopt, and "-1"
  // gives nullopt for every field.
  if (!value || *value < 0 || *value > field.Largest) return std::nullopt;
  return std::int32_t(*value);
}

// ----- enabling -----

bool DecryptTestFileEnabled(const cParameters &e) {
  // The bits needed are the strength's key bytes × 8. Storage 0 is "In the profile", the only case
  // in which the key is on the page.
  return e.DirAes && e.DirAesStorage == 0 && KeyTextBits(e.DirAesKey) >= KeyBytesForStrength(e.DirAesStrength) * 8 &&
         !e.DirAesTestFileName.isEmpty();
}

bool OptionControlEnabled(QStringView control, const cParameters &e, bool midnightOn) {
  // The low two bits of AgeMode select the limit: 0 none, 1 days, 2 date.
  const int ageLimit = e.AgeMode & 3;
  // The touch choice decides which orphan lists are live: the D lists for destination only, B for
  // both, the S lists for source only. With neither flag set (-1), all five are disabled.
  const int touch = TouchChoice(e.TouchSrc, e.TouchDest);
  const struct {
    const char *Name;
    bool Enabled;
  } rules[] = {
      {"InvertAge", ageLimit != 0},
      {"AgeDays", ageLimit == 1},
      {"AgeDate", ageLimit == 2},
      {"Size1", e.SizeMode},
      {"Size2", e.SizeMode},
      {"SizeDifferencesFactor", e.SizeDifferencesCompare},
      {"SlowDown", e.ShowExtra},
      {"AutoSense2", e.AutoSense1},
      {"AppName", e.AutoApp},
      {"AppsBtn", e.AutoApp},
      {"FtpCopyList", e.FtpUseList},
      {"PathOffset", e.ShortenPaths == 2},
      {"OrphanModeD1", touch == 0},
      {"OrphanModeD2", touch == 0},
      {"OrphanModeB", touch == 1},
      {"OrphanModeS1", touch == 2},
      {"OrphanModeS2", touch == 2},
      {"MidnightHours", midnightOn},
      {"PercentageThreshold", e.Percentage},
      {"PercentageCount", e.Percentage},
      {"CopyBufferSize", !e.CopyBufferAuto},
      {"ZipPassword", e.ZipEncrypt},
      {"ZipTempLocation", e.ZipTempMode == 2},
      {"DirZlibCompression", e.DirZlib},
      {"DirAesKeyPage", e.DirAes},
      {"DirAesKey", e.DirAes && e.DirAesStorage == 0},
      {"DirAesFileName", e.DirAes && e.DirAesStorage == 1},
  };
  // The first rule with a matching name decides; a control without a rule falls through to
  // enabled.
  for (const auto &rule : rules)
    if (control == QString::fromLatin1(rule.Name)) return rule.Enabled;
  return true;
}

// ----- captions -----

cAgeCaptions AgeCaptions(bool invert) {
  // Values are returned in the field order of cAgeCaptions: NotMoreThan, Since, SinceLastRun.
  if (invert) return {QStringLiteral("More than"), QStringLiteral("Before"), QStringLiteral("Before the last successful run")};
  return {QStringLiteral("Not more than"), QStringLiteral("Since"), QStringLiteral("Since the last successful run")};
}

QString AgeDaysHint(std::optional<std::int32_t> days, bool invert, const QDate &today, const QLocale &locale,
                    const QString &longDateFormat) {
  if (!days) return {};
  // A count of 0 gives today itself; a negative count gives a date in the future.
  const QDate date = today.addDays(-*days);
  // An empty custom format falls back to the locale's own long format.
  const QString text = longDateFormat.isEmpty() ? locale.toString(date, QLocale::LongFormat)
                                                 : locale.toString(date, longDateFormat);
  return (invert ? QStringLiteral("(Before ") : QStringLiteral("(Since ")) + text + u')';
}

QString CountUnit(std::optional<std::int64_t> count, const QString &one, const QString &many) {
  // nullopt and every value other than 1, including 0 and negatives, get `many`.
  return count && *count == 1 ? one : many;
}

// ----- write-back -----

namespace {

std::int64_t SizeBound(std::int32_t value, std::int32_t unit) {
  std::int64_t bytes = value;
  // Multiplies by 1024 once per unit step. The unit is clamped, so a unit below 0 counts as bytes
  // and one above 4 as TB. Example: 3 with unit 2 gives 3 145 728.
  for (int i = 0; i < std::clamp(unit, 0, 4); ++i) bytes *= 1024;
  return bytes;
}

bool HasWildcard(const QString &text) { return text.contains(u'*') || text.contains(u'?'); }

}  // namespace

QString PathOffsetForm(const QString &offset) {
  if (offset.isEmpty()) return offset;
  QString form = offset;
  // Text holding a variable keeps its backslashes, but still gets the leading separator added and
  // the trailing one removed.
  if (!ContainsVariable(form)) form.replace(u'\\', QChar(kDirSep));
  if (!form.startsWith(QChar(kDirSep))) form.prepend(QChar(kDirSep));
  if (form.endsWith(QChar(kDirSep))) form.chop(1);
  return form;
}

QString ZipTempLocationForm(const QString &location) {
  // Empty text, variables and wildcards are returned exactly as typed, with no separator added.
  if (location.isEmpty() || ContainsVariable(location) || HasWildcard(location)) return location;
  if (location.endsWith(QChar(kDirSep))) return location;
  return location + QChar(kDirSep);
}

QString ShownKeyHash(const QString &key, int strength, std::uint64_t lockedHash) {
  const int bits = KeyBytesForStrength(strength) * 8;
  // The typed key wins only with at least the bits the strength needs. A shorter key falls back to
  // the locked hash, where 0 means no locked hash.
  if (!key.isEmpty() && KeyTextBits(key) >= bits) return KeyHashText(KeyHash(key, bits));
  if (lockedHash != 0) return KeyHashText(lockedHash);
  return {};
}

void ApplyWriteBackRules(cParameters &e, const cOptionsExtras &extras) {
  // Bit 4 holds the invert flag, which is cleared whenever the low two bits choose no limit.
  if ((e.AgeMode & 3) == 0) e.AgeMode &= ~std::uint8_t(4);
  // Compares in bytes, not raw numbers. Example: 2 MB against 500 kB swaps them, so Size1 holds
  // 500 kB. Value and unit move together.
  if (SizeBound(e.Size1Value, e.Size1Unit) > SizeBound(e.Size2Value, e.Size2Unit)) {
    std::swap(e.Size1Value, e.Size2Value);
    std::swap(e.Size1Unit, e.Size2Unit);
  }
  // These floors equal the arrows' Low values, since typed text may go below them.
  e.PercentageThreshold = std::max(e.PercentageThreshold, 5);
  e.PercentageCount = std::max(e.PercentageCount, 2);
  e.SizeDifferencesFactor = std::max(e.SizeDifferencesFactor, 2);
  if (!extras.MidnightOn) e.MidnightHours = 0;
  e.PathOffset = PathOffsetForm(e.PathOffset);
  e.ZipTempLocation = ZipTempLocationForm(e.ZipTempLocation);
  e.DirAesShow = extras.ShowKey && extras.RememberShow;
  // 0 means "no locked hash", as ShownKeyHash treats it.
  e.DirAesHash = extras.LockHash ? ParseKeyHashText(extras.ShownHash) : 0;
  // A key that is to be kept in a key file or nowhere is not left behind in the profile.
  if (e.DirAesStorage != 0) e.DirAesKey.clear();
  e.OptionsPage = OptionsPageOf(extras.Section, extras.GeneralTab);
}

bool IsWellFormedDirectoryPath(const QString &path) {
  // A path must start with the separator and hold no NUL; one trailing separator is tolerated.
  if (!path.startsWith(QChar(kDirSep)) || path.contains(QChar(0))) return false;
  QString inner = path.mid(1);
  if (inner.endsWith(QChar(kDirSep))) inner.chop(1);
  if (inner.isEmpty()) return true;
  // Doubled separators make an empty part and are refused, as are "." and "..".
  for (const QString &part : inner.split(QChar(kDirSep)))
    if (part.isEmpty() || part == u"." || part == u"..") return false;
  return true;
}

eZipTempVerdict ZipTempPathVerdict(const QString &expanded, bool onFixedOrRamDisk) {
  // The form check comes first, so a malformed path is BadPath whatever disk it would be on.
  if (!IsWellFormedDirectoryPath(expanded)) return eZipTempVerdict::BadPath;
  return onFixedOrRamDisk ? eZipTempVerdict::Good : eZipTempVerdict::NotLocalDisk;
}

bool NeedsMdtmQuestion(const cParameters &e) {
  return e.DestType == kDestFtp && e.FtpUseMdtm && e.TimeDifference <= 0;
}

QStringList OptionsDialogSettings() {
  QStringList names;
  for (const cSettingInfo &info : SettingRegistry())
    if (info.Group == eSettingGroup::Profile && info.FromOptions()) names << info.Name;
  // The command lists are added by hand, matching their separate handling in CopyOptionsSettings.
  names << QStringLiteral("BeforeCommands") << QStringLiteral("AfterCommands");
  return names;
}

// Uses the same filter as OptionsDialogSettings. Each value is compared as a QVariant and only
// differing ones are written, so the result reports real differences only.
bool CopyOptionsSettings(const cParameters &from, cParameters &to) {
  bool changed = false;
  for (const cSettingInfo &info : SettingRegistry()) {
    if (info.Group != eSettingGroup::Profile || !info.FromOptions()) continue;
    const QVariant value = SettingValue(from, info);
    if (SettingValue(to, info) == value) continue;
    SetSettingValue(to, info, value);
    changed = true;
  }
  // The command lists carry the delays as objects, which the registry's values leave out.
  if (!(to.BeforeCommands == from.BeforeCommands)) {
    to.BeforeCommands = from.BeforeCommands;
    changed = true;
  }
  if (!(to.AfterCommands == from.AfterCommands)) {
    to.AfterCommands = from.AfterCommands;
    changed = true;
  }
  return changed;
}

}  // namespace pelmar
