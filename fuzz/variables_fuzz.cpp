// Variable expansion with fixed sources (clock, environment, mounts, user), so that a finding
// does not depend on the machine. With four or more lines, the first three are the disk
// label, the alternative label and the log file name (values that are expanded themselves)
// and the rest the text; otherwise the whole input is the text. The environment holds
// self-referring and growing values, so the budget that ends expansion is reached.
#include <QDateTime>

#include "fuzzsupport.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/mounts.h"
#include "platform/userinfo.h"
#include "settings/variables.h"

namespace {

struct cSources {
  pelmar::cFixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(0, 30, 5))};
  pelmar::cFixedEnvironment environment{{{"HOME", "/home/anna"},
                                         {"NESTED", "%HOME%/x"},
                                         {"SELF", "%SELF%"},
                                         {"A", "a%B%"},
                                         {"B", "b%A%"},
                                         {"GROW", "%GROW%%GROW%"},
                                         {"LABEL", "%DRIVE_WITH_LABEL%"}}};
  pelmar::cFixedMountTable mounts{{{"/", "/dev/sda2", "ext4", "root", pelmar::eDriveType::Fixed},
                                   {"/proc", "proc", "proc", {}, pelmar::eDriveType::None},
                                   {"/home", "/dev/sdb1", "ext4", {}, pelmar::eDriveType::Fixed},
                                   {"/media/anna/BACKUP", "/dev/sdc1", "vfat", "Backup",
                                    pelmar::eDriveType::Removable},
                                   {"/mnt/nas", "nas:/export", "nfs4", {}, pelmar::eDriveType::Network},
                                   {"/mnt/cd", "/dev/sr0", "iso9660", "Disc", pelmar::eDriveType::CdRom}}};
  pelmar::cFixedUserInfo user;
  pelmar::cVariableSources sources;

  cSources() {
    user.userName = "anna";
    user.hostName = "pelmarhost";
    user.configHome = "/home/anna/.config";
    user.programDirectory = "/opt/pelmar6/bin";
    user.folders[pelmar::eUserFolder::Documents] = "/home/anna/Documents";
    user.folders[pelmar::eUserFolder::Desktop] = "/home/anna/Desktop";
    sources = {&clock, &environment, &mounts, &user, QLocale(QLocale::English, QLocale::UnitedStates), {}};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  static const cSources fixed;
  const QString input = QString::fromUtf8(fuzz::Bytes(data, size));
  cVariableSettings settings;
  settings.ProfileFileName = QStringLiteral("/home/anna/Jobs/Daily.pel");
  settings.DateOffset = 1;
  QString text = input;
  const QStringList parts = input.split(QLatin1Char('\n'));
  if (parts.size() >= 4) {
    settings.DiskLabel = parts[0];
    settings.AlternativeLabel = parts[1];
    settings.LogFileName = parts[2];
    settings.LogDaily = parts[2].size() % 2 == 1;
    text = parts.mid(3).join(QLatin1Char('\n'));
  }
  const cVariables variables(fixed.sources, settings);
  (void)variables.ExpandVariables(text);
  (void)variables.Value(text);
  (void)ContainsVariable(text);
  (void)RemoveVariable(text, QStringLiteral("%LOGFILE%"));
  const QString drive = DriveForm(text);
  PELMAR_FUZZ_CHECK(DriveForm(drive) == drive);
  const QString directory = DirectoryForm(text);
  PELMAR_FUZZ_CHECK(DirectoryForm(directory) == directory);
  return 0;
}
