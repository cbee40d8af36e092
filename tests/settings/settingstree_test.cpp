/*
 * Tests that FillTree turns a cParameters profile, or a batch, into a cSettingsTree of labelled
 * nodes. They check the node texts, their nesting, their marks and the section index. Each TEST_F
 * builds its own fixture with a fixed clock and US English locale, so dates and numbers render the
 * same every run. A test sets fields on p, calls Fill, and then inspects the tree through Find,
 * ChildTexts, Section and IndentedLines. Several tests change p and call Fill again on the same
 * tree, and then check that the refilled tree reflects only the new settings.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/filetime.h"
#include "settings/parameters.h"
#include "settings/settingstree.h"

namespace pelmar {
namespace {

// Schedule entries combine weekday bit flags with minutes after midnight in the low bits; for
// example 450 reads as 7:30 AM and 60 as 1:00 AM. kInactive sets the top bit, which turns "Active"
// into "Not active".
constexpr std::int32_t kMonday = 1 << 30, kFriday = 1 << 26, kSunday = 1 << 24, kInactive = std::int32_t(0x80000000u);

class SettingsTreeTest : public ::testing::Test {
 protected:
  // The fixed clock supplies "today" for age lines that print a date. The locale decides the date
  // wording and the thousands separator. Clock and locale are set before the profile defaults and
  // the default compare mask are applied.
  SettingsTreeTest() : clock(QDateTime(QDate(2026, 3, 9), QTime(14, 0))) {
    p.Clock = &clock;
    p.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
    p.SetProfileDefaults();
    p.AddDefaultCompareMask();
  }

  void Fill() { FillTree(p, tree); }

  // The children of the first node with that text; fails the test when there is none.
  QStringList Children(const QString &text) const {
    const int node = tree.Find(text);
    // EXPECT rather than ASSERT, because the helper must return a value. A missing node yields an
    // empty list, so the caller's comparison fails as well.
    EXPECT_GE(node, 0) << text.toStdString();
    return node < 0 ? QStringList() : tree.ChildTexts(node);
  }
  bool Has(const QString &text) const { return tree.Find(text) >= 0; }
  // Joins every line of the tree into one string, so a test can search for text anywhere in it.
  QString AllText() const { return tree.IndentedLines().join('\n'); }

  cFixedClock clock;
  cParameters p;
  cSettingsTree tree;
};

TEST_F(SettingsTreeTest, DefaultProfile) {
  Fill();
  QStringList top;
  // Every top-level node of a profile must carry the main mark.
  for (int node : tree.TopLevel()) {
    top << tree.Node(node).text;
    EXPECT_EQ(tree.Node(node).mark, kMarkMain);
  }
  EXPECT_EQ(top, QStringList({"Source", "Destination", "Options", "Preview", "Log", "Scheduler ..."}));
  EXPECT_EQ(Children("Source"),
            QStringList({"Drive: /", "Search directories ...", "Exclude directories ...", "Compare files ...",
                         "Enforce files ...", "Delete files ...", "Exclude files ..."}));
  // The single "*.*" entry comes from AddDefaultCompareMask in the fixture.
  EXPECT_EQ(Children("Compare files ..."), QStringList({"*.*"}));
  EXPECT_EQ(Children("Type: Directory"), QStringList({"Drive: /", "Directory: /"}));
  EXPECT_EQ(Children("Directory: /"), QStringList({"Variation: Fixed"}));
  EXPECT_EQ(Children("Options"), QStringList({"General", "Destination: Directory ...", "Destination: Zip",
                                              "Destination: FTP"}));
  EXPECT_EQ(Children("General"), QStringList({"Scope", "Directories", "Age, Size", "Orphans", "Sorting", "Checks",
                                              "Problems", "Events", "Automation ...", "Logins", "Before & After",
                                              "Miscellaneous"}));
  EXPECT_EQ(Children("Scope"), QStringList({"Touch: Destination and source (in both directions)", "Attributes ..."}));
  EXPECT_EQ(Children("Age"), QStringList({"No limit"}));
  EXPECT_TRUE(Has("On error retry 0 times"));
  EXPECT_TRUE(Has("Copy buffer: Automatically"));
  // Colour components are zero-padded to three digits, as "000" in the next line shows.
  EXPECT_TRUE(Has("Block 1: Red = 255  Green = 255  Blue = 255"));
  EXPECT_TRUE(Has("Forward: Red = 000  Green = 128  Blue = 000"));
  EXPECT_EQ(Children("Viewer"), QStringList({"Built-in"}));
  // The default profile has no schedule entries, so the scheduler node has no children.
  EXPECT_TRUE(Children("Scheduler ...").isEmpty());
}

TEST_F(SettingsTreeTest, SectionReferencesAndMarks) {
  Fill();
  const std::pair<eTreeSection, const char *> profileSections[] = {
      {eTreeSection::Source, "Source"},       {eTreeSection::Destination, "Destination"},
      {eTreeSection::Options, "Options"},     {eTreeSection::Preview, "Preview"},
      {eTreeSection::Log, "Log"},             {eTreeSection::Scheduler, "Scheduler ..."},
      {eTreeSection::General, "General"},     {eTreeSection::DestDirectory, "Destination: Directory ..."},
      {eTreeSection::DestZip, "Destination: Zip"}, {eTreeSection::DestFtp, "Destination: FTP"},
      {eTreeSection::Scope, "Scope"},         {eTreeSection::Directories, "Directories"},
      {eTreeSection::AgeSize, "Age, Size"},   {eTreeSection::Orphans, "Orphans"},
      {eTreeSection::Sorting, "Sorting"},     {eTreeSection::Checks, "Checks"},
      {eTreeSection::Problems, "Problems"},   {eTreeSection::Events, "Events"},
      {eTreeSection::Automation, "Automation ..."}, {eTreeSection::Logins, "Logins"},
      {eTreeSection::BeforeAfter, "Before & After"}, {eTreeSection::Miscellaneous, "Miscellaneous"}};
  // Each section id must resolve to a node whose text is the one listed beside it.
  for (const auto &[section, text] : profileSections) {
    const int node = tree.Section(section);
    ASSERT_GE(node, 0) << text;
    EXPECT_EQ(tree.Node(node).text, text);
  }
  // The Profiles section exists only in the batch layout.
  EXPECT_EQ(tree.Section(eTreeSection::Profiles), -1);
  EXPECT_EQ(tree.Node(tree.Section(eTreeSection::General)).mark, kMarkPage);
  EXPECT_EQ(tree.Node(tree.Section(eTreeSection::DestZip)).mark, kMarkPage);
  EXPECT_EQ(tree.Node(tree.Section(eTreeSection::Logins)).mark, kMarkGroup);
  EXPECT_EQ(tree.Node(tree.Find("Drive: /")).mark, kMarkNone);

  // An unknown file kind collapses the tree to one message line. Refilling must also reset every
  // section index that the previous Fill set.
  p.FileKind = kFileUnknown;
  Fill();
  EXPECT_EQ(tree.IndentedLines(), QStringList({"Unknown file format!"}));
  for (int section = 0; section < kTreeSectionCount; ++section)
    EXPECT_EQ(tree.Section(eTreeSection(section)), -1) << section;
}

TEST_F(SettingsTreeTest, PasswordsNeverAppearAndTheirLengthIsHidden) {
  // Passwords of very different lengths are set, so the masked output can be checked for hiding
  // the length.
  p.SrcUserName = "anna";
  p.SrcPassword = "abc";
  p.DestPassword = "a much longer secret";
  p.LogParameters.SmtpLogin = true;
  p.LogParameters.SmtpUserName = "mailer";
  p.LogParameters.SmtpPassword = "smtp-secret-42";
  p.DirAes = true;
  p.DirAesKey = "the-aes-key";
  p.ZipPassword = "zip-secret";
  Fill();
  const QString all = AllText();
  // None of the password or key values may appear anywhere in the rendered text.
  for (const char *secret : {"abc", "a much longer secret", "smtp-secret-42", "the-aes-key", "zip-secret"})
    EXPECT_FALSE(all.contains(secret)) << secret;
  // Login data lives in its own section and adds no lines under Source.
  EXPECT_EQ(Children("Source").size(), 7);
  const int logins = tree.Section(eTreeSection::Logins);
  // The Logins group lists Source and Destination in that order, and each has a user name and a
  // password line.
  ASSERT_EQ(tree.ChildTexts(logins), QStringList({"Source", "Destination"}));
  // The mask is always eight asterisks, for a 3-character password and a 20-character one alike.
  // The destination falls back to the user name "anonymous".
  EXPECT_EQ(tree.ChildTexts(tree.Node(logins).children[0]), QStringList({"User name: anna", "Password: ********"}));
  EXPECT_EQ(tree.ChildTexts(tree.Node(logins).children[1]),
            QStringList({"User name: anonymous", "Password: ********"}));
  // The server line keeps its label even when the server is empty. Port 587 and the TLS lines come
  // from the log defaults.
  EXPECT_EQ(Children("SMTP"), QStringList({"Server: ", "User name: mailer", "Password: ********", "Port: 587", "TLS",
                                           "SSLv23"}));
  p.LogParameters.SmtpCertificateFile = "/etc/pelmar/mail.pem";
  Fill();
  // A trusted certificate file adds one line at the end of the SMTP list.
  EXPECT_EQ(Children("SMTP").last(), "Trusted certificate: /etc/pelmar/mail.pem");
  p.LogParameters.SmtpCertificateFile.clear();
  // The FTP page names TLS and its trusted certificate only when TLS is on.
  const int ftpPage = tree.Section(eTreeSection::DestFtp);
  // This is the line count of the FTP page before TLS or a certificate is involved.
  const qsizetype plainLines = tree.ChildTexts(ftpPage).size();
  p.FtpCertificateFile = "/etc/pelmar/ftp.pem";
  Fill();
  // With TLS off, setting a certificate file changes nothing on the FTP page.
  EXPECT_EQ(tree.ChildTexts(tree.Section(eTreeSection::DestFtp)).size(), plainLines);
  p.FtpTls = true;
  Fill();
  // Turning TLS on appends exactly the TLS line and the certificate line after the earlier lines.
  EXPECT_EQ(tree.ChildTexts(tree.Section(eTreeSection::DestFtp)).mid(plainLines),
            QStringList({"Explicit TLS (FTPS)", "Trusted certificate: /etc/pelmar/ftp.pem"}));
  p.SrcPassword.clear();
  Fill();
  // An empty password shows its label with nothing after it, not the asterisk mask.
  EXPECT_EQ(tree.ChildTexts(tree.Node(tree.Section(eTreeSection::Logins)).children[0])[1], "Password: ");
}

TEST_F(SettingsTreeTest, ChangedProfile) {
  // Changes many profile fields at once; the assertions below check how each change appears in the
  // tree.
  p.SrcDrive = "/media/anna/USB";
  p.SearchDirectories.Add("/Docs/");
  p.SearchDirectories.Add("/Photos/");
  p.DestType = kDestZip;
  p.DestZipName = "Backup.zip";
  p.Variation = kVariationWeekday;
  p.DiskLabel = "%DAYOFWEEK%";
  p.DiskEject = true;
  p.TouchSrc = false;
  p.Attributes = 1 | 4;
  p.ShortenPaths = 2;
  p.PathOffset = "/Docs/";
  p.AgeMode = 1 | 4;
  p.RelativeAge = 1;
  p.SizeMode = true;
  p.Size1Unit = 1;
  p.Size2Unit = 7;
  p.Retry = 1;
  p.ShowExtra = true;
  p.SlowDown = 1500;
  p.Problem2Beep = true;
  p.Problem3Sound = false;
  p.AutoSense1 = true;
  p.AutoShutdown = 2;
  p.BeforeCommands.Add("backup-db --all");
  p.BeforeCommands.Add(QString(), 1);
  p.AfterCommands.Add(QString(), 30);
  p.CopyBufferAuto = false;
  p.CopyBufferSize = 22;
  p.DirZlib = true;
  p.DirAes = true;
  p.DirAesStorage = 1;
  p.DirAesFileName = "/media/key/pelmar.key";
  p.DirAesHash = 0x0123456789ABCDEFull;
  p.ZipMerge = true;
  p.ZipMergeNotLast = true;
  Fill();
  EXPECT_EQ(Children("Source")[0], "Drive: /media/anna/USB");
  EXPECT_EQ(Children("Search directories ..."), QStringList({"/Docs/", "/Photos/"}));
  // A Zip destination adds the archive name as a third child under the type node.
  EXPECT_EQ(Children("Type: Zip archive"), QStringList({"Drive: /", "Directory: /", "Zip archive: Backup.zip"}));
  EXPECT_EQ(Children("Directory: /"), QStringList({"Variation: Day of week"}));
  EXPECT_EQ(Children("Disk ..."), QStringList({"Check label: %DAYOFWEEK%", "Eject afterwards"}));
  // With TouchSrc off, the touch line reports forward-only copying.
  EXPECT_EQ(Children("Scope"), QStringList({"Touch: Destination only (forward)", "Attributes ..."}));
  EXPECT_EQ(Children("Attributes ..."),
            QStringList({"Overwrite/delete read-only files", "Find/overwrite system files"}));
  EXPECT_TRUE(Has("Shorten paths: By this part: /Docs/"));
  // A relative age of 1 with the "more than" bit set prints the cut-off one day before the fixed
  // clock's date.
  EXPECT_EQ(Children("Age"), QStringList({"More than 1 day old (Before Sunday, March 8, 2026)"}));
  EXPECT_EQ(Children("Size"), QStringList({"From 0 kB to 999 MB"}));
  EXPECT_TRUE(Has("On error retry 1 time"));
  // The slow-down delay uses the locale's thousands separator, so 1500 prints as "1,500".
  EXPECT_EQ(Children("Error diagnosis ..."), QStringList({"Show extra information", "Slow down by 1,500 milliseconds"}));
  // Problem2Beep puts the beep under the storage-space problem. Problem3Sound off leaves the
  // "Others" problem with only its report line.
  EXPECT_EQ(Children("Not enough storage space ..."), QStringList({"Report", "Sound: Beep"}));
  EXPECT_EQ(Children("Others ..."), QStringList({"Report"}));
  // The sound file path keeps its environment placeholders unexpanded.
  EXPECT_EQ(Children("No differences found ...")[1], "Sound: File: %PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/No differences found.wav");
  EXPECT_EQ(Children("Run when source and destination are available"), QStringList());
  EXPECT_TRUE(Has("Exit Windows after run: Log off"));
  // An empty command with object 1 prints as a one-second delay; object 30 prints "seconds", in
  // the plural.
  EXPECT_EQ(Children("Before ..."), QStringList({"backup-db --all", "- 1 second delay - "}));
  EXPECT_EQ(Children("After ..."), QStringList({"- 30 seconds delay - "}));
  // CopyBufferSize is an exponent of two, so 22 gives 2^22 bytes, shown as 4 MB.
  EXPECT_TRUE(Has("Copy buffer: 4 MB"));
  EXPECT_EQ(Children("Compress/decompress"), QStringList({"Compression rate: 3  (1=minimum, 3=maximum)"}));
  EXPECT_EQ(Children("File: /media/key/pelmar.key"), QStringList({"Eject disk afterwards"}));
  // The 64-bit hash is printed as 16 hex digits in groups of four.
  EXPECT_TRUE(Has("Hash: 0123 4567 89AB CDEF"));
  EXPECT_EQ(Children("Before: Merge the Zip archive from disks ..."),
            QStringList({"Only if the source may be touched", "Only if it does not exist in the destination",
                         "Eject disks"}));
  // ZipMergeNotLast adds its exception as a child of the eject line. Without ZipSplit the split
  // node is left out entirely.
  EXPECT_EQ(Children("Eject disks"), QStringList({"Except the last one"}));
  EXPECT_FALSE(Has("After: Split the Zip archive to disks ..."));
}

TEST_F(SettingsTreeTest, AgeLines) {
  struct Case {
    std::uint8_t mode;
    std::uint64_t lastRun;
    const char *expected;
  } const cases[] = {
      {3, 0, "Since the last successful run (none so far)"},
      {3 | 4, FileTimeFromFields(QDate(1979, 12, 31)), "Before the last successful run (none so far)"},
      {3, FileTimeFromFields(QDate(2026, 3, 1), QTime(7, 30)),
       "Since the last successful run on Sunday, March 1, 2026 at 7:30 AM"},
      {2, 0, "Since Monday, March 2, 2026"},
      {1, 0, "Not more than 10 days old (Since Friday, February 27, 2026)"},
  };
  // Shared inputs: a relative age of 10 days and an absolute day number. AgeMode picks which of
  // them the line uses. A last run of 0, or one as old as the second case, both print "none so
  // far".
  p.RelativeAge = 10;
  p.AbsoluteAge = DayNumber(QDate(2026, 3, 2));
  for (const Case &c : cases) {
    p.AgeMode = c.mode;
    p.LastSuccessfulRun = c.lastRun;
    Fill();
    // The mode is streamed with the failure message to identify the failing case.
    EXPECT_EQ(Children("Age"), QStringList({c.expected})) << int(c.mode);
  }
}

TEST_F(SettingsTreeTest, LogLimitViewerAndSchedule) {
  p.LogParameters.Limit = true;
  p.LogParameters.LimitValue = 1;
  p.LogParameters.LimitUnit = 2;
  p.LogParameters.ViewerKind = 2;
  // The first entry combines kInactive, two weekdays and 450 minutes, so it prints as not active
  // at 7:30 AM on Mon and Fri. The second is Sunday at minute 0, which prints as 12:00 AM.
  p.Schedule = {kInactive | kMonday | kFriday | 450, kSunday | 0};
  Fill();
  // The limit unit index selects the word after the value, as this and the second check show.
  EXPECT_EQ(Children("Append to existing log ..."), QStringList({"Limit size to 1 day"}));
  EXPECT_EQ(Children("Viewer"), QStringList({"Built-in"}));
  EXPECT_EQ(Children("Scheduler ..."), QStringList({"Not active:   7:30 AM;   Days of week:  Mon  Fri",
                                                    "Active:   12:00 AM;   Days of week:  Sun"}));
  p.LogParameters.LimitValue = 10;
  p.LogParameters.LimitUnit = 0;
  p.LogParameters.ViewerKind = 4;
  p.LogParameters.ViewerProgram = "mousepad";
  p.LogParameters.ViewerSwitches = "--new";
  Fill();
  EXPECT_EQ(Children("Append to existing log ..."), QStringList({"Limit size to 10 runs"}));
  // A viewer of the fourth kind lists the program, then its switches as a separate line.
  EXPECT_EQ(Children("Viewer"), QStringList({"mousepad", "Switches: --new"}));
}

TEST_F(SettingsTreeTest, SlowDownOnlyWithExtraInformation) {
  // The slow-down delay is only printed under "show extra information", so a nonzero delay alone
  // adds nothing.
  p.ShowExtra = false;
  p.SlowDown = 900;
  Fill();
  EXPECT_TRUE(Children("Error diagnosis ...").isEmpty());
  EXPECT_FALSE(AllText().contains("Slow down"));
}

TEST_F(SettingsTreeTest, BatchLayout) {
  // Batch defaults switch the tree to the batch layout. The profile entry's object 1 shows as
  // "Continue on success" under its file.
  p.SetBatchDefaults();
  p.BatchParameters.Profiles.Drives.Add("/");
  p.BatchParameters.Profiles.Directories.Add("/home/anna/Jobs/");
  p.BatchParameters.Profiles.FileNames.Add("Daily.pel", 1);
  p.BatchParameters.OverrideProblems = true;
  p.BatchParameters.Problem3Sound = false;
  p.BatchParameters.AutoExit = true;
  p.BatchParameters.TrayIcon = true;
  p.BatchParameters.Schedule = {kMonday | 60};
  Fill();
  // IndentedLines indents two spaces per level, except the line under the profile file, which uses
  // five. Problem lines under Problems follow the batch problem flags.
  EXPECT_EQ(tree.IndentedLines(), QStringList({"Profiles ...",
                                               "  /home/anna/Jobs/Daily.pel",
                                               "     Continue on success",
                                               "Options",
                                               "  Checks",
                                               "    See individual settings in the profiles",
                                               "  Problems",
                                               "    Override individual settings in the profiles",
                                               "    No differences found ...",
                                               "      Report",
                                               "      Sound",
                                               "    Not enough storage space ...",
                                               "      Report",
                                               "      Sound",
                                               "    Others ...",
                                               "      Report",
                                               "    Interruption on error ...",
                                               "      Report",
                                               "      Sound",
                                               "  Automation ...",
                                               "    Exit Pelmar after run",
                                               "  Miscellaneous ...",
                                               "    Minimize to system tray",
                                               "Scheduler ...",
                                               "  Active:   1:00 AM;   Days of week:  Mon"}));
  // Sections that belong only to a single profile must not resolve in the batch layout.
  for (eTreeSection section : {eTreeSection::Source, eTreeSection::Destination, eTreeSection::General,
                               eTreeSection::DestDirectory, eTreeSection::DestZip, eTreeSection::DestFtp,
                               eTreeSection::Scope, eTreeSection::Logins, eTreeSection::Preview, eTreeSection::Log})
    EXPECT_EQ(tree.Section(section), -1) << int(section);
  // In a batch, Miscellaneous gets a trailing ellipsis, and Checks is a group rather than a page.
  EXPECT_EQ(tree.Node(tree.Section(eTreeSection::Miscellaneous)).text, "Miscellaneous ...");
  EXPECT_EQ(tree.Node(tree.Section(eTreeSection::Checks)).mark, kMarkGroup);
  EXPECT_EQ(tree.Node(tree.Section(eTreeSection::Profiles)).mark, kMarkMain);
}

// Linux has no archive bit: the tree says what the option does here instead of hiding it.
TEST_F(SettingsTreeTest, ClearArchiveBitNamesItsMeaningOnLinux) {
  p.ClearArchiveBit = true;
  Fill();
  EXPECT_EQ(Children(QStringLiteral("Clear archive bit")),
            QStringList({QStringLiteral("Linux has no archive bit: this setting does nothing")}));
  p.ClearArchiveBit = false;
  // A fresh tree is assigned before refilling, so this check starts from an empty tree.
  tree = cSettingsTree();
  Fill();
  EXPECT_FALSE(Has(QStringLiteral("Clear archive bit")));
}

TEST(SettingsTreeTexts, CopyBuffer) {
  // The argument is a power-of-two exponent: 10 gives 1 kB, 19 gives 512 kB, and 30 gives 1 GB.
  // Exponents below 10 and above 30 fall back to the bounded texts.
  const std::pair<int, const char *> cases[] = {{9, "< 1 kB"}, {10, "1 kB"}, {19, "512 kB"}, {20, "1 MB"},
                                                {29, "512 MB"}, {30, "1 GB"}, {31, "> 1 GB"}};
  for (const auto &[exponent, text] : cases) EXPECT_EQ(CopyBufferText(exponent), text) << exponent;
}

}  // namespace
}  // namespace pelmar
