/*
 * Maps every setting of a profile to its row in the line-based file format, through one set of
 * templates used for both reading and writing. Each row function takes a visitor V and a
 * parameters object: the reader visitor fills settings from consecutive lines, and the writer
 * visitor emits them, so one call sequence defines the layout in both directions. ProfileRows runs
 * the fixed rows, the schedule, then the version blocks in order. ReadProfileRows adds corrections
 * after reading, and ProfileLines puts the format line first and collects the writer's lines.
 */
#include "settings/profileformat.h"

#include <type_traits>

#include "settings/linereader.h"
#include "settings/linewriter.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// The rows in file order, once for both directions: V is cLineReader (P is cParameters) or
// cLineWriter (P is const cParameters). Settings that share a row of the format share a line
// here, so the code reads like the format's table. Directory rows and lists convert a foreign
// separator on reading (cLineReader::Directory).
template <typename V, typename P>
void SourceAndDestinationRows(V &v, P &p) {
  // Each visitor call takes exactly one position in the file, so adding, removing or reordering a
  // call here shifts every row after it, for both reading and writing.
  v.String(p.SrcDrive);
  // The Fixed rows are format text, not settings; they keep their place so the rows after them
  // stay aligned.
  v.Fixed(QStringLiteral("Search directories:"));
  // Only the two directory lists pass true; the file-pattern lists below use the default.
  v.List(p.SearchDirectories, true);
  v.Fixed(QStringLiteral("Exclude directories:"));
  v.List(p.ExcludeDirectories, true);
  v.Fixed(QStringLiteral("Compare files:"));
  v.List(p.CompareFiles);
  v.Fixed(QStringLiteral("Enforce files:"));
  v.List(p.EnforceFiles);
  v.Fixed(QStringLiteral("Delete files:"));
  v.List(p.DeleteFiles);
  v.Fixed(QStringLiteral("Exclude files:"));
  v.List(p.ExcludeFiles);
  v.Int(p.DestType);
  v.String(p.DestDrive);
  v.Directory(p.DestDirectory);
  v.String(p.DestZipName);
  v.String(p.DestServer);
  v.Int(p.Variation);
  v.Fixed(QStringLiteral("0"));
  v.String(p.DiskLabel);
  // The comma operator evaluates left to right, so rows sharing a line are visited in the written
  // order; splitting them into separate statements keeps the same layout.
  v.Bool(p.DiskFormat), v.Bool(p.DiskEject), v.Bool(p.TouchSrc), v.Bool(p.TouchDest);
  v.Int(p.Attributes), v.Int(p.ShortenPaths);
  v.Directory(p.PathOffset);
  v.Bool(p.CreateSrcDirs), v.Bool(p.CreateDestDirs), v.Bool(p.DeleteEmptySrcDirs);
  v.Bool(p.DeleteEmptyDestDirs), v.Bool(p.CreateAllSrcDirs), v.Bool(p.CreateAllDestDirs);
  v.Bool(p.TransferDirProperties);
}

template <typename V, typename P>
void ComparisonRows(V &v, P &p) {
  v.Int(p.AgeMode), v.Int(p.RelativeAge), v.Int(p.AbsoluteAge), v.Int(p.OrphanModeD1);
  v.Int(p.OrphanModeD2), v.Int(p.OrphanModeB), v.Int(p.OrphanModeS1), v.Int(p.OrphanModeS2);
  v.Bool(p.ListSkip), v.Bool(p.EnforceBackward);
  v.Int(p.SortMode);
  v.Bool(p.ReverseOrder);
  v.Int(p.MidnightHours);
  v.Bool(p.Percentage);
  v.Int(p.PercentageThreshold), v.Int(p.PercentageCount);
  v.Bool(p.DoubleModificationsWarn);
  v.Int(p.DoubleModificationsDefault);
  v.Bool(p.SizeDifferencesWarn), v.Bool(p.SizeDifferencesCompare);
  v.Int(p.SizeDifferencesFactor), v.Int(p.SizeDifferencesDefault);
  v.Bool(p.CompareProperties), v.Bool(p.ShowPreview), v.Bool(p.Verify);
}

template <typename V, typename P>
void ZipAndFtpRows(V &v, P &p) {
  v.Int(p.ZipCompression);
  v.Bool(p.ZipEncrypt);
  // Every password row goes through Scrambled, here and in the later blocks.
  v.Scrambled(p.ZipPassword);
  v.Int(p.ZipTempMode);
  v.String(p.ZipTempLocation);
  v.Bool(p.ZipAddVariation);
  v.Int(p.FtpPort), v.Int(p.FtpTimeOut);
  // Two lines that once held the FTP login: written empty, read as the destination login,
  // which the 6.4 block overrides.
  if constexpr (std::is_same_v<V, cLineReader>) {
    v.String(p.DestUserName);
    v.Scrambled(p.DestPassword);
  } else {
    v.Fixed(QString());
    v.Fixed(QString());
  }
  v.Bool(p.FtpUseList), v.Bool(p.FtpUseMdtm), v.Bool(p.FtpServerLocal), v.Bool(p.FtpLogComm);
}

template <typename V, typename P>
void ProblemAndEventRows(V &v, P &p) {
  // Four problem kinds with the same four rows each, then five events; events 1 and 2 carry two
  // files each.
  v.Bool(p.Problem1Message), v.Bool(p.Problem1Sound), v.Bool(p.Problem1Beep), v.String(p.Problem1File);
  v.Bool(p.Problem2Message), v.Bool(p.Problem2Sound), v.Bool(p.Problem2Beep), v.String(p.Problem2File);
  v.Bool(p.Problem3Message), v.Bool(p.Problem3Sound), v.Bool(p.Problem3Beep), v.String(p.Problem3File);
  v.Bool(p.Problem4Message), v.Bool(p.Problem4Sound), v.Bool(p.Problem4Beep), v.String(p.Problem4File);
  v.Bool(p.Event1Sound), v.Bool(p.Event1Beep), v.String(p.Event1File1);
  v.Bool(p.Event1Message), v.Bool(p.Event1Centered), v.String(p.Event1File2);
  v.Bool(p.Event2Sound), v.Bool(p.Event2Beep), v.String(p.Event2File1);
  v.Bool(p.Event2Message), v.Bool(p.Event2Centered), v.String(p.Event2File2);
  v.Bool(p.Event3Sound), v.Bool(p.Event3Beep), v.String(p.Event3File);
  v.Bool(p.Event4Sound), v.Bool(p.Event4Beep), v.String(p.Event4File);
  v.Bool(p.Event5Sound), v.Bool(p.Event5Beep), v.String(p.Event5File);
}

template <typename V, typename P>
void AutomationAndMiscRows(V &v, P &p) {
  v.Bool(p.AutoRun), v.Bool(p.AutoApp);
  v.String(p.AppName);
  v.Bool(p.AutoSense1), v.Bool(p.AutoSense2), v.Bool(p.AutoHook), v.Bool(p.AutoExit);
  v.Int(p.AutoShutdown);
  v.Commands(p.BeforeCommands);
  v.Commands(p.AfterCommands);
  v.Bool(p.BrowseNetwork), v.Bool(p.DiskInfo);
  v.Int(p.TimeDifference), v.Int(p.IgnoreDST);
  v.Bool(p.UseUTC);
  // Another constant row in the middle of the settings; its position must stay.
  v.Fixed(QStringLiteral("1"));
  v.Bool(p.TransferPermissions), v.Bool(p.TransferOwner), v.Bool(p.Recycle), v.Bool(p.TrayIcon);
  v.Bool(p.SyncSounds);
  v.Int(p.OptionsPage);
}

template <typename V, typename Q>
void PreviewRows(V &v, Q &q) {
  // Visits the preview record that ProfileRows passes in, not cParameters itself.
  v.Bool(q.OpenFolders), v.Bool(q.OneLine), v.Bool(q.FilterDoubleModifications);
  v.Bool(q.FilterSizeDifferences), v.Bool(q.FilterDifferentProperties), v.Bool(q.FilterForward);
  v.Bool(q.FilterSkip), v.Bool(q.FilterDelete), v.Bool(q.FilterBackward);
  v.Bool(q.Block1System), v.Int(q.Block1Color), v.Bool(q.Block2System), v.Int(q.Block2Color);
  v.Bool(q.ForwardSystem), v.Int(q.ForwardColor), v.Bool(q.SkipSystem), v.Int(q.SkipColor);
  v.Bool(q.DeleteSystem), v.Int(q.DeleteColor), v.Bool(q.BackwardSystem), v.Int(q.BackwardColor);
  v.Bool(q.ForcePaths);
  v.String(q.FontName);
  v.Int(q.FontSize);
}

template <typename V, typename L>
void LogRows(V &v, L &l) {
  // Visits the log record; the log settings added by later versions are reached through
  // p.LogParameters in the blocks instead.
  v.Bool(l.Active);
  v.String(l.FileName);
  v.Bool(l.Stamp);
  v.Int(l.Processed);
  v.Bool(l.Daily), v.Bool(l.Append), v.Bool(l.NoNormal), v.Bool(l.Viewer1), v.Bool(l.Email1);
  v.Bool(l.Printer1), v.Bool(l.Viewer2), v.Bool(l.Email2), v.Bool(l.Printer2);
  v.Int(l.ViewerKind);
  v.String(l.ViewerProgram), v.String(l.ViewerSwitches), v.String(l.SenderName);
  v.String(l.SenderAddress), v.String(l.Recipient1Name), v.String(l.Recipient1Address);
  v.String(l.Recipient2Name), v.String(l.Recipient2Address), v.String(l.Recipient3Name);
  v.String(l.Recipient3Address), v.String(l.Subject), v.String(l.SmtpServer);
  v.Fixed(QStringLiteral("0"));
  v.String(l.PrinterName), v.String(l.PrinterFontName);
  v.Int(l.PrinterFontSize);
}

// The blocks of versions 6.1 to 6.3.
template <typename V, typename P>
void EarlyBlocks(V &v, P &p) {
  // A block's rows are visited only when Block reports its marker; on reading, absent blocks leave
  // their settings at the defaults.
  if (v.Block(QStringLiteral("Pelmar 6.1 Extra Data"))) v.Fixed(QStringLiteral("0"));
  if (v.Block(QStringLiteral("Pelmar 6.2 Extra Data"))) {
    v.Int(p.ShowSummary);
    v.Bool(p.FtpFixFuture), v.Bool(p.ShowExtra);
    v.Int(p.SlowDown);
    v.Bool(p.WakeUp);
    v.Fixed(QStringLiteral("1"));
    v.Bool(p.VerifyErrors);
    v.Int(p.Retry);
    // Blocks may also set fields of the nested records, as here with the log record.
    v.Bool(p.LogParameters.Search);
  }
  if (v.Block(QStringLiteral("Pelmar 6.3 Extra Data"))) {
    v.Bool(p.FtpPassive), v.Bool(p.AutoMonitor);
    v.String(p.ZipSplitMergeDrive);
    v.Bool(p.ZipMerge), v.Bool(p.ZipMergeTouch), v.Bool(p.ZipMergeNotExist), v.Bool(p.ZipMergeEject);
    v.Bool(p.ZipMergeNotLast), v.Bool(p.ZipSplit), v.Bool(p.ZipSplitTouch);
    v.Bool(p.ZipSplitDifferences), v.Bool(p.ZipSplitWarn), v.Bool(p.ZipSplitEject);
    v.Bool(p.ZipSplitNotLast), v.Bool(p.ZipSplitDelete);
  }
}

template <typename V, typename P>
void Block64(V &v, P &p) {
  // DestUserName and DestPassword are visited a second time here; on reading, a file with this
  // block keeps these values.
  if (!v.Block(QStringLiteral("Pelmar 6.4 Extra Data"))) return;
  v.String(p.SrcUserName);
  v.Scrambled(p.SrcPassword);
  v.String(p.DestUserName);
  v.Scrambled(p.DestPassword);
  v.String(p.AlternativeLabel);
  v.Bool(p.DirZlib);
  v.Int(p.DirZlibCompression);
  v.Bool(p.DirAes);
  v.Int(p.DirAesStrength);
  v.String(p.DirAesMnemonic);
  v.Int(p.DirAesStorage);
  v.Scrambled(p.DirAesKey);
  v.String(p.DirAesFileName);
  v.Bool(p.DirAesBinary), v.Bool(p.DirAesEject), v.Bool(p.LogParameters.Limit);
  v.Int(p.LogParameters.LimitValue), v.Int(p.LogParameters.LimitUnit);
  v.Bool(p.SafeCopy), v.Bool(p.FtpCopyList);
}

// The blocks of versions 6.5 to 6.8; returns whether the 6.7 block was there.
template <typename V, typename P>
bool LateBlocks(V &v, P &p) {
  if (v.Block(QStringLiteral("Pelmar 6.5 Extra Data"))) {
    v.Bool(p.CopyBufferAuto);
    v.Int(p.CopyBufferSize);
  }
  if (v.Block(QStringLiteral("Pelmar 6.6 Extra Data"))) v.Int(p.LogParameters.Abridge);
  // Kept in a variable because the caller needs it: ReadProfileRows clears the stored passwords
  // when this block is missing.
  const bool has67 = v.Block(QStringLiteral("Pelmar 6.7 Extra Data"));
  if (has67) {
    v.Bool(p.DirAesShow);
    v.String(p.DirAesTestFileName);
    v.Bool(p.LogParameters.SmtpLogin);
    v.String(p.LogParameters.SmtpUserName);
    // SmtpPassword is not among the passwords ReadProfileRows clears, so files without this block
    // simply leave it at its default.
    v.Scrambled(p.LogParameters.SmtpPassword);
    v.Bool(p.ZipLogDrops);
  }
  if (v.Block(QStringLiteral("Pelmar 6.7a Extra Data"))) {
    v.Bool(p.NoDialup), v.Bool(p.SizeMode);
    v.Int(p.Size1Value), v.Int(p.Size1Unit), v.Int(p.Size2Value), v.Int(p.Size2Unit);
    v.CheckValue(p.DirAesHash);
    v.Bool(p.MonitorPulse);
  }
  if (v.Block(QStringLiteral("Pelmar 6.8 Extra Data"))) {
    v.Bool(p.PreviewParameters.FilterPathTooLong);
    v.Int(p.LogParameters.SmtpPort);
    v.Bool(p.LogParameters.SmtpTls);
    v.Int(p.LogParameters.SmtpTlsMethod);
    v.Bool(p.ClearArchiveBit);
  }
  // Settings of this program that the older versions did not have; appended as a block of its
  // own so files stay readable in both directions.
  if (v.Block(QStringLiteral("Pelmar 6 Mail Trust Data"))) v.String(p.LogParameters.SmtpCertificateFile);
  if (v.Block(QStringLiteral("Pelmar 6 FTP Trust Data"))) {
    v.Bool(p.FtpTls);
    v.String(p.FtpCertificateFile);
  }
  if (v.Block(QStringLiteral("Pelmar 6 Zip Aes Data"))) v.Bool(p.ZipAesEncryption);
  // When writing, ProfileLines ignores this result.
  return has67;
}

template <typename V, typename P>
bool ProfileRows(V &v, P &p) {
  // Fixed rows first, then the schedule, then the blocks in version order; the reader and the
  // writer walk this same sequence.
  SourceAndDestinationRows(v, p);
  ComparisonRows(v, p);
  ZipAndFtpRows(v, p);
  ProblemAndEventRows(v, p);
  AutomationAndMiscRows(v, p);
  PreviewRows(v, p.PreviewParameters);
  LogRows(v, p.LogParameters);
  v.IntList(p.Schedule);
  EarlyBlocks(v, p);
  Block64(v, p);
  return LateBlocks(v, p);
}

}  // namespace

void ReadProfileRows(cLineReader &reader, cParameters &p) {
  // Clearing happens after every row is read, so it also clears passwords that came from the
  // defaults.
  if (!ProfileRows(reader, p)) {
    p.ZipPassword.clear();
    p.SrcPassword.clear();
    p.DestPassword.clear();
    p.DirAesKey.clear();
  }
  // These corrections also apply when the value came from the defaults rather than the file.
  if (p.AutoShutdown > 3) p.AutoShutdown = 3;
  if (p.LogParameters.ViewerKind == 2) p.LogParameters.ViewerKind = 0;
}

QStringList ProfileLines(const cParameters &p) {
  cLineWriter writer;
  // The format line comes first and the rows follow; the result of ProfileRows matters only when
  // reading.
  writer.Line(kProfileFormatLine);
  ProfileRows(writer, p);
  return writer.TakeLines();
}

}  // namespace pelmar
