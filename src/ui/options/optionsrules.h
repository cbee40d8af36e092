// The rules of the profile's options dialog (TOptionsDlg), without any window: its sections and
// tabs and the page number that remembers them, the lists whose entries are not the setting's
// value, the number fields and how their text is read, what is enabled, the live captions, and
// what OK (and "Write") takes back into a settings object.
//
// The dialog edits a copy of the settings (a cParameters); these functions work on that copy.
// Nothing here logs, asks or touches a file.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace pelmar {

class cParameters;

// ----- sections, tabs, page -----

inline constexpr int kOptionsDlgSectionCount = 4;  // general, directory, Zip, FTP
inline constexpr int kOptionsGeneralTabCount = 12;

struct cOptionsTab {
  const char *Caption;  // as shown ("Before & After")
  const char *Topic;    // help topic
};
// The list entries and headings of the four sections.
const std::vector<QString> &OptionsSectionEntries();
const std::vector<QString> &OptionsSectionHeadings();
// The twelve tabs of the general section, in order.
const std::vector<cOptionsTab> &OptionsGeneralTabs();
// The help topics of sections 1 to 3 (section 0 uses its tab's topic).
QString OptionsSectionTopic(int section, int tab);

struct cOptionsPlace {
  int Section = 0;
  int Tab = 0;
  bool operator==(const cOptionsPlace &) const = default;
};
// Where the dialog opens for OptionsPage (or a requested page): section page div 16 and tab
// page mod 16 (tab 0 when not below the count); 64 and more, and negative numbers, give the
// first tab of section 0.
cOptionsPlace OptionsPlaceOf(std::int32_t page);
// OptionsPage when the dialog closes: 16 x section + the active tab of section 0.
std::int32_t OptionsPageOf(int section, int generalTab);

// ----- lists whose entries are not the setting's value -----

struct cChoiceList {
  const char *Setting;  // the setting the list edits
  std::vector<const char *> Entries;
  std::vector<int> Values;
};
const std::vector<cChoiceList> &OptionsChoiceLists();
const cChoiceList *FindChoiceList(QStringView setting);
// The row of `value` in the list; -1 when the value is not offered (the list shows no row and
// the setting keeps its value unless a row is chosen).
int ChoiceRow(const cChoiceList &list, int value);

// The touch buttons: 0 "Destination only", 1 "Destination and source", 2 "Source only";
// -1 when neither is set (no button pressed; both values are kept unless one is chosen).
int TouchChoice(bool touchSrc, bool touchDest);
void ApplyTouchChoice(int choice, cParameters &p);

// ----- number fields -----

struct cNumberField {
  const char *Setting;
  int MaxDigits;  // the field's length
  int Low;        // the lowest value the arrows offer
  int High;       // the highest value the arrows offer
  int Step;
  std::int64_t Largest;  // the largest value the setting holds (a longer number is refused)
};
const std::vector<cNumberField> &OptionsNumberFields();
const cNumberField *FindNumberField(QStringView setting);

// Reads a number as the person types it: digits with the locale's group separator and signs,
// or plain digits. No number (empty, letters, beyond 64 bits): nullopt.
std::optional<std::int64_t> ReadLocaleNumber(const QString &text, const QLocale &locale);
// The value of a number field: the number read, when it lies between 0 and the field's Largest;
// otherwise nullopt (the field is shown in red and OK waits for a number).
std::optional<std::int32_t> ReadNumberField(const cNumberField &field, const QString &text, const QLocale &locale);

// ----- enabling and live captions -----

// Whether the control that shows `control` (a setting name, or one of the names of buttons
// and boxes below) is enabled for the values of `e`:
//   "InvertAge", "AgeDays", "AgeDate", "Size1"/"Size2" (value and unit), "SizeDifferencesFactor",
//   "SlowDown", "AutoSense2", "AppName", "AppsBtn", "FtpCopyList", "PathOffset",
//   "OrphanModeD1", "OrphanModeD2", "OrphanModeB", "OrphanModeS1", "OrphanModeS2",
//   "MidnightHours" (with `midnightOn`), "PercentageThreshold", "PercentageCount",
//   "CopyBufferSize", "ZipPassword", "ZipTempLocation", "DirZlibCompression", "DirAesKeyPage",
//   "DirAesKey", "DirAesFileName".
// Every other name is enabled.
bool OptionControlEnabled(QStringView control, const cParameters &e, bool midnightOn);
// "Decrypt test file (F3)" on the key page: encryption on, the key typed on the page (stored in
// the profile) with at least the bits the strength needs, and a test file named.
bool DecryptTestFileEnabled(const cParameters &e);

struct cAgeCaptions {
  QString NotMoreThan, Since, SinceLastRun;
};
// The three captions of the age limits: "More than", "Before", "Before the last successful
// run" while "Invert age" is ticked; otherwise "Not more than", "Since", "Since the last
// successful run".
cAgeCaptions AgeCaptions(bool invert);
// The hint beside the day count: "(Before " or "(Since " + today minus `days` in the long date
// format + ")". An unreadable count gives "".
QString AgeDaysHint(std::optional<std::int32_t> days, bool invert, const QDate &today, const QLocale &locale,
                    const QString &longDateFormat);
// The unit after a count: `one` for 1, `many` otherwise (also for a count that is no number).
QString CountUnit(std::optional<std::int64_t> count, const QString &one, const QString &many);

// ----- write-back -----

// What the dialog holds besides the settings themselves.
struct cOptionsExtras {
  bool MidnightOn = true;      // "Inquire from midnight until"
  bool ShowKey = false;        // "Show key (F2)"
  bool RememberShow = false;   // "Remember this setting"
  bool LockHash = false;       // "Lock hash"
  QString ShownHash;           // the hash the key page shows (19 characters, or empty)
  int Section = 0;
  int GeneralTab = 0;
};

// The rules that OK and "Write" apply to the edited copy, in order: the size bounds exchanged
// when the lower one is larger; PercentageThreshold, PercentageCount and SizeDifferencesFactor
// raised to 5, 2 and 2; MidnightHours 0 while its box is off; PathOffset in its stored form;
// ZipTempLocation with a trailing separator; DirAesShow only when remembered; DirAesHash the
// shown hash when locked, else 0; DirAesKey emptied unless the key is stored in the profile;
// OptionsPage from the place shown. Invert age is cleared
// while no limit is chosen.
void ApplyWriteBackRules(cParameters &e, const cOptionsExtras &extras);
// PathOffset as stored: empty stays empty; a "\" becomes the separator (unless the text holds a
// variable); a leading separator is added and a trailing one removed.
QString PathOffsetForm(const QString &offset);
// ZipTempLocation as stored: a trailing separator added unless it is empty, holds a variable or
// a wildcard.
QString ZipTempLocationForm(const QString &location);
// The key page's hash text for the typed key: the hash when the key has enough bits for the
// strength, otherwise the locked hash of the profile (DirAesHash, when not 0), otherwise "".
QString ShownKeyHash(const QString &key, int strength, std::uint64_t lockedHash);

// "Verify path" of the Zip temporary folder: the expanded path must be a well-formed absolute
// directory path (no empty, "." or ".." part, no NUL) and lie on a fixed or RAM disk, judged by
// the drive type of the longest mount point that holds it (`driveTypeOf`).
enum class eZipTempVerdict { BadPath, Good, NotLocalDisk };
eZipTempVerdict ZipTempPathVerdict(const QString &expanded, bool onFixedOrRamDisk);
bool IsWellFormedDirectoryPath(const QString &path);
inline const QString kZipTempNotLocal = QStringLiteral(
    "\"%1\" is a valid path name.\r\rBut for building the Zip archive the path must be on a hard disk or RAM disk.");

// True when OK must ask whether to set TimeDifference to 1: FTP destination, "Use MDTM" ticked
// and a time difference of 0 or less.
bool NeedsMdtmQuestion(const cParameters &e);
inline const QString kMdtmQuestion = QStringLiteral(
    "For the FTP option \"Use MDTM\" the maximum time difference under \"Miscellaneous\" should be at least 1 "
    "second.\r\rDo you want to set the value to 1?");

// The settings the options dialog owns: every setting whose default comes from the section
// "Options" (in the registry's order), and the two command lists.
QStringList OptionsDialogSettings();
// Copies the settings the options dialog owns from `from` into `to`; Modified is not touched.
// Returns whether any of them differed.
bool CopyOptionsSettings(const cParameters &from, cParameters &to);

}  // namespace pelmar
