// The rules of the destination dialog (TDestinationDlg) and its disk dialog (TDiskDlg) without
// any window: the archive and server forms, which panels each destination type shows, the
// checks of OK, the list of last used servers, and what OK writes back.
//
// Settings a Zip archive or an FTP server cannot carry out are switched off when the dialog is
// confirmed with that type. The values they had are remembered in the settings object
// (cParameters::DestSwitchedOff, not stored in the file), so that confirming a type that can
// carry them again restores them while the file stays open.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace pelmar {

class cParameters;

// The archive form: the part after the last separator, its extension (from its last ".")
// replaced by ".zip", or ".zip" appended when it has none. Empty texts and texts with a
// variable are returned as they are.
QString ArchiveForm(const QString &text);
// The server form: a leading "ftp://" (any case) removed and the rest lower-cased; a trailing
// "/" of a pasted address is dropped too. Empty texts and texts with a variable unchanged.
QString ServerForm(const QString &text);

// What a destination type shows and enables.
struct cDestinationPanels {
  bool DrivePanel = false;
  bool DirectoryPanel = true;
  bool ArchivePanel = false;
  bool ServerPanel = false;
  bool DirectoryTree = false;  // the local directory tree (otherwise the server tree)
  bool DiskAndWizard = false;  // "Disk ..." and "Wizard CD/DVD/Blu-ray ..."
  int OptionsPage = 16;        // the options section of "Options ..."
};
cDestinationPanels PanelsFor(std::uint8_t destType);

// The settings a destination type cannot carry out, as bits of DestSwitchedOff.
enum eSwitchable : std::uint32_t {
  kSwitchDeleteEmptyDestDirs = 1u << 0,
  kSwitchCreateAllDestDirs = 1u << 1,
  kSwitchTransferDirProperties = 1u << 2,
  kSwitchCompareProperties = 1u << 3,
  kSwitchTransferPermissions = 1u << 4,
  kSwitchTransferOwner = 1u << 5,
  kSwitchClearArchiveBit = 1u << 6,
};
// The bits of the settings that `destType` cannot carry out (0 for a directory).
std::uint32_t UnsupportedSettings(std::uint8_t destType);
// Switches off what `destType` cannot carry out, remembering in p.DestSwitchedOff each setting
// that was on, and switches on again each remembered setting that `destType` can carry out and
// that is still off. A remembered setting that the user has switched on meanwhile is forgotten.
void AdaptSettingsToDestination(cParameters &p, std::uint8_t destType);

// The values of the disk dialog.
struct cDiskForm {
  bool CheckLabel = false;
  QString Label;
  bool Format = false;
  bool Eject = false;

  // The label field, "Read" and "Day of week" are enabled while "Check label:" is ticked;
  // the check button only when the field is not empty too.
  bool LabelEnabled() const { return CheckLabel; }
  bool VerifyEnabled() const { return CheckLabel && !Label.isEmpty(); }
  // The DiskLabel that OK writes: the field when "Check label:" is ticked, otherwise "".
  QString StoredLabel() const { return CheckLabel ? Label : QString(); }
};

// The result of OK: which fields failed (each turns red; the first takes the focus).
struct cDestinationCheck {
  bool Server = false, Drive = false, Directory = false, Archive = false;
  bool Passed() const { return !(Server || Drive || Directory || Archive); }
};

class cDestinationForm {
 public:
  static cDestinationForm From(const cParameters &p);
  // DestType, the four fields (whatever the type), Variation, the disk settings and the last
  // used servers (the server field plus the list, sorted, without duplicates, an empty text
  // left out); sets Modified; then adapts the settings to the type.
  void ApplyTo(cParameters &p) const;

  std::uint8_t Type = 0;
  QString Drive, Directory, Archive, Server;
  int Variation = 0;
  QStringList Servers;          // the list of last used servers, in its order
  QStringList SelectedServers;  // its selected entries
  cDiskForm Disk;

  // The server entries equal to the field, ignoring letter case (selected at opening).
  QStringList ServersMatchingField() const;
  // After "Read directories from server": when the login succeeded, the server field's text is
  // added to the list unless it is there (ignoring letter case) and becomes its only selected
  // entry. A failed login leaves the list as it was.
  void ServerRead(bool loggedIn);
  // The Delete key in the server list.
  void RemoveSelectedServers();

  // Brings the fields that OK checks into their forms and checks them in order.
  cDestinationCheck CheckOk();
};

}  // namespace pelmar
