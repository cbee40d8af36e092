// cParameters: the one settings object of the process. It holds the open file (a profile or a
// batch file), the program options, the window positions, the Top 12, the recent files, the last
// used servers, and the run state that a run of the open profile computes.
//
// Every setting is a plain public member under the name of its key in the options file and the
// profile format; the records are value members. Dialogs edit the object in place and set
// Modified. settingregistry.h gives name-based access to every profile, preview, log and batch
// setting.
//
// Linux form of the stored values:
// - A drive is an absolute directory ("/" or a mount point such as "/media/anna/USB", without a
//   trailing separator); a relative directory begins and ends with kDirSep ("/"). So the drive
//   defaults are "/" and the destination directory default is "/".
// - Default file names keep their variables (the log file "%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%Pelmar
//   Log.txt", the sounds folder "%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/", the messages folder
//   "%PELMAR_DRIVE%%PELMAR_DIRECTORY%Messages/"); the variables supply the Linux values and the
//   folders end with "/".
// - The program that shows directories defaults to "xdg-open" with the parameters "%1" and "%2"
//   (the desktop's file manager) instead of a Windows program with Windows switches.
// - File times are 64-bit counts of 100 ns since 1601-01-01 UTC.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>

#include "settings/stringlist.h"

namespace pelmar {

class cClock;
class cEnvironment;

// Folders of the default sound and message files.
// (Constant views, so that they are ready before any dynamic initialisation.)
inline constexpr QStringView kDefaultSoundsFolder = u"%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/";
inline constexpr QStringView kDefaultMessagesFolder = u"%PELMAR_DRIVE%%PELMAR_DIRECTORY%Messages/";
inline constexpr QStringView kUntitledProfile = u"<untitled>.pel";
inline constexpr QStringView kUntitledBatch = u"<untitled>.pbf";
inline constexpr QStringView kNoFile = u"<no file>";

// File kinds of FileKind.
enum eFileKind : std::uint8_t { kFileUnknown = 0, kFileProfile = 1, kFileBatch = 2 };
// Destination types of DestType.
enum eDestType : std::uint8_t { kDestDirectory = 0, kDestZip = 1, kDestFtp = 2 };
// Variations of the destination.
enum eVariation : std::uint8_t {
  kVariationFixed = 0,
  kVariationDate = 1,
  kVariationWeekday = 2,
  kVariationEvenOdd = 3,
  kVariationGenerations = 4,
  kVariationUserName = 5,
};

// Preview settings (part of the profile). Colours hold red in the low byte.
struct cPreviewParameters {
  bool OpenFolders = true;
  bool OneLine = false;
  bool FilterDoubleModifications = false;
  bool FilterSizeDifferences = false;
  bool FilterDifferentProperties = false;
  bool FilterPathTooLong = false;
  bool FilterForward = false;
  bool FilterSkip = false;
  bool FilterDelete = false;
  bool FilterBackward = false;
  bool Block1System = false;
  std::int32_t Block1Color = 0xFFFFFF;
  bool Block2System = false;
  std::int32_t Block2Color = 0xE8D4D4;
  bool ForwardSystem = false;
  std::int32_t ForwardColor = 0x008000;
  bool SkipSystem = false;
  std::int32_t SkipColor = 0x008080;
  bool DeleteSystem = false;
  std::int32_t DeleteColor = 0x0000FF;
  bool BackwardSystem = false;
  std::int32_t BackwardColor = 0x800000;
  bool ForcePaths = true;
  QString FontName = QStringLiteral("Microsoft Sans Serif");
  std::int32_t FontSize = 8;
};

// Log settings (part of the profile).
struct cLogParameters {
  bool Active = true;
  QString FileName = QStringLiteral("%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%Pelmar Log.txt");
  bool Daily = false;
  bool Append = true;
  bool Limit = false;
  std::int32_t LimitValue = 10;
  std::int32_t LimitUnit = 1;  // 0 runs, 1 MB, 2 days
  std::int32_t Processed = 2;  // 0 name only, 1 with date-time stamp, 2 with overwritten file
  bool Stamp = false;
  bool NoNormal = false;
  bool Search = false;
  std::int32_t Abridge = 100;
  bool Viewer1 = false;
  bool Email1 = false;
  bool Printer1 = false;
  bool Viewer2 = false;
  bool Email2 = false;
  bool Printer2 = false;
  std::int32_t ViewerKind = 0;  // 0 built-in, 1 Notepad, 3 WordPad, 4 ViewerProgram
  QString ViewerProgram;
  QString ViewerSwitches;
  QString SenderName;
  QString SenderAddress;
  QString Recipient1Name;
  QString Recipient1Address;
  QString Recipient2Name;
  QString Recipient2Address;
  QString Recipient3Name;
  QString Recipient3Address;
  QString Subject;
  QString SmtpServer;
  bool SmtpLogin = false;
  QString SmtpUserName;
  QString SmtpPassword;
  std::int32_t SmtpPort = 587;
  bool SmtpTls = true;
  std::int32_t SmtpTlsMethod = 0;
  QString PrinterName;  // the default asks cParameters::CurrentPrinter
  QString PrinterFontName = QStringLiteral("Courier New");
  std::int32_t PrinterFontSize = 9;
  // A file of certificates (PEM) that alone are trusted for the SMTP server's certificate; empty:
  // the system's certificate authorities. For private servers with their own certificate.
  QString SmtpCertificateFile;
  QString CurrentLogFile;  // not stored: expanded path of the log written by the last run
};

// The entries of a batch file: three parallel lists, one entry per profile. FileNames carries
// the entry's continue condition as its object: 0 always, 1 on success, 2 on failure.
struct cBatchProfiles {
  TMyTntStringList Drives;
  TMyTntStringList Directories;  // each with a trailing separator
  TMyTntStringList FileNames;

  int Count() const { return FileNames.Count(); }
  void Clear() {
    Drives.Clear();
    Directories.Clear();
    FileNames.Clear();
  }
};

// Batch-file settings.
struct cBatchParameters {
  cBatchProfiles Profiles;
  bool OverrideChecks = false;
  bool ShowPreview = true;
  std::int32_t ShowSummary = 0;
  bool OverrideProblems = false;
  bool Problem1Message = true;
  bool Problem1Sound = true;
  bool Problem2Message = true;
  bool Problem2Sound = true;
  bool Problem3Message = true;
  bool Problem3Sound = true;
  bool Problem4Message = true;
  bool Problem4Sound = true;
  bool AutoRun = false;
  bool AutoHook = false;
  bool AutoExit = false;
  std::int32_t AutoShutdown = 0;
  bool TrayIcon = false;
  QList<std::int32_t> Schedule;
  std::int32_t OptionsPage = 0;  // not reset by SetBatchDefaults
};

// Program options (section "Program Options" of the options file).
struct cProgrammParameters {
  bool Splash = true;
  bool Link = false;
  bool DidYouKnow = true;
  std::int32_t DidYouKnowIndex = 0;
  bool Reopen = false;
  QString LastFile;
  bool Tooltips = true;
  QString ShowA = QStringLiteral("xdg-open");
  bool ShowTwo = true;
  QString ShowB = QStringLiteral("%1");
  QString ShowC = QStringLiteral("%2");
  QString CompareA;
  QString CompareB = QStringLiteral("%1 %2");
  bool InfoPanel1 = true;
  bool InfoPanel2 = false;
  std::int32_t MainDisplay = 0;
  QString MessagePath = QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Example.rtf");
  QString PicturePath = QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Example.jpg");
  bool FitSize = true;
  std::int32_t FrameColor = 0;
  std::int32_t BirthDate = 25569;  // 1970-01-01 as a day number
  QString OpenA;
  QString OpenB = QStringLiteral("%1");
};

// A remembered window position. Fixed-size windows use Left and Top only.
struct cWindowPos {
  std::int16_t Left = 0;
  std::int16_t Top = 0;
  std::int16_t Right = 0;
  std::int16_t Bottom = 0;
  bool Maximized = false;
};

class cParameters;

// One of the eleven remembered windows: its section in the options file, whether it is resizable
// (stores Right, Bottom and Maximized too), and its record in cParameters.
struct cWindowSection {
  const char *Section;
  bool Resizable;
  cWindowPos cParameters::*Pos;
};

class cParameters {
 public:
  // Makes the object with every setting at its default, holding no file yet (FileKind 0, no
  // names); start-up calls SetProfileDefaults and AddDefaultCompareMask. The services default to
  // the system clock, the process environment, QLocale() and no printer query.
  cParameters();

  // ----- services (not settings): replaced by tests and by the start-up -----
  const cClock *Clock;        // not owned; today's date for AbsoluteAge and the variations
  const cEnvironment *Env;    // not owned; USERNAME of the user-name variation
  QLocale Locale;             // long date format and weekday names of the variations
  QString LongDateFormat;     // the user's long date format; empty: the Locale's long format
  std::function<QString()> CurrentPrinter;  // the current printer, "" when none; may be empty
  // The program options file (optionsfile.h) that the user's defaults and the option sections
  // are read from and saved to; empty: none, everything reads as its built-in default.
  QString OptionsFile;

  // ----- object state (not part of the file) -----
  std::uint8_t FileKind = kFileUnknown;
  QString CurrentFileName;
  QString ProfileFileName;
  QString BatchFileName;
  bool Converted = false;
  bool Untitled = true;
  bool Modified = false;
  bool BatchRunning = false;
  std::uint64_t LastSuccessfulRun = 0;  // file time; 0 unknown
  std::int32_t UseCount = 0;
  double DateOffset = 0;  // days subtracted from today by the variation and the date variables
  // Settings that confirming a Zip or FTP destination switched off (bits of eSwitchable in
  // ui/profile/destinationdlgrules.h), so that confirming a directory again restores them.
  // Not stored; cleared with every new or read profile.
  std::uint32_t DestSwitchedOff = 0;

  // ----- program-level data (options file) -----
  cProgrammParameters ProgrammParameters;
  std::array<QString, 12> TopDescription;
  std::array<QString, 12> TopProfile;
  std::array<std::int32_t, 12> TopIndex;  // image index, -1 none
  std::array<QString, 12> TopImage;
  std::array<QString, 9> OldFiles;  // recent files, [0] the most recent ("File1")
  TMyTntStringList LastUsedServers{true};
  QString ViewLogFontName = QStringLiteral("Courier New");
  std::int32_t ViewLogFontSize = 9;
  std::int32_t ViewLogFontStyle = 0;  // low four bits: bold, italic, underline, strike-out
  QString ViewLogLastSearch;

  cWindowPos MainWindowPos;
  cWindowPos ViewLogDialogPos;
  cWindowPos ExpressSetupDialogPos;
  cWindowPos ViewWindowPos;
  cWindowPos InfoWindowPos;
  cWindowPos ListDialogPos;
  cWindowPos HardcopyDialogPos;
  cWindowPos CopyWindowPos;
  cWindowPos FtpCommunicationsWindowPos;
  cWindowPos RunStartedWindowPos;
  cWindowPos RunFinishedWindowPos;

  // ----- profile: source -----
  QString SrcDrive = QStringLiteral("/");
  TMyTntStringList SearchDirectories{true};
  TMyTntStringList ExcludeDirectories{true};
  TMyTntStringList CompareFiles{true};
  TMyTntStringList EnforceFiles{true};
  TMyTntStringList DeleteFiles{true};
  TMyTntStringList ExcludeFiles{true};

  // ----- profile: destination -----
  std::uint8_t DestType = kDestDirectory;
  QString DestDrive = QStringLiteral("/");
  QString DestDirectory = QStringLiteral("/");
  QString DestZipName;
  QString DestServer;
  std::uint8_t Variation = kVariationFixed;
  QString DiskLabel;
  bool DiskFormat = false;
  bool DiskEject = false;

  // ----- profile: scope and directories -----
  bool TouchSrc = true;
  bool TouchDest = true;
  std::int32_t Attributes = 0;  // 1 read-only, 2 hidden, 4 system
  std::int32_t ShortenPaths = 1;
  QString PathOffset;
  bool CreateSrcDirs = true;
  bool CreateDestDirs = true;
  bool DeleteEmptySrcDirs = false;
  bool DeleteEmptyDestDirs = false;
  bool CreateAllSrcDirs = false;
  bool CreateAllDestDirs = false;
  bool TransferDirProperties = false;

  // ----- profile: age and size -----
  std::uint8_t AgeMode = 0;
  std::int32_t RelativeAge = 0;
  std::int32_t AbsoluteAge = 0;  // day number (days since 1899-12-30); defaults to today
  bool SizeMode = false;
  std::int32_t Size1Value = 0;
  std::int32_t Size1Unit = 2;
  std::int32_t Size2Value = 999;
  std::int32_t Size2Unit = 2;

  // ----- profile: orphans -----
  std::uint8_t OrphanModeD1 = 0;
  std::uint8_t OrphanModeD2 = 1;
  std::uint8_t OrphanModeB = 4;
  std::uint8_t OrphanModeS1 = 3;
  std::uint8_t OrphanModeS2 = 1;
  bool ListSkip = false;
  bool EnforceBackward = false;

  // ----- profile: sorting and checks -----
  std::uint8_t SortMode = 0;
  bool ReverseOrder = false;
  std::int32_t MidnightHours = 2;
  bool Percentage = true;
  std::int32_t PercentageThreshold = 50;
  std::int32_t PercentageCount = 30;
  bool DoubleModificationsWarn = true;
  std::int32_t DoubleModificationsDefault = 2;
  bool SizeDifferencesCompare = true;
  std::int32_t SizeDifferencesFactor = 3;
  bool SizeDifferencesWarn = true;
  std::int32_t SizeDifferencesDefault = 2;
  bool CompareProperties = false;
  bool ShowPreview = true;
  bool Verify = false;
  std::int32_t ShowSummary = 0;

  // ----- profile: problems, error handling and events -----
  bool Problem1Message = true;
  bool Problem1Sound = true;
  bool Problem1Beep = false;
  QString Problem1File =
      QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/No differences found.wav");
  bool Problem2Message = true;
  bool Problem2Sound = true;
  bool Problem2Beep = false;
  QString Problem2File =
      QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Not enough storage space.wav");
  bool Problem3Message = true;
  bool Problem3Sound = true;
  bool Problem3Beep = false;
  QString Problem3File =
      QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/There is a problem.wav");
  bool Problem4Message = true;
  bool Problem4Sound = true;
  bool Problem4Beep = false;
  QString Problem4File =
      QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Interruption.wav");
  bool ShowExtra = true;
  std::int32_t SlowDown = 0;
  bool MonitorPulse = false;
  bool WakeUp = false;
  bool VerifyErrors = false;
  std::int32_t Retry = 0;
  bool Event1Sound = true;
  bool Event1Beep = false;
  QString Event1File1 =
      QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Run started.wav");
  bool Event1Message = false;
  bool Event1Centered = true;
  QString Event1File2 =
      QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Messages/Run started.rtf");
  bool Event2Sound = true;
  bool Event2Beep = false;
  QString Event2File1 =
      QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Run finished.wav");
  bool Event2Message = false;
  bool Event2Centered = true;
  QString Event2File2 =
      QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Messages/Run finished.rtf");
  bool Event3Sound = true;
  bool Event3Beep = false;
  QString Event3File =
      QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Double modifications.wav");
  bool Event4Sound = true;
  bool Event4Beep = false;
  QString Event4File =
      QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Size differences.wav");
  bool Event5Sound = true;
  bool Event5Beep = false;
  QString Event5File =
      QStringLiteral("%PELMAR_DRIVE%%PELMAR_DIRECTORY%Sounds/Preview.wav");

  // ----- profile: automation -----
  bool AutoRun = false;
  bool AutoApp = false;
  QString AppName;
  bool AutoSense1 = false;
  bool AutoSense2 = false;
  bool AutoMonitor = false;
  bool AutoHook = false;
  bool AutoExit = false;
  std::int32_t AutoShutdown = 0;  // 0 nothing, 1 shut down, 2 log off, 3 restart
  // Scheduler words: bit 31 not active, bits 30..24 Monday..Sunday, low 16 bits minutes.
  QList<std::int32_t> Schedule;

  // ----- profile: logins and commands -----
  QString SrcUserName;
  QString SrcPassword;
  QString DestUserName = QStringLiteral("anonymous");
  QString DestPassword = QStringLiteral("pelso");
  // A command line, or an empty text with the seconds to wait as the object.
  TMyTntStringList BeforeCommands;
  TMyTntStringList AfterCommands;

  // ----- profile: miscellaneous -----
  bool BrowseNetwork = false;
  bool DiskInfo = false;
  std::int32_t TimeDifference = 2;
  std::int32_t IgnoreDST = 1;
  bool UseUTC = false;
  QString AlternativeLabel;
  bool NoDialup = false;
  bool SafeCopy = true;
  bool CopyBufferAuto = true;
  std::int32_t CopyBufferSize = 20;
  bool TransferPermissions = false;
  bool TransferOwner = false;
  bool ClearArchiveBit = false;
  bool Recycle = true;
  bool TrayIcon = false;
  bool SyncSounds = false;

  // ----- profile: compressed and encrypted destination files -----
  bool DirZlib = false;
  std::int32_t DirZlibCompression = 3;
  bool DirAes = false;
  std::int32_t DirAesStrength = 0;  // 0 128 bit, 1 192 bit, 2 256 bit
  QString DirAesMnemonic = QStringLiteral("<Enter text here that helps you remember the key>");
  std::int32_t DirAesStorage = 0;  // 0 in the profile, 1 in DirAesFileName, 2 none
  QString DirAesKey;
  QString DirAesFileName;
  bool DirAesBinary = false;
  bool DirAesEject = true;
  bool DirAesShow = false;
  std::uint64_t DirAesHash = 0;
  QString DirAesTestFileName;

  // ----- profile: Zip archive -----
  std::int32_t ZipCompression = 9;
  bool ZipEncrypt = false;
  QString ZipPassword;
  std::int32_t ZipTempMode = 1;
  QString ZipTempLocation;
  bool ZipAddVariation = true;
  bool ZipLogDrops = false;
  // With ZipEncrypt: new entries are encrypted with WinZip AES-256 instead of the traditional
  // PKWARE method, which is weak. Off by default: 7-Zip and other current tools read such
  // archives, unzip 6 does not.
  bool ZipAesEncryption = false;
  QString ZipSplitMergeDrive;
  bool ZipMerge = false;
  bool ZipMergeTouch = true;
  bool ZipMergeNotExist = true;
  bool ZipMergeEject = true;
  bool ZipMergeNotLast = false;
  bool ZipSplit = false;
  bool ZipSplitTouch = true;
  bool ZipSplitDifferences = true;
  bool ZipSplitWarn = true;
  bool ZipSplitEject = true;
  bool ZipSplitNotLast = false;
  bool ZipSplitDelete = false;

  // ----- profile: FTP server -----
  std::uint16_t FtpPort = 21;
  std::int32_t FtpTimeOut = 30;
  bool FtpUseList = true;
  bool FtpCopyList = true;
  bool FtpUseMdtm = true;
  bool FtpServerLocal = true;
  bool FtpFixFuture = true;
  bool FtpPassive = false;
  bool FtpLogComm = false;
  std::int32_t OptionsPage = 0;
  // Explicit TLS (AUTH TLS) on the control and data connections, the server's certificate and
  // name checked; off: plain FTP, which sends the password in clear.
  bool FtpTls = false;
  // A file of certificates (PEM) that alone are trusted for the FTP server's certificate; empty:
  // the system's certificate authorities. For private servers with their own certificate.
  QString FtpCertificateFile;

  // ----- records of the profile and the batch file -----
  cPreviewParameters PreviewParameters;
  cLogParameters LogParameters;
  cBatchParameters BatchParameters;

  // ----- run state (not part of the file; reset or recomputed by every run) -----
  bool RunTouchSrc = false;
  bool RunTouchDest = false;
  bool RunShowPreview = false;
  std::uint8_t RunSortMode = 0;
  bool RunReverseOrder = false;
  std::int32_t RunDoubleModificationsDefault = 0;
  std::int32_t RunSizeDifferencesDefault = 0;
  bool RunOneLine = false;
  bool RunFilterDoubleModifications = false;
  bool RunFilterSizeDifferences = false;
  bool RunFilterDifferentProperties = false;
  bool RunFilterPathTooLong = false;
  bool RunFilterForward = false;
  bool RunFilterSkip = false;
  bool RunFilterDelete = false;
  bool RunFilterBackward = false;
  QString RunSrcUserName;
  QString RunSrcPassword;
  QString RunDestUserName;
  QString RunDestPassword;
  QString RunSrcDrive;
  QString RunDestDrive;
  QString RunDestDirectory;
  QString RunDestZipName;
  QString RunDestServer;
  TMyTntStringList RunSearchDirectories{true};
  TMyTntStringList RunExcludeDirectories{true};
  TMyTntStringList RunCompareFiles{true};
  TMyTntStringList RunEnforceFiles{true};
  TMyTntStringList RunDeleteFiles{true};
  TMyTntStringList RunExcludeFiles{true};
  bool SameDrive = false;
  QString CommonRoot;
  QString EffectiveDestDir;  // always ends with kDirSep
  QString EffectiveZipName;
  std::int64_t SrcFreeSpace = -1;  // -1 unknown, -2 not ready
  std::int64_t DestFreeSpace = -1;
  std::uint64_t AgeThreshold = 0;  // file time
  bool AgeBefore = false;
  std::int64_t SizeFrom = 0;
  std::int64_t SizeTo = 0;
  std::int64_t SrcSpaceLeft = 0;
  std::int64_t DestSpaceLeft = 0;
  std::int64_t BytesToProcess = 0;
  std::int64_t BytesProcessed = 0;
  std::int32_t TotalForward = 0;
  std::int32_t TotalSkip = 0;
  std::int32_t TotalDelete = 0;
  std::int32_t TotalBackward = 0;
  QByteArray KeyCache;  // the run's encryption key; wiped with WipeKeyCache

  // Run lists (ordered; indexed by the folder index of a directory pair).
  TMyTntStringList SrcFolders;
  TMyTntStringList DestFolders;
  TMyTntStringList LeafFolders;
  TMyTntStringList LeafDestFolders;
  TMyTntStringList PropertyFolders;

  // ----- operations -----

  // Turns the object into a new, untitled profile: names and state, the user's defaults of the
  // options (LoadUserDefaults), the fixed profile defaults, the preview and log defaults, an
  // empty schedule, LastSuccessfulRun 0, Untitled set and Modified clear. While BatchRunning, the
  // file names of the batch (CurrentFileName, BatchFileName, FileKind) are left alone.
  void SetProfileDefaults();
  // Turns the object into a new, untitled batch file; the profile settings are left as they are.
  void SetBatchDefaults();
  // Appends "*.*" to CompareFiles (the compare mask of a new profile).
  void AddDefaultCompareMask();
  // Puts CurrentFileName into the first recent-file slot: an equal path in slots 1 to 8 moves up,
  // otherwise slot 9 drops out. Paths compare exactly, as the file system tells case apart.
  void AddToRecentFiles();
  // The longest directory path shared by all search directories after expansion, without a
  // trailing separator; "" when there are none or they share only the root.
  QString CommonSearchPath(const std::function<QString(const QString &)> &expand) const;
  // Derives EffectiveDestDir and EffectiveZipName from Variation, using the expanded RunDestDrive,
  // RunDestDirectory and RunDestZipName, Clock, Locale, Env and DateOffset. Touches no disk: a
  // run turns the three generations (RotateDestinationGenerations) only once the overlap check
  // has passed, since before it the folders so named may be the user's own.
  void ComputeEffectiveDestination();
  // For the three generations: rotates the generation directories (or archives) below the
  // expanded RunDestDrive + RunDestDirectory; a rename that fails, or whose target exists, is
  // skipped. FTP destinations are not rotated on the local disk. Nothing for other variations.
  void RotateDestinationGenerations();
  // Overwrites every byte of KeyCache with 0xAA, then empties it. Only bytes that KeyCache does
  // not share with another QByteArray are reached, so the key should not be copied elsewhere.
  void WipeKeyCache();
  // Sets the eleven window positions to their defaults for a screen of the given size.
  void ResetWindowPositions(int screenWidth, int screenHeight);
  // The eleven remembered windows in the order of the options file.
  static const std::array<cWindowSection, 11> &WindowSections();
};

// The day number of a date: days since 1899-12-30 (1970-01-01 is 25569).
std::int32_t DayNumber(const QDate &date);

}  // namespace pelmar
