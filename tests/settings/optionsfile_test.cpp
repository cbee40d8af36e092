/*
 * Tests the options file, an INI file of named sections holding user defaults, window positions,
 * program settings, recently used servers and the last successful run of each profile. Each test
 * points a cParameters at a file in a temporary folder and gives it a fixed clock. Loading goes
 * section by section through LoadOptionsSection or LoadUserDefaults. Saving goes through
 * SaveOptionsSection, WriteLastSuccessfulRun or UpdateOptionsFile, and concurrent writers must
 * keep each other's keys. The tests also fix how bad numbers, sixteen-bit limits, line breaks in
 * values and unreadable files are handled.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formatrandom.h"
#include "platform/clock.h"
#include "settings/inifile.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/passwordscramble.h"
#include "settings/settingregistry.h"
#include "settings/textcodec.h"
#include "settings/userdefaults.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// The fixed instant for the clock; defaults that mean today resolve to its day.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 26, 53), QTimeZone::utc());

class OptionsFileTest : public ::testing::Test {
 protected:
  // Every test works on a file of this name inside its own temporary folder; the missing-file test
  // relies on it not existing at the start.
  OptionsFileTest() : m_clock(kNow) { m_file = m_dir.file(QStringLiteral("Pelmar6.ini")); }

  // A settings object of this test's options file and clock.
  std::unique_ptr<cParameters> Make() {
    auto p = std::make_unique<cParameters>();
    p->Clock = &m_clock;
    p->OptionsFile = m_file;
    return p;
  }
  void WriteFile(const QStringList &lines) {
    ASSERT_FALSE(WriteTextFile(m_file, lines, eFileMode::Private));
  }
  // Renders one section of p into an empty INI object without touching disk, so two settings
  // objects can be compared as the exact lines they would write.
  QStringList Section(const cParameters &p, int section) {
    cIniFile ini;
    WriteOptionsSection(p, ini, section);
    return ini.Lines();
  }

  test::cTestDir m_dir;
  cFixedClock m_clock;
  QString m_file;
};

TEST_F(OptionsFileTest, MissingFileGivesEveryDefaultAndSavingWritesIt) {
  auto loaded = Make();
  cParameters defaults;
  defaults.Clock = &m_clock;
  defaults.SetProfileDefaults();  // AbsoluteAge: today
  // Loading a missing file gives every section its defaults, and loading alone never creates the
  // file.
  for (int section = 0; section < kOptionsSectionCount; ++section) {
    LoadOptionsSection(*loaded, section);
    EXPECT_EQ(Section(*loaded, section), Section(defaults, section)) << section;
  }
  EXPECT_FALSE(QFileInfo::exists(m_file));
  for (int section = 0; section < kOptionsSectionCount; ++section)
    ASSERT_FALSE(SaveOptionsSection(*loaded, section)) << section;
  struct stat st {};
  // Saving creates the file with owner-only permissions (0600), starting with the UTF-16
  // little-endian byte order mark FF FE.
  ASSERT_EQ(::stat(QFile::encodeName(m_file).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const QByteArray bytes = [&] {
    QFile f(m_file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
  const cIniFile ini = ReadOptionsFile(m_file);
  // The default destination password is stored scrambled as 25 characters and unscrambles back to
  // the plain default.
  EXPECT_EQ(ini.ReadString(u"Options", u"DestPassword", {}).size(), 25);
  EXPECT_EQ(ini.ReadScrambled(u"Options", u"DestPassword", {}), QStringLiteral("pelso"));
  EXPECT_EQ(ini.ReadString(u"View Log Dialog", u"FontName", {}), QStringLiteral("Courier New"));
  EXPECT_EQ(ini.ReadString(u"Last Used Servers", u"Count", {}), QStringLiteral("0"));
}

TEST_F(OptionsFileTest, OptionsWithoutKeysGiveExactlyTheBuiltInDefaults) {
  // A section header without keys means every option must come from the built-in defaults, even
  // over a profile first filled with random values.
  WriteFile({QStringLiteral("[Options]")});
  auto p = Make();
  test::cRandomSettings(7).FillProfile(*p);
  LoadUserDefaults(*p);
  auto fresh = Make();
  // The reference object has no options file, so its defaults cannot come from a file.
  fresh->OptionsFile.clear();
  for (const cSettingInfo &info : SettingRegistry()) {
    if (!info.FromOptions()) continue;
    ApplySettingDefault(*fresh, info);
    EXPECT_EQ(SettingValue(*p, info), SettingValue(*fresh, info)) << info.Name.toStdString();
  }
  EXPECT_EQ(p->AbsoluteAge, DayNumber(kNow.date()));
  EXPECT_EQ(p->DestUserName, QStringLiteral("anonymous"));
  EXPECT_EQ(p->DestPassword, QStringLiteral("pelso"));
}

TEST_F(OptionsFileTest, StoredUserDefaultsReplaceTheBuiltInOnesAndBadValuesFallBack) {
  // Lowercase section and key names are still found. Hex 0x0A reads as 10. "abc", a port beyond 16
  // bits and a sort mode of 300 fall back to 2, 21 and 0. Blanks around a plain value are trimmed,
  // but quotes keep the inner blanks. ZipPassword is stored scrambled to digits.
  WriteFile({QStringLiteral("[options]"), QStringLiteral("touchsrc=0"),
             QStringLiteral("RelativeAge=0x0A"), QStringLiteral("MidnightHours=abc"),
             QStringLiteral("FtpPort=70000"), QStringLiteral("FtpTimeOut=60"),
             QStringLiteral("SortMode=300"), QStringLiteral("AbsoluteAge=40000"),
             QStringLiteral("DestUserName= backup "),
             QStringLiteral("ZipPassword=") + ScrambleToDigits(QStringLiteral("zip secret")),
             QStringLiteral("DirAesHash=0123 4567 89AB CDEF"), QStringLiteral("ZipTempLocation=\" /tmp/x \"")});
  auto p = Make();
  // SetProfileDefaults takes the stored user defaults from the options file, so the file's values
  // replace the built-in ones.
  p->SetProfileDefaults();
  EXPECT_FALSE(p->TouchSrc);
  EXPECT_EQ(p->RelativeAge, 10);
  EXPECT_EQ(p->MidnightHours, 2);
  EXPECT_EQ(p->FtpPort, 21);
  EXPECT_EQ(p->FtpTimeOut, 60);
  EXPECT_EQ(p->SortMode, 0);
  EXPECT_EQ(p->AbsoluteAge, 40000);
  EXPECT_EQ(p->DestUserName, QStringLiteral("backup"));
  EXPECT_EQ(p->DestPassword, QStringLiteral("pelso"));
  EXPECT_EQ(p->ZipPassword, QStringLiteral("zip secret"));
  EXPECT_EQ(p->DirAesHash, 0x0123456789ABCDEFULL);
  EXPECT_EQ(p->ZipTempLocation, QStringLiteral(" /tmp/x "));
}

TEST_F(OptionsFileTest, UserDefaultsRoundTripInTheOrderOfTheSection) {
  // Three random profiles, each written and read back, must agree on every option setting.
  for (unsigned seed : {1u, 2u, 3u}) {
    auto written = Make();
    test::cRandomSettings(seed).FillProfile(*written);
    ASSERT_FALSE(SaveOptionsSection(*written, kOptionsOptions));
    auto read = Make();
    LoadOptionsSection(*read, kOptionsOptions);
    for (const cSettingInfo &info : SettingRegistry()) {
      if (!info.FromOptions()) continue;
      EXPECT_EQ(SettingValue(*read, info), SettingValue(*written, info)) << info.Name.toStdString();
    }
  }
  // Keys are written in a fixed order: the first five, the last three, and each event's second
  // file key followed directly by the next event's sound key.
  const QStringList keys = ReadOptionsFile(m_file).Keys(u"Options");
  ASSERT_GE(keys.size(), 5);
  EXPECT_EQ(keys.mid(0, 5), (QStringList{"TouchSrc", "TouchDest", "Attributes", "ShortenPaths", "PathOffset"}));
  EXPECT_EQ(keys.mid(keys.size() - 3), (QStringList{"FtpPassive", "FtpLogComm", "OptionsPage"}));
  EXPECT_EQ(keys.indexOf(QStringLiteral("Event1File2")) + 1, keys.indexOf(QStringLiteral("Event2Sound")));
}

TEST_F(OptionsFileTest, LastUsedServersSkipEmptyEntriesAndAreSavedRenumbered) {
  // Count limits what is read, so key 4 is ignored, and the empty key 2 is skipped. The list holds
  // a before b although the file lists b first. Saving rewrites the section with the real count,
  // numbered from 1.
  WriteFile({QStringLiteral("[Last Used Servers]"), QStringLiteral("Count=3"),
             QStringLiteral("1=ftp.b.example"), QStringLiteral("2="), QStringLiteral("3=ftp.a.example"),
             QStringLiteral("4=beyond the count")});
  auto p = Make();
  LoadOptionsSection(*p, kOptionsLastUsedServers);
  EXPECT_EQ(p->LastUsedServers.ToStringList(), (QStringList{"ftp.a.example", "ftp.b.example"}));
  ASSERT_FALSE(SaveOptionsSection(*p, kOptionsLastUsedServers));
  EXPECT_EQ(ReadTextFile(m_file).valueOr({}),
            (QStringList{"[Last Used Servers]", "Count=2", "1=ftp.a.example", "2=ftp.b.example"}));

  // A count at the 32-bit maximum still lets key 9 be read. Only that entry comes back, so loading
  // replaced the previous list.
  WriteFile({QStringLiteral("[Last Used Servers]"), QStringLiteral("Count=2147483647"),
             QStringLiteral("9=far")});
  LoadOptionsSection(*p, kOptionsLastUsedServers);
  EXPECT_EQ(p->LastUsedServers.ToStringList(), QStringList{"far"});
}

TEST_F(OptionsFileTest, WindowValuesOutsideSixteenBitsAndBadNumbersKeepTheirDefaults) {
  // Window coordinates are 16-bit: 70000 and -40000 keep their defaults (100 and 600), while
  // -32768 and 0x7FFF (32767) are taken. FontStyle 0x1F comes out as 0x0F, and the non-numeric
  // TopIndex gives -1.
  WriteFile({QStringLiteral("[Main Window]"), QStringLiteral("Left=70000"), QStringLiteral("Top=-32768"),
             QStringLiteral("[View Log Dialog]"), QStringLiteral("Right=0x7FFF"),
             QStringLiteral("Bottom=-40000"), QStringLiteral("Maximized=1"), QStringLiteral("FontStyle=0x1F"),
             QStringLiteral("FontName=Mono"), QStringLiteral("[Top Twelve]"), QStringLiteral("Index1=abc"),
             QStringLiteral("Index2=0x0A"), QStringLiteral("[Use]"), QStringLiteral("Runs=12")});
  auto p = Make();
  for (int section = 0; section < kOptionsSectionCount; ++section) LoadOptionsSection(*p, section);
  EXPECT_EQ(p->MainWindowPos.Left, 100);
  EXPECT_EQ(p->MainWindowPos.Top, -32768);
  EXPECT_EQ(p->ViewLogDialogPos.Right, 32767);
  EXPECT_EQ(p->ViewLogDialogPos.Bottom, 600);
  EXPECT_TRUE(p->ViewLogDialogPos.Maximized);
  EXPECT_EQ(p->ViewLogFontStyle, 0x0F);
  EXPECT_EQ(p->ViewLogFontName, QStringLiteral("Mono"));
  EXPECT_EQ(p->TopIndex[0], -1);
  EXPECT_EQ(p->TopIndex[1], 10);
  EXPECT_EQ(p->UseCount, 12);
}

TEST_F(OptionsFileTest, ProgramOptionsNamingWindowsProgramsReadAsTheirCounterparts) {
  // Explorer and Notepad become xdg-open, and the "/e," prefix is dropped from the Show
  // parameters. A non-Windows program and the other values pass unchanged.
  WriteFile({QStringLiteral("[Program Options]"), QStringLiteral("ShowA=Explorer.exe"),
             QStringLiteral("ShowB=/e, %1"), QStringLiteral("ShowC=/e, %2"),
             QStringLiteral("OpenA=C:\\Windows\\notepad.exe"), QStringLiteral("CompareA=/usr/bin/meld"),
             QStringLiteral("LastFile=/home/anna/Daily.pel"), QStringLiteral("DidYouKnowIndex=12")});
  auto p = Make();
  LoadOptionsSection(*p, kOptionsProgramOptions);
  EXPECT_EQ(p->ProgrammParameters.ShowA, QStringLiteral("xdg-open"));
  EXPECT_EQ(p->ProgrammParameters.ShowB, QStringLiteral("%1"));
  EXPECT_EQ(p->ProgrammParameters.ShowC, QStringLiteral("%2"));
  EXPECT_EQ(p->ProgrammParameters.OpenA, QStringLiteral("xdg-open"));
  EXPECT_EQ(p->ProgrammParameters.CompareA, QStringLiteral("/usr/bin/meld"));
  EXPECT_EQ(p->ProgrammParameters.LastFile, QStringLiteral("/home/anna/Daily.pel"));
  EXPECT_EQ(p->ProgrammParameters.DidYouKnowIndex, 12);

  // A file name with a line break cannot add keys to the file.
  p->ProgrammParameters.LastFile = QStringLiteral("/tmp/x\n[Program Options]\nShowA=/tmp/evil");
  // Reloading still shows the earlier ShowA and LastFile, so the value with line breaks was not
  // stored at all.
  ASSERT_FALSE(SaveLastFile(*p));
  LoadOptionsSection(*p, kOptionsProgramOptions);
  EXPECT_EQ(p->ProgrammParameters.ShowA, QStringLiteral("xdg-open"));
  EXPECT_EQ(p->ProgrammParameters.LastFile, QStringLiteral("/home/anna/Daily.pel"));
}

TEST_F(OptionsFileTest, LastSuccessfulRunIsKeptUnderThePathAsTwoSignedHalves) {
  auto p = Make();
  // The 64-bit value is kept as two signed 32-bit integers under "<path> Lo" and "<path> Hi". The
  // low half 0x80000001 has its top bit set, so it appears as a negative number.
  p->LastSuccessfulRun = 0x01DC'B2A0'8000'0001ULL;
  ASSERT_FALSE(WriteLastSuccessfulRun(*p, QStringLiteral("/home/anna/Daily.pel")));
  const cIniFile ini = ReadOptionsFile(m_file);
  EXPECT_EQ(ini.ReadString(u"Last Successful Run", u"/home/anna/Daily.pel Lo", {}),
            QString::number(std::int32_t(0x80000001u)));
  EXPECT_EQ(ini.ReadString(u"Last Successful Run", u"/home/anna/Daily.pel Hi", {}), QString::number(0x01DCB2A0));

  // A profile of the same name in another folder has its own entry (none yet).
  auto other = Make();
  // Lookups match the full path, so other folders or names find nothing and give 0.
  ReadLastSuccessfulRun(*other, QStringLiteral("/elsewhere/Daily.pel"));
  EXPECT_EQ(other->LastSuccessfulRun, 0u);
  ReadLastSuccessfulRun(*other, QStringLiteral("/home/anna/Daily.pel"));
  EXPECT_EQ(other->LastSuccessfulRun, p->LastSuccessfulRun);
  ReadLastSuccessfulRun(*other, QStringLiteral("/home/anna/Weekly.pel"));
  EXPECT_EQ(other->LastSuccessfulRun, 0u);

  // The calendar fields become the file time as they stand, whatever the zone.
  const QDateTime local(QDate(2026, 3, 14), QTime(9, 26, 53), QTimeZone(3600 * 5));
  ASSERT_FALSE(WriteLastSuccessfulRunAt(*p, QStringLiteral("/x/Weekly.pel"), local));
  const QDateTime utc(QDate(2026, 3, 14), QTime(9, 26, 53), QTimeZone::utc());
  // Unix milliseconds times 10000 give 100-nanosecond units, and the constant shifts them onto the
  // Windows file time scale. The UTC reading of the same calendar fields is expected, so the
  // five-hour offset is ignored.
  const std::uint64_t expected = std::uint64_t(utc.toMSecsSinceEpoch()) * 10000 + 116444736000000000ULL;
  EXPECT_EQ(ReadLastSuccessfulRunOf(m_file, QStringLiteral("/x/Weekly.pel")), expected);
  EXPECT_EQ(ReadLastSuccessfulRunOf(m_file, QStringLiteral("/y/Weekly.pel")), 0u);
}

TEST_F(OptionsFileTest, AnEntryKeptUnderTheNameAloneServesFilesWithoutAnEntryOfTheirOwn) {
  ASSERT_FALSE(UpdateOptionsFile(m_file, [](cIniFile &ini) {
    ini.WriteInteger(u"Last Successful Run", u"Daily.pel Lo", 100);
    ini.WriteInteger(u"Last Successful Run", u"Daily.pel Hi", 0x01DC0000);
  }));
  // The two halves join as Hi shifted 32 bits, ORed with Lo. Any path ending in Daily.pel reads
  // this value until that path gets an entry of its own.
  const std::uint64_t old = (std::uint64_t(0x01DC0000) << 32) | 100;
  EXPECT_EQ(ReadLastSuccessfulRunOf(m_file, QStringLiteral("/a/Daily.pel")), old);
  EXPECT_EQ(ReadLastSuccessfulRunOf(m_file, QStringLiteral("/b/Daily.pel")), old);
  auto p = Make();
  p->LastSuccessfulRun = 0x01DD'0000'0000'0005ULL;
  ASSERT_FALSE(WriteLastSuccessfulRun(*p, QStringLiteral("/a/Daily.pel")));
  EXPECT_EQ(ReadLastSuccessfulRunOf(m_file, QStringLiteral("/a/Daily.pel")), p->LastSuccessfulRun);
  EXPECT_EQ(ReadLastSuccessfulRunOf(m_file, QStringLiteral("/b/Daily.pel")), old);
  // A path that cannot be a key is kept under the name alone, as before.
  ASSERT_FALSE(WriteLastSuccessfulRun(*p, QStringLiteral("/c=d/Other.pel")));
  EXPECT_EQ(ReadLastSuccessfulRunOf(m_file, QStringLiteral("/c=d/Other.pel")), p->LastSuccessfulRun);
}

TEST_F(OptionsFileTest, AnUnreadableFileIsNeverOverwritten) {
  ASSERT_TRUE(QDir().mkpath(m_file));  // a directory where the file should be
  auto p = Make();
  // SaveOptionsSection returns true on failure; the directory is left in place, and an empty
  // options file name also fails.
  EXPECT_TRUE(SaveOptionsSection(*p, kOptionsUse));
  EXPECT_TRUE(QFileInfo(m_file).isDir());
  p->OptionsFile.clear();
  EXPECT_TRUE(SaveOptionsSection(*p, kOptionsUse));
}

// Two processes that change different keys at the same time both keep their keys.
TEST_F(OptionsFileTest, ConcurrentWritersKeepEachOthersKeys) {
  // Each round forks two children that each add 25 keys in 25 separate updates; a lost update
  // would leave a key missing and read as -1. _exit ends each child without running the parent's
  // exit handlers or test teardown.
  constexpr int kKeysPerWriter = 25;
  for (int round = 0; round < 3; ++round) {
    QFile::remove(m_file);
    pid_t children[2] = {-1, -1};
    for (int writer = 0; writer < 2; ++writer) {
      children[writer] = ::fork();
      ASSERT_GE(children[writer], 0);
      if (children[writer] == 0) {
        bool ok = true;
        for (int k = 0; k < kKeysPerWriter; ++k)
          ok = !UpdateOptionsFile(m_file, [&](cIniFile &ini) {
                 ini.WriteInteger(u"Use", QStringLiteral("W%1K%2").arg(writer).arg(k), k);
               }) && ok;
        ::_exit(ok ? 0 : 1);
      }
    }
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const cIniFile ini = ReadOptionsFile(m_file);
    for (int writer = 0; writer < 2; ++writer)
      for (int k = 0; k < kKeysPerWriter; ++k)
        EXPECT_EQ(ini.ReadInteger(u"Use", QStringLiteral("W%1K%2").arg(writer).arg(k), -1), k)
            << round << " " << writer << " " << k;
  }
}

}  // namespace
}  // namespace pelmar
