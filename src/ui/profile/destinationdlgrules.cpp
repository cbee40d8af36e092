/*
 * Holds the rules behind the Destination dialog. They normalize typed archive and server names,
 * choose the panels and options page for each type, and move the form between the settings object
 * and the dialog. ApplyTo switches off the settings the chosen type cannot carry and records each
 * one in DestSwitchedOff. A later type that supports the setting turns it back on. The normalizers
 * leave text with variables as typed, and CheckOk never fails such a field.
 */
#include "ui/profile/destinationdlgrules.h"

#include <algorithm>

#include "engine/search/namerules.h"
#include "platform/dirsep.h"
#include "settings/parameters.h"
#include "settings/stringlist.h"
#include "settings/variables.h"

namespace pelmar {
namespace {

// Pairs a switch bit with its bool member, so one loop handles every entry of kSwitchable.
struct cSwitchableSetting {
  std::uint32_t Bit;
  bool cParameters::*Member;
};

constexpr cSwitchableSetting kSwitchable[] = {
    {kSwitchDeleteEmptyDestDirs, &cParameters::DeleteEmptyDestDirs},
    {kSwitchCreateAllDestDirs, &cParameters::CreateAllDestDirs},
    {kSwitchTransferDirProperties, &cParameters::TransferDirProperties},
    {kSwitchCompareProperties, &cParameters::CompareProperties},
    {kSwitchTransferPermissions, &cParameters::TransferPermissions},
    {kSwitchTransferOwner, &cParameters::TransferOwner},
    {kSwitchClearArchiveBit, &cParameters::ClearArchiveBit},
};

QString LastComponent(const QString &text) {
  // With no separator, lastIndexOf gives -1 and mid(0) returns the whole text; for example,
  // "d/sub/a.tar" gives "a.tar".
  const int slash = std::max(text.lastIndexOf(QChar(kDirSep)), text.lastIndexOf(QChar(kForeignDirSep)));
  return text.mid(slash + 1);
}

}  // namespace

// Only the last dot is replaced: "backup.tar.gz" becomes "backup.tar.zip", and "name" becomes
// "name.zip".
QString ArchiveForm(const QString &text) {
  if (text.isEmpty() || ContainsVariable(text)) return text;
  QString name = LastComponent(text);
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".zip");
}

QString ServerForm(const QString &text) {
  if (text.isEmpty() || ContainsVariable(text)) return text;
  QString server = text;
  if (server.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive)) server = server.mid(6);
  if (server.endsWith(QLatin1Char('/'))) server.chop(1);
  return server.toLower();
}

// Any type other than Zip or FTP gets the directory layout.
cDestinationPanels PanelsFor(std::uint8_t destType) {
  cDestinationPanels panels;
  switch (destType) {
    case kDestZip:
      panels.DrivePanel = panels.ArchivePanel = panels.DirectoryTree = panels.DiskAndWizard = true;
      panels.OptionsPage = 32;
      break;
    case kDestFtp:
      panels.ServerPanel = true;
      panels.OptionsPage = 48;
      break;
    default:
      panels.DrivePanel = panels.DirectoryTree = panels.DiskAndWizard = true;
      panels.OptionsPage = 16;
      break;
  }
  return panels;
}

// Zip drops all seven switches, FTP only the five property switches, and a directory destination
// none.
std::uint32_t UnsupportedSettings(std::uint8_t destType) {
  const std::uint32_t properties = kSwitchTransferDirProperties | kSwitchCompareProperties |
                                   kSwitchTransferPermissions | kSwitchTransferOwner | kSwitchClearArchiveBit;
  if (destType == kDestZip) return properties | kSwitchDeleteEmptyDestDirs | kSwitchCreateAllDestDirs;
  if (destType == kDestFtp) return properties;
  return 0;
}

// For example, with DeleteEmptyDestDirs on, choosing Zip clears it and records its bit. Choosing
// Directory later turns it on again and clears the bit. A setting that was already off is not
// recorded, so it stays off.
void AdaptSettingsToDestination(cParameters &p, std::uint8_t destType) {
  const std::uint32_t unsupported = UnsupportedSettings(destType);
  for (const cSwitchableSetting &s : kSwitchable) {
    bool &value = p.*s.Member;
    if (unsupported & s.Bit) {
      if (value) p.DestSwitchedOff |= s.Bit;
      value = false;
    } else if (p.DestSwitchedOff & s.Bit) {
      value = true;
      p.DestSwitchedOff &= ~s.Bit;
    }
  }
}

// ----- the form -----

cDestinationForm cDestinationForm::From(const cParameters &p) {
  cDestinationForm form;
  // Out-of-range type and variation values fall back to Directory and Fixed. The disk label check
  // is on whenever a label is stored.
  form.Type = p.DestType <= kDestFtp ? p.DestType : std::uint8_t(kDestDirectory);
  form.Drive = p.DestDrive;
  form.Directory = p.DestDirectory;
  form.Archive = p.DestZipName;
  form.Server = p.DestServer;
  form.Variation = p.Variation <= kVariationUserName ? int(p.Variation) : int(kVariationFixed);
  form.Servers = p.LastUsedServers.ToStringList();
  form.SelectedServers = form.ServersMatchingField();
  form.Disk.CheckLabel = !p.DiskLabel.isEmpty();
  form.Disk.Label = p.DiskLabel;
  form.Disk.Format = p.DiskFormat;
  form.Disk.Eject = p.DiskEject;
  return form;
}

// Writes the form back into the settings and rebuilds the last used servers list.
void cDestinationForm::ApplyTo(cParameters &p) const {
  p.DestType = Type;
  p.DestDrive = Drive;
  p.DestDirectory = Directory;
  p.DestZipName = Archive;
  p.DestServer = Server;
  p.Variation = std::uint8_t(Variation);
  p.DiskLabel = Disk.StoredLabel();
  p.DiskFormat = Disk.Format;
  p.DiskEject = Disk.Eject;
  // The typed server goes first, followed by the earlier entries; empty entries are skipped.
  TMyTntStringList servers(true);
  servers.SetLocale(p.LastUsedServers.Locale());
  if (!Server.isEmpty()) servers.Add(Server);
  for (const QString &entry : Servers)
    if (!entry.isEmpty()) servers.Add(entry);
  p.LastUsedServers.Clear();
  p.LastUsedServers.AddStrings(servers);
  p.Modified = true;
  // Runs after the type is stored, so the switches follow the new destination.
  AdaptSettingsToDestination(p, Type);
}

// An empty Server matches nothing; otherwise every entry equal to it ignoring case matches.
QStringList cDestinationForm::ServersMatchingField() const {
  QStringList matching;
  for (const QString &entry : Servers)
    if (!Server.isEmpty() && entry.compare(Server, Qt::CaseInsensitive) == 0) matching << entry;
  return matching;
}

// Does nothing without a login or without a server. Otherwise it appends the server if no entry
// equals it ignoring case, then selects the matching entries.
void cDestinationForm::ServerRead(bool loggedIn) {
  if (!loggedIn || Server.isEmpty()) return;
  bool present = false;
  for (const QString &entry : std::as_const(Servers))
    if (entry.compare(Server, Qt::CaseInsensitive) == 0) present = true;
  if (!present) Servers << Server;
  SelectedServers = ServersMatchingField();
}

void cDestinationForm::RemoveSelectedServers() {
  // removeAll matches exactly, so an entry is removed only when it has the selected spelling.
  for (const QString &entry : std::as_const(SelectedServers)) Servers.removeAll(entry);
  SelectedServers.clear();
}

// A true field in the result means that field failed. The server is checked only for FTP, the
// drive only for the other types, and the archive only for Zip.
cDestinationCheck cDestinationForm::CheckOk() {
  cDestinationCheck check;
  const bool unicode = Type == kDestDirectory;
  if (Type == kDestFtp) {
    Server = ServerForm(Server);
    check.Server = !ContainsVariable(Server) && !CheckServerName(Server, false);
  } else {
    Drive = DriveForm(Drive);
    check.Drive = !ContainsVariable(Drive) && !IsValidDriveName(Drive, unicode);
  }
  Directory = DirectoryForm(Directory);
  check.Directory = !ContainsVariable(Directory) && !IsValidDirectoryName(Directory, unicode);
  if (Type == kDestZip) {
    Archive = ArchiveForm(Archive);
    check.Archive = !ContainsVariable(Archive) && !IsValidArchiveName(Archive, false);
  }
  return check;
}

}  // namespace pelmar
