/*
 * Checks how %NAME% references expand through cVariables. The fixture supplies fixed sources: a
 * clock, an environment, a mount table and user information, plus cVariableSettings for the
 * profile, disk labels and log file. The tests cover the built-in names, dates and times (also
 * with a date offset), the EXTRACT_ functions, environment lookups, unknown names and stray
 * percent signs, and values that refer to themselves and must still end. Further tests cover the
 * free helpers that shape drive and directory text, remove or detect references, list menu names
 * and build the evaluation message.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/mounts.h"
#include "platform/userinfo.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {
namespace {

// One row: the text to expand and the text it must give, both read as UTF-8.
struct Case {
  const char *text, *expected;
};

// One machine: "/" and "/home" fixed, two sticks, a NAS, a CD, /tmp in RAM; Monday 9 March 2026,
// half past midnight.
class VariablesTest : public ::testing::Test {
 protected:
  // The proc entry has drive type None and so is counted by none of the drive names. The removable
  // mount labelled STICK2 is listed before the one at BACKUP, yet the tests expect BACKUP as
  // removable drive 1, so numbering does not follow list order.
  VariablesTest()
      : clock(QDateTime(QDate(2026, 3, 9), QTime(0, 30, 5))),
        mounts({{"/", "/dev/sda2", "ext4", "root", eDriveType::Fixed},
                {"/proc", "proc", "proc", {}, eDriveType::None},
                {"/home", "/dev/sdb1", "ext4", {}, eDriveType::Fixed},
                {"/media/anna/Stick", "/dev/sdd1", "vfat", "STICK2", eDriveType::Removable},
                {"/media/anna/BACKUP", "/dev/sdc1", "vfat", "Backup", eDriveType::Removable},
                {"/mnt/nas", "nas:/export", "nfs4", {}, eDriveType::Network},
                {"/mnt/cd", "/dev/sr0", "iso9660", "Disc", eDriveType::CdRom},
                {"/tmp", "tmpfs", "tmpfs", {}, eDriveType::Ram}}) {
    user.userName = "anna";
    user.hostName = "pelmarhost";
    user.configHome = "/home/anna/.config";
    user.programDirectory = "/opt/pelmar6/bin";
    user.folders[eUserFolder::Documents] = "/home/anna/Documents";
    user.folders[eUserFolder::Desktop] = "/home/anna/Desktop";
    // Several values hold references: NESTED to HOME, SELF to itself, A and B to each other, and
    // GROW to itself twice. These exercise nested expansion and the rules that stop endless
    // expansion.
    environment.Set("HOME", "/home/anna");
    environment.Set("lower", "from lower");
    environment.Set("NESTED", "%HOME%/x");
    environment.Set("LABELVAR", "backup");
    environment.Set("NOEXT", "/data/README");
    environment.Set("SELF", "%SELF%");
    environment.Set("A", "a%B%");
    environment.Set("B", "b%A%");
    environment.Set("GROW", "%GROW%%GROW%");
    settings.ProfileFileName = "/home/anna/Jobs/Daily.pel";
    // The disk label is itself a reference that expands to "backup", and it finds the mount
    // labelled "Backup". The alternative label "stick2" finds the one labelled STICK2, so labels
    // match without regard to case.
    settings.DiskLabel = "%LABELVAR%";
    settings.AlternativeLabel = "stick2";
    // The log file name ends in a reference to LOGFILE itself, which the expected %LOGFILE% result
    // shows removed.
    settings.LogFileName = "%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%Pelmar Log.txt%logfile%";
  }

  // A new cVariables is built on each call with a US English locale, so changes a test makes to
  // the fixture's fields between calls take effect.
  QString Expand(const QString &text) const {
    const cVariableSources sources{&clock, &environment, &mounts, &user, QLocale(QLocale::English, QLocale::UnitedStates)};
    return cVariables(sources, settings).ExpandVariables(text);
  }

  void ExpectAll(std::initializer_list<Case> cases) const {
    for (const Case &c : cases)
      EXPECT_EQ(Expand(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
  }

  cFixedClock clock;
  cFixedEnvironment environment;
  cFixedMountTable mounts;
  cFixedUserInfo user;
  cVariableSettings settings;
};



TEST_F(VariablesTest, NamesOfTheTable) {
  // A folder splits into the deepest mount point that holds it (/home rather than /) and the rest,
  // with a slash at both ends, so DRIVE then DIRECTORY gives back the folder path. Names match in
  // any case. A name with no value, such as the WIN_ pair, a third fixed drive or index 0 or 10,
  // gives empty text. Drives of one type are numbered from 1.
  ExpectAll({{"%NETUSER%", "anna"},
             {"%NETCOMPUTER%", "pelmarhost"},
             {"%MYDOCS_DRIVE%", "/home"},
             {"%mydocs_drive%", "/home"},
             {"%MyDocs_Drive%", "/home"},
             {"%MYDOCS_DIRECTORY%", "/anna/Documents/"},
             {"%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%Pelmar Log.txt", "/home/anna/Documents/Pelmar Log.txt"},
             {"%DESKTOP_DRIVE%%DESKTOP_DIRECTORY%", "/home/anna/Desktop/"},
             {"%PELMAR_DRIVE%", "/"},
             {"%PELMAR_DIRECTORY%", "/opt/pelmar6/bin/"},
             {"%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/", "/opt/pelmar6/bin/Sounds/"},
             {"%PROGRAMS_DRIVE%%PROGRAMS_DIRECTORY%", "/usr/bin/"},
             {"[%WIN_DRIVE%%WIN_DIRECTORY%]", "[]"},
             {"%COMMON_APPDATA%", "/home/anna/.config/"},
             {"%COMMON_DOCUMENTS%", "/home/anna/Documents/"},
             {"%COMMON_DESKTOPDIRECTORY%", "/home/anna/Desktop/"},
             {"%APPDATA%/Vellomark", "/home/anna/.config/Vellomark"},
             {"%DRIVE_WITH_LABEL%", "/media/anna/BACKUP"},
             {"%DRIVE_WITH_ALTERNATIVE_LABEL%", "/media/anna/Stick"},
             {"%FIXED_DRIVE_1%", "/"},
             {"%FIXED_DRIVE_2%", "/home"},
             {"[%FIXED_DRIVE_3%]", "[]"},
             {"%REMOVABLE_DRIVE_1%|%REMOVABLE_DRIVE_2%", "/media/anna/BACKUP|/media/anna/Stick"},
             {"%NETWORK_DRIVE_1%", "/mnt/nas"},
             {"%CD_DRIVE_1%", "/mnt/cd"},
             {"%RAM_DRIVE_1%|%RAM_DRIVE_2%|", "/tmp||"},
             {"[%FIXED_DRIVE_0%%FIXED_DRIVE_10%]", "[]"},
             {"%PROFILE%", "/home/anna/Jobs/Daily.pel"},
             {"%LOGFILE%", "/home/anna/Documents/Pelmar Log.txt"}});
}

TEST_F(VariablesTest, DatesAndTimes) {
  // DAY and MONTH come with a leading zero and DAY1 and MONTH1 without. The named and long forms
  // follow the US English locale, whose 12-hour clock shows the hour after midnight as 12 AM.
  ExpectAll({{"%DAYOFWEEK%", "Monday"},
             {"%SHORTDAYOFWEEK%", "Mon"},
             {"%DAY%.%DAY1%", "09.9"},
             {"%MONTH%.%MONTH1%", "03.3"},
             {"%SHORTMONTH% %LONGMONTH%", "Mar March"},
             {"%YEAR% %YEAR2%", "2026 26"},
             {"%SHORTDATE%", "3/9/26"},
             {"%LONGDATE%", "Monday, March 9, 2026"},
             {"%HOUR%:%MINUTE%:%SECOND%", "00:30:05"},
             {"%SHORTTIME%", "12:30 AM"},
             {"%LONGTIME%", "12:30:05 AM"}});
}

// The long time of a file's stamp is written without QLocale where the locale's format is
// plain; every locale must read as QLocale writes it, with and without a 12-hour clock and with
// digits other than Latin ones.
TEST(LongTimeText, ReadsAsTheLocaleWritesIt) {
  // Removes a time-zone field (a word of one or more t) with the spaces before it, so the
  // reference text is the locale's long format without a zone.
  const QRegularExpression zone(QStringLiteral(R"(\s*\bt+\b)"));
  for (const char *name : {"C", "en_US", "en_GB", "de_DE", "fr_FR", "fr_CA", "it_IT", "fi_FI", "nb_NO", "ru_RU",
                           "ja_JP", "zh_CN", "ko_KR", "ar_EG", "fa_IR", "hi_IN", "bn_BD", "pt_BR", "es_MX",
                           "sv_SE", "da_DK", "th_TH"}) {
    const QLocale locale(QString::fromLatin1(name));
    const QString format = locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
    // Times around midnight and noon and single-digit fields, where 12-hour clocks and zero
    // padding differ between locales.
    for (const QTime &time : {QTime(0, 0, 0), QTime(0, 30, 5), QTime(9, 5, 7), QTime(11, 59, 59), QTime(12, 0, 0),
                              QTime(13, 7, 30), QTime(23, 59, 59)}) {
      SCOPED_TRACE(testing::Message() << name << " " << time.toString().toStdString());
      EXPECT_EQ(LongTimeText(locale, time), locale.toString(time, format));
    }
  }
}

TEST_F(VariablesTest, DateOffsetNamesYesterdayButKeepsTheTime) {
  // A DateOffset of 1 moves the date back one day while the hour and minute stay.
  settings.DateOffset = 1;
  ExpectAll({{"%DAYOFWEEK% %DAY% %HOUR%:%MINUTE%", "Sunday 08 00:30"}});
  // The first of a month must give the last day of the month before, with that month's name.
  clock.Set(QDateTime(QDate(2026, 3, 1), QTime(0, 10, 0)));
  ExpectAll({{"%YEAR%-%MONTH%-%DAY% %LONGMONTH%", "2026-02-28 February"}});
  // The first day of a year must give the previous year in YEAR, YEAR2 and LONGDATE.
  clock.Set(QDateTime(QDate(2027, 1, 1), QTime(0, 10, 0)));
  ExpectAll({{"%YEAR%/%YEAR2%/%LONGDATE%", "2026/26/Thursday, December 31, 2026"}});
}

TEST_F(VariablesTest, Functions) {
  // EXTRACT_ functions take a variable name, not a reference, and work on its value. For the
  // profile path, FILENAME gives the name without extension, EXTENSION the dot and extension,
  // DRIVE the holding mount, and DIRECTORY the rest with the file name kept as a directory part. A
  // value without an extension gives a lone dot, and calls can nest.
  ExpectAll({{"%EXTRACT_FILENAME(PROFILE)%", "Daily"},
             {"%EXTRACT_EXTENSION(PROFILE)%", ".pel"},
             {"%extract_filename(profile)%", "Daily"},
             {"%EXTRACT_DRIVE(PROFILE)%", "/home"},
             {"%EXTRACT_DIRECTORY(PROFILE)%", "/anna/Jobs/Daily.pel/"},
             {"%EXTRACT_DRIVE(HOME)%%EXTRACT_DIRECTORY(HOME)%", "/home/anna/"},
             {"%EXTRACT_EXTENSION(NOEXT)%", "."},
             {"%EXTRACT_FILENAME(NOEXT)%", "README"},
             {"%EXTRACT_FILENAME(EXTRACT_FILENAME(PROFILE))%", "Daily"},
             {"%EXTRACT_DRIVE(DRIVE_WITH_LABEL)%", "/media/anna/BACKUP"},
             {"[%EXTRACT_DRIVE (PROFILE)%]", "[]"},                  // not the function's shape
             {"[%EXTRACT_DRIVE(PROFILE%]", "[]"}});
}

TEST_F(VariablesTest, EnvironmentAndUnknownNames) {
  // Environment names match in any case and may expand further (NESTED). An unknown name and the
  // empty name in "%%" give empty text. In "50% and 60%" the text " and 60" is read as a name and
  // dropped, while "50% off" has no closing percent and stays.
  ExpectAll({{"%HOME%", "/home/anna"},
             {"%home%", "/home/anna"},
             {"%lower%", "from lower"},
             {"%NESTED%", "/home/anna/x"},
             {"a%NOSUCHNAME%b", "ab"},
             {"100%%", "100"},
             {"%%%HOME%", "/home/anna"},  // "%%" is an empty name, then "%HOME%" is found
             {"50% and 60%", "50"},
             {"50% off", "50% off"},
             {"%", "%"},
             {"", ""}});
}

TEST_F(VariablesTest, ClosingPercentMustFollowWithinTheNameWindow) {
  // A closing percent within kVariableNameWindow characters of the opening one makes a name; here
  // window minus 1 x's form an unknown name that is dropped. One further away stops the whole
  // expansion at that first percent, so the later %HOME% is left too.
  const QString inWindow = "a%" + QString(kVariableNameWindow - 1, 'x') + "%b";
  const QString beyond = "a%" + QString(kVariableNameWindow, 'x') + "%b%HOME%";
  EXPECT_EQ(Expand(inWindow), "ab");
  EXPECT_EQ(Expand(beyond), beyond);  // stops at the first "%", the rest is not searched
}

TEST_F(VariablesTest, EndlessReferencesEnd) {
  // A value that refers only to itself is left as written.
  const QString self = Expand("x%SELF%y");
  EXPECT_EQ(self, "x%SELF%y");
  // A and B feed each other until a limit ends the expansion, which leaves a reference still in
  // the text.
  const QString mutual = Expand("%A%");
  EXPECT_TRUE(mutual.startsWith("abab")) << mutual.toStdString();
  EXPECT_TRUE(ContainsVariable(mutual));
  // GROW doubles with each round, and the result must stay within twice kMaxExpandedLength.
  const QString grown = Expand("%GROW%");
  EXPECT_LE(grown.size(), 2 * kMaxExpandedLength);
  EXPECT_TRUE(grown.startsWith("%GROW%"));
  // A label or log file name that refers to its own variable gives empty text instead of looping.
  settings.DiskLabel = "%DRIVE_WITH_LABEL%";
  EXPECT_EQ(Expand("[%DRIVE_WITH_LABEL%]"), "[]");
  settings.LogFileName = "%LOGFILE%";
  EXPECT_EQ(Expand("[%LOGFILE%]"), "[]");
  // Nested EXTRACT_ calls over SELF end in SELF's unexpanded value.
  EXPECT_EQ(Expand("[%EXTRACT_FILENAME(EXTRACT_FILENAME(EXTRACT_FILENAME(SELF)))%]"), "[%SELF%]");
}

TEST_F(VariablesTest, LabelSearchIsRepeatedAtEveryExpansion) {
  // The mount table is read at each expansion, so a drive found under a new path is seen, and an
  // unmounted label gives empty text.
  EXPECT_EQ(Expand("%DRIVE_WITH_LABEL%"), "/media/anna/BACKUP");
  mounts.Set({{"/", "/dev/sda2", "ext4", {}, eDriveType::Fixed},
              {"/run/media/anna/B", "/dev/sde1", "vfat", "BACKUP", eDriveType::Removable}});
  EXPECT_EQ(Expand("%DRIVE_WITH_LABEL%"), "/run/media/anna/B");
  mounts.Set({{"/", "/dev/sda2", "ext4", {}, eDriveType::Fixed}});
  EXPECT_EQ(Expand("[%DRIVE_WITH_LABEL%]"), "[]");
  settings.DiskLabel.clear();  // an empty label names no drive, not every unlabelled one
  EXPECT_EQ(Expand("[%DRIVE_WITH_LABEL%]"), "[]");
}

// A table whose label-free answer really has no labels, as the system's has not.
class cLabelsOnRequest final : public cMountTable {
 public:
  // Both mounts carry labels here, so only DRIVE_WITH_LABEL can match BACKUP.
  QList<cMount> Mounts() const override {
    return {{"/", "/dev/sda1", "ext4", "SYSTEM", eDriveType::Fixed}, {"/mnt/usb", "/dev/sdb1", "vfat", "BACKUP", eDriveType::Removable}};
  }
  // Counts its calls so the test can see how often the label-free list is asked for.
  QList<cMount> MountsWithoutLabels() const override {
    QList<cMount> mounts = Mounts();
    for (cMount &mount : mounts) mount.label.clear();
    ++bareCalls;
    return mounts;
  }
  // mutable because the const override has to count.
  mutable int bareCalls = 0;
};

TEST_F(VariablesTest, LabelsAreReadOnlyForTheLabelNames) {
  const cLabelsOnRequest table;
  const cVariableSources sources{&clock, &environment, &table, &user, QLocale(QLocale::English, QLocale::UnitedStates)};
  const cVariables variables(sources, settings);
  // BACKUP is found only through Mounts(), the one list that keeps labels.
  EXPECT_EQ(variables.ExpandVariables("%DRIVE_WITH_LABEL%|%REMOVABLE_DRIVE_1%"), "/mnt/usb|/mnt/usb");
  EXPECT_EQ(variables.ExpandVariables("%MYDOCS_DRIVE%"), "/");
  // The first text needs labels and a plain removable drive, the second only a plain drive. A
  // count of 2 shows the plain drive names used the label-free list.
  EXPECT_EQ(table.bareCalls, 2);
}

TEST_F(VariablesTest, LogFileIsComputedWithoutExpandingWhenNotYetSet) {
  // With LogDaily set and no current log file, " of " and the long date are put before the
  // extension of the configured name. Once CurrentLogFile is set, it is given as it is.
  settings.LogDaily = true;
  EXPECT_EQ(Expand("%LOGFILE%"), "/home/anna/Documents/Pelmar Log of Monday, March 9, 2026.txt");
  settings.CurrentLogFile = "/var/log/pelmar/run.txt";
  EXPECT_EQ(Expand("%LOGFILE%"), "/var/log/pelmar/run.txt");
}

TEST_F(VariablesTest, UnknownFoldersGiveEmptyValues) {
  // Without known folders or a program directory, each of these names gives empty text, not a
  // root.
  user.folders.clear();
  user.programDirectory.clear();
  EXPECT_EQ(Expand("[%MYDOCS_DRIVE%|%MYDOCS_DIRECTORY%|%PELMAR_DIRECTORY%|%COMMON_DOCUMENTS%]"), "[|||]");
}

// The free ExpandVariables takes the clock, environment, locale, LongDateFormat, profile, date
// offset and log file name from cParameters. LONGDATE then follows that format rather than the
// locale's, and the offset moves the day back.
TEST(VariablesOfParameters, UseTheObjectsClockEnvironmentAndSettings) {
  cFixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(0, 30, 5)));
  cFixedEnvironment environment({{"JOBS", "/srv/jobs"}});
  cParameters parameters;
  parameters.Clock = &clock;
  parameters.Env = &environment;
  parameters.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
  parameters.LongDateFormat = "yyyy-MM-dd dddd";
  parameters.ProfileFileName = "/srv/jobs/Weekly.pel";
  parameters.DateOffset = 1;
  parameters.LogParameters.FileName = "%JOBS%/log.txt";
  EXPECT_EQ(ExpandVariables("%JOBS%/%DAYOFWEEK%/%EXTRACT_FILENAME(PROFILE)%", parameters), "/srv/jobs/Sunday/Weekly");
  EXPECT_EQ(ExpandVariables("%LONGDATE% %HOUR%", parameters), "2026-03-08 Sunday 00");
  EXPECT_EQ(ExpandVariables("%LOGFILE%", parameters), "/srv/jobs/log.txt");
  EXPECT_EQ(ExpandVariables("no references", parameters), "no references");
}

// Drive form merges repeated slashes, adds a missing leading slash and drops a trailing one except
// on the root. Empty text, case and references are kept.
TEST(VariableForms, DriveForm) {
  const Case cases[] = {{"", ""},
                        {"/", "/"},
                        {"/media/anna/USB/", "/media/anna/USB"},
                        {"media//anna", "/media/anna"},
                        {"//server//share/", "/server/share"},
                        {"%X%", "%X%"},
                        {"/Mixed/Case", "/Mixed/Case"}};
  for (const Case &c : cases) EXPECT_EQ(DriveForm(c.text), c.expected) << c.text;
}

// Directory form turns backslashes into slashes, merges runs and puts a slash at both ends, so
// empty text gives "/". Text holding a wildcard or a reference is returned unchanged.
TEST(VariableForms, DirectoryForm) {
  const Case cases[] = {{"", "/"},
                        {"Docs", "/Docs/"},
                        {"/Docs/", "/Docs/"},
                        {"\\Jobs\\Daily\\", "/Jobs/Daily/"},
                        {"a//b///c", "/a/b/c/"},
                        {"/logs/*.txt", "/logs/*.txt"},
                        {"/a?c", "/a?c"},
                        {"%DAYOFWEEK%", "%DAYOFWEEK%"},
                        {"x\\%DAY%\\", "x\\%DAY%\\"}};
  for (const Case &c : cases) EXPECT_EQ(DirectoryForm(c.text), c.expected) << c.text;
}

TEST(VariableForms, RemoveAndContains) {
  // Removal ignores case and takes only complete references, so the trailing "%LOGFILE" without a
  // closing percent stays.
  EXPECT_EQ(RemoveVariable("a%LogFile%b%LOGFILE%c%LOGFILE", "%LOGFILE%"), "abc%LOGFILE");
  EXPECT_EQ(RemoveVariable("unchanged", "%LOGFILE%"), "unchanged");
  // "%%" encloses no name and does not count, so "a%%b" is false while "a%%b%" is true.
  const std::pair<const char *, bool> contains[] = {{"", false},     {"%", false},   {"%%", false},
                                                    {"a%%b", false}, {"%a%", true},  {"a%%b%", true},
                                                    {"50% and 60%", true}, {"%%%", true}};
  for (const auto &[text, expected] : contains) EXPECT_EQ(ContainsVariable(text), expected) << text;
}

TEST(VariableForms, MenuListAndEvaluationMessage) {
  // The menu lists 42 names in a fixed order, with functions given empty parentheses. The
  // evaluation message quotes the text, then a blank line, then the value.
  ASSERT_EQ(kVariableMenuNames.size(), 42);
  EXPECT_EQ(kVariableMenuNames.first(), "NETCOMPUTER");
  EXPECT_EQ(kVariableMenuNames[28], "EXTRACT_DRIVE()");
  EXPECT_EQ(kVariableMenuNames[34], "DRIVE_WITH_ALTERNATIVE_LABEL");
  EXPECT_EQ(kVariableMenuNames.last(), "YEAR2");
  EXPECT_EQ(EvaluationMessage("%DAY%", "09"), "\"%DAY%\" evaluates to:\n\n09");
}

}  // namespace
}  // namespace pelmar
