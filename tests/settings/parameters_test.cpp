// The settings object: the defaults of every setting, the two default operations, and the
// registry that reaches settings by name.
#include <gtest/gtest.h>

#include "support/qtprinters.h"

#include "platform/clock.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"

namespace pelmar {
namespace {

// A fixed UTC instant, so AbsoluteAge has the same default on every machine and in every time
// zone.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 30), QTimeZone::utc());
// The value a default AbsoluteAge must hold on that date; 46369 is the number of days from
// 1899-12-30 to 2026-12-13.
constexpr int kTodayDayNumber = 46369;  // 2026-12-13
// Returned by P.CurrentPrinter, so PrinterName can be checked without any printer installed.
const QString kTestPrinter = QStringLiteral("Office Laser");

// Placeholders in the table for defaults that depend on the services.
const QVariant kToday = QVariant(QStringLiteral("<today>"));
// The placeholders are found by QVariant equality in Expected and FreshObjectHoldsTheDefaults, so
// no real default may equal either text.
const QVariant kPrinter = QVariant(QStringLiteral("<printer>"));

// Rows carry the group as well as the name because names repeat across groups, for example
// ShowPreview and Schedule in both Profile and Batch.
struct cDefaultRow {
  eSettingGroup Group;
  const char *Name;
  QVariant Expected;
};

// Every setting with its default, written down from the documented defaults in the Linux form
// (drives and the root directory are "/").
const std::vector<cDefaultRow> &DefaultTable() {
  // Built once and kept for the whole run. The rows are grouped Profile, Preview, Log, Batch, and
  // RegistryCoversEveryDocumentedSettingOnce requires exactly one row for each registry entry.
  static const std::vector<cDefaultRow> rows = {
      {eSettingGroup::Profile, "SrcDrive", QVariant(QStringLiteral("/"))},
      {eSettingGroup::Profile, "SearchDirectories", QVariant(QStringList())},
      {eSettingGroup::Profile, "ExcludeDirectories", QVariant(QStringList())},
      {eSettingGroup::Profile, "CompareFiles", QVariant(QStringList())},
      {eSettingGroup::Profile, "EnforceFiles", QVariant(QStringList())},
      {eSettingGroup::Profile, "DeleteFiles", QVariant(QStringList())},
      {eSettingGroup::Profile, "ExcludeFiles", QVariant(QStringList())},
      {eSettingGroup::Profile, "DestType", QVariant(int(0))},
      {eSettingGroup::Profile, "DestDrive", QVariant(QStringLiteral("/"))},
      {eSettingGroup::Profile, "DestDirectory", QVariant(QStringLiteral("/"))},
      {eSettingGroup::Profile, "DestZipName", QVariant(QString())},
      {eSettingGroup::Profile, "DestServer", QVariant(QString())},
      {eSettingGroup::Profile, "Variation", QVariant(int(0))},
      {eSettingGroup::Profile, "DiskLabel", QVariant(QString())},
      {eSettingGroup::Profile, "DiskFormat", QVariant(false)},
      {eSettingGroup::Profile, "DiskEject", QVariant(false)},
      {eSettingGroup::Profile, "TouchSrc", QVariant(true)},
      {eSettingGroup::Profile, "TouchDest", QVariant(true)},
      {eSettingGroup::Profile, "Attributes", QVariant(int(0))},
      {eSettingGroup::Profile, "ShortenPaths", QVariant(int(1))},
      {eSettingGroup::Profile, "PathOffset", QVariant(QString())},
      {eSettingGroup::Profile, "CreateSrcDirs", QVariant(true)},
      {eSettingGroup::Profile, "CreateDestDirs", QVariant(true)},
      {eSettingGroup::Profile, "DeleteEmptySrcDirs", QVariant(false)},
      {eSettingGroup::Profile, "DeleteEmptyDestDirs", QVariant(false)},
      {eSettingGroup::Profile, "CreateAllSrcDirs", QVariant(false)},
      {eSettingGroup::Profile, "CreateAllDestDirs", QVariant(false)},
      {eSettingGroup::Profile, "TransferDirProperties", QVariant(false)},
      {eSettingGroup::Profile, "AgeMode", QVariant(int(0))},
      {eSettingGroup::Profile, "RelativeAge", QVariant(int(0))},
      {eSettingGroup::Profile, "AbsoluteAge", kToday},
      {eSettingGroup::Profile, "SizeMode", QVariant(false)},
      {eSettingGroup::Profile, "Size1Value", QVariant(int(0))},
      {eSettingGroup::Profile, "Size1Unit", QVariant(int(2))},
      {eSettingGroup::Profile, "Size2Value", QVariant(int(999))},
      {eSettingGroup::Profile, "Size2Unit", QVariant(int(2))},
      {eSettingGroup::Profile, "OrphanModeD1", QVariant(int(0))},
      {eSettingGroup::Profile, "OrphanModeD2", QVariant(int(1))},
      {eSettingGroup::Profile, "OrphanModeB", QVariant(int(4))},
      {eSettingGroup::Profile, "OrphanModeS1", QVariant(int(3))},
      {eSettingGroup::Profile, "OrphanModeS2", QVariant(int(1))},
      {eSettingGroup::Profile, "ListSkip", QVariant(false)},
      {eSettingGroup::Profile, "EnforceBackward", QVariant(false)},
      {eSettingGroup::Profile, "SortMode", QVariant(int(0))},
      {eSettingGroup::Profile, "ReverseOrder", QVariant(false)},
      {eSettingGroup::Profile, "MidnightHours", QVariant(int(2))},
      {eSettingGroup::Profile, "Percentage", QVariant(true)},
      {eSettingGroup::Profile, "PercentageThreshold", QVariant(int(50))},
      {eSettingGroup::Profile, "PercentageCount", QVariant(int(30))},
      {eSettingGroup::Profile, "DoubleModificationsWarn", QVariant(true)},
      {eSettingGroup::Profile, "DoubleModificationsDefault", QVariant(int(2))},
      {eSettingGroup::Profile, "SizeDifferencesCompare", QVariant(true)},
      {eSettingGroup::Profile, "SizeDifferencesFactor", QVariant(int(3))},
      {eSettingGroup::Profile, "SizeDifferencesWarn", QVariant(true)},
      {eSettingGroup::Profile, "SizeDifferencesDefault", QVariant(int(2))},
      {eSettingGroup::Profile, "CompareProperties", QVariant(false)},
      {eSettingGroup::Profile, "ShowPreview", QVariant(true)},
      {eSettingGroup::Profile, "Verify", QVariant(false)},
      {eSettingGroup::Profile, "ShowSummary", QVariant(int(0))},
      {eSettingGroup::Profile, "Problem1Message", QVariant(true)},
      {eSettingGroup::Profile, "Problem2Message", QVariant(true)},
      {eSettingGroup::Profile, "Problem3Message", QVariant(true)},
      {eSettingGroup::Profile, "Problem4Message", QVariant(true)},
      {eSettingGroup::Profile, "Problem1Sound", QVariant(true)},
      {eSettingGroup::Profile, "Problem2Sound", QVariant(true)},
      {eSettingGroup::Profile, "Problem3Sound", QVariant(true)},
      {eSettingGroup::Profile, "Problem4Sound", QVariant(true)},
      {eSettingGroup::Profile, "Problem1Beep", QVariant(false)},
      {eSettingGroup::Profile, "Problem2Beep", QVariant(false)},
      {eSettingGroup::Profile, "Problem3Beep", QVariant(false)},
      {eSettingGroup::Profile, "Problem4Beep", QVariant(false)},
      {eSettingGroup::Profile, "Problem1File", QVariant(QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/No differences found.wav"))},
      {eSettingGroup::Profile, "Problem2File", QVariant(QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Not enough storage space.wav"))},
      {eSettingGroup::Profile, "Problem3File", QVariant(QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/There is a problem.wav"))},
      {eSettingGroup::Profile, "Problem4File", QVariant(QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Interruption.wav"))},
      {eSettingGroup::Profile, "ShowExtra", QVariant(true)},
      {eSettingGroup::Profile, "SlowDown", QVariant(int(0))},
      {eSettingGroup::Profile, "MonitorPulse", QVariant(false)},
      {eSettingGroup::Profile, "WakeUp", QVariant(false)},
      {eSettingGroup::Profile, "VerifyErrors", QVariant(false)},
      {eSettingGroup::Profile, "Retry", QVariant(int(0))},
      {eSettingGroup::Profile, "Event1Sound", QVariant(true)},
      {eSettingGroup::Profile, "Event2Sound", QVariant(true)},
      {eSettingGroup::Profile, "Event1Beep", QVariant(false)},
      {eSettingGroup::Profile, "Event2Beep", QVariant(false)},
      {eSettingGroup::Profile, "Event1File1", QVariant(QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Run started.wav"))},
      {eSettingGroup::Profile, "Event2File1", QVariant(QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Run finished.wav"))},
      {eSettingGroup::Profile, "Event1Message", QVariant(false)},
      {eSettingGroup::Profile, "Event2Message", QVariant(false)},
      {eSettingGroup::Profile, "Event1Centered", QVariant(true)},
      {eSettingGroup::Profile, "Event2Centered", QVariant(true)},
      {eSettingGroup::Profile, "Event1File2", QVariant(QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Messages/Run started.rtf"))},
      {eSettingGroup::Profile, "Event2File2", QVariant(QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Messages/Run finished.rtf"))},
      {eSettingGroup::Profile, "Event3Sound", QVariant(true)},
      {eSettingGroup::Profile, "Event4Sound", QVariant(true)},
      {eSettingGroup::Profile, "Event5Sound", QVariant(true)},
      {eSettingGroup::Profile, "Event3Beep", QVariant(false)},
      {eSettingGroup::Profile, "Event4Beep", QVariant(false)},
      {eSettingGroup::Profile, "Event5Beep", QVariant(false)},
      {eSettingGroup::Profile, "Event3File", QVariant(QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Double modifications.wav"))},
      {eSettingGroup::Profile, "Event4File", QVariant(QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Size differences.wav"))},
      {eSettingGroup::Profile, "Event5File", QVariant(QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Preview.wav"))},
      {eSettingGroup::Profile, "AutoRun", QVariant(false)},
      {eSettingGroup::Profile, "AutoApp", QVariant(false)},
      {eSettingGroup::Profile, "AppName", QVariant(QString())},
      {eSettingGroup::Profile, "AutoSense1", QVariant(false)},
      {eSettingGroup::Profile, "AutoSense2", QVariant(false)},
      {eSettingGroup::Profile, "AutoMonitor", QVariant(false)},
      {eSettingGroup::Profile, "AutoHook", QVariant(false)},
      {eSettingGroup::Profile, "AutoExit", QVariant(false)},
      {eSettingGroup::Profile, "AutoShutdown", QVariant(int(0))},
      {eSettingGroup::Profile, "Schedule", QVariant(QVariantList())},
      {eSettingGroup::Profile, "SrcUserName", QVariant(QString())},
      {eSettingGroup::Profile, "SrcPassword", QVariant(QString())},
      {eSettingGroup::Profile, "DestUserName", QVariant(QStringLiteral("anonymous"))},
      {eSettingGroup::Profile, "DestPassword", QVariant(QStringLiteral("pelso"))},
      {eSettingGroup::Profile, "BeforeCommands", QVariant(QStringList())},
      {eSettingGroup::Profile, "AfterCommands", QVariant(QStringList())},
      {eSettingGroup::Profile, "FtpTls", QVariant(false)},
      {eSettingGroup::Profile, "FtpCertificateFile", QVariant(QString())},
      {eSettingGroup::Profile, "BrowseNetwork", QVariant(false)},
      {eSettingGroup::Profile, "DiskInfo", QVariant(false)},
      {eSettingGroup::Profile, "TimeDifference", QVariant(int(2))},
      {eSettingGroup::Profile, "IgnoreDST", QVariant(int(1))},
      {eSettingGroup::Profile, "UseUTC", QVariant(false)},
      {eSettingGroup::Profile, "AlternativeLabel", QVariant(QString())},
      {eSettingGroup::Profile, "NoDialup", QVariant(false)},
      {eSettingGroup::Profile, "SafeCopy", QVariant(true)},
      {eSettingGroup::Profile, "CopyBufferAuto", QVariant(true)},
      {eSettingGroup::Profile, "CopyBufferSize", QVariant(int(20))},
      {eSettingGroup::Profile, "TransferPermissions", QVariant(false)},
      {eSettingGroup::Profile, "TransferOwner", QVariant(false)},
      {eSettingGroup::Profile, "ClearArchiveBit", QVariant(false)},
      {eSettingGroup::Profile, "Recycle", QVariant(true)},
      {eSettingGroup::Profile, "TrayIcon", QVariant(false)},
      {eSettingGroup::Profile, "SyncSounds", QVariant(false)},
      {eSettingGroup::Profile, "DirZlib", QVariant(false)},
      {eSettingGroup::Profile, "DirZlibCompression", QVariant(int(3))},
      {eSettingGroup::Profile, "DirAes", QVariant(false)},
      {eSettingGroup::Profile, "DirAesStrength", QVariant(int(0))},
      {eSettingGroup::Profile, "DirAesMnemonic", QVariant(QStringLiteral("<Enter text here that helps you remember the key>"))},
      {eSettingGroup::Profile, "DirAesStorage", QVariant(int(0))},
      {eSettingGroup::Profile, "DirAesKey", QVariant(QString())},
      {eSettingGroup::Profile, "DirAesFileName", QVariant(QString())},
      {eSettingGroup::Profile, "DirAesBinary", QVariant(false)},
      {eSettingGroup::Profile, "DirAesEject", QVariant(true)},
      {eSettingGroup::Profile, "DirAesShow", QVariant(false)},
      {eSettingGroup::Profile, "DirAesHash", QVariant(qulonglong(0))},
      {eSettingGroup::Profile, "DirAesTestFileName", QVariant(QString())},
      {eSettingGroup::Profile, "ZipCompression", QVariant(int(9))},
      {eSettingGroup::Profile, "ZipEncrypt", QVariant(false)},
      {eSettingGroup::Profile, "ZipPassword", QVariant(QString())},
      {eSettingGroup::Profile, "ZipTempMode", QVariant(int(1))},
      {eSettingGroup::Profile, "ZipTempLocation", QVariant(QString())},
      {eSettingGroup::Profile, "ZipAddVariation", QVariant(true)},
      {eSettingGroup::Profile, "ZipLogDrops", QVariant(false)},
      {eSettingGroup::Profile, "ZipAesEncryption", QVariant(false)},
      {eSettingGroup::Profile, "ZipSplitMergeDrive", QVariant(QString())},
      {eSettingGroup::Profile, "ZipMerge", QVariant(false)},
      {eSettingGroup::Profile, "ZipMergeTouch", QVariant(true)},
      {eSettingGroup::Profile, "ZipMergeNotExist", QVariant(true)},
      {eSettingGroup::Profile, "ZipMergeEject", QVariant(true)},
      {eSettingGroup::Profile, "ZipMergeNotLast", QVariant(false)},
      {eSettingGroup::Profile, "ZipSplit", QVariant(false)},
      {eSettingGroup::Profile, "ZipSplitTouch", QVariant(true)},
      {eSettingGroup::Profile, "ZipSplitDifferences", QVariant(true)},
      {eSettingGroup::Profile, "ZipSplitWarn", QVariant(true)},
      {eSettingGroup::Profile, "ZipSplitEject", QVariant(true)},
      {eSettingGroup::Profile, "ZipSplitNotLast", QVariant(false)},
      {eSettingGroup::Profile, "ZipSplitDelete", QVariant(false)},
      {eSettingGroup::Profile, "FtpPort", QVariant(int(21))},
      {eSettingGroup::Profile, "FtpTimeOut", QVariant(int(30))},
      {eSettingGroup::Profile, "FtpUseList", QVariant(true)},
      {eSettingGroup::Profile, "FtpCopyList", QVariant(true)},
      {eSettingGroup::Profile, "FtpUseMdtm", QVariant(true)},
      {eSettingGroup::Profile, "FtpServerLocal", QVariant(true)},
      {eSettingGroup::Profile, "FtpFixFuture", QVariant(true)},
      {eSettingGroup::Profile, "FtpPassive", QVariant(false)},
      {eSettingGroup::Profile, "FtpLogComm", QVariant(false)},
      {eSettingGroup::Profile, "OptionsPage", QVariant(int(0))},
      {eSettingGroup::Preview, "OpenFolders", QVariant(true)},
      {eSettingGroup::Preview, "OneLine", QVariant(false)},
      {eSettingGroup::Preview, "FilterDoubleModifications", QVariant(false)},
      {eSettingGroup::Preview, "FilterSizeDifferences", QVariant(false)},
      {eSettingGroup::Preview, "FilterDifferentProperties", QVariant(false)},
      {eSettingGroup::Preview, "FilterPathTooLong", QVariant(false)},
      {eSettingGroup::Preview, "FilterForward", QVariant(false)},
      {eSettingGroup::Preview, "FilterSkip", QVariant(false)},
      {eSettingGroup::Preview, "FilterDelete", QVariant(false)},
      {eSettingGroup::Preview, "FilterBackward", QVariant(false)},
      {eSettingGroup::Preview, "Block1System", QVariant(false)},
      {eSettingGroup::Preview, "Block1Color", QVariant(int(0xFFFFFF))},
      {eSettingGroup::Preview, "Block2System", QVariant(false)},
      {eSettingGroup::Preview, "Block2Color", QVariant(int(0xE8D4D4))},
      {eSettingGroup::Preview, "ForwardSystem", QVariant(false)},
      {eSettingGroup::Preview, "ForwardColor", QVariant(int(0x008000))},
      {eSettingGroup::Preview, "SkipSystem", QVariant(false)},
      {eSettingGroup::Preview, "SkipColor", QVariant(int(0x008080))},
      {eSettingGroup::Preview, "DeleteSystem", QVariant(false)},
      {eSettingGroup::Preview, "DeleteColor", QVariant(int(0x0000FF))},
      {eSettingGroup::Preview, "BackwardSystem", QVariant(false)},
      {eSettingGroup::Preview, "BackwardColor", QVariant(int(0x800000))},
      {eSettingGroup::Preview, "ForcePaths", QVariant(true)},
      {eSettingGroup::Preview, "FontName", QVariant(QStringLiteral("Microsoft Sans Serif"))},
      {eSettingGroup::Preview, "FontSize", QVariant(int(8))},
      {eSettingGroup::Log, "Active", QVariant(true)},
      {eSettingGroup::Log, "FileName", QVariant(QStringLiteral("%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%Pelmar Log.txt"))},
      {eSettingGroup::Log, "Daily", QVariant(false)},
      {eSettingGroup::Log, "Append", QVariant(true)},
      {eSettingGroup::Log, "Limit", QVariant(false)},
      {eSettingGroup::Log, "LimitValue", QVariant(int(10))},
      {eSettingGroup::Log, "LimitUnit", QVariant(int(1))},
      {eSettingGroup::Log, "Processed", QVariant(int(2))},
      {eSettingGroup::Log, "Stamp", QVariant(false)},
      {eSettingGroup::Log, "NoNormal", QVariant(false)},
      {eSettingGroup::Log, "Search", QVariant(false)},
      {eSettingGroup::Log, "Abridge", QVariant(int(100))},
      {eSettingGroup::Log, "Viewer1", QVariant(false)},
      {eSettingGroup::Log, "Email1", QVariant(false)},
      {eSettingGroup::Log, "Printer1", QVariant(false)},
      {eSettingGroup::Log, "Viewer2", QVariant(false)},
      {eSettingGroup::Log, "Email2", QVariant(false)},
      {eSettingGroup::Log, "Printer2", QVariant(false)},
      {eSettingGroup::Log, "ViewerKind", QVariant(int(0))},
      {eSettingGroup::Log, "ViewerProgram", QVariant(QString())},
      {eSettingGroup::Log, "ViewerSwitches", QVariant(QString())},
      {eSettingGroup::Log, "SenderName", QVariant(QString())},
      {eSettingGroup::Log, "SenderAddress", QVariant(QString())},
      {eSettingGroup::Log, "Recipient1Name", QVariant(QString())},
      {eSettingGroup::Log, "Recipient1Address", QVariant(QString())},
      {eSettingGroup::Log, "Recipient2Name", QVariant(QString())},
      {eSettingGroup::Log, "Recipient2Address", QVariant(QString())},
      {eSettingGroup::Log, "Recipient3Name", QVariant(QString())},
      {eSettingGroup::Log, "Recipient3Address", QVariant(QString())},
      {eSettingGroup::Log, "Subject", QVariant(QString())},
      {eSettingGroup::Log, "SmtpServer", QVariant(QString())},
      {eSettingGroup::Log, "SmtpLogin", QVariant(false)},
      {eSettingGroup::Log, "SmtpUserName", QVariant(QString())},
      {eSettingGroup::Log, "SmtpPassword", QVariant(QString())},
      {eSettingGroup::Log, "SmtpPort", QVariant(int(587))},
      {eSettingGroup::Log, "SmtpTls", QVariant(true)},
      {eSettingGroup::Log, "SmtpTlsMethod", QVariant(int(0))},
      {eSettingGroup::Log, "PrinterName", kPrinter},
      {eSettingGroup::Log, "PrinterFontName", QVariant(QStringLiteral("Courier New"))},
      {eSettingGroup::Log, "PrinterFontSize", QVariant(int(9))},
      {eSettingGroup::Log, "SmtpCertificateFile", QVariant(QString())},
      {eSettingGroup::Batch, "OverrideChecks", QVariant(false)},
      {eSettingGroup::Batch, "ShowPreview", QVariant(true)},
      {eSettingGroup::Batch, "ShowSummary", QVariant(int(0))},
      {eSettingGroup::Batch, "OverrideProblems", QVariant(false)},
      {eSettingGroup::Batch, "Problem1Message", QVariant(true)},
      {eSettingGroup::Batch, "Problem1Sound", QVariant(true)},
      {eSettingGroup::Batch, "Problem2Message", QVariant(true)},
      {eSettingGroup::Batch, "Problem2Sound", QVariant(true)},
      {eSettingGroup::Batch, "Problem3Message", QVariant(true)},
      {eSettingGroup::Batch, "Problem3Sound", QVariant(true)},
      {eSettingGroup::Batch, "Problem4Message", QVariant(true)},
      {eSettingGroup::Batch, "Problem4Sound", QVariant(true)},
      {eSettingGroup::Batch, "AutoRun", QVariant(false)},
      {eSettingGroup::Batch, "AutoHook", QVariant(false)},
      {eSettingGroup::Batch, "AutoExit", QVariant(false)},
      {eSettingGroup::Batch, "AutoShutdown", QVariant(int(0))},
      {eSettingGroup::Batch, "TrayIcon", QVariant(false)},
      {eSettingGroup::Batch, "Schedule", QVariant(QVariantList())},
      {eSettingGroup::Batch, "OptionsPage", QVariant(int(0))},
  };
  // The reference stays valid because the vector is a function-local static.
  return rows;
}

// Turns a table row into the value the object must hold: the today placeholder becomes
// kTodayDayNumber as an int, the printer placeholder becomes kTestPrinter, and any other value is
// returned unchanged.
QVariant Expected(const cDefaultRow &row) {
  if (row.Expected == kToday) return QVariant(kTodayDayNumber);
  if (row.Expected == kPrinter) return QVariant(kTestPrinter);
  return row.Expected;
}

// A value different from the current one, of the setting's type.
QVariant OtherValue(const cParameters &p, const cSettingInfo &info) {
  // The new value is derived from the object's current value, not from the table, so it differs
  // even after earlier changes.
  const QVariant current = SettingValue(p, info);
  switch (info.Type) {
    // Booleans are flipped.
    case eSettingType::Bool: return !current.toBool();
    case eSettingType::Byte:
    case eSettingType::Int32:
    // The three narrow integer types are stepped by 7, so FtpPort goes from 21 to 28 and Variation
    // from 0 to 7, both within range.
    case eSettingType::UInt16: return current.toInt() + 7;
    // The unsigned 64-bit case is kept as qulonglong so the value keeps its type; DirAesHash goes
    // from 0 to 7.
    case eSettingType::UInt64: return qulonglong(current.toULongLong() + 7);
    case eSettingType::String: return current.toString() + QStringLiteral("-changed");
    // Lists are replaced outright rather than extended, so an empty default list becomes a
    // one-element list.
    case eSettingType::StringList: return QStringList{QStringLiteral("/changed/")};
    case eSettingType::IntList: return QVariantList{450};
  }
  // Reached only when the switch matches none of the listed types.
  return {};
}

// Changes every setting of the groups to a value that is not its default.
void ChangeEverything(cParameters &p) {
  // Walks the whole registry, Batch entries included. An assertion failure names the setting and
  // ends only this helper.
  for (const cSettingInfo &info : SettingRegistry())
    ASSERT_TRUE(SetSettingValue(p, info, OtherValue(p, info))) << info.Name.toStdString();
}

class ParametersTest : public ::testing::Test {
 protected:
  ParametersTest() {
    // P keeps a pointer to Clock. Clock is declared before P, so it is built before P and
    // destroyed after it.
    P.Clock = &Clock;
    // Gives SetProfileDefaults a fixed printer name in place of a system query.
    P.CurrentPrinter = [] { return kTestPrinter; };
  }
  cFixedClock Clock{kNow};
  cParameters P;
};

// Equal sizes together with exactly one match for each row keep the registry and the table in
// step.
TEST_F(ParametersTest, RegistryCoversEveryDocumentedSettingOnce) {
  EXPECT_EQ(SettingRegistry().size(), qsizetype(DefaultTable().size()));
  for (const cDefaultRow &row : DefaultTable()) {
    const cSettingInfo *info = FindSetting(QString::fromLatin1(row.Name), row.Group);
    ASSERT_NE(info, nullptr) << row.Name;
    int sameName = 0;
    for (const cSettingInfo &other : SettingRegistry())
      sameName += other.Group == row.Group && other.Name == info->Name;
    EXPECT_EQ(sameName, 1) << row.Name;
  }
}

TEST_F(ParametersTest, SetProfileDefaultsGivesEveryProfilePreviewAndLogDefault) {
  // Every setting is moved off its default first, so a reset that misses a field shows up as a
  // mismatch.
  ChangeEverything(P);
  // A full copy serves as the snapshot that Batch settings must still match after the reset.
  const cParameters changed = P;
  // SetProfileDefaults resets Profile, Preview and Log settings and must leave every Batch setting
  // as it was.
  P.SetProfileDefaults();
  for (const cDefaultRow &row : DefaultTable()) {
    const cSettingInfo *info = FindSetting(QString::fromLatin1(row.Name), row.Group);
    ASSERT_NE(info, nullptr) << row.Name;
    if (row.Group == eSettingGroup::Batch)
      EXPECT_EQ(SettingValue(P, *info), SettingValue(changed, *info)) << "batch " << row.Name;
    else
      EXPECT_EQ(SettingValue(P, *info), Expected(row)) << row.Name;
  }
}

// A newly constructed object must already hold the table defaults without any reset call.
TEST_F(ParametersTest, FreshObjectHoldsTheDefaults) {
  // The service-dependent defaults (today, the printer) are given by SetProfileDefaults only.
  for (const cDefaultRow &row : DefaultTable()) {
    // The two service-dependent defaults are skipped because a fresh object has not yet asked the
    // clock or the printer.
    if (row.Expected == kToday || row.Expected == kPrinter) continue;
    const cSettingInfo *info = FindSetting(QString::fromLatin1(row.Name), row.Group);
    ASSERT_NE(info, nullptr) << row.Name;
    EXPECT_EQ(SettingValue(P, *info), Expected(row)) << row.Name;
    if (!info->IsList()) {
      // For settings that are not lists, the Default recorded in the registry must equal what the
      // object holds.
      EXPECT_EQ(info->Default, SettingValue(P, *info)) << row.Name;
    }
  }
}

TEST_F(ParametersTest, OptionDefaultsFollowTheOrderOfTheOptionsSection) {
  // The registry order of the settings read from the options section. It differs from the table
  // order: for example, the Problem settings are grouped by number here but by kind in the table.
  const QStringList expected = {
      "TouchSrc", "TouchDest", "Attributes", "ShortenPaths", "PathOffset", "CreateSrcDirs",
      "CreateDestDirs", "DeleteEmptySrcDirs", "DeleteEmptyDestDirs", "CreateAllSrcDirs",
      "CreateAllDestDirs", "TransferDirProperties", "AgeMode", "RelativeAge", "AbsoluteAge",
      "SizeMode", "Size1Value", "Size1Unit", "Size2Value", "Size2Unit", "OrphanModeD1",
      "OrphanModeD2", "OrphanModeB", "OrphanModeS1", "OrphanModeS2", "ListSkip", "EnforceBackward",
      "SortMode", "ReverseOrder", "MidnightHours", "Percentage", "PercentageThreshold",
      "PercentageCount", "DoubleModificationsWarn", "DoubleModificationsDefault",
      "SizeDifferencesCompare", "SizeDifferencesFactor", "SizeDifferencesWarn",
      "SizeDifferencesDefault", "CompareProperties", "ShowPreview", "Verify", "ShowSummary",
      "Problem1Message", "Problem1Sound", "Problem1Beep", "Problem1File", "Problem2Message",
      "Problem2Sound", "Problem2Beep", "Problem2File", "Problem3Message", "Problem3Sound",
      "Problem3Beep", "Problem3File", "Problem4Message", "Problem4Sound", "Problem4Beep",
      "Problem4File", "ShowExtra", "SlowDown", "MonitorPulse", "WakeUp", "VerifyErrors", "Retry",
      "Event1Sound", "Event1Beep", "Event1File1", "Event1Message", "Event1Centered", "Event1File2",
      "Event2Sound", "Event2Beep", "Event2File1", "Event2Message", "Event2Centered", "Event2File2",
      "Event3Sound", "Event3Beep", "Event3File", "Event4Sound", "Event4Beep", "Event4File",
      "Event5Sound", "Event5Beep", "Event5File", "AutoRun", "AutoApp", "AppName", "AutoSense1",
      "AutoSense2", "AutoMonitor", "AutoHook", "AutoExit", "AutoShutdown", "SrcUserName",
      "SrcPassword", "DestUserName", "DestPassword", "BrowseNetwork", "DiskInfo", "TimeDifference",
      "IgnoreDST", "UseUTC", "AlternativeLabel", "NoDialup", "SafeCopy", "CopyBufferAuto",
      "CopyBufferSize", "TransferPermissions", "TransferOwner", "ClearArchiveBit", "Recycle",
      "TrayIcon", "SyncSounds", "DirZlib", "DirZlibCompression", "DirAes", "DirAesStrength",
      "DirAesMnemonic", "DirAesStorage", "DirAesKey", "DirAesFileName", "DirAesBinary",
      "DirAesEject", "DirAesShow", "DirAesHash", "DirAesTestFileName", "ZipCompression",
      "ZipEncrypt", "ZipPassword", "ZipTempMode", "ZipTempLocation", "ZipAddVariation",
      "ZipLogDrops", "ZipAesEncryption", "ZipSplitMergeDrive", "ZipMerge", "ZipMergeTouch", "ZipMergeNotExist",
      "ZipMergeEject", "ZipMergeNotLast", "ZipSplit", "ZipSplitTouch", "ZipSplitDifferences",
      "ZipSplitWarn", "ZipSplitEject", "ZipSplitNotLast", "ZipSplitDelete", "FtpPort",
      "FtpTimeOut", "FtpUseList", "FtpCopyList", "FtpUseMdtm", "FtpServerLocal", "FtpFixFuture",
      "FtpPassive", "FtpLogComm", "OptionsPage",
  };
  QStringList fromOptions;
  // Only entries that report FromOptions are collected, in registry order, so both membership and
  // order are compared.
  for (const cSettingInfo &info : SettingRegistry())
    if (info.FromOptions()) fromOptions.append(info.Name);
  EXPECT_EQ(fromOptions, expected);
  // Each of these four Profile settings must be flagged Secret.
  for (const char *secret : {"SrcPassword", "DestPassword", "DirAesKey", "ZipPassword"})
    EXPECT_TRUE(FindSetting(QString::fromLatin1(secret), eSettingGroup::Profile)->Secret()) << secret;
  // The log group has its own Secret entry; FindSetting also takes a UTF-16 literal for the name.
  EXPECT_TRUE(FindSetting(u"SmtpPassword", eSettingGroup::Log)->Secret());
}

TEST_F(ParametersTest, SetProfileDefaultsMakesAnUntitledProfile) {
  // Batch-style file state is set first so the reset has something to undo.
  P.CurrentFileName = QStringLiteral("/home/anna/Batch.pbf");
  P.BatchFileName = P.CurrentFileName;
  P.FileKind = kFileBatch;
  P.Converted = true;
  P.Untitled = false;
  P.Modified = true;
  P.LastSuccessfulRun = 123456789;
  P.LogParameters.CurrentLogFile = QStringLiteral("/tmp/log.txt");
  P.SetProfileDefaults();
  EXPECT_EQ(P.ProfileFileName, QStringLiteral("<untitled>.pel"));
  EXPECT_EQ(P.CurrentFileName, QStringLiteral("<untitled>.pel"));
  // The batch name is cleared because BatchRunning is false here.
  EXPECT_TRUE(P.BatchFileName.isEmpty());
  EXPECT_EQ(P.FileKind, kFileProfile);
  EXPECT_FALSE(P.Converted);
  EXPECT_TRUE(P.Untitled);
  EXPECT_FALSE(P.Modified);
  EXPECT_EQ(P.LastSuccessfulRun, 0u);
  EXPECT_TRUE(P.LogParameters.CurrentLogFile.isEmpty());
  // The defaults leave CompareFiles empty; the "*.*" mask comes only from the separate
  // AddDefaultCompareMask call.
  EXPECT_TRUE(P.CompareFiles.IsEmpty());
  P.AddDefaultCompareMask();
  EXPECT_EQ(P.CompareFiles.ToStringList(), QStringList{QStringLiteral("*.*")});
}

TEST_F(ParametersTest, SetProfileDefaultsDuringBatchRunKeepsTheBatchNames) {
  // SetBatchDefaults runs first so that FileKind is batch before the profile reset.
  P.SetBatchDefaults();
  P.BatchFileName = QStringLiteral("/home/anna/Nightly.pbf");
  P.CurrentFileName = P.BatchFileName;
  // While a batch is running, SetProfileDefaults still names the profile untitled but keeps the
  // current and batch file names and the batch file kind.
  P.BatchRunning = true;
  P.SetProfileDefaults();
  EXPECT_EQ(P.ProfileFileName, QStringLiteral("<untitled>.pel"));
  EXPECT_EQ(P.CurrentFileName, QStringLiteral("/home/anna/Nightly.pbf"));
  EXPECT_EQ(P.BatchFileName, QStringLiteral("/home/anna/Nightly.pbf"));
  EXPECT_EQ(P.FileKind, kFileBatch);
}

TEST_F(ParametersTest, SetBatchDefaultsResetsTheBatchAndLeavesTheProfileAlone) {
  ChangeEverything(P);
  // Adds a drive, a directory and a file name to the batch's profile list, so the emptiness checks
  // below have something to clear.
  P.BatchParameters.Profiles.Drives.Add(QStringLiteral("/"));
  P.BatchParameters.Profiles.Directories.Add(QStringLiteral("/home/anna/"));
  P.BatchParameters.Profiles.FileNames.Add(QStringLiteral("Docs.pel"), 1);
  P.LogParameters.CurrentLogFile = QStringLiteral("/tmp/log.txt");
  P.Converted = true;
  P.Modified = true;
  // Snapshot used to prove that Profile, Preview and Log settings, and the Batch OptionsPage, come
  // through SetBatchDefaults unchanged.
  const cParameters changed = P;
  P.SetBatchDefaults();

  EXPECT_EQ(P.BatchFileName, QStringLiteral("<untitled>.pbf"));
  // The profile name is cleared, not set to an untitled name as SetProfileDefaults does.
  EXPECT_TRUE(P.ProfileFileName.isEmpty());
  EXPECT_EQ(P.CurrentFileName, QStringLiteral("<untitled>.pbf"));
  EXPECT_EQ(P.FileKind, kFileBatch);
  EXPECT_FALSE(P.Converted);
  EXPECT_TRUE(P.Untitled);
  EXPECT_FALSE(P.Modified);
  EXPECT_TRUE(P.LogParameters.CurrentLogFile.isEmpty());
  // The profile list as a whole and its drive and directory lists are emptied.
  EXPECT_EQ(P.BatchParameters.Profiles.Count(), 0);
  EXPECT_TRUE(P.BatchParameters.Profiles.Drives.IsEmpty());
  EXPECT_TRUE(P.BatchParameters.Profiles.Directories.IsEmpty());
  for (const cDefaultRow &row : DefaultTable()) {
    const cSettingInfo *info = FindSetting(QString::fromLatin1(row.Name), row.Group);
    ASSERT_NE(info, nullptr) << row.Name;
    // OptionsPage is the one Batch setting that SetBatchDefaults keeps.
    const bool keptInBatch = row.Group == eSettingGroup::Batch && info->Name == u"OptionsPage";
    if (row.Group == eSettingGroup::Batch && !keptInBatch)
      EXPECT_EQ(SettingValue(P, *info), Expected(row)) << "batch " << row.Name;
    else
      EXPECT_EQ(SettingValue(P, *info), SettingValue(changed, *info)) << row.Name;
  }
}

TEST_F(ParametersTest, ProgramLevelDefaults) {
  // Index 0 and index 11 are both expected to start at -1.
  EXPECT_EQ(P.TopIndex[0], -1);
  EXPECT_EQ(P.TopIndex[11], -1);
  EXPECT_TRUE(P.OldFiles[8].isEmpty());
  // The list of last used servers starts in sorted mode.
  EXPECT_TRUE(P.LastUsedServers.Sorted());
  EXPECT_EQ(P.ViewLogFontName, QStringLiteral("Courier New"));
  EXPECT_EQ(P.ViewLogFontSize, 9);
  const cProgrammParameters &o = P.ProgrammParameters;
  EXPECT_TRUE(o.Splash && o.DidYouKnow && o.Tooltips && o.ShowTwo && o.InfoPanel1 && o.FitSize);
  EXPECT_FALSE(o.Link || o.Reopen || o.InfoPanel2);
  // BirthDate defaults to the day number of the Unix epoch, taken from the same DayNumber
  // function.
  EXPECT_EQ(o.BirthDate, DayNumber(QDate(1970, 1, 1)));
  // Command templates hold numbered placeholders: two for the compare command and one for the open
  // command.
  EXPECT_EQ(o.CompareB, QStringLiteral("%1 %2"));
  EXPECT_EQ(o.MessagePath, QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Example.rtf"));
  EXPECT_EQ(o.PicturePath, QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Example.jpg"));
  EXPECT_EQ(o.OpenB, QStringLiteral("%1"));
}

TEST_F(ParametersTest, WindowPositionsFollowTheScreen) {
  // Window positions depend on the screen size passed in, here 1920 by 1080.
  P.ResetWindowPositions(1920, 1080);
  // The main window sits at a fixed offset rather than in the centre.
  EXPECT_EQ(P.MainWindowPos.Left, 100);
  EXPECT_EQ(P.MainWindowPos.Top, 10);
  // Dialogs are centred by integer division: (1920 - 408) / 2 = 756.
  EXPECT_EQ(P.InfoWindowPos.Left, (1920 - 408) / 2);
  // (1080 - 121) / 2 = 959 / 2 = 479, with the half dropped.
  EXPECT_EQ(P.InfoWindowPos.Top, (1080 - 121) / 2);  // truncated
  EXPECT_EQ(P.CopyWindowPos.Left, (1920 - 640) / 2);
  // (1920 - 640) / 2 = 640 and (1080 - 258) / 2 = 411.
  EXPECT_EQ(P.CopyWindowPos.Top, (1080 - 258) / 2);
  EXPECT_EQ(P.RunFinishedWindowPos.Bottom, 100);
  // WindowSections pairs each section name with a pointer to a position member of cParameters and
  // a Resizable flag.
  const auto &sections = cParameters::WindowSections();
  EXPECT_EQ(QString::fromLatin1(sections[1].Section), QStringLiteral("View Log Dialog"));
  // The member pointer is applied to P with .* to reach the View Log Dialog position.
  EXPECT_EQ((P.*sections[1].Pos).Right, 800);
  EXPECT_FALSE(sections[0].Resizable);
  EXPECT_TRUE(sections[3].Resizable);
}

TEST_F(ParametersTest, SettingsByNameRefuseValuesThatDoNotFit) {
  const cSettingInfo *variation = FindProfileSetting(u"Variation");
  ASSERT_NE(variation, nullptr);
  // A value that fits is stored in the field itself.
  EXPECT_TRUE(SetSettingValue(P, *variation, 4));
  EXPECT_EQ(P.Variation, 4);
  // 256 and a non-numeric string are both refused, and each refused call leaves the earlier value
  // of 4 in place.
  EXPECT_FALSE(SetSettingValue(P, *variation, 256));
  EXPECT_FALSE(SetSettingValue(P, *variation, QStringLiteral("four")));
  EXPECT_EQ(P.Variation, 4);
  const cSettingInfo *port = FindProfileSetting(u"FtpPort");
  // FtpPort accepts only what fits in 16 bits: 65536 fails and 2121 succeeds.
  EXPECT_FALSE(SetSettingValue(P, *port, 65536));
  EXPECT_TRUE(SetSettingValue(P, *port, 2121));
  EXPECT_EQ(P.FtpPort, 2121);
  // Preview and log settings are found by the profile search too; batch ones are not.
  EXPECT_EQ(FindProfileSetting(u"FontName")->Group, eSettingGroup::Preview);
  EXPECT_EQ(FindProfileSetting(u"SmtpPort")->Group, eSettingGroup::Log);
  EXPECT_EQ(FindProfileSetting(u"ShowPreview")->Group, eSettingGroup::Profile);
  // An unknown name gives nullptr rather than a failure.
  EXPECT_EQ(FindProfileSetting(u"NoSuchSetting"), nullptr);
  // Typed access checks the type.
  EXPECT_EQ(SettingField<QString>(P, *port), nullptr);
  ASSERT_NE(SettingField<std::uint16_t>(P, *port), nullptr);
  EXPECT_EQ(SettingField<std::uint16_t>(P, *port), &P.FtpPort);
}

TEST_F(ParametersTest, ScheduleWordsWithBit31RoundTripByName) {
  const cSettingInfo *schedule = FindProfileSetting(u"Schedule");
  // The word is 0x80000000 | 0x44000000 | 450 = 0xC40001C2, above the int32 range, so it is passed
  // as qlonglong.
  ASSERT_TRUE(SetSettingValue(P, *schedule, QVariantList{qlonglong(0x80000000u | 0x44000000u | 450)}));
  ASSERT_EQ(P.Schedule.size(), 1);
  // Reading the stored element back as uint32 must give the same bits, with bit 31 kept.
  EXPECT_EQ(std::uint32_t(P.Schedule[0]), 0xC40001C2u);
}

}  // namespace
}  // namespace pelmar
