/*
 * Implements the express setup's rules without a window. It parses and writes mask fields, keeps a
 * lazily read tree of directory ticks, and reads those ticks out as search-directory entries.
 * cExpressSource pairs the tree with remembered entries the current drive cannot show, and
 * ChangeDrive moves entries between the two. cExpressForm::From fills the form from a profile, and
 * Press runs the checks in order and records the direction. ApplyTo, meant to follow a Press that
 * closes, writes the form back and applies the preset table, which PresetChanges also reads to
 * list what would change.
 */
#include "ui/express/expressrules.h"

#include <type_traits>

#include "platform/dirsep.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/options/optionsrules.h"

namespace pelmar {
namespace {

// Only space and tab separate masks; any other character, a line break included, belongs to a
// mask.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

const QString kRoot = QStringLiteral("/");

}  // namespace

// ----- mask fields -----

QStringList SplitMasks(const QString &text) {
  QStringList masks;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    if (text[i] == u'"') {
      const qsizetype close = text.indexOf(u'"', i + 1);
      // indexOf gives -1 when no closing quote follows, so this holds only for a matched pair; an
      // unmatched quote falls through and starts an ordinary mask. For example, `*.txt "my
      // file.doc" a"b` gives *.txt, my file.doc and a"b.
      if (close > i) {
        const QString mask = text.mid(i + 1, close - i - 1);
        // Two quotes with nothing between them give no mask; text right after the closing quote
        // starts a new mask, so "ab"cd gives ab and cd.
        if (!mask.isEmpty()) masks << mask;
        i = close + 1;
        continue;
      }
    }
    const qsizetype start = i;
    while (i < n && !IsBlank(text[i])) ++i;
    masks << text.mid(start, i - start);
  }
  return masks;
}

QString MasksText(const QStringList &masks) {
  QString text;
  for (const QString &mask : masks) {
    // Only masks with a blank are quoted, and every mask is followed by a blank. So ["*.txt", "my
    // file"] gives `*.txt "my file" `, which SplitMasks reads back as the same two masks.
    const bool quote = mask.contains(u' ') || mask.contains(u'\t');
    text += quote ? u'"' + mask + u'"' : mask;
    text += u' ';
  }
  return text;
}

// ----- the tick tree -----

QString ParentDirectory(const QString &directory) {
  if (directory == kRoot || directory.size() < 2) return {};
  // The search starts before the trailing separator. "/Data/Sub/" (size 10) searches from index 8,
  // finds the slash at 5 and returns "/Data/"; "/Data/" finds index 0 and returns "/".
  const qsizetype slash = directory.lastIndexOf(QChar(kDirSep), directory.size() - 2);
  return slash < 0 ? QString() : directory.left(slash + 1);
}

void cTickTree::Reset(cLister lister) {
  m_lister = std::move(lister);
  m_nodes.clear();
  // The root entry is recreated so that lookups and walks from the top always find it.
  m_nodes.insert(kRoot, cNode{});
}

cTickTree::cNode *cTickTree::Node(const QString &directory) {
  // A default-constructed tree starts with an empty map, so the root is added here before any
  // lookup.
  if (m_nodes.isEmpty()) m_nodes.insert(kRoot, cNode{});
  const auto it = m_nodes.find(directory);
  return it == m_nodes.end() ? nullptr : &it.value();
}

void cTickTree::Load(const QString &directory) {
  cNode *node = Node(directory);
  if (!node || node->Loaded) return;
  // The node is marked loaded before listing, so each directory is listed at most once until
  // Reset.
  node->Loaded = true;
  const QStringList names = m_lister ? m_lister(directory) : QStringList();
  // Only a tick with subdirectories passes down. Children of a directory ticked alone or not at
  // all start unticked, which keeps the invariant for directories read later.
  const eTick inherited = node->State == eTick::WithSubdirectories ? eTick::WithSubdirectories : eTick::None;
  QStringList children;
  for (const QString &name : names) {
    // A name that is empty or holds a separator cannot be a single subdirectory level, so it is
    // skipped; otherwise "/Data/" plus "Sub" gives "/Data/Sub/".
    if (name.isEmpty() || name.contains(QChar(kDirSep))) continue;
    const QString child = directory + name + QChar(kDirSep);
    children << child;
    m_nodes.insert(child, cNode{inherited, false, {}});
  }
  // The insertion may have moved the nodes: look the parent up again.
  m_nodes[directory].Children = children;
}

QStringList cTickTree::Children(const QString &directory) {
  Load(directory);
  const cNode *node = Node(directory);
  return node ? node->Children : QStringList();
}

eTick cTickTree::State(const QString &directory) const {
  const auto it = m_nodes.constFind(directory);
  return it == m_nodes.cend() ? eTick::None : it->State;
}

bool cTickTree::DescendantsSelected(const QString &directory) const {
  // QMap keeps its keys sorted, so all keys sharing a prefix are contiguous. Starting at the
  // directory itself and stopping at the first key without the prefix visits exactly its read
  // descendants; the trailing separator keeps "/Data0/" out of "/Data/".
  for (auto it = m_nodes.lowerBound(directory); it != m_nodes.cend() && it.key().startsWith(directory); ++it)
    if (it.key() != directory && it->State != eTick::None) return true;
  return false;
}

void cTickTree::SetSubtree(const QString &directory, eTick state) {
  // Covers the same range as above, the directory included; descendants not read yet get the tick
  // later through the inheritance in Load.
  for (auto it = m_nodes.lowerBound(directory); it != m_nodes.end() && it.key().startsWith(directory); ++it)
    it->State = state;
}

void cTickTree::LoosenAncestors(const QString &directory) {
  for (QString parent = ParentDirectory(directory); !parent.isEmpty(); parent = ParentDirectory(parent)) {
    cNode *node = Node(parent);
    if (node && node->State == eTick::WithSubdirectories) node->State = eTick::Alone;
  }
}

void cTickTree::Click(const QString &directory, bool shift) {
  cNode *node = Node(directory);
  if (!node) return;
  if (!shift) {
    // Alone and None both become WithSubdirectories; only a tick with subdirectories goes back to
    // None.
    const eTick next = node->State == eTick::WithSubdirectories ? eTick::None : eTick::WithSubdirectories;
    SetSubtree(directory, next);
    // Ticking a subtree cannot contradict an ancestor's tick, so ancestors are loosened only when
    // ticks are removed.
    if (next == eTick::None) LoosenAncestors(directory);
    return;
  }
  if (node->State == eTick::WithSubdirectories) {
    // The subdirectories keep their ticks: read them before the directory gives its own away.
    Load(directory);
    m_nodes[directory].State = eTick::None;
    LoosenAncestors(directory);
  } else if (node->State == eTick::Alone) {
    node->State = eTick::None;
    LoosenAncestors(directory);
  } else {
    // Ticking a directory alone leaves its ancestors as they are.
    node->State = eTick::Alone;
  }
}

bool cTickTree::Tick(const QString &stored) {
  // Entries of profiles written on Windows carry the foreign separator.
  QString entry = stored;
  entry.replace(QChar(kForeignDirSep), QChar(kDirSep));
  // An entry with a variable, or one not starting at the top of the drive, cannot name a directory
  // of the tree.
  if (entry.isEmpty() || ContainsVariable(entry) || !entry.startsWith(QChar(kDirSep))) return false;
  const bool withSubdirectories = entry.endsWith(QStringLiteral("/*"));
  const QString directory = withSubdirectories ? entry.chopped(1) : entry;
  // A path without the trailing separator, such as "/Data", is rejected here, as is any wildcard
  // left over.
  if (!directory.endsWith(QChar(kDirSep)) || directory.contains(u'*') || directory.contains(u'?')) return false;
  // Walk down from the top, reading each level.
  Node(kRoot);
  QString path = kRoot;
  // covered becomes true once "/" or any directory on the path is ticked with subdirectories,
  // which means the read-out already includes the entry.
  bool covered = State(kRoot) == eTick::WithSubdirectories;
  for (const QString &part : directory.split(QChar(kDirSep), Qt::SkipEmptyParts)) {
    const QString next = path + part + QChar(kDirSep);
    // Children reads each level on the way down, so a valid entry loads its whole path; a level
    // missing on this drive ends the walk before any tick is set.
    if (!Children(path).contains(next)) return false;
    path = next;
    covered = covered || State(path) == eTick::WithSubdirectories;
  }
  // An entry without "*" inside a subtree tick adds nothing; one with "*" is set anyway, which
  // changes nothing the subtree did not already have.
  if (covered && !withSubdirectories) return true;
  if (withSubdirectories) {
    SetSubtree(path, eTick::WithSubdirectories);
  } else if (State(path) == eTick::None) {
    // Only an unticked directory becomes Alone here; a directory already ticked alone keeps its
    // tick, and one ticked with subdirectories was handled as covered.
    m_nodes[path].State = eTick::Alone;
  }
  return true;
}

void cTickTree::ReadOutInto(const QString &directory, QStringList &entries) const {
  const auto it = m_nodes.constFind(directory);
  if (it == m_nodes.cend()) return;
  if (it->State == eTick::WithSubdirectories) {
    entries << directory + u'*';
    return;
  }
  if (it->State == eTick::Alone) entries << directory;
  // Children is empty for a directory not read yet, so the recursion stops at the edge of the read
  // part of the tree.
  for (const QString &child : it->Children) ReadOutInto(child, entries);
}

QStringList cTickTree::ReadOut() const {
  QStringList entries;
  ReadOutInto(kRoot, entries);
  return entries;
}

// ----- the source side -----

QStringList cExpressSource::Selection() const {
  // The list is built like Remembered, with the same constructor flag and locale, so adding both
  // lists gives one sorted list without duplicates.
  TMyTntStringList selection(true);
  selection.SetLocale(Remembered.Locale());
  selection.AddStrings(Remembered);
  selection.AddStrings(Tree.ReadOut());
  return selection.ToStringList();
}

void cExpressSource::ChangeDrive(cTickTree::cLister lister, const std::function<bool(const QStringList &)> &keep) {
  // The ticks must be read out before Reset wipes the tree; otherwise the selection made on the
  // old drive would be lost.
  Remembered.AddStrings(Tree.ReadOut());
  Tree.Reset(std::move(lister));
  QStringList notShown;
  // Each entry that ticks on the new drive leaves Remembered through the Clear below, so it is not
  // kept twice.
  for (const QString &entry : Remembered.ToStringList())
    if (!Tree.Tick(entry)) notShown << entry;
  Remembered.Clear();
  // Without a keep function, or when it answers false, the entries that cannot be shown are
  // forgotten.
  if (!notShown.isEmpty() && keep && keep(notShown)) Remembered.AddStrings(notShown);
}

// ----- the preset -----

namespace {

QString ValueText(bool value) { return value ? QStringLiteral("on") : QStringLiteral("off"); }
template <typename T>
  requires std::is_integral_v<T>
QString ValueText(T value) {
  // Values are widened to qint64 so that every integral member type, signed or unsigned, prints as
  // a number.
  return QString::number(qint64(value));
}
// Strings are shown in quotes so that blanks stay visible and an empty value reads as "(empty)".
QString ValueText(const QString &value) { return value.isEmpty() ? QStringLiteral("(empty)") : u'"' + value + u'"'; }
QString ValueText(const TMyTntStringList &value) {
  return value.IsEmpty() ? QStringLiteral("(empty)") : value.ToStringList().join(QStringLiteral(", "));
}
// A setting with a list of choices in the options dialog shows the choice's caption, so the
// list reads as the options dialog does ("Keep newer version", not 0).
template <typename T>
QString ValueText(const char *name, const T &value) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    if (const cChoiceList *list = FindChoiceList(QString::fromLatin1(name))) {
      // A value that has no row in its choice list falls back to the plain number.
      const int row = ChoiceRow(*list, int(value));
      if (row >= 0) return QString::fromLatin1(list->Entries[std::size_t(row)]);
    }
  }
  return ValueText(value);
}

struct cPresetRow {
  const char *Name;
  std::function<bool(const cParameters &)> Holds;  // the setting has the preset value
  std::function<QString(const cParameters &)> Now;
  // The text is worked out once, when the row is built, from the fixed preset value.
  QString After;
  std::function<void(cParameters &)> Apply;
};

template <typename T, typename V>
cPresetRow Row(const char *name, T cParameters::*member, V value) {
  // The literal is converted to the member's type, so the preset compares and assigns as that
  // type.
  const T preset = T(value);
  return {name, [member, preset](const cParameters &p) { return p.*member == preset; },
          [name, member](const cParameters &p) { return ValueText(name, p.*member); }, ValueText(name, preset),
          [member, preset](cParameters &p) { p.*member = preset; }};
}

cPresetRow Emptied(const char *name, TMyTntStringList cParameters::*member) {
  return {name, [member](const cParameters &p) { return (p.*member).IsEmpty(); },
          [member](const cParameters &p) { return ValueText(p.*member); }, ValueText(TMyTntStringList()),
          [member](cParameters &p) { (p.*member).Clear(); }};
}

const std::vector<cPresetRow> &PresetTable() {
  using P = cParameters;
  // The table is built on first use and then kept; its order is the order of PresetChanges and so
  // of the rows in the confirmation dialog.
  static const std::vector<cPresetRow> table = {
      Emptied("ExcludeDirectories", &P::ExcludeDirectories),
      Emptied("EnforceFiles", &P::EnforceFiles),
      Emptied("DeleteFiles", &P::DeleteFiles),
      Row("Variation", &P::Variation, 0),
      Row("DiskLabel", &P::DiskLabel, QString()),
      Row("PathOffset", &P::PathOffset, QString()),
      Row("DiskFormat", &P::DiskFormat, false),
      Row("DiskEject", &P::DiskEject, false),
      Row("Attributes", &P::Attributes, 0),
      Row("ShortenPaths", &P::ShortenPaths, 1),
      Row("CreateSrcDirs", &P::CreateSrcDirs, true),
      Row("CreateDestDirs", &P::CreateDestDirs, true),
      Row("DeleteEmptySrcDirs", &P::DeleteEmptySrcDirs, false),
      Row("DeleteEmptyDestDirs", &P::DeleteEmptyDestDirs, false),
      Row("CreateAllSrcDirs", &P::CreateAllSrcDirs, false),
      Row("CreateAllDestDirs", &P::CreateAllDestDirs, false),
      Row("TransferDirProperties", &P::TransferDirProperties, false),
      Row("AgeMode", &P::AgeMode, 0),
      Row("SizeMode", &P::SizeMode, false),
      Row("OrphanModeD1", &P::OrphanModeD1, 0),
      Row("OrphanModeD2", &P::OrphanModeD2, 1),
      Row("OrphanModeB", &P::OrphanModeB, 4),
      Row("OrphanModeS1", &P::OrphanModeS1, 3),
      Row("OrphanModeS2", &P::OrphanModeS2, 1),
      Row("ListSkip", &P::ListSkip, false),
      Row("EnforceBackward", &P::EnforceBackward, false),
      Row("SortMode", &P::SortMode, 0),
      Row("ReverseOrder", &P::ReverseOrder, false),
      Row("MidnightHours", &P::MidnightHours, 2),
      Row("Percentage", &P::Percentage, true),
      Row("PercentageThreshold", &P::PercentageThreshold, 50),
      Row("PercentageCount", &P::PercentageCount, 30),
      Row("DoubleModificationsWarn", &P::DoubleModificationsWarn, true),
      Row("DoubleModificationsDefault", &P::DoubleModificationsDefault, 0),
      Row("SizeDifferencesCompare", &P::SizeDifferencesCompare, true),
      Row("SizeDifferencesFactor", &P::SizeDifferencesFactor, 3),
      Row("SizeDifferencesWarn", &P::SizeDifferencesWarn, true),
      Row("SizeDifferencesDefault", &P::SizeDifferencesDefault, 0),
      Row("CompareProperties", &P::CompareProperties, false),
      Row("Verify", &P::Verify, false),
      Row("ShowSummary", &P::ShowSummary, 0),
      Row("Problem1Message", &P::Problem1Message, true),
      Row("Problem2Message", &P::Problem2Message, true),
      Row("Problem3Message", &P::Problem3Message, true),
      Row("Problem4Message", &P::Problem4Message, true),
      Row("Problem1Sound", &P::Problem1Sound, true),
      Row("Problem2Sound", &P::Problem2Sound, true),
      Row("Problem3Sound", &P::Problem3Sound, true),
      Row("Problem4Sound", &P::Problem4Sound, true),
      Row("Problem1Beep", &P::Problem1Beep, false),
      Row("Problem2Beep", &P::Problem2Beep, false),
      Row("Problem3Beep", &P::Problem3Beep, false),
      Row("Problem4Beep", &P::Problem4Beep, false),
      Row("ShowExtra", &P::ShowExtra, true),
      Row("SlowDown", &P::SlowDown, 0),
      Row("Retry", &P::Retry, 0),
      Row("MonitorPulse", &P::MonitorPulse, false),
      Row("WakeUp", &P::WakeUp, false),
      Row("VerifyErrors", &P::VerifyErrors, false),
      Row("Event1Sound", &P::Event1Sound, true),
      Row("Event2Sound", &P::Event2Sound, true),
      Row("Event3Sound", &P::Event3Sound, true),
      Row("Event4Sound", &P::Event4Sound, true),
      Row("Event5Sound", &P::Event5Sound, true),
      Row("Event1Beep", &P::Event1Beep, false),
      Row("Event2Beep", &P::Event2Beep, false),
      Row("Event3Beep", &P::Event3Beep, false),
      Row("Event4Beep", &P::Event4Beep, false),
      Row("Event5Beep", &P::Event5Beep, false),
      Row("Event1Message", &P::Event1Message, false),
      Row("Event2Message", &P::Event2Message, false),
      Row("Event1Centered", &P::Event1Centered, true),
      Row("Event2Centered", &P::Event2Centered, true),
      Row("AutoRun", &P::AutoRun, false),
      Row("AutoApp", &P::AutoApp, false),
      Row("AutoSense1", &P::AutoSense1, false),
      Row("AutoSense2", &P::AutoSense2, false),
      Row("AutoMonitor", &P::AutoMonitor, false),
      Row("AutoHook", &P::AutoHook, false),
      Row("AutoExit", &P::AutoExit, false),
      Row("AutoShutdown", &P::AutoShutdown, 0),
      Row("TimeDifference", &P::TimeDifference, 2),
      Row("IgnoreDST", &P::IgnoreDST, 1),
      Row("UseUTC", &P::UseUTC, false),
      Row("NoDialup", &P::NoDialup, false),
      Row("SafeCopy", &P::SafeCopy, true),
      Row("CopyBufferAuto", &P::CopyBufferAuto, true),
      Row("CopyBufferSize", &P::CopyBufferSize, 20),
      Row("TransferPermissions", &P::TransferPermissions, false),
      Row("TransferOwner", &P::TransferOwner, false),
      Row("ClearArchiveBit", &P::ClearArchiveBit, false),
      Row("Recycle", &P::Recycle, true),
      Row("TrayIcon", &P::TrayIcon, false),
      Row("SyncSounds", &P::SyncSounds, false),
      Row("DirZlib", &P::DirZlib, false),
      Row("DirAes", &P::DirAes, false),
      Row("ZipCompression", &P::ZipCompression, 5),
      Row("ZipEncrypt", &P::ZipEncrypt, false),
      Row("ZipTempMode", &P::ZipTempMode, 1),
      Row("ZipAddVariation", &P::ZipAddVariation, true),
      Row("ZipLogDrops", &P::ZipLogDrops, false),
      Row("ZipMerge", &P::ZipMerge, false),
      Row("ZipSplit", &P::ZipSplit, false),
      Row("FtpPort", &P::FtpPort, 21),
      Row("FtpTimeOut", &P::FtpTimeOut, 30),
      Row("FtpUseList", &P::FtpUseList, true),
      Row("FtpCopyList", &P::FtpCopyList, true),
      Row("FtpUseMdtm", &P::FtpUseMdtm, true),
      Row("FtpServerLocal", &P::FtpServerLocal, true),
      Row("FtpFixFuture", &P::FtpFixFuture, true),
      Row("FtpPassive", &P::FtpPassive, false),
      Row("FtpLogComm", &P::FtpLogComm, false),
  };
  return table;
}

}  // namespace

std::vector<cPresetChange> PresetChanges(const cParameters &p) {
  std::vector<cPresetChange> changes;
  // Only rows whose setting differs from the preset are listed, each with the current value in
  // words and the precomputed After text.
  for (const cPresetRow &row : PresetTable())
    if (!row.Holds(p)) changes.push_back({QString::fromLatin1(row.Name), row.Now(p), row.After});
  return changes;
}

void ApplyPreset(cParameters &p) {
  // Every row is applied, including rows whose setting already holds the preset value.
  for (const cPresetRow &row : PresetTable()) row.Apply(p);
}

// ----- the buttons -----

cTouch TouchOf(eExpressDirection direction) {
  switch (direction) {
    case eExpressDirection::Restore: return {true, false};
    case eExpressDirection::Sync: return {true, true};
    // Backup leaves the switch to share the final return, which also serves any value outside the
    // enum.
    case eExpressDirection::Backup: break;
  }
  return {false, true};
}

cExpressForm cExpressForm::From(const cParameters &p) {
  cExpressForm form;
  // The locale is set before any entry is added, so Remembered matches the profile's list.
  form.Source.Remembered.SetLocale(p.SearchDirectories.Locale());
  form.Source.Remembered.AddStrings(p.SearchDirectories);
  form.SrcDrive = p.SrcDrive;
  // A stored type above kDestFtp falls back to kDestDirectory.
  form.DestType = p.DestType <= kDestFtp ? p.DestType : std::uint8_t(kDestDirectory);
  form.DestDrive = p.DestDrive;
  form.DestDirectory = p.DestDirectory;
  form.DestArchive = p.DestZipName;
  form.DestServer = p.DestServer;
  // The stored mask lists become field text; an entry with a blank gets quotes, so SplitMasks
  // reads it back whole.
  form.Compare = MasksText(p.CompareFiles.ToStringList());
  form.Exclude = MasksText(p.ExcludeFiles.ToStringList());
  form.ShowPreview = p.ShowPreview;
  return form;
}

cEmptyDirectoriesOffer cExpressForm::EmptyDirectoriesOffer() const {
  cEmptyDirectoriesOffer offer;
  offer.Directory = SelectedDirectory.isEmpty() ? kRoot : SelectedDirectory;
  offer.YesEnabled = true;
  offer.YesEntry = offer.Directory;
  offer.SubEntry = offer.Directory + u'*';
  return offer;
}

cExpressOutcome cExpressForm::Press(eExpressDirection direction, const cParameters &p,
                                    const cExpressQuestions &questions) {
  cExpressOutcome outcome;
  // The direction is kept even when a check fails; ApplyTo reads it, so ApplyTo must follow a
  // Press.
  m_direction = direction;

  if (Source.Selection().isEmpty()) {
    const cEmptyDirectoriesOffer offer = EmptyDirectoriesOffer();
    const eEmptyDirectoriesAnswer answer =
        questions.AskEmptyDirectories ? questions.AskEmptyDirectories(offer) : eEmptyDirectoriesAnswer::No;
    if (answer == eEmptyDirectoriesAnswer::No) {
      outcome.Stay = eExpressStay::Tree;
      return outcome;
    }
    const QString entry = answer == eEmptyDirectoriesAnswer::Yes ? offer.YesEntry : offer.SubEntry;
    // If the tree cannot tick the entry it is remembered instead, so either way the selection is
    // no longer empty.
    if (!Source.Tree.Tick(entry)) Source.Remembered.Add(entry);
  }

  QStringList masks = SplitMasks(Compare);
  // With SetDefaults, the preset table empties EnforceFiles and DeleteFiles, so only the compare
  // masks count; otherwise the profile's enforce and delete lists also count as files to work on.
  const bool emptyFiles = SetDefaults ? masks.isEmpty()
                                      : masks.isEmpty() && p.EnforceFiles.IsEmpty() && p.DeleteFiles.IsEmpty();
  if (emptyFiles) {
    if (!questions.AskEmptyFiles || !questions.AskEmptyFiles()) {
      outcome.Stay = eExpressStay::Compare;
      return outcome;
    }
    // Yes adds "*.*" and rewrites the field, so ApplyTo stores the added mask.
    masks << QStringLiteral("*.*");
    Compare = MasksText(masks);
  }

  cDestinationForm destination;
  destination.Type = DestType;
  destination.Drive = DestDrive;
  destination.Directory = DestDirectory;
  destination.Archive = DestArchive;
  destination.Server = DestServer;
  // CheckOk may rewrite the fields. They are copied back whether or not it passes, so the form
  // holds them in their checked form.
  outcome.Failed = destination.CheckOk();
  DestDrive = destination.Drive;
  DestDirectory = destination.Directory;
  DestArchive = destination.Archive;
  DestServer = destination.Server;
  if (!outcome.Failed.Passed()) {
    outcome.Stay = eExpressStay::Destination;
    return outcome;
  }

  if (SetDefaults) {
    const std::vector<cPresetChange> changes = PresetChanges(p);
    // With no changes there is nothing to confirm; a missing ConfirmPreset callback counts as
    // going back to the dialog.
    if (!changes.empty() && (!questions.ConfirmPreset || !questions.ConfirmPreset(changes))) {
      outcome.Stay = eExpressStay::Preset;
      return outcome;
    }
  }
  outcome.Close = true;
  return outcome;
}

void cExpressForm::ApplyTo(cParameters &p) const {
  p.SrcDrive = SrcDrive;
  p.SearchDirectories.Clear();
  // Source.Selection is the tick read-out merged with the remembered entries.
  p.SearchDirectories.AddStrings(Source.Selection());
  p.CompareFiles.Clear();
  p.CompareFiles.AddStrings(SplitMasks(Compare));
  p.ExcludeFiles.Clear();
  p.ExcludeFiles.AddStrings(SplitMasks(Exclude));
  p.DestType = DestType;
  p.DestDrive = DestDrive;
  p.DestDirectory = DestDirectory;
  p.DestZipName = DestArchive;
  p.DestServer = DestServer;
  p.ShowPreview = ShowPreview;
  // This uses the direction stored by the last Press; without a Press it is Backup.
  const cTouch touch = TouchOf(m_direction);
  p.TouchSrc = touch.Src;
  p.TouchDest = touch.Dest;
  p.Modified = true;
  // The preset comes last; none of its table rows is a field written above, so it adds to those
  // fields and overwrites none.
  if (SetDefaults) ApplyPreset(p);
}

}  // namespace pelmar
