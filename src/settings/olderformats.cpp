/*
 * Reads the profile and batch files of earlier formats by walking fixed tables of rows. Each row
 * is a setting looked up by name and read by the kind of its field, a mapping function that
 * converts an old encoding onto current fields, a skipped line, or a block marker. ReadOlderFormat
 * picks the table from the first line; ReadProfile and the two batch readers set the defaults, let
 * ReadRows consume the lines in table order, and then bound AutoShutdown. All rows read through
 * one cLineReader, so a row that takes too few or too many lines shifts every row after it.
 */
#include "settings/olderformats.h"

#include <QStringList>
#include <algorithm>
#include <span>

#include "platform/clock.h"
#include "platform/dirsep.h"
#include "settings/linereader.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"

namespace pelmar {
namespace {

// One row of an older format: a setting read by the kind of its field (Name), a row with its
// own mapping (Map), a skipped line (neither), or the marker line of a block (Marker).
using tMapRow = void (*)(cLineReader &, cParameters &);
// The helpers below set at most one of the three pointers, and all three null means a line to
// skip; ReadRows tests Marker first, then Map, then Name.
struct cRow {
  const char *Name = nullptr;
  tMapRow Map = nullptr;
  const char *Marker = nullptr;
};
constexpr cRow Skip() { return {}; }
constexpr cRow Set(const char *name) { return {name, nullptr, nullptr}; }
constexpr cRow Map(tMapRow map) { return {nullptr, map, nullptr}; }
constexpr cRow Block(const char *marker) { return {nullptr, nullptr, marker}; }

// These settings are read through Directory rather than String, and their lists are read with
// directories set.
bool IsDirectorySetting(QStringView name) {
  return name == u"SearchDirectories" || name == u"ExcludeDirectories" || name == u"DestDirectory";
}

// Reads one line (or list) into the setting by the type of its field.
void ReadSetting(cLineReader &r, cParameters &p, const cSettingInfo &info) {
  const bool directory = IsDirectorySetting(info.Name);
  switch (info.Type) {
    case eSettingType::Bool: r.Bool(*SettingField<bool>(p, info)); return;
    case eSettingType::Byte: r.Int(*SettingField<std::uint8_t>(p, info)); return;
    case eSettingType::Int32: r.Int(*SettingField<std::int32_t>(p, info)); return;
    case eSettingType::UInt16: r.Int(*SettingField<std::uint16_t>(p, info)); return;
    // 64-bit settings are read as check-value text, not as a plain number.
    case eSettingType::UInt64: r.CheckValue(*SettingField<std::uint64_t>(p, info)); return;
    case eSettingType::String:
      if (directory)
        r.Directory(*SettingField<QString>(p, info));
      else
        r.String(*SettingField<QString>(p, info));
      return;
    case eSettingType::StringList: r.List(*SettingField<TMyTntStringList>(p, info), directory); return;
    case eSettingType::IntList: r.IntList(*SettingField<QList<std::int32_t>>(p, info)); return;
  }
}

// Reads the rows in order. A block whose marker line does not match is passed over up to the
// next marker (the line stays consumed), as in the current format.
void ReadRows(cLineReader &r, cParameters &p, std::span<const cRow> rows, eSettingGroup group) {
  // Set by each marker row, so rows after a non-matching marker are passed over without reading
  // any line, up to the next Block entry of the table.
  bool skipping = false;
  for (const cRow &row : rows) {
    if (row.Marker) {
      skipping = !r.Block(QString::fromLatin1(row.Marker));
      continue;
    }
    if (skipping) continue;
    if (row.Map) {
      row.Map(r, p);
    } else if (!row.Name) {
      r.Skip();
    } else {
      const QString name = QString::fromLatin1(row.Name);
      // Batch rows are looked up in the batch group, profile rows through FindProfileSetting; a
      // name the registry lacks still consumes its line through Skip, so the later rows stay
      // aligned.
      const cSettingInfo *info = group == eSettingGroup::Batch ? FindSetting(name, group)
                                                               : FindProfileSetting(name);
      Q_ASSERT(info);
      if (info)
        ReadSetting(r, p, *info);
      else
        r.Skip();
    }
  }
}

// Returns whatever r.Int leaves in the value, which starts as def.
std::int32_t NextInt(cLineReader &r, std::int32_t def = 0) {
  std::int32_t value = def;
  r.Int(value);
  return value;
}

// ----- mappings shared by the profile formats -----

void ProblemFlags(cLineReader &r, cParameters &p) {
  QString line;
  if (!r.Next(line)) return;
  const std::int32_t flags = cLineReader::ToInt(line);
  // Bit n of the number sets the n-th switch: 5 (binary 101) turns on Problem1Message and
  // Problem2Message and clears the other six.
  bool *targets[] = {&p.Problem1Message, &p.Problem1Sound, &p.Problem2Message, &p.Problem2Sound,
                     &p.Problem3Message, &p.Problem3Sound, &p.Problem4Message, &p.Problem4Sound};
  for (int bit = 0; bit < 8; ++bit) *targets[bit] = flags & (1 << bit);
}

void BeepAtEnd(cLineReader &r, cParameters &p) {
  // Only a non-zero value changes anything; zero leaves both sound switches as they were.
  if (NextInt(r) != 0) p.Event2Sound = p.Event2Beep = true;
}

void SizeFactor(cLineReader &r, cParameters &p) {
  QString line;
  if (!r.Next(line)) return;
  p.SizeDifferencesFactor = cLineReader::ToInt(line);
  // A factor of 0 or 1 turns comparing off; 5 stores 5 and turns it on.
  p.SizeDifferencesCompare = p.SizeDifferencesFactor > 1;
}

void ViewersWhenOne(cLineReader &r, cParameters &p) {
  QString line;
  // The trimmed text is compared with "1", so " 1 " counts but "01" does not.
  if (r.Next(line) && line.trimmed() == u"1") p.LogParameters.Viewer1 = p.LogParameters.Viewer2 = true;
}

void ViewersWhenNotZero(cLineReader &r, cParameters &p) {
  if (NextInt(r) != 0) p.LogParameters.Viewer1 = p.LogParameters.Viewer2 = true;
}

void IgnoreDstWhenNotZero(cLineReader &r, cParameters &p) {
  // Non-zero sets IgnoreDST to 1; zero keeps the default.
  if (NextInt(r) != 0) p.IgnoreDST = 1;
}

void PreviewAboveZero(cLineReader &r, cParameters &p) {
  QString line;
  if (r.Next(line)) p.ShowPreview = cLineReader::ToInt(line) > 0;
}

void OneLineWhenOne(cLineReader &r, cParameters &p) {
  QString line;
  if (r.Next(line)) p.PreviewParameters.OneLine = cLineReader::ToInt(line) == 1;
}

void ShortenPathsOld(cLineReader &r, cParameters &p) {
  QString line;
  if (!r.Next(line)) return;
  const std::int32_t value = cLineReader::ToInt(line);
  // Old values 0 and 2 give 1; every other value, 1 or 3 for instance, gives 0.
  p.ShortenPaths = value == 0 || value == 2 ? 1 : 0;
}

// 0 forward only, 1 both ways, 2 backward only.
void Direction(cLineReader &r, cParameters &p) {
  QString line;
  if (!r.Next(line)) return;
  const std::int32_t value = cLineReader::ToInt(line);
  // Traced: 0 gives TouchSrc false and TouchDest true, 1 gives both true, 2 gives TouchSrc true
  // and TouchDest false; a negative value acts as 0 and anything above 2 as 2.
  p.TouchSrc = value > 0;
  p.TouchDest = value < 2;
}

void Orphans(cLineReader &r, cParameters &p) {
  QString line;
  // Five lines, each read only while lines remain. D1 is 1 only for 1, else 0. D2 and S2 are 2
  // only for 2, else 1. B keeps 1 or 2 and turns anything else into 4. S1 is 1 for 1, else 3.
  if (r.Next(line)) p.OrphanModeD1 = cLineReader::ToInt(line) == 1 ? 1 : 0;
  if (r.Next(line)) p.OrphanModeD2 = cLineReader::ToInt(line) == 2 ? 2 : 1;
  if (r.Next(line)) {
    const std::int32_t value = cLineReader::ToInt(line);
    p.OrphanModeB = value == 2 ? 2 : value == 1 ? 1 : 4;
  }
  if (r.Next(line)) p.OrphanModeS1 = cLineReader::ToInt(line) == 1 ? 1 : 3;
  if (r.Next(line)) p.OrphanModeS2 = cLineReader::ToInt(line) == 2 ? 2 : 1;
}

// ----- directory lists with drive letters (3.00 and the oldest format) -----

// The bullet that ended a wildcard directory in the oldest format: U+0095 as stored in UTF-16,
// U+2022 when the ANSI byte 0x95 was read through Windows-1252.
bool IsOldWildcard(QChar c) { return c == QChar(0x0095) || c == QChar(0x2022); }

// Header line, count and entries; each entry loses its drive (the first two characters) and
// turns into the directory form. `srcDrive` (when given) receives the upper-cased drive of the
// first entry; `wildcards` turns a final bullet into "*".
void DriveList(cLineReader &r, TMyTntStringList &list, QString *srcDrive, bool wildcards) {
  // The header line above the list is read and dropped.
  r.Skip();
  TMyTntStringList raw;
  r.List(raw);
  list.Clear();
  for (int i = 0; i < raw.Count(); ++i) {
    QString entry = raw[i];
    // Only the first entry, and only when it is not empty, sets the drive: "c:\data" gives "C:".
    if (i == 0 && srcDrive && !entry.isEmpty()) *srcDrive = entry.left(2).toUpper();
    // The first two characters go whatever they are, and the foreign separators of the rest become
    // kDirSep.
    entry = entry.mid(2).replace(QChar(kForeignDirSep), QChar(kDirSep));
    // Only the last character is checked: "\work" followed by U+2022 becomes "\work*".
    if (wildcards && !entry.isEmpty() && IsOldWildcard(entry.back())) entry.back() = u'*';
    list.Add(entry);
  }
}

void SearchDirs3(cLineReader &r, cParameters &p) { DriveList(r, p.SearchDirectories, &p.SrcDrive, false); }
void ExcludeDirs3(cLineReader &r, cParameters &p) { DriveList(r, p.ExcludeDirectories, nullptr, false); }
void SearchDirsOldest(cLineReader &r, cParameters &p) { DriveList(r, p.SearchDirectories, &p.SrcDrive, true); }
void ExcludeDirsOldest(cLineReader &r, cParameters &p) { DriveList(r, p.ExcludeDirectories, nullptr, true); }
// Reads and drops one line; used where a header line precedes a list that the next row reads.
void Header(cLineReader &r, cParameters &) { r.Skip(); }

// ----- the oldest format -----

void AgeOldest(cLineReader &r, cParameters &p) {
  QString line;
  if (r.Next(line)) {
    const std::int32_t age = cLineReader::ToInt(line);
    // An age of 32767 selects AgeMode 0 and leaves RelativeAge at its default; any other number
    // selects AgeMode 1 and is stored as RelativeAge.
    if (age == 32767) {
      p.AgeMode = 0;
    } else {
      p.AgeMode = 1;
      p.RelativeAge = age;
    }
  }
  // AbsoluteAge is set from p.Clock even when no line was left, so p.Clock must be set before this
  // format is read.
  p.AbsoluteAge = DayNumber(p.Clock->Now().date());
}

void DirectoriesOldest(cLineReader &r, cParameters &p) {
  QString line;
  if (!r.Next(line)) return;
  const std::int32_t bits = cLineReader::ToInt(line);
  // Bit 0 sets both create switches and bit 1 both delete-empty switches: 3 sets all four, 0
  // clears all four.
  p.CreateSrcDirs = p.CreateDestDirs = bits & 1;
  p.DeleteEmptySrcDirs = p.DeleteEmptyDestDirs = bits & 2;
}

void SizeDifferencesOldest(cLineReader &r, cParameters &p) {
  QString line;
  if (!r.Next(line)) return;
  p.SizeDifferencesCompare = cLineReader::ToInt(line) != 0;
  // The old line held only on or off; on uses a factor of 5, off keeps the default factor.
  if (p.SizeDifferencesCompare) p.SizeDifferencesFactor = 5;
}

void DirectionOldest(cLineReader &r, cParameters &p) {
  // At the end of the file neither Direction nor the clearing below runs, so the delete-empty
  // switches keep what DirectoriesOldest set, whatever the default direction.
  if (r.AtEnd()) return;
  Direction(r, p);
  // Empty directories are deleted only on a side that is touched: direction 0 clears
  // DeleteEmptySrcDirs, direction 2 clears DeleteEmptyDestDirs.
  if (!p.TouchSrc) p.DeleteEmptySrcDirs = false;
  if (!p.TouchDest) p.DeleteEmptyDestDirs = false;
}

void FlagsOldest(cLineReader &r, cParameters &p) {
  QString line;
  if (!r.Next(line)) return;
  const std::int32_t flags = cLineReader::ToInt(line);
  // Bit 0 sets the four other modes to 1. Without it, bit 1 gives 2 to D2, S2 and B; with neither
  // bit they get 1, 1 and 4, and S1 gets 3. Bits 2, 3 and 4 add attribute bits 2, 4 and 1, so
  // flags 20 add 2|1 = 3 to Attributes and give D2 1, B 4, S1 3.
  p.OrphanModeD1 = 0;
  if (flags & 1) {
    p.OrphanModeD2 = p.OrphanModeB = p.OrphanModeS1 = p.OrphanModeS2 = 1;
  } else {
    p.OrphanModeD2 = p.OrphanModeS2 = flags & 2 ? 2 : 1;
    p.OrphanModeB = flags & 2 ? 2 : 4;
    p.OrphanModeS1 = 3;
  }
  if (flags & 4) p.Attributes |= 2;
  if (flags & 8) p.Attributes |= 4;
  if (flags & 16) p.Attributes |= 1;
}

// ----- the tables -----

const cRow k45ProfileRows[] = {
    Set("SrcDrive"), Skip(), Set("SearchDirectories"), Skip(), Set("ExcludeDirectories"), Skip(),
    Set("CompareFiles"), Skip(), Set("EnforceFiles"), Skip(), Set("DeleteFiles"), Skip(),
    Set("ExcludeFiles"),
    Set("DestDrive"), Set("DestDirectory"), Set("Variation"), Skip(),
    Set("TouchSrc"), Set("TouchDest"), Set("Attributes"), Set("ShortenPaths"),
    Set("CreateSrcDirs"), Set("CreateDestDirs"), Set("DeleteEmptySrcDirs"), Set("DeleteEmptyDestDirs"),
    Set("TransferDirProperties"), Set("AgeMode"), Set("RelativeAge"), Set("AbsoluteAge"),
    Set("OrphanModeD1"), Set("OrphanModeD2"), Set("OrphanModeB"), Set("OrphanModeS1"),
    Set("OrphanModeS2"), Set("ListSkip"), Set("EnforceBackward"), Set("SortMode"), Set("ReverseOrder"),
    Set("ShowPreview"), Map(SizeFactor),
    Set("BrowseNetwork"), Set("DiskInfo"), Skip(), Set("TimeDifference"), Set("UseUTC"),
    Map(ProblemFlags),
    Set("AutoRun"), Map(BeepAtEnd), Set("AutoExit"), Set("AutoShutdown"), Set("AutoHook"),
    Set("OptionsPage"), Set("OpenFolders"), Set("OneLine"), Set("FilterSizeDifferences"),
    Set("FilterDoubleModifications"),
    Set("Block1System"), Set("Block1Color"), Set("Block2System"), Set("Block2Color"),
    Set("ForwardSystem"), Set("ForwardColor"), Set("SkipSystem"), Set("SkipColor"),
    Set("DeleteSystem"), Set("DeleteColor"), Set("BackwardSystem"), Set("BackwardColor"),
    Set("ForcePaths"),
    Set("Active"), Set("FileName"), Set("Stamp"), Set("Processed"), Set("Daily"), Set("Append"),
    Set("NoNormal"),
    Map(ViewersWhenOne),
    Set("ViewerKind"), Set("ViewerProgram"), Set("ViewerSwitches"),
    Set("Schedule"),
    Block("Pelmar 4.03 Extra Data"),
    Skip(), Set("CreateAllSrcDirs"), Set("CreateAllDestDirs"), Skip(), Set("TrayIcon"),
    Block("Pelmar 4.20 Extra Data"),
    Set("DiskLabel"), Set("DiskFormat"), Set("DiskEject"),
    Block("Pelmar 5.01 Extra Data"),
    Set("TransferPermissions"), Set("MidnightHours"), Set("CompareProperties"),
    Set("FilterDifferentProperties"),
    Block("Pelmar 5.02 Extra Data"),
    Set("FontName"), Set("FontSize"), Set("Recycle"), Set("Verify"), Map(IgnoreDstWhenNotZero),
    Set("AutoSense1"),
    Block("Pelmar 5.03 Extra Data"),
    Set("AutoApp"), Set("AppName"), Skip(), Set("TransferOwner"),
    Set("Viewer1"), Set("Email1"), Set("Printer1"), Set("Viewer2"), Set("Email2"), Set("Printer2"),
    Set("SenderName"), Set("SenderAddress"), Set("Recipient1Name"), Set("Recipient1Address"),
    Set("Recipient2Name"), Set("Recipient2Address"), Set("Recipient3Name"), Set("Recipient3Address"),
    Set("Subject"), Set("SmtpServer"), Skip(), Set("PrinterName"), Set("PrinterFontName"),
    Set("PrinterFontSize"),
    Block("Pelmar 5.04 Extra Data"),
    Set("AutoSense2"),
};

// Directory lists come first, each read by DriveList as header, count and entries; each
// Map(Header) then drops the header line before the file list that follows it.
const cRow k300ProfileRows[] = {
    Map(SearchDirs3), Map(ExcludeDirs3),
    Map(Header), Set("CompareFiles"), Map(Header), Set("ExcludeFiles"),
    Skip(), Set("Variation"), Map(PreviewAboveZero), Set("SortMode"), Set("ReverseOrder"),
    Map(ShortenPathsOld),
    Set("Attributes"),
    Map(Direction),
    Set("AgeMode"), Set("RelativeAge"), Set("AbsoluteAge"),
    Map(Orphans),
    Map(ProblemFlags), Set("AutoRun"), Set("AutoExit"), Set("AutoShutdown"), Map(BeepAtEnd),
    Set("CreateSrcDirs"), Set("CreateDestDirs"), Set("DeleteEmptySrcDirs"), Set("DeleteEmptyDestDirs"),
    Map(SizeFactor),
    Set("Active"), Set("Stamp"), Set("Processed"), Set("FileName"), Set("Append"),
    Map(ViewersWhenNotZero),
    Map(OneLineWhenOne), Set("FilterSizeDifferences"), Set("FilterDoubleModifications"),
    Set("Block1Color"), Set("Block2Color"),
};

// The first line, already read by the dispatch, is the skipped row that opens this format.
const cRow kOldestProfileRows[] = {
    Set("Variation"), Map(PreviewAboveZero), Set("SortMode"),
    Map(ShortenPathsOld),
    Map(AgeOldest),
    Map(DirectoriesOldest),
    Map(SizeDifferencesOldest),
    Map(DirectionOldest),
    Map(FlagsOldest),
    Map(SearchDirsOldest),
    Map(ExcludeDirsOldest),
    Map(Header), Set("CompareFiles"), Map(Header), Set("ExcludeFiles"),
};

// ----- batch files -----

void BatchProblemFlags(cLineReader &r, cParameters &p) {
  QString line;
  if (!r.Next(line)) return;
  const std::int32_t flags = cLineReader::ToInt(line);
  cBatchParameters &b = p.BatchParameters;
  bool *targets[] = {&b.Problem1Message, &b.Problem1Sound, &b.Problem2Message, &b.Problem2Sound,
                     &b.Problem3Message, &b.Problem3Sound, &b.Problem4Message, &b.Problem4Sound};
  for (int bit = 0; bit < 8; ++bit) *targets[bit] = flags & (1 << bit);
}

void ContinueConditions(cLineReader &r, cParameters &p) {
  TMyTntStringList &names = p.BatchParameters.Profiles.FileNames;
  // One number per profile already added by Read45Batch, stored as that entry's object; reading
  // stops at the end of the file, so profiles without a number keep the 0 from AddBatchEntry.
  for (int i = 0; i < names.Count() && !r.AtEnd(); ++i) names.SetObject(i, NextInt(r));
}

// The profile list itself is read by Read45Batch before these rows.
const cRow k45BatchRows[] = {
    Map(BatchProblemFlags),
    Set("AutoRun"), Skip(), Set("AutoExit"), Set("AutoShutdown"), Set("AutoHook"),
    Skip(), Set("Schedule"),
    Block("Pelmar 4.03 Extra Data"), Set("TrayIcon"),
    Block("Pelmar 5.02 Extra Data"), Set("OverrideProblems"),
    Block("Pelmar 5.03 Extra Data"), Map(ContinueConditions),
};

// Unlike the 4.x batch, this format puts the profile paths after the rows, one per line.
const cRow k300BatchRows[] = {
    Map(BatchProblemFlags), Set("AutoRun"), Set("AutoExit"), Set("AutoShutdown"), Skip(), Skip(),
};

void AddBatchEntry(cBatchProfiles &profiles, const QString &path) {
  QString drive, directory, name;
  // The three lists grow together, so index i of Drives, Directories and FileNames describes the
  // same profile, whose object starts at 0.
  SplitOlderProfilePath(path, drive, directory, name);
  profiles.Drives.Add(drive);
  profiles.Directories.Add(directory);
  profiles.FileNames.Add(name, 0);
}

std::uint8_t Read45Batch(cLineReader &r, cParameters &p) {
  p.SetBatchDefaults();
  QString line;
  if (r.Next(line)) {
    // The count line bounds the entries; a count of 0 or less reads none, and a file that ends
    // early reads fewer.
    for (std::int32_t count = cLineReader::ToInt(line); count > 0 && r.Next(line); --count)
      AddBatchEntry(p.BatchParameters.Profiles, line);
  }
  ReadRows(r, p, k45BatchRows, eSettingGroup::Batch);
  // Shutdown modes above 3 are brought down to 3 once the rows are read.
  p.BatchParameters.AutoShutdown = std::min(p.BatchParameters.AutoShutdown, 3);
  return kFileBatch;
}

std::uint8_t Read300Batch(cLineReader &r, cParameters &p) {
  p.SetBatchDefaults();
  ReadRows(r, p, k300BatchRows, eSettingGroup::Batch);
  p.BatchParameters.AutoShutdown = std::min(p.BatchParameters.AutoShutdown, 3);
  QString line;
  // Every remaining non-blank line is taken as a profile path; blank ones are passed over.
  while (r.Next(line))
    if (!line.trimmed().isEmpty()) AddBatchEntry(p.BatchParameters.Profiles, line);
  return kFileBatch;
}

std::uint8_t ReadProfile(cLineReader &r, cParameters &p, std::span<const cRow> rows) {
  p.SetProfileDefaults();
  ReadRows(r, p, rows, eSettingGroup::Profile);
  if (p.AutoShutdown > 3) p.AutoShutdown = 3;
  if (p.LogParameters.ViewerKind == 2) p.LogParameters.ViewerKind = 0;
  return kFileProfile;
}

}  // namespace

bool IsOlderFormatLine(const QString &firstLine) {
  // The whole line must match exactly and case-sensitively; leading or trailing blanks make it
  // fail.
  static const QStringList kLines = {
      QStringLiteral("Pelmar 4.00 Workfile"),   QStringLiteral("Pelmar 4.1 Profile"),
      QStringLiteral("Pelmar 4.2 Profile"),     QStringLiteral("Pelmar 5.0 Profile"),
      QStringLiteral("Pelmar 4.00 Batch File"), QStringLiteral("Pelmar 5.00 Batch File"),
      QStringLiteral("Pelmar 3.00 Workfile"),   QStringLiteral("Pelmar 3.00 Batch File"),
      QStringLiteral("0"),                      QStringLiteral("1"),
      QStringLiteral("11")};
  return kLines.contains(firstLine);
}

void SplitOlderProfilePath(const QString &path, QString &drive, QString &directory, QString &name) {
  drive.clear();
  qsizetype rest = 0;
  // A UNC path: "\\srv\share\dir\p.prf" gives drive "\\srv\share". With no separator after the
  // share name, or none after the server, the whole path becomes the drive.
  if (path.startsWith(QLatin1String("\\\\"))) {
    // "\\server\share": up to the separator after the share name.
    const qsizetype server = path.indexOf(u'\\', 2);
    const qsizetype share = server < 0 ? -1 : path.indexOf(u'\\', server + 1);
    rest = share < 0 ? path.size() : share;
  } else if (path.size() >= 2 && path[1] == u':' && path[0].isLetter()) {
    rest = 2;
  }
  drive = path.left(rest);
  const QString tail = path.mid(rest);
  // The last separator of either kind; with none, last is -1, so the directory is empty and the
  // whole tail is the name.
  const qsizetype last = std::max(tail.lastIndexOf(u'\\'), tail.lastIndexOf(u'/'));
  directory = tail.left(last + 1).replace(QChar(kForeignDirSep), QChar(kDirSep));
  name = tail.mid(last + 1);
}

std::uint8_t ReadOlderFormat(cLineReader &reader, const QString &firstLine, cParameters &p) {
  // The 4.x and 5.0 profiles share one table; the rows behind each block marker are read only when
  // that marker line matches, otherwise they keep the defaults.
  if (firstLine == u"Pelmar 4.00 Workfile" || firstLine == u"Pelmar 4.1 Profile" ||
      firstLine == u"Pelmar 4.2 Profile" || firstLine == u"Pelmar 5.0 Profile")
    return ReadProfile(reader, p, k45ProfileRows);
  if (firstLine == u"Pelmar 4.00 Batch File" || firstLine == u"Pelmar 5.00 Batch File")
    return Read45Batch(reader, p);
  if (firstLine == u"Pelmar 3.00 Workfile") return ReadProfile(reader, p, k300ProfileRows);
  if (firstLine == u"Pelmar 3.00 Batch File") return Read300Batch(reader, p);
  // This format has no name line; its first line is a number, already consumed by the caller.
  if (firstLine == u"0" || firstLine == u"1" || firstLine == u"11")
    return ReadProfile(reader, p, kOldestProfileRows);
  // IsOlderFormatLine accepts the same eleven lines that are dispatched above, so this is reached
  // only for a first line it rejects.
  return kFileUnknown;
}

}  // namespace pelmar
