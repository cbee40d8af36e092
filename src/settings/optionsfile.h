// The program options file ("Pelmar6.ini"): reading it, updating it safely while other
// instances of the program use it too, and loading and saving the sections that the settings
// object keeps (see the section names below).
//
// Reading never fails: a missing file, section or key gives the defaults. Several instances may
// share the file, so every change is a read, modify and write under an exclusive lock on the
// lock file beside it ("Pelmar6.ini.lock"), written to a temporary file and renamed over the
// old one, mode 0600 (the section "Options" holds scrambled passwords and the key). Only the
// section or keys that change are rewritten; everything else in the file stays as it was.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "platform/environment.h"
#include "platform/result.h"
#include "settings/inifile.h"

namespace pelmar {

class cParameters;

// Section names.
inline constexpr QStringView kSectionProgramOptions = u"Program Options";
inline constexpr QStringView kSectionLastUsedServers = u"Last Used Servers";
inline constexpr QStringView kSectionOptions = u"Options";
inline constexpr QStringView kSectionTopTwelve = u"Top Twelve";
inline constexpr QStringView kSectionOldFiles = u"Old Files";
inline constexpr QStringView kSectionUse = u"Use";
inline constexpr QStringView kSectionLastSuccessfulRun = u"Last Successful Run";

// The sections that LoadOptionsSection and SaveOptionsSection handle. The eleven window
// sections follow kOptionsWindowFirst in the order of cParameters::WindowSections().
enum eOptionsSection : int {
  kOptionsProgramOptions = 0,
  kOptionsLastUsedServers = 1,
  kOptionsOptions = 2,
  kOptionsTopTwelve = 3,
  kOptionsOldFiles = 4,
  kOptionsUse = 5,
  kOptionsWindowFirst = 6,  // "Main Window" ... "Run Finished Window": 6 to 16
  kOptionsSectionCount = 17,
};

// The options file the start-up chooses for these switches and program (ChooseOptionsFolder
// + "Pelmar6.ini"); empty when no folder can be determined (no options file then).
QString ChooseOptionsFile(const QStringList &arguments, const QString &programFilePath,
                          const cEnvironment &env);
// The lock file of an options file.
QString OptionsLockFile(const QString &optionsFile);

// The content of the options file; empty when `optionsFile` is empty, missing or unreadable.
cIniFile ReadOptionsFile(const QString &optionsFile);

// Under the lock: reads the file (a missing file counts as empty), lets `change` edit it, and
// writes it back safely when the text changed. An empty `optionsFile` gives kPathNotFound; a
// file that exists but cannot be read is not written (its other sections would be lost), and
// its error is returned. The folder must exist.
cError UpdateOptionsFile(const QString &optionsFile, const std::function<void(cIniFile &)> &change);

// Loads one section from p.OptionsFile into `p`: missing keys take their defaults. "Use" loads
// UseCount; "Options" the user's defaults (LoadUserDefaults). Out-of-range numbers do nothing.
void LoadOptionsSection(cParameters &p, int section);
// Saves one section of `p` into p.OptionsFile. "Last Used Servers" is erased first and then
// written as "Count" and the entries from 1; window values that do not fit 16 bits are not
// written. Returns the error of the update (the program does not report it).
cError SaveOptionsSection(const cParameters &p, int section);
// Saves only "LastFile" of "Program Options" (at exit).
cError SaveLastFile(const cParameters &p);

// The same on a file already read (the parts of Load/SaveOptionsSection).
void ReadOptionsSection(cParameters &p, const cIniFile &ini, int section);
void WriteOptionsSection(const cParameters &p, cIniFile &ini, int section);

// ----- the last successful run of a profile or batch file -----
// The keys are the file's absolute path followed by " Lo" and " Hi": the low and high 32 bits
// of a file time, each as a signed decimal number. A file without keys of its own reads the
// keys of its file name alone (kept so by older versions); a path that cannot be a key (one
// with "=") is kept under its file name.

// The stored time of the last successful run of `path`; 0 (never) when no key is found.
std::uint64_t LastSuccessfulRunOf(const cIniFile &ini, const QString &path);
// LastSuccessfulRunOf read from `optionsFile`, for display (0 never).
std::uint64_t ReadLastSuccessfulRunOf(const QString &optionsFile, const QString &path);
// Sets p.LastSuccessfulRun from the keys of `path` in p.OptionsFile.
void ReadLastSuccessfulRun(cParameters &p, const QString &path);
// Writes p.LastSuccessfulRun under `path` into p.OptionsFile.
cError WriteLastSuccessfulRun(const cParameters &p, const QString &path);
// Writes the time `when` under `path`: its calendar fields become the file time as
// they stand (no conversion between local time and UTC).
cError WriteLastSuccessfulRunAt(const cParameters &p, const QString &path, const QDateTime &when);
// The file time of the calendar fields of `when`, taken as they stand (see above).
std::uint64_t FileTimeOfFields(const QDateTime &when);

}  // namespace pelmar
