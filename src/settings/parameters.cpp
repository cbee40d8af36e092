/*
 * Implements the operations of the one cParameters object: construction with the process services
 * and assumed window positions, the resets that turn the object into a new profile or batch file,
 * the recent-file list, the common search path and the wiping of the key cache. SetProfileDefaults
 * takes the option defaults from LoadUserDefaults and the preview and log defaults from the
 * setting registry, then sets the fixed profile values itself.
 */
#include "settings/parameters.h"

#include <QDir>
#include <QFileInfo>
#include <openssl/crypto.h>

#include "platform/clock.h"
#include "platform/dirsep.h"
#include "platform/environment.h"
#include "settings/settingregistry.h"
#include "settings/userdefaults.h"

namespace pelmar {

namespace {

// The default services live for the whole process, so the non-owning Clock and Env pointers set by
// the constructor stay valid.
const cSystemClock kSystemClock;
const cProcessEnvironment kProcessEnvironment;

// Screen size assumed until the start-up knows the real one.
constexpr int kAssumedScreenWidth = 1024;
constexpr int kAssumedScreenHeight = 768;

}  // namespace

// daysTo counts from the base date, so 1899-12-31 gives 1 and earlier dates give negative numbers;
// the 64-bit count is narrowed to 32 bits.
std::int32_t DayNumber(const QDate &date) {
  return std::int32_t(QDate(1899, 12, 30).daysTo(date));
}

// TopIndex has no member initialiser, so it is filled here with -1, meaning no image; the window
// positions start from the assumed 1024×768 screen until start-up passes the real size.
cParameters::cParameters() : Clock(&kSystemClock), Env(&kProcessEnvironment), Locale(QLocale()) {
  TopIndex.fill(-1);
  ResetWindowPositions(kAssumedScreenWidth, kAssumedScreenHeight);
}

// Built once on first call; the member pointers let code reach each window's record by its
// options-file section.
const std::array<cWindowSection, 11> &cParameters::WindowSections() {
  static const std::array<cWindowSection, 11> sections = {{
      {"Main Window", false, &cParameters::MainWindowPos},
      {"View Log Dialog", true, &cParameters::ViewLogDialogPos},
      {"Express Setup Dialog", true, &cParameters::ExpressSetupDialogPos},
      {"View Window", true, &cParameters::ViewWindowPos},
      {"Info Window", false, &cParameters::InfoWindowPos},
      {"List Dialog", true, &cParameters::ListDialogPos},
      {"Hardcopy Dialog", true, &cParameters::HardcopyDialogPos},
      {"Copy Window", false, &cParameters::CopyWindowPos},
      {"FTP Communications Window", true, &cParameters::FtpCommunicationsWindowPos},
      {"Run Started Window", true, &cParameters::RunStartedWindowPos},
      {"Run Finished Window", true, &cParameters::RunFinishedWindowPos},
  }};
  return sections;
}

// Centred windows derive Left and Top from the screen: at 1024×768 the info window gets (308, 323)
// and the copy window (192, 255); windows with Right and Bottom 0 keep their own size. Each value
// is narrowed to 16 bits.
void cParameters::ResetWindowPositions(int screenWidth, int screenHeight) {
  auto rect = [](int left, int top, int right, int bottom) {
    return cWindowPos{std::int16_t(left), std::int16_t(top), std::int16_t(right),
                      std::int16_t(bottom), false};
  };
  MainWindowPos = rect(100, 10, 0, 0);
  ViewLogDialogPos = rect(0, 0, 800, 600);
  ExpressSetupDialogPos = rect(0, 0, 800, 600);
  ViewWindowPos = rect(160, 60, 480, 420);
  InfoWindowPos = rect((screenWidth - 408) / 2, (screenHeight - 121) / 2, 0, 0);
  ListDialogPos = rect(0, 0, 480, 640);
  HardcopyDialogPos = rect(0, 0, 480, 640);
  CopyWindowPos = rect((screenWidth - 640) / 2, (screenHeight - 258) / 2, 0, 0);
  FtpCommunicationsWindowPos = rect(0, 0, 480, 640);
  RunStartedWindowPos = rect(0, 0, 300, 300);
  RunFinishedWindowPos = rect(0, 0, 300, 100);
}

// isDetached is checked first because data() on a shared buffer would detach it and clean only a
// fresh copy; clear() then leaves KeyCache empty.
void cParameters::WipeKeyCache() {
  // OPENSSL_cleanse cannot be optimised away; the 0xAA pattern is what the cache is left with.
  if (!KeyCache.isEmpty() && KeyCache.isDetached()) OPENSSL_cleanse(KeyCache.data(), std::size_t(KeyCache.size()));
  KeyCache.fill(char(0xAA));
  KeyCache.clear();
}

}  // namespace pelmar

namespace pelmar {

// The fixed values below are set after LoadUserDefaults, so they replace whatever it set for the
// same members.
void cParameters::SetProfileDefaults() {
  ProfileFileName = kUntitledProfile.toString();
  if (!BatchRunning) {
    BatchFileName.clear();
    CurrentFileName = ProfileFileName;
    FileKind = kFileProfile;
  }
  Converted = false;
  LoadUserDefaults(*this);
  SrcDrive = QString(kDirSep);
  for (TMyTntStringList *list : {&SearchDirectories, &ExcludeDirectories, &CompareFiles,
                                 &EnforceFiles, &DeleteFiles, &ExcludeFiles})
    list->Clear();
  DestType = kDestDirectory;
  DestDrive = QString(kDirSep);
  DestDirectory = QString(kDirSep);
  DestZipName.clear();
  DestServer.clear();
  DiskLabel.clear();
  Variation = kVariationFixed;
  DiskFormat = false;
  DiskEject = false;
  BeforeCommands.Clear();
  AfterCommands.Clear();
  FtpTls = false;
  FtpCertificateFile.clear();
  // Only the Preview and Log groups of the registry are reset here.
  for (const cSettingInfo &info : SettingRegistry())
    if (info.Group == eSettingGroup::Preview || info.Group == eSettingGroup::Log)
      ApplySettingDefault(*this, info);
  LogParameters.CurrentLogFile.clear();
  Schedule.clear();
  LastSuccessfulRun = 0;
  DestSwitchedOff = 0;
  Untitled = true;
  Modified = false;
}

void cParameters::SetBatchDefaults() {
  BatchFileName = kUntitledBatch.toString();
  ProfileFileName.clear();
  CurrentFileName = BatchFileName;
  FileKind = kFileBatch;
  Converted = false;
  LogParameters.CurrentLogFile.clear();
  cBatchParameters &batch = BatchParameters;
  batch.Profiles.Clear();
  batch.OverrideChecks = false;
  batch.ShowPreview = true;
  batch.ShowSummary = 0;
  batch.OverrideProblems = false;
  for (bool *flag : {&batch.Problem1Message, &batch.Problem1Sound, &batch.Problem2Message,
                     &batch.Problem2Sound, &batch.Problem3Message, &batch.Problem3Sound,
                     &batch.Problem4Message, &batch.Problem4Sound})
    *flag = true;
  batch.AutoRun = false;
  batch.AutoHook = false;
  batch.AutoExit = false;
  batch.AutoShutdown = 0;
  batch.TrayIcon = false;
  batch.Schedule.clear();
  Untitled = true;
  Modified = false;
}

void cParameters::AddDefaultCompareMask() { CompareFiles.Add(QStringLiteral("*.*")); }

// The search stops before the last slot: when the name is not found, found stays at the last slot,
// so the shift drops the oldest entry. Example: the name in slot 2 makes slot 2 take slot 1, slot
// 1 take slot 0, and slot 0 the name.
void cParameters::AddToRecentFiles() {
  constexpr int kLastSlot = int(std::tuple_size_v<decltype(OldFiles)>) - 1;
  int found = kLastSlot;
  for (int slot = 0; slot < kLastSlot; ++slot) {
    if (OldFiles[slot] == CurrentFileName) {
      found = slot;
      break;
    }
  }
  for (int slot = found; slot > 0; --slot) OldFiles[slot] = OldFiles[slot - 1];
  OldFiles[0] = CurrentFileName;
}

// Without expand the entries are used as written. The character-wise common prefix is cut back to
// its last separator, so "/home/a/docs/x" and "/home/a/dogs/" share "/home/a/do" and give
// "/home/a"; a shared "/" alone gives "".
QString cParameters::CommonSearchPath(const std::function<QString(const QString &)> &expand) const {
  QStringList expanded;
  for (const TMyTntStringList::cEntry &entry : SearchDirectories.Entries())
    expanded.append(expand ? expand(entry.Text) : entry.Text);
  if (expanded.isEmpty()) return {};
  // The common prefix of all entries, compared exactly: Linux file names tell case apart.
  QString common = expanded.first();
  for (const QString &other : expanded) {
    qsizetype length = 0;
    const qsizetype limit = std::min(common.size(), other.size());
    while (length < limit && common[length] == other[length]) ++length;
    common.truncate(length);
  }
  const qsizetype lastSeparator = common.lastIndexOf(QChar(kDirSep));
  return lastSeparator < 0 ? QString() : common.left(lastSeparator);
}

}  // namespace pelmar
