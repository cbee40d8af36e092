// The rules of the destination, disk and login dialogs: archive and server forms, panels, the
// checks of OK, the server list, the settings a type switches off (and restores), the disk
// dialog's enabling, and the password evaluation that never shows the password.
#include <gtest/gtest.h>

#include "settings/parameters.h"
#include "ui/profile/destinationdlgrules.h"
#include "ui/profile/logindlgrules.h"

namespace pelmar {
namespace {

TEST(DestinationRules, ArchiveAndServerForms) {
  struct Case {
    const char *typed, *archive, *server;
  } cases[] = {
      {"Backup.tar", "Backup.zip", "backup.tar"},
      {"Backup", "Backup.zip", "backup"},
      {"/x/y/Old.Backup.ZIP", "Old.Backup.zip", "/x/y/old.backup.zip"},
      {"FTP://NAS-Box", "NAS-Box.zip", "nas-box"},
      {"ftp://Host.Example.COM/", "", "host.example.com"},
      {"%NAME%.tar", "%NAME%.tar", "%NAME%.tar"},
      {"", "", ""},
  };
  for (const Case &c : cases) {
    const QString typed = QString::fromUtf8(c.typed);
    // An empty expected archive skips the archive check, so the URL with a trailing slash is
    // tested only for its server form.
    if (*c.archive) EXPECT_EQ(ArchiveForm(typed), QString::fromUtf8(c.archive)) << c.typed;
    EXPECT_EQ(ServerForm(typed), QString::fromUtf8(c.server)) << c.typed;
  }
}

// The directory panel is on for every type. FTP trades the drive panel, the local tree and the
// disk and wizard for the server panel, and only Zip shows the archive panel.
TEST(DestinationRules, PanelsOfEachType) {
  struct Case {
    std::uint8_t type;
    bool drive, archive, server, localTree, disk;
    int options;
  } cases[] = {{kDestDirectory, true, false, false, true, true, 16},
               {kDestZip, true, true, false, true, true, 32},
               {kDestFtp, false, false, true, false, false, 48}};
  for (const Case &c : cases) {
    const cDestinationPanels panels = PanelsFor(c.type);
    EXPECT_EQ(panels.DrivePanel, c.drive) << int(c.type);
    EXPECT_TRUE(panels.DirectoryPanel);
    EXPECT_EQ(panels.ArchivePanel, c.archive) << int(c.type);
    EXPECT_EQ(panels.ServerPanel, c.server) << int(c.type);
    EXPECT_EQ(panels.DirectoryTree, c.localTree) << int(c.type);
    EXPECT_EQ(panels.DiskAndWizard, c.disk) << int(c.type);
    EXPECT_EQ(panels.OptionsPage, c.options) << int(c.type);
  }
}

TEST(DestinationRules, OkChecks) {
  struct Case {
    const char *name;
    std::uint8_t type;
    const char *drive, *directory, *archive, *server;
    // The fields ending in an underscore are the flags CheckOk is expected to raise. The After
    // fields are the archive and server texts as CheckOk leaves them.
    bool server_, drive_, directory_, archive_;
    const char *archiveAfter, *serverAfter;
  } cases[] = {
      {"directory fine", kDestDirectory, "/media/anna/USB/", "Backup", "", "", false, false, false, false, "", ""},
      {"bad drive", kDestDirectory, "/mnt/a*b", "/Backup/", "", "", false, true, false, false, "", ""},
      {"variable drive unchecked", kDestDirectory, "%FIXED_DRIVE_2%", "/Backup/", "", "", false, false, false, false, "", ""},
      {"bad directory", kDestDirectory, "/", "/a|b/", "", "", false, false, true, false, "", ""},
      {"zip renames the archive", kDestZip, "/", "/", "Backup.tar", "", false, false, false, false, "Backup.zip", ""},
      {"zip with a bad archive", kDestZip, "/", "/", "a\"b", "", false, false, false, true, "a\"b.zip", ""},
      {"zip with an empty archive", kDestZip, "/", "/", "", "", false, false, false, true, "", ""},
      {"ftp takes the server form; the drive is not checked", kDestFtp, "/a*b", "/pub/", "", "FTP://NAS-Box", false, false,
       false, false, "", "nas-box"},
      {"ftp with a bad server", kDestFtp, "/", "/", "", "-box", true, false, false, false, "", "-box"},
      {"ftp with an empty server", kDestFtp, "/", "/", "", "", true, false, false, false, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    cDestinationForm form;
    form.Type = c.type;
    form.Drive = QString::fromUtf8(c.drive);
    form.Directory = QString::fromUtf8(c.directory);
    form.Archive = QString::fromUtf8(c.archive);
    form.Server = QString::fromUtf8(c.server);
    // CheckOk also rewrites the form. For Zip it gives the archive its .zip form even when the
    // name is flagged. For FTP it stores a valid server in its server form, while a bad or empty
    // one stays as typed. Drive text with a variable is not checked, and no drive is checked for
    // FTP.
    const cDestinationCheck check = form.CheckOk();
    EXPECT_EQ(check.Server, c.server_);
    EXPECT_EQ(check.Drive, c.drive_);
    EXPECT_EQ(check.Directory, c.directory_);
    EXPECT_EQ(check.Archive, c.archive_);
    // Passed is true only when none of the four flags is raised.
    EXPECT_EQ(check.Passed(), !(c.server_ || c.drive_ || c.directory_ || c.archive_));
    if (c.type == kDestZip) {
      EXPECT_EQ(form.Archive, QString::fromUtf8(c.archiveAfter));
    }
    if (c.type == kDestFtp) {
      EXPECT_EQ(form.Server, QString::fromUtf8(c.serverAfter));
    }
  }
}

// Confirming Zip switches off what an archive cannot do, even what the options dialog had on;
// going on to FTP gives back what a server can do, and back to a directory gives back the rest.
TEST(DestinationRules, SwitchingTheTypeAndBackRestoresTheSettings) {
  cParameters p;
  p.CompareProperties = true;
  p.DeleteEmptyDestDirs = true;
  p.TransferOwner = true;
  p.CreateAllDestDirs = false;
  struct Step {
    std::uint8_t type;
    bool compare, deleteEmpty, owner, createAll;
  } steps[] = {{kDestZip, false, false, false, false},
               {kDestFtp, false, true, false, false},
               {kDestDirectory, true, true, true, false},
               {kDestDirectory, true, true, true, false}};
  // Zip turns off compare, delete-empty and owner. FTP gives back delete-empty only. A directory
  // gives back compare and owner. The repeated directory step checks that nothing changes once
  // there is nothing left to restore.
  for (const Step &s : steps) {
    // The form is rebuilt from p at each step, so the record of what was switched off lives in p,
    // not in the form.
    cDestinationForm form = cDestinationForm::From(p);
    form.Type = s.type;
    form.ApplyTo(p);
    SCOPED_TRACE(int(s.type));
    EXPECT_EQ(p.CompareProperties, s.compare);
    EXPECT_EQ(p.DeleteEmptyDestDirs, s.deleteEmpty);
    EXPECT_EQ(p.TransferOwner, s.owner);
    EXPECT_EQ(p.CreateAllDestDirs, s.createAll);  // was off: nothing to give back
  }
  // Once every setting has been given back, the record of switched-off settings is empty again.
  EXPECT_EQ(p.DestSwitchedOff, 0u);
  // A new profile forgets what a former one had switched off.
  cDestinationForm zip = cDestinationForm::From(p);
  zip.Type = kDestZip;
  zip.ApplyTo(p);
  EXPECT_NE(p.DestSwitchedOff, 0u);
  p.SetProfileDefaults();
  EXPECT_EQ(p.DestSwitchedOff, 0u);
}

TEST(DestinationRules, ApplyWritesEveryFieldAndTheServers) {
  cParameters p;
  p.LastUsedServers.Add(QStringLiteral("old.example.com"));
  p.DestServer = QStringLiteral("Old.Example.com");
  cDestinationForm form = cDestinationForm::From(p);
  // The stored server differs from DestServer only in case, yet it is selected, so the selection
  // ignores case.
  EXPECT_EQ(form.SelectedServers, QStringList{QStringLiteral("old.example.com")});
  form.Type = kDestZip;
  form.Drive = QStringLiteral("/media/anna/USB");
  form.Directory = QStringLiteral("/Backups/");
  form.Archive = QStringLiteral("Week.zip");
  form.Server = QStringLiteral("nas-box");
  form.Variation = kVariationGenerations;
  // The expected list drops the empty entry, holds NAS-BOX in the spelling of Server (nas-box),
  // and keeps the server already stored in p.
  form.Servers << QStringLiteral("Alpha.example.com") << QStringLiteral("NAS-BOX") << QString();
  form.Disk = {true, QStringLiteral("BACKUP"), true, true};
  form.ApplyTo(p);
  EXPECT_TRUE(p.Modified);
  EXPECT_EQ(p.DestType, kDestZip);
  EXPECT_EQ(p.DestDrive, QStringLiteral("/media/anna/USB"));
  EXPECT_EQ(p.DestDirectory, QStringLiteral("/Backups/"));
  EXPECT_EQ(p.DestZipName, QStringLiteral("Week.zip"));
  EXPECT_EQ(p.DestServer, QStringLiteral("nas-box"));  // written whatever the type
  EXPECT_EQ(p.Variation, kVariationGenerations);
  EXPECT_EQ(p.DiskLabel, QStringLiteral("BACKUP"));
  EXPECT_TRUE(p.DiskFormat && p.DiskEject);
  EXPECT_EQ(p.LastUsedServers.ToStringList(),
            (QStringList{QStringLiteral("Alpha.example.com"), QStringLiteral("nas-box"), QStringLiteral("old.example.com")}));
}

// A failed login leaves the list as it was; a successful one adds the server once.
TEST(DestinationRules, ServerListAfterReading) {
  cDestinationForm form;
  form.Servers = {QStringLiteral("alpha")};
  form.Server = QStringLiteral("beta");
  form.ServerRead(false);
  // A failed read adds nothing, not even the server that was typed.
  EXPECT_EQ(form.Servers, QStringList{QStringLiteral("alpha")});
  form.ServerRead(true);
  EXPECT_EQ(form.Servers, (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
  EXPECT_EQ(form.SelectedServers, QStringList{QStringLiteral("beta")});
  // ALPHA matches alpha regardless of case. No entry is added, and the selection takes the stored
  // spelling.
  form.Server = QStringLiteral("ALPHA");
  form.ServerRead(true);
  EXPECT_EQ(form.Servers.size(), 2);
  EXPECT_EQ(form.SelectedServers, QStringList{QStringLiteral("alpha")});
  // Only the selected alpha is removed, leaving beta.
  form.RemoveSelectedServers();
  EXPECT_EQ(form.Servers, QStringList{QStringLiteral("beta")});
}

TEST(DiskRules, EnablingAndTheStoredLabel) {
  struct Case {
    bool check;
    const char *label;
    bool labelEnabled, verifyEnabled;
    const char *stored;
  } cases[] = {{false, "", false, false, ""},
               {false, "KEPT", false, false, ""},
               {true, "", true, false, ""},
               {true, "%DAYOFWEEK%", true, true, "%DAYOFWEEK%"}};
  // The label field follows the check box, and verifying also needs a non-empty label. With the
  // check off, the stored label is empty even when text was typed, as KEPT shows.
  for (const Case &c : cases) {
    const cDiskForm form{c.check, QString::fromUtf8(c.label), false, false};
    EXPECT_EQ(form.LabelEnabled(), c.labelEnabled) << c.label;
    EXPECT_EQ(form.VerifyEnabled(), c.verifyEnabled) << c.label;
    EXPECT_EQ(form.StoredLabel(), QString::fromUtf8(c.stored)) << c.label;
  }
  cParameters p;
  p.DiskLabel = QStringLiteral("MONDAY");
  // From sets CheckLabel by whether a disk label is stored.
  EXPECT_TRUE(cDestinationForm::From(p).Disk.CheckLabel);
  p.DiskLabel.clear();
  EXPECT_FALSE(cDestinationForm::From(p).Disk.CheckLabel);
}

TEST(LoginRules, PasswordEvaluationNeverShowsThePassword) {
  struct Case {
    const char *text, *expanded, *expected;
  } cases[] = {
      {"%FTP_PW%", "s3cret", "The password, with its variables replaced, evaluates to a text of 6 characters. It is not shown."},
      {"%EMPTY%", "", "The password, with its variables replaced, is empty."},
      {"x", "x", "The password evaluates to a text of 1 character. It is not shown."},
  };
  // The two texts with variables get "with its variables replaced"; the plain x does not. The
  // length takes the singular for one character, and an empty result gets a sentence of its own.
  for (const Case &c : cases) {
    const QString message = PasswordEvaluationMessage(QString::fromUtf8(c.text), QString::fromUtf8(c.expanded));
    EXPECT_EQ(message, QString::fromUtf8(c.expected));
    // A one-character password is not checked here, since a single character such as x also occurs
    // in the message's own words.
    if (QString::fromUtf8(c.expanded).size() > 1) {
      EXPECT_FALSE(message.contains(QString::fromUtf8(c.expanded)));
    }
  }
}

}  // namespace
}  // namespace pelmar
