/*
 * Holds the rules behind both wizards: page captions, default answers, file masks, the checks made
 * when a page is left, page stepping, and how the answers become profile settings. Paths are
 * passed through WithTrailingSeparator before they are checked or split into drive and directory.
 * File list entries are reduced by WizardMask both in EntryToAdd, to reject duplicates, and in
 * BuildWizardProfile. BuildWizardProfile starts from the profile defaults and overwrites sides,
 * masks and the options of the kind; BothSidesDeletionWarning then reads those built settings
 * back.
 */
#include "ui/wizards/wizardrules.h"

#include <QFileInfo>

#include "platform/dirsep.h"
#include "settings/commandline.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/options/optionsrules.h"

namespace pelmar {

namespace {

const QChar kSep(kDirSep);

// The text up to the first blank.
QString UpToBlank(const QString &text) {
  // Surrounding blanks go first, so "  *.doc (Word documents)" gives "*.doc".
  const QString trimmed = text.trimmed();
  const int blank = trimmed.indexOf(u' ');
  return blank < 0 ? trimmed : trimmed.left(blank);
}

}  // namespace

QString WizardPageCaption(int page) {
  static const char *const kCaptions[kWizardPageCount] = {"Welcome!",   "Source", "Files", "Destination", "Options",
                                                          "Save",       "Fast Access", "Done!", "End"};
  return page >= 0 && page < kWizardPageCount ? QString::fromLatin1(kCaptions[page]) : QString();
}

QString DefaultProfileName(eWizardKind kind) {
  return kind == eWizardKind::Backup ? QStringLiteral("My Backup Profile.pel")
                                     : QStringLiteral("My Synchronization Profile.pel");
}

cWizardAnswers DefaultWizardAnswers(eWizardKind kind, const QString &documents) {
  cWizardAnswers a;
  // An empty documents folder leaves Path empty, and SavePath is then the bare default file name.
  a.Path = documents.isEmpty() ? QString() : WithTrailingSeparator(documents);
  a.Files = DefaultFileList();
  a.SavePath = a.Path + DefaultProfileName(kind);
  // Synchronisation starts with deletion and the double-modification report ticked; the backup
  // options all start unticked.
  if (kind == eWizardKind::Synchronization) a.Options = {true, true, false};
  return a;
}

QStringList DefaultFileList() {
  return {QStringLiteral("*.doc (Word documents)"), QStringLiteral("*.mdb (Access databases)"),
          QStringLiteral("*.pdf (Acrobat documents)"), QStringLiteral("*.ppt (PowerPoint presentations)"),
          QStringLiteral("*.xls (Excel spreadsheets)")};
}

QString WizardOptionCaption(eWizardKind kind, int index) {
  static const char *const kBackup[3] = {
      "Delete files in the destination that have no more opposite in the source",
      "Compress to save storage space",
      // The session's end stands for the shutdown of the system the program was first written for.
      "Run automatically when the session ends (shut down, log off)"};
  static const char *const kSync[3] = {"Delete files in source or destination that have no more opposite",
                                       "Expressly report double modifications", "Delete empty directories"};
  if (index < 0 || index > 2) return {};
  return QString::fromLatin1(kind == eWizardKind::Backup ? kBackup[index] : kSync[index]);
}

QString WithTrailingSeparator(const QString &path) {
  // Paths holding a variable or a wildcard come back unchanged; any other non-empty path ends in
  // exactly one separator afterwards.
  if (path.isEmpty() || ContainsVariable(path) || path.contains(u'*') || path.contains(u'?')) return path;
  return path.endsWith(kSep) ? path : path + kSep;
}

QString WizardMask(const QString &entry) {
  QString mask = UpToBlank(entry);
  // Both kSep and a backslash count as separators, so only the last component is kept.
  const int cut = std::max(mask.lastIndexOf(kSep), mask.lastIndexOf(u'\\'));
  if (cut >= 0) mask = mask.mid(cut + 1);
  const int dot = mask.lastIndexOf(u'.');
  // Only the extension is lowercased: "Report.DOC" gives "Report.doc".
  if (dot >= 0) mask = mask.left(dot) + mask.mid(dot).toLower();
  // A plain name gets a trailing dot: "readme" gives "readme.".
  if (!mask.isEmpty() && !mask.contains(u'.') && !mask.contains(u'*') && !mask.contains(u'?')) mask += u'.';
  return mask;
}

QString EntryToAdd(const QString &typed, const QStringList &list) {
  // The whole entry is lowercased. Blank input, or a mask already in the list, gives an empty
  // result: "*.PDF" against "*.pdf (Acrobat documents)" compares equal.
  const QString entry = UpToBlank(typed).toLower();
  if (entry.isEmpty()) return {};
  const QString mask = WizardMask(entry);
  for (const QString &existing : list)
    if (WizardMask(existing).compare(mask, Qt::CaseInsensitive) == 0) return {};
  return entry;
}

cLeaveCheck CheckLeavingPage(int page, const cWizardAnswers &answers, const cExpander &expand,
                             const cFileExists &exists) {
  cLeaveCheck check;
  if (page == kPageSource || page == kPageDestination) {
    check.Field = WithTrailingSeparator(page == kPageSource ? answers.Path : answers.Destination);
    check.Expanded = expand(check.Field);
    // Expanded, the path must still end in the separator: a variable that expands to a file
    // name or to nothing is no directory.
    // "*" and "?" would turn the search directory into a mask.
    if (!IsWellFormedDirectoryPath(check.Expanded) || check.Expanded.contains(u'*') || check.Expanded.contains(u'?'))
      check.Verdict = eLeaveVerdict::BadPath;
    // Source and destination never get AskOverwrite; only a malformed expanded path changes their
    // verdict.
    return check;
  }
  if (page == kPageSave) {
    check.Field = answers.SavePath;
    check.Expanded = expand(answers.SavePath);
    // The profile is written where the path says, never against the working folder.
    if (!IsWellFormedAbsoluteFilePath(check.Expanded)) check.Verdict = eLeaveVerdict::BadPath;
    else if (exists(check.Expanded)) check.Verdict = eLeaveVerdict::AskOverwrite;
  }
  // Pages other than source, destination and save return the check untouched, with an empty Field.
  return check;
}

void cWizardSteps::Next() {
  // Next stops at the last page; m_reached keeps the furthest page, and Back never lowers it.
  if (m_page >= kWizardPageCount - 1) return;
  ++m_page;
  m_reached = std::max(m_reached, m_page);
}

void cWizardSteps::Back() {
  if (m_page > 0) --m_page;
}

cSplitPath SplitWizardPath(const QString &path, const cDriveOf &driveOf) {
  const QString withSep = WithTrailingSeparator(path);
  // With a variable the drive is not looked up: the separator stands as drive and the whole path
  // becomes the directory.
  if (ContainsVariable(withSep)) return {QString(kSep), DirectoryForm(withSep)};
  QString drive = driveOf(withSep);
  // An unknown drive falls back to the separator as root.
  if (drive.isEmpty()) drive = QString(kSep);
  QString rest = withSep;
  // The drive prefix is only cut off for a drive other than the root separator, and only when the
  // path starts with it.
  if (drive != QString(kSep) && rest.startsWith(drive)) rest = rest.mid(drive.size());
  return {drive, DirectoryForm(rest)};
}

void BuildWizardProfile(cParameters &p, eWizardKind kind, const cWizardAnswers &a, const cDriveOf &driveOf) {
  // Defaults come first, so every setting the wizard does not ask about has its default value.
  p.SetProfileDefaults();
  const cSplitPath source = SplitWizardPath(a.Path, driveOf);
  p.SrcDrive = source.Drive;
  // Including subdirectories is expressed as a '*' appended to the search directory.
  p.SearchDirectories.Add(a.IncludeSubdirectories ? source.Directory + u'*' : source.Directory);
  if (a.AllFiles) {
    p.CompareFiles.Add(QStringLiteral("*.*"));
  } else {
    for (const QString &entry : a.Files) {
      const QString mask = WizardMask(entry);
      // Entries that reduce to an empty mask are skipped; with all files chosen the single mask
      // "*.*" is used instead.
      if (!mask.isEmpty()) p.CompareFiles.Add(mask);
    }
  }
  const cSplitPath destination = SplitWizardPath(a.Destination, driveOf);
  p.DestDrive = destination.Drive;
  p.DestDirectory = destination.Directory;
  if (kind == eWizardKind::Backup) {
    // A backup only writes the destination; a synchronisation touches both sides.
    p.TouchSrc = false;
    p.TouchDest = true;
    // The box alone decides whether orphans are deleted: user defaults that delete them do not
    // overrule an unticked box.
    if (a.Options[0]) p.OrphanModeD2 = 2;
    else if (p.OrphanModeD2 == 2) p.OrphanModeD2 = 1;
    if (a.Options[1]) {
      p.DestType = kDestZip;
      p.DestZipName = QStringLiteral("My Backup.zip");
    }
    if (a.Options[2]) p.AutoHook = true;
  } else {
    p.TouchSrc = true;
    p.TouchDest = true;
    if (a.Options[0]) p.OrphanModeB = 5;
    else if (p.OrphanModeB == 2 || p.OrphanModeB == 5) p.OrphanModeB = 4;
    p.DoubleModificationsWarn = a.Options[1];
    p.DeleteEmptySrcDirs = a.Options[2];
    p.DeleteEmptyDestDirs = a.Options[2];
  }
  p.Modified = true;
}

int FreeTopTwelveSlot(const cParameters &p) {
  for (int slot = 0; slot < int(p.TopProfile.size()); ++slot)
    if (p.TopProfile[slot].isEmpty()) return slot;
  return -1;
}

// completeBaseName drops only the last extension: "My Backup Profile.pel" gives "My Backup
// Profile", "a.b.pel" gives "a.b".
QString TopTwelveDescription(const QString &profilePath) { return QFileInfo(profilePath).completeBaseName(); }

QString BothSidesDeletionWarning(const cParameters &built) {
  // Only profiles that touch both sides can warn; OrphanModeB 5 and 2 have texts and any other
  // value gives none.
  if (!built.TouchSrc || !built.TouchDest) return {};
  if (built.OrphanModeB == 5)
    return QStringLiteral(
        "Please note: this profile deletes files on both sides. A file you delete in the source is also "
        "deleted in the destination at the next synchronization, and a file you delete in the destination "
        "is also deleted in the source.");
  if (built.OrphanModeB == 2)
    return QStringLiteral(
        "Please note: this profile deletes files on both sides. Every file that exists on one side only is "
        "deleted, in the source as well as in the destination.");
  return {};
}

cProgramCall ShowContentsCall(const QString &folder) { return {QStringLiteral("xdg-open"), {folder}}; }

}  // namespace pelmar
