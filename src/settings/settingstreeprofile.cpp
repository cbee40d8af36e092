// The profile layout of the settings tree: source, destination, options with their pages and
// groups. Preview, log and scheduler are in settingstree.cpp.
#include <QDateTime>

#include "platform/clock.h"
#include "platform/filetime.h"
#include "settings/settingstreebuilder.h"

namespace pelmar {
namespace {

// Maps a default-action code of the checks page to its words. Codes outside 0..4 give an empty
// string, so the "Default action: " line then ends right after the colon.
QString ActionWord(std::int32_t value) {
  static const char *const kWords[] = {"Keep newer version", "Forward", "Skip", "Backward", "None"};
  return value >= 0 && value <= 4 ? QLatin1String(kWords[value]) : QLatin1String("");
}

// The word of a value from a table of (value, word) pairs; empty when the value is not listed.
QString WordOf(int value, std::initializer_list<std::pair<int, const char *>> words) {
  // Scans the pairs in order and returns the first match. If a value were listed twice, the
  // earlier word would win; each table in this file lists a value only once.
  for (const auto &[key, word] : words)
    if (key == value) return QLatin1String(word);
  // Callers treat the empty result as nothing to show and skip the line, or leave the line's text
  // without a word.
  return {};
}

// Unlike the other lookups, an unknown unit falls back to "MB" rather than to an empty word, so a
// size bound always carries a unit.
QString SizeUnit(std::int32_t unit) {
  static const char *const kUnits[] = {"B", "kB", "MB", "GB", "TB"};
  return unit >= 0 && unit <= 4 ? QLatin1String(kUnits[unit]) : QLatin1String("MB");
}

// Four groups of four upper-case hexadecimal digits, most significant first.
QString CheckValueText(std::uint64_t value) {
  // Pads the 64-bit value to sixteen base-16 digits with leading zeros and upper-cases them. For
  // 0xABCDEF this gives "0000000000ABCDEF", which the next line splits into "0000 0000 00AB CDEF".
  const QString hex = QStringLiteral("%1").arg(value, 16, 16, QLatin1Char('0')).toUpper();
  return hex.mid(0, 4) + QLatin1Char(' ') + hex.mid(4, 4) + QLatin1Char(' ') + hex.mid(8, 4) + QLatin1Char(' ') +
         hex.mid(12, 4);
}

}  // namespace

// The call order here is the order of the nodes: Source, Destination, Options with its General
// page and the three destination pages, Preview, Log and the scheduler node. Moving a call moves
// its section in both the drawn and the printed tree.
void cTreeBuilder::ProfileLayout() {
  Source();
  Destination();
  // The Options node is made here, before its pages, because each page method adds its own node
  // below this index.
  const int options = Section(-1, eTreeSection::Options, QStringLiteral("Options"), kMarkMain);
  General(options);
  // All three destination pages are written whatever DestType is, so a directory profile still
  // lists its Zip and FTP settings.
  DestinationDirectoryPage(options);
  DestinationZipPage(options);
  DestinationFtpPage(options);
  Preview();
  Log();
  ScheduleNode(p.Schedule);
}

void cTreeBuilder::Source() {
  const int source = Section(-1, eTreeSection::Source, QStringLiteral("Source"), kMarkMain);
  Add(source, QStringLiteral("Drive: ") + p.SrcDrive);
  ListNode(source, QStringLiteral("Search directories ..."), p.SearchDirectories);
  ListNode(source, QStringLiteral("Exclude directories ..."), p.ExcludeDirectories);
  ListNode(source, QStringLiteral("Compare files ..."), p.CompareFiles);
  ListNode(source, QStringLiteral("Enforce files ..."), p.EnforceFiles);
  ListNode(source, QStringLiteral("Delete files ..."), p.DeleteFiles);
  ListNode(source, QStringLiteral("Exclude files ..."), p.ExcludeFiles);
}

void cTreeBuilder::Destination() {
  const int destination = Section(-1, eTreeSection::Destination, QStringLiteral("Destination"), kMarkMain);
  // Stays -1 when DestType is none of the three known kinds. Then no type node, no variation line
  // and no disk node appear, and the Destination heading stands without children.
  int directory = -1;
  if (p.DestType == kDestDirectory || p.DestType == kDestZip) {
    // Directory and Zip archive share the drive and directory lines; only the Zip type adds the
    // archive name beneath them.
    const bool zip = p.DestType == kDestZip;
    const int type = Add(destination, zip ? QStringLiteral("Type: Zip archive") : QStringLiteral("Type: Directory"));
    Add(type, QStringLiteral("Drive: ") + p.DestDrive);
    directory = Add(type, QStringLiteral("Directory: ") + p.DestDirectory);
    if (zip) Add(type, QStringLiteral("Zip archive: ") + p.DestZipName);
  } else if (p.DestType == kDestFtp) {
    const int type = Add(destination, QStringLiteral("Type: FTP Server"));
    Add(type, QStringLiteral("Server: ") + p.DestServer);
    directory = Add(type, QStringLiteral("Directory: ") + p.DestDirectory);
  }
  const QString variation = WordOf(p.Variation, {{0, "Fixed"}, {1, "Calendar date"}, {2, "Day of week"},
                                                 {3, "Even/odd"}, {4, "3 generations"}, {5, "User name"}});
  // The variation hangs below the directory line, not the type line. It needs both a known
  // destination type and a variation code in 0..5; any other code gives an empty word and no line.
  if (directory >= 0 && !variation.isEmpty()) Add(directory, QStringLiteral("Variation: ") + variation);
  // The disk node is listed only for directory and Zip destinations, so an FTP destination shows
  // none of these fields even when they are set.
  if (p.DestType == kDestDirectory || p.DestType == kDestZip) {
    // The heading is added even when none of its three settings is on, so it can stand empty.
    const int disk = Add(destination, QStringLiteral("Disk ..."));
    AddIf(!p.DiskLabel.isEmpty(), disk, QStringLiteral("Check label: ") + p.DiskLabel);
    AddIf(p.DiskFormat, disk, QStringLiteral("Offer formatting"));
    AddIf(p.DiskEject, disk, QStringLiteral("Eject afterwards"));
  }
}

void cTreeBuilder::General(int options) {
  // The twelve groups are added below the General page in the order of these calls. Each one is
  // recorded as its own section.
  const int general = Section(options, eTreeSection::General, QStringLiteral("General"), kMarkPage);
  Scope(general);
  Directories(general);
  AgeSize(general);
  Orphans(general);
  Sorting(general);
  Checks(general);
  Problems(general);
  Events(general);
  Automation(general);
  Logins(general);
  BeforeAfter(general);
  Miscellaneous(general);
}

void cTreeBuilder::Scope(int general) {
  const int scope = Section(general, eTreeSection::Scope, QStringLiteral("Scope"), kMarkGroup);
  // Both flags on take the first branch. With neither flag set, no Touch line is written at all.
  if (p.TouchSrc && p.TouchDest)
    Add(scope, QStringLiteral("Touch: Destination and source (in both directions)"));
  else if (p.TouchSrc)
    Add(scope, QStringLiteral("Touch: Source only (backward)"));
  else if (p.TouchDest)
    Add(scope, QStringLiteral("Touch: Destination only (forward)"));
  // Attributes is a bit set: 1 read-only, 2 hidden, 4 system. A value of 5 lists the read-only and
  // system lines. The heading appears even when no bit is set.
  const int attributes = Add(scope, QStringLiteral("Attributes ..."));
  AddIf(p.Attributes & 1, attributes, QStringLiteral("Overwrite/delete read-only files"));
  AddIf(p.Attributes & 2, attributes, QStringLiteral("Find/overwrite hidden files"));
  AddIf(p.Attributes & 4, attributes, QStringLiteral("Find/overwrite system files"));
}

void cTreeBuilder::Directories(int general) {
  const int directories = Section(general, eTreeSection::Directories, QStringLiteral("Directories"), kMarkGroup);
  // Only the values 0, 1 and 2 give a line, and any other value leaves the group without one. For
  // 2, the stored PathOffset text is appended as it is.
  if (p.ShortenPaths == 0) Add(directories, QStringLiteral("Shorten paths: No"));
  if (p.ShortenPaths == 1) Add(directories, QStringLiteral("Shorten paths: Automatically"));
  if (p.ShortenPaths == 2) Add(directories, QStringLiteral("Shorten paths: By this part: ") + p.PathOffset);
  // Each entry pairs a heading with its source and destination flags. The loop below writes all
  // three headings, each followed only by the sides that are on, so a heading with both flags off
  // stays empty.
  const std::pair<const char *, std::pair<bool, bool>> kPairs[] = {
      {"Create directories as needed ...", {p.CreateSrcDirs, p.CreateDestDirs}},
      {"Delete empty directories ...", {p.DeleteEmptySrcDirs, p.DeleteEmptyDestDirs}},
      {"Create all directories ...", {p.CreateAllSrcDirs, p.CreateAllDestDirs}}};
  for (const auto &[text, sides] : kPairs) {
    const int node = Add(directories, QLatin1String(text));
    AddIf(sides.first, node, QStringLiteral("In the source"));
    AddIf(sides.second, node, QStringLiteral("In the destination"));
  }
  AddIf(p.TransferDirProperties, directories, QStringLiteral("Transfer directory properties"));
}

void cTreeBuilder::AgeSize(int general) {
  const int ageSize = Section(general, eTreeSection::AgeSize, QStringLiteral("Age, Size"), kMarkGroup);
  const int age = Add(ageSize, QStringLiteral("Age"));
  // The Age heading always appears with exactly one line from AgeLine. That line reads "No limit"
  // when the low two bits of AgeMode are 0.
  Add(age, AgeLine());
  // Size lines appear only in size mode. Each bound prints its number with its own unit, for
  // example "From 10 kB to 2 MB".
  if (p.SizeMode) {
    const int size = Add(ageSize, QStringLiteral("Size"));
    Add(size, QStringLiteral("From %1 %2 to %3 %4")
                  .arg(QString::number(p.Size1Value), SizeUnit(p.Size1Unit), QString::number(p.Size2Value),
                       SizeUnit(p.Size2Unit)));
  }
}

// AgeMode packs two things. Bits 0..1 choose the kind of limit (0 none, 1 relative age, 2 absolute
// date, 3 last successful run), and bit 2 chooses "Before" over "Since". So a value of 6 reads as
// an absolute date with "Before".
QString cTreeBuilder::AgeLine() const {
  const bool before = p.AgeMode & 4;
  const QString b = before ? QStringLiteral("Before") : QStringLiteral("Since");
  switch (p.AgeMode & 3) {
    case 1: {
      // In the relative case, bit 2 also flips the age phrase: a set bit reads "More than", a
      // clear one "Not more than".
      const QString m = before ? QStringLiteral("More than") : QStringLiteral("Not more than");
      const QString days = p.RelativeAge == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(p.RelativeAge);
      // The date in brackets is the clock's current date minus RelativeAge days. With RelativeAge
      // 7, the line reads "Not more than 7 days old (Since …)" with the date seven days back in
      // the long format.
      const QDate date = p.Clock->Now().date().addDays(-qint64(p.RelativeAge));
      return QStringLiteral("%1 %2 old (%3 %4)").arg(m, days, b, LongDate(date));
    }
    case 2:
      // AbsoluteAge counts days from the base date built here. A value of 0 shows that date
      // itself, 2 shows the day two later, and negative values land before it.
      return QStringLiteral("%1 %2").arg(b, LongDate(QDate(1899, 12, 30).addDays(p.AbsoluteAge)));
    case 3: {
      // Any stored time earlier than what FileTimeFromFields gives for the start of 1980 is read
      // as no successful run yet.
      if (p.LastSuccessfulRun < FileTimeFromFields(QDate(1980, 1, 1)))
        return QStringLiteral("%1 the last successful run %2").arg(b, QStringLiteral("(none so far)"));
      // Otherwise the file time is split into its fields. The date is shown in the long format and
      // the time in the locale's short format.
      const QDateTime when = FileTimeToFields(p.LastSuccessfulRun);
      const QString on = QStringLiteral("on ") + LongDate(when.date()) + QStringLiteral(" at ") +
                         p.Locale.toString(when.time(), QLocale::ShortFormat);
      return QStringLiteral("%1 the last successful run %2").arg(b, on);
    }
    default:
      return QStringLiteral("No limit");
  }
}

void cTreeBuilder::Orphans(int general) {
  const int orphans = Section(general, eTreeSection::Orphans, QStringLiteral("Orphans"), kMarkGroup);
  // Skips empty words, so an orphan mode missing from its table leaves no line. The three "Touch
  // ..." headings are always written.
  const auto line = [&](int parent, const QString &word) {
    if (!word.isEmpty()) Add(parent, word);
  };
  const int destinationOnly = Add(orphans, QStringLiteral("Touch destination only"));
  // Each mode has its own table of accepted codes. A code outside it, such as 2 for OrphanModeD1,
  // gives no line.
  line(destinationOnly, WordOf(p.OrphanModeD1, {{0, "Source: Forward"}, {1, "Source: Skip"}, {6, "Source: Orphans only"}}));
  line(destinationOnly, WordOf(p.OrphanModeD2, {{1, "Destination: Skip"}, {2, "Destination: Delete"}}));
  const int both = Add(orphans, QStringLiteral("Touch destination and source"));
  line(both, WordOf(p.OrphanModeB, {{1, "Skip"}, {2, "Delete"}, {4, "Forward/backward"}, {5, "Look up in snapshot"},
                                    {6, "Orphans only"}}));
  const int sourceOnly = Add(orphans, QStringLiteral("Touch source only"));
  line(sourceOnly, WordOf(p.OrphanModeS1, {{1, "Destination: Skip"}, {3, "Destination: Backward"},
                                           {6, "Destination: Orphans only"}}));
  line(sourceOnly, WordOf(p.OrphanModeS2, {{1, "Source: Skip"}, {2, "Source: Delete"}}));
  AddIf(p.ListSkip, orphans, QStringLiteral("List files to be skipped"));
  AddIf(p.EnforceBackward, orphans, QStringLiteral("Delete when enforcing"));
}

void cTreeBuilder::Sorting(int general) {
  const int sorting = Section(general, eTreeSection::Sorting, QStringLiteral("Sorting"), kMarkGroup);
  // Sort modes 0..5 read "By path" through "By category". Any other value writes no sort line,
  // while "Reverse order" is still shown if it is set.
  const QString by = WordOf(p.SortMode, {{0, "path"}, {1, "name"}, {2, "type"}, {3, "size"}, {4, "date/time"},
                                         {5, "category"}});
  AddIf(!by.isEmpty(), sorting, QStringLiteral("By ") + by);
  AddIf(p.ReverseOrder, sorting, QStringLiteral("Reverse order"));
}

void cTreeBuilder::Checks(int general) {
  const int checks = Section(general, eTreeSection::Checks, QStringLiteral("Checks"), kMarkGroup);
  // Only a positive hour count is listed, so 0 or a negative value writes nothing.
  AddIf(p.MidnightHours > 0, checks, QStringLiteral("Inquire from midnight until %1 hours").arg(p.MidnightHours));
  // The chained arg calls fill %1 with the threshold and %2 with the count. For example, 50 and
  // 100 give "at least 50 percent of at least 100 files".
  AddIf(p.Percentage, checks,
        QStringLiteral("Report if at least %1 percent of at least %2 files found are to be deleted")
            .arg(p.PercentageThreshold)
            .arg(p.PercentageCount));
  // Both the double-modification and size-difference headings always appear, each with a default
  // action line.
  const int doubles = Add(checks, QStringLiteral("Double modifications"));
  AddIf(p.DoubleModificationsWarn, doubles, QStringLiteral("Expressly report"));
  Add(doubles, QStringLiteral("Default action: ") + ActionWord(p.DoubleModificationsDefault));
  const int sizes = Add(checks, QStringLiteral("Size differences"));
  AddIf(p.SizeDifferencesWarn, sizes, QStringLiteral("Expressly report"));
  AddIf(p.SizeDifferencesCompare, sizes, QStringLiteral("Factor %1").arg(p.SizeDifferencesFactor));
  Add(sizes, QStringLiteral("Default action: ") + ActionWord(p.SizeDifferencesDefault));
  AddIf(p.CompareProperties, checks, QStringLiteral("Compare file properties"));
  AddIf(p.ShowPreview, checks, QStringLiteral("Show preview"));
  AddIf(p.Verify, checks, QStringLiteral("Compare files afterwards (Verify)"));
  // Always written. A value outside 0..2 gives "Show summary: " with nothing after it, because
  // SummaryWord returns an empty string.
  Add(checks, QStringLiteral("Show summary: ") + SummaryWord(p.ShowSummary));
}

void cTreeBuilder::Problems(int general) {
  const int problems = Section(general, eTreeSection::Problems, QStringLiteral("Problems"), kMarkGroup);
  // The file member is a reference, so each entry binds to the profile's own sound-file field
  // rather than to a copy.
  struct cProblem {
    const char *text;
    bool message, sound, beep;
    const QString &file;
  } const kProblems[] = {
      {"No differences found ...", p.Problem1Message, p.Problem1Sound, p.Problem1Beep, p.Problem1File},
      {"Not enough storage space ...", p.Problem2Message, p.Problem2Sound, p.Problem2Beep, p.Problem2File},
      {"Others ...", p.Problem3Message, p.Problem3Sound, p.Problem3Beep, p.Problem3File},
      {"Interruption on error ...", p.Problem4Message, p.Problem4Sound, p.Problem4Beep, p.Problem4File}};
  // Each of the four problem kinds gets a heading. Beneath it comes "Report" if its message flag
  // is set, then whatever SoundLine adds for its sound settings.
  for (const cProblem &problem : kProblems) {
    const int node = Add(problems, QLatin1String(problem.text));
    AddIf(problem.message, node, QStringLiteral("Report"));
    SoundLine(node, problem.sound, problem.beep, problem.file);
  }
  const int diagnosis = Add(problems, QStringLiteral("Error diagnosis ..."));
  // Both lines depend on this one flag. SlowDown is formatted with the object's locale, so digit
  // grouping follows that locale, for example 1,500 in an English locale.
  if (p.ShowExtra) {
    Add(diagnosis, QStringLiteral("Show extra information"));
    Add(diagnosis, QStringLiteral("Slow down by %1 milliseconds").arg(p.Locale.toString(p.SlowDown)));
  }
  const int prevention = Add(problems, QStringLiteral("Error prevention and handling"));
  AddIf(p.MonitorPulse, prevention, QStringLiteral("Monitor pulse"));
  AddIf(p.WakeUp, prevention, QStringLiteral("Wake up before copying"));
  AddIf(p.VerifyErrors, prevention, QStringLiteral("Verify errors"));
  // Only exactly 1 takes the singular; 0 and 2 both read "times".
  Add(prevention, p.Retry == 1 ? QStringLiteral("On error retry 1 time")
                               : QStringLiteral("On error retry %1 times").arg(p.Retry));
}

void cTreeBuilder::Events(int general) {
  const int events = Section(general, eTreeSection::Events, QStringLiteral("Events"), kMarkGroup);
  // Used for the two run events, which have a message besides the sound. The three events below
  // get only a heading and their sound lines.
  const auto runEvent = [&](const char *text, bool sound, bool beep, const QString &soundFile, bool message,
                            const QString &messageFile, bool centered) {
    const int node = Add(events, QLatin1String(text));
    SoundLine(node, sound, beep, soundFile);
    // The message line is made only when the message is on. Its index then serves as the parent of
    // "Centered", so that line nests under the message and never appears without it.
    if (message) AddIf(centered, Add(node, QStringLiteral("Message: ") + messageFile), QStringLiteral("Centered"));
  };
  runEvent("Run started ...", p.Event1Sound, p.Event1Beep, p.Event1File1, p.Event1Message, p.Event1File2,
           p.Event1Centered);
  runEvent("Run finished ...", p.Event2Sound, p.Event2Beep, p.Event2File1, p.Event2Message, p.Event2File2,
           p.Event2Centered);
  SoundLine(Add(events, QStringLiteral("Double modifications ...")), p.Event3Sound, p.Event3Beep, p.Event3File);
  SoundLine(Add(events, QStringLiteral("Size differences ...")), p.Event4Sound, p.Event4Beep, p.Event4File);
  SoundLine(Add(events, QStringLiteral("Preview ...")), p.Event5Sound, p.Event5Beep, p.Event5File);
}

void cTreeBuilder::Automation(int general) {
  const int automation = Section(general, eTreeSection::Automation, QStringLiteral("Automation ..."), kMarkGroup);
  AddIf(p.AutoRun, automation, QStringLiteral("Run after opening"));
  AddIf(p.AutoApp, automation, QStringLiteral("Run when application \"%1\" has finished").arg(p.AppName));
  // The re-arm option is shown only beneath the availability trigger; AutoSense2 set on its own
  // shows nothing.
  if (p.AutoSense1) {
    const int sense = Add(automation, QStringLiteral("Run when source and destination are available"));
    AddIf(p.AutoSense2, sense, QStringLiteral("Arm again when no longer available"));
  }
  AddIf(p.AutoMonitor, automation, QStringLiteral("Run after a change in the source"));
  AddIf(p.AutoHook, automation, QStringLiteral("Hook into Windows's shutdown"));
  AddIf(p.AutoExit, automation, QStringLiteral("Exit Pelmar after run"));
  ShutdownLine(automation, p.AutoShutdown);
}

void cTreeBuilder::Logins(int general) {
  const int logins = Section(general, eTreeSection::Logins, QStringLiteral("Logins"), kMarkGroup);
  // The password is passed along, but per the tree's rule a non-empty one appears only as the
  // fixed mask of asterisks.
  LoginNode(logins, QStringLiteral("Source"), p.SrcUserName, p.SrcPassword);
  LoginNode(logins, QStringLiteral("Destination"), p.DestUserName, p.DestPassword);
}

void cTreeBuilder::BeforeAfter(int general) {
  const int commands = Section(general, eTreeSection::BeforeAfter, QStringLiteral("Before & After"), kMarkGroup);
  CommandsNode(commands, QStringLiteral("Before ..."), p.BeforeCommands);
  CommandsNode(commands, QStringLiteral("After ..."), p.AfterCommands);
}

void cTreeBuilder::Miscellaneous(int general) {
  const int misc = Section(general, eTreeSection::Miscellaneous, QStringLiteral("Miscellaneous"), kMarkGroup);
  const int lists = Add(misc, QStringLiteral("Drive lists ..."));
  AddIf(p.BrowseNetwork, lists, QStringLiteral("Browse network automatically"));
  AddIf(p.DiskInfo, lists, QStringLiteral("Show disk information"));
  const int stamps = Add(misc, QStringLiteral("Date-time stamps"));
  // Only exactly 1 takes the singular form, here and for the daylight-saving line; every other
  // value, 0 included, takes the plural.
  Add(stamps, p.TimeDifference == 1 ? QStringLiteral("Maximum time difference: 1 second")
                                    : QStringLiteral("Maximum time difference: %1 seconds").arg(p.TimeDifference));
  Add(stamps, p.IgnoreDST == 1 ? QStringLiteral("Ignore Daylight Saving Time: 1 hour")
                               : QStringLiteral("Ignore Daylight Saving Time: %1 hours").arg(p.IgnoreDST));
  AddIf(p.UseUTC, stamps, QStringLiteral("Use UTC"));
  AddIf(!p.AlternativeLabel.isEmpty(), misc, QStringLiteral("Alternative label: ") + p.AlternativeLabel);
  AddIf(p.NoDialup, misc, QStringLiteral("Don't run on dial-up connections"));
  AddIf(p.SafeCopy, misc, QStringLiteral("Copy safely"));
  // With automatic sizing on, the stored size is not shown. Otherwise CopyBufferSize is an
  // exponent: 16 means 2^16 = 65536 bytes, and CopyBufferText puts that into words.
  Add(misc, QStringLiteral("Copy buffer: ") +
                (p.CopyBufferAuto ? QStringLiteral("Automatically") : CopyBufferText(p.CopyBufferSize)));
  AddIf(p.TransferPermissions, misc, QStringLiteral("Transfer file permissions"));
  AddIf(p.TransferOwner, misc, QStringLiteral("Transfer file owner"));
  if (p.ClearArchiveBit) {
    // Profiles keep the setting, but the attribute it clears does not exist on this system.
    const int archive = Add(misc, QStringLiteral("Clear archive bit"));
    Add(archive, QStringLiteral("Linux has no archive bit: this setting does nothing"));
  }
  AddIf(p.Recycle, misc, QStringLiteral("Delete files to Recycle bin"));
  AddIf(p.TrayIcon, misc, QStringLiteral("Minimize to system tray"));
  AddIf(p.SyncSounds, misc, QStringLiteral("Always play sounds in full length"));
}

void cTreeBuilder::DestinationDirectoryPage(int options) {
  const int page =
      Section(options, eTreeSection::DestDirectory, QStringLiteral("Destination: Directory ..."), kMarkPage);
  // The compression rate line nests under the switch and appears only when DirZlib is on.
  if (p.DirZlib) {
    const int zlib = Add(page, QStringLiteral("Compress/decompress"));
    Add(zlib, QStringLiteral("Compression rate: %1  (1=minimum, 3=maximum)").arg(p.DirZlibCompression));
  }
  // Without AES nothing more is listed on this page, so all the key details below stay hidden even
  // when they are stored.
  if (!p.DirAes) return;
  const int aes = Add(page, QStringLiteral("Encrypt/decrypt"));
  const QString strength = WordOf(p.DirAesStrength, {{0, "128 bit"}, {1, "192 bit"}, {2, "256 bit"}});
  AddIf(!strength.isEmpty(), aes, QStringLiteral("Strength: ") + strength);
  // The mnemonic is always listed while encryption is on; no key value is written by this method.
  Add(aes, QStringLiteral("Mnemonic: ") + p.DirAesMnemonic);
  const int storage = Add(aes, QStringLiteral("Key storage"));
  // Storage values 0 and 2 are single words. Value 1 names the key file with its two options
  // beneath it, and any other value leaves "Key storage" empty.
  if (p.DirAesStorage == 0) Add(storage, QStringLiteral("Profile"));
  if (p.DirAesStorage == 1) {
    const int file = Add(storage, QStringLiteral("File: ") + p.DirAesFileName);
    AddIf(p.DirAesBinary, file, QStringLiteral("Binary"));
    AddIf(p.DirAesEject, file, QStringLiteral("Eject disk afterwards"));
  }
  if (p.DirAesStorage == 2) Add(storage, QStringLiteral("None"));
  AddIf(p.DirAesShow, aes, QStringLiteral("Show key"));
  // A zero hash counts as absent and gives no line. Any other value is shown as four groups of hex
  // digits, for example "0000 0000 00AB CDEF".
  AddIf(p.DirAesHash != 0, aes, QStringLiteral("Hash: ") + CheckValueText(p.DirAesHash));
  AddIf(!p.DirAesTestFileName.isEmpty(), aes, QStringLiteral("Test file: ") + p.DirAesTestFileName);
}

void cTreeBuilder::DestinationZipPage(int options) {
  const int page = Section(options, eTreeSection::DestZip, QStringLiteral("Destination: Zip"), kMarkPage);
  Add(page, QStringLiteral("Compression rate: %1  (0=none, 9=maximum)").arg(p.ZipCompression));
  // The "Encrypt/decrypt" heading appears whenever ZipEncrypt is on. The AES line appears beneath
  // it only when ZipAesEncryption is also set.
  if (p.ZipEncrypt)
    AddIf(p.ZipAesEncryption, Add(page, QStringLiteral("Encrypt/decrypt")),
          QStringLiteral("AES-256 (readable by 7-Zip, not by unzip 6)"));
  // Mode 2 shows the stored location itself, while modes 0 and 1 show a fixed description. The
  // range test on the next line keeps any other mode from writing a line with an empty word.
  const QString temp = p.ZipTempMode == 2 ? p.ZipTempLocation
                                          : WordOf(p.ZipTempMode, {{0, "Same path as Zip archive"},
                                                                   {1, "System directory for temporary files"}});
  if (p.ZipTempMode >= 0 && p.ZipTempMode <= 2) Add(page, QStringLiteral("Path to build Zip archive in: ") + temp);
  AddIf(p.ZipAddVariation, page, QStringLiteral("Append variation of destination to name of Zip archive"));
  AddIf(p.ZipLogDrops, page, QStringLiteral("Log each file not processed"));
  // The split-and-merge heading and its drive line always appear, even with both merge and split
  // off.
  const int split = Add(page, QStringLiteral("Split and merge"));
  Add(split, QStringLiteral("Drive: ") + p.ZipSplitMergeDrive);
  if (p.ZipMerge) {
    const int merge = Add(split, QStringLiteral("Before: Merge the Zip archive from disks ..."));
    AddIf(p.ZipMergeTouch, merge, QStringLiteral("Only if the source may be touched"));
    AddIf(p.ZipMergeNotExist, merge, QStringLiteral("Only if it does not exist in the destination"));
    // "Except the last one" nests under "Eject disks" and needs both flags; the split part below
    // follows the same pattern.
    if (p.ZipMergeEject)
      AddIf(p.ZipMergeNotLast, Add(merge, QStringLiteral("Eject disks")), QStringLiteral("Except the last one"));
  }
  if (p.ZipSplit) {
    const int after = Add(split, QStringLiteral("After: Split the Zip archive to disks ..."));
    AddIf(p.ZipSplitTouch, after, QStringLiteral("Only if the destination may be touched"));
    AddIf(p.ZipSplitDifferences, after, QStringLiteral("Only if differences were found"));
    AddIf(p.ZipSplitWarn, after, QStringLiteral("Warn if a disk is not empty"));
    if (p.ZipSplitEject)
      AddIf(p.ZipSplitNotLast, Add(after, QStringLiteral("Eject disks")), QStringLiteral("Except the last one"));
    AddIf(p.ZipSplitDelete, after, QStringLiteral("Delete original Zip archive"));
  }
}

void cTreeBuilder::DestinationFtpPage(int options) {
  const int page = Section(options, eTreeSection::DestFtp, QStringLiteral("Destination: FTP"), kMarkPage);
  // Port and time-out are always written as stored numbers.
  Add(page, QStringLiteral("Port: %1").arg(p.FtpPort));
  Add(page, QStringLiteral("Time-out: %1").arg(p.FtpTimeOut));
  const int stamps = Add(page, QStringLiteral("Date-time stamps ..."));
  // "Use list" needs FtpUseList, and "Copy list from/to server" is shown only beneath it;
  // FtpCopyList on its own writes nothing.
  if (p.FtpUseList) AddIf(p.FtpCopyList, Add(stamps, QStringLiteral("Use list")), QStringLiteral("Copy list from/to server"));
  AddIf(p.FtpUseMdtm, stamps, QStringLiteral("Use MDTM"));
  AddIf(p.FtpServerLocal, stamps, QStringLiteral("Server delivers local time"));
  AddIf(p.FtpFixFuture, stamps, QStringLiteral("Fix date from the future"));
  AddIf(p.FtpPassive, page, QStringLiteral("Passive mode"));
  AddIf(p.FtpLogComm, page, QStringLiteral("Log communications"));
  AddIf(p.FtpTls, page, QStringLiteral("Explicit TLS (FTPS)"));
  // The certificate line needs TLS on and a non-empty file name; a file name without TLS is not
  // listed.
  if (p.FtpTls && !p.FtpCertificateFile.isEmpty())
    Add(page, QStringLiteral("Trusted certificate: ") + p.FtpCertificateFile);
}

}  // namespace pelmar
