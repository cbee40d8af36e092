// The order of the rows, checked against the format's table written out independently of the
// reader and writer (which share one row list, so a round trip alone cannot catch a row in the
// wrong place).
#include <gtest/gtest.h>

#include "formatrandom.h"
#include "settings/batchformat.h"
#include "settings/linewriter.h"
#include "settings/passwordscramble.h"
#include "settings/profileformat.h"

namespace pelmar {
namespace {

// "=text" is a fixed line; any other token names a setting.
const char *const kProfileTable[] = {
    "=Pelmar 6 Profile", "SrcDrive", "=Search directories:", "SearchDirectories",
    "=Exclude directories:", "ExcludeDirectories", "=Compare files:", "CompareFiles",
    "=Enforce files:", "EnforceFiles", "=Delete files:", "DeleteFiles", "=Exclude files:",
    "ExcludeFiles", "DestType", "DestDrive", "DestDirectory", "DestZipName", "DestServer",
    "Variation", "=0", "DiskLabel", "DiskFormat", "DiskEject", "TouchSrc", "TouchDest",
    "Attributes", "ShortenPaths", "PathOffset", "CreateSrcDirs", "CreateDestDirs",
    "DeleteEmptySrcDirs", "DeleteEmptyDestDirs", "CreateAllSrcDirs", "CreateAllDestDirs",
    "TransferDirProperties", "AgeMode", "RelativeAge", "AbsoluteAge", "OrphanModeD1",
    "OrphanModeD2", "OrphanModeB", "OrphanModeS1", "OrphanModeS2", "ListSkip", "EnforceBackward",
    "SortMode", "ReverseOrder", "MidnightHours", "Percentage", "PercentageThreshold",
    "PercentageCount", "DoubleModificationsWarn", "DoubleModificationsDefault",
    "SizeDifferencesWarn", "SizeDifferencesCompare", "SizeDifferencesFactor",
    "SizeDifferencesDefault", "CompareProperties", "ShowPreview", "Verify", "ZipCompression",
    "ZipEncrypt", "ZipPassword", "ZipTempMode", "ZipTempLocation", "ZipAddVariation", "FtpPort",
    "FtpTimeOut", "=", "=", "FtpUseList", "FtpUseMdtm", "FtpServerLocal", "FtpLogComm",
    "Problem1Message", "Problem1Sound", "Problem1Beep", "Problem1File", "Problem2Message",
    "Problem2Sound", "Problem2Beep", "Problem2File", "Problem3Message", "Problem3Sound",
    "Problem3Beep", "Problem3File", "Problem4Message", "Problem4Sound", "Problem4Beep",
    "Problem4File", "Event1Sound", "Event1Beep", "Event1File1", "Event1Message", "Event1Centered",
    "Event1File2", "Event2Sound", "Event2Beep", "Event2File1", "Event2Message", "Event2Centered",
    "Event2File2", "Event3Sound", "Event3Beep", "Event3File", "Event4Sound", "Event4Beep",
    "Event4File", "Event5Sound", "Event5Beep", "Event5File", "AutoRun", "AutoApp", "AppName",
    "AutoSense1", "AutoSense2", "AutoHook", "AutoExit", "AutoShutdown", "BeforeCommands",
    "AfterCommands", "BrowseNetwork", "DiskInfo", "TimeDifference", "IgnoreDST", "UseUTC", "=1",
    "TransferPermissions", "TransferOwner", "Recycle", "TrayIcon", "SyncSounds", "OptionsPage",
    "OpenFolders", "OneLine", "FilterDoubleModifications", "FilterSizeDifferences",
    "FilterDifferentProperties", "FilterForward", "FilterSkip", "FilterDelete", "FilterBackward",
    "Block1System", "Block1Color", "Block2System", "Block2Color", "ForwardSystem", "ForwardColor",
    "SkipSystem", "SkipColor", "DeleteSystem", "DeleteColor", "BackwardSystem", "BackwardColor",
    "ForcePaths", "FontName", "FontSize", "Active", "FileName", "Stamp", "Processed", "Daily",
    "Append", "NoNormal", "Viewer1", "Email1", "Printer1", "Viewer2", "Email2", "Printer2",
    "ViewerKind", "ViewerProgram", "ViewerSwitches", "SenderName", "SenderAddress",
    "Recipient1Name", "Recipient1Address", "Recipient2Name", "Recipient2Address",
    "Recipient3Name", "Recipient3Address", "Subject", "SmtpServer", "=0", "PrinterName",
    "PrinterFontName", "PrinterFontSize", "Schedule", "=Pelmar 6.1 Extra Data", "=0",
    "=Pelmar 6.2 Extra Data", "ShowSummary", "FtpFixFuture", "ShowExtra", "SlowDown", "WakeUp",
    "=1", "VerifyErrors", "Retry", "Search", "=Pelmar 6.3 Extra Data", "FtpPassive",
    "AutoMonitor", "ZipSplitMergeDrive", "ZipMerge", "ZipMergeTouch", "ZipMergeNotExist",
    "ZipMergeEject", "ZipMergeNotLast", "ZipSplit", "ZipSplitTouch", "ZipSplitDifferences",
    "ZipSplitWarn", "ZipSplitEject", "ZipSplitNotLast", "ZipSplitDelete",
    "=Pelmar 6.4 Extra Data", "SrcUserName", "SrcPassword", "DestUserName", "DestPassword",
    "AlternativeLabel", "DirZlib", "DirZlibCompression", "DirAes", "DirAesStrength",
    "DirAesMnemonic", "DirAesStorage", "DirAesKey", "DirAesFileName", "DirAesBinary",
    "DirAesEject", "Limit", "LimitValue", "LimitUnit", "SafeCopy", "FtpCopyList",
    "=Pelmar 6.5 Extra Data", "CopyBufferAuto", "CopyBufferSize", "=Pelmar 6.6 Extra Data",
    "Abridge", "=Pelmar 6.7 Extra Data", "DirAesShow", "DirAesTestFileName", "SmtpLogin",
    "SmtpUserName", "SmtpPassword", "ZipLogDrops", "=Pelmar 6.7a Extra Data", "NoDialup",
    "SizeMode", "Size1Value", "Size1Unit", "Size2Value", "Size2Unit", "DirAesHash",
    "MonitorPulse", "=Pelmar 6.8 Extra Data", "FilterPathTooLong", "SmtpPort", "SmtpTls",
    "SmtpTlsMethod", "ClearArchiveBit", "=Pelmar 6 Mail Trust Data", "SmtpCertificateFile",
    "=Pelmar 6 FTP Trust Data", "FtpTls", "FtpCertificateFile",
    "=Pelmar 6 Zip Aes Data", "ZipAesEncryption"};

// The lines one setting is stored as, by its type in the registry.
void AppendStored(QStringList &out, const cParameters &p, const cSettingInfo &info) {
  // SettingValue reads the setting through the registry as a QVariant. The switch then rebuilds
  // the lines from the type alone, without the writer's row code, so a row the writer emits in the
  // wrong form or place shows up as a mismatch.
  const QVariant value = SettingValue(p, info);
  switch (info.Type) {
    // A Bool is always exactly one line, "1" or "0".
    case eSettingType::Bool: out << (value.toBool() ? "1" : "0"); return;
    // UInt64 values use the check-value text. In the settings-file tests, 0xFEDCBA9876543210
    // becomes "FEDC BA98 7654 3210".
    case eSettingType::UInt64: out << cLineWriter::CheckValueText(value.toULongLong()); return;
    case eSettingType::String:
      // Secret strings are stored as five-digit groups, one per code unit, so "ab" becomes
      // "0017000254". Other strings are stored as their text.
      out << (info.Secret() ? ScrambleToDigits(value.toString()) : value.toString());
      return;
    case eSettingType::StringList: {
      // The list is taken as the field itself rather than the QVariant, because command rows also
      // need each entry's object, which only Objects(i) gives.
      const TMyTntStringList &list = *SettingField<TMyTntStringList>(p, info);
      // The count line comes first, so an empty list is a single "0" line and the reader knows how
      // many following lines belong to the list.
      out << QString::number(list.Count());
      // In this table only BeforeCommands and AfterCommands end in "Commands". Their entries carry
      // an object that CommandText folds into the stored line.
      const bool commands = info.Name.endsWith(u"Commands");
      for (int i = 0; i < list.Count(); ++i)
        out << (commands ? cLineWriter::CommandText(list[i], list.Objects(i)) : list[i]);
      return;
    }
    case eSettingType::IntList: {
      // Integer lists follow the same count-then-items layout as string lists, with one number per
      // line.
      const QVariantList numbers = value.toList();
      out << QString::number(numbers.size());
      for (const QVariant &n : numbers) out << n.toString();
      return;
    }
    // Any other type, such as a plain number, is stored as QVariant's text of the value.
    default: out << value.toString(); return;
  }
}

// Twenty seeds are used so each row holds varied values. With only defaults, two neighbouring rows
// that share a value could swap places unnoticed.
TEST(ProfileRows, LinesFollowTheFormatTable) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    cParameters p;
    // Defaults come first so any setting the random filler leaves alone still has a defined value
    // in both the expected and the written lines.
    p.SetProfileDefaults();
    test::cRandomSettings(seed).FillProfile(p);
    QStringList expected;
    // Tokens are walked in file order; a leading '=' marks a fixed line, and its text without the
    // '=' is expected verbatim.
    for (const char *token : kProfileTable) {
      if (token[0] == '=') {
        expected << QString::fromLatin1(token + 1);
        continue;
      }
      // The assert makes a table name the registry does not know fail loudly instead of
      // dereferencing null.
      const cSettingInfo *info = FindProfileSetting(QString::fromLatin1(token));
      ASSERT_NE(info, nullptr) << token;
      AppendStored(expected, p, *info);
    }
    // ProfileLines is the writer under test. The size check comes first, so a missing or extra row
    // fails before the per-line loop reports the first misplaced line by index.
    const QStringList lines = ProfileLines(p);
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]) << "line " << i;
  }
}

// The expected lines here are written out by hand rather than built from the registry, so the
// batch writer is checked against a literal file image.
TEST(ProfileRows, BatchLinesFollowTheFormatTable) {
  cParameters p;
  p.SetBatchDefaults();
  cBatchParameters &b = p.BatchParameters;
  // Each comma-joined statement builds one profile entry from its drive, directory, file name and
  // the number attached to that name. It becomes four lines in the expected list after the count
  // "2".
  b.Profiles.Drives.Add("/media/a"), b.Profiles.Directories.Add("/x/"), b.Profiles.FileNames.Add("One.pel", 1);
  b.Profiles.Drives.Add("/"), b.Profiles.Directories.Add("/y/"), b.Profiles.FileNames.Add("Two.pel", 2);
  b.OverrideChecks = true, b.ShowPreview = false, b.OverrideProblems = true;
  b.Problem1Message = false, b.Problem2Sound = false, b.Problem4Sound = false;
  b.AutoRun = true, b.AutoHook = false, b.AutoExit = true, b.AutoShutdown = 2, b.TrayIcon = true;
  // 0x40000000 | 600 is 1073741824 + 600 = 1073742424, the value expected on the schedule line,
  // followed by -1.
  b.Schedule = {0x40000000 | 600, -1};
  b.ShowSummary = 1, b.OptionsPage = 3;
  // Header, entry count, two four-line entries, then one line per batch setting. After the "Pelmar
  // 6.2 Extra Data" line come ShowSummary 1 and OptionsPage 3.
  const QStringList expected{"Pelmar 6 Batch File", "2", "/media/a", "/x/", "One.pel", "1", "/",
                             "/y/", "Two.pel", "2", "1", "0", "1", "0", "1", "1", "0", "1", "1",
                             "1", "0", "1", "0", "1", "2", "1", "2", "1073742424", "-1",
                             "Pelmar 6.2 Extra Data", "1", "3"};
  // The whole list is compared at once, so a differing count or any single misplaced line fails
  // the test.
  EXPECT_EQ(BatchLines(b), expected);
}

}  // namespace
}  // namespace pelmar
