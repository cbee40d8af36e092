/*
 * Holds the window-free rules behind the source dialog. cSourceForm::From copies the drive, the
 * first search directory, the first compare mask and the six settings lists out of cParameters.
 * The add, toggle, move and remove edits then work on these cSpecList copies, and ApplyTo writes
 * the drive and the lists back. CheckOk runs the OK checks in order and asks its two questions
 * only through the callbacks in cSourceQuestions. Selections are kept as entry texts, so each edit
 * that re-adds an entry selects the text Add returned, not the text it was given.
 */
#include "ui/profile/sourcedlgrules.h"

#include <QCollator>
#include <algorithm>

#include "engine/search/namerules.h"
#include "platform/dirsep.h"
#include "platform/process.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {
namespace {

const QChar kSep(kDirSep);
const QChar kStar(u'*');

bool HasWildcard(const QString &text) { return text.contains(kStar) || text.contains(QLatin1Char('?')); }

// The part after the last separator of either kind.
QString LastComponent(const QString &text) {
  // lastIndexOf gives -1 for a separator kind that is absent, so with neither present mid(0)
  // returns the whole text; "a\b/c" gives "c".
  const int slash = std::max(text.lastIndexOf(kSep), text.lastIndexOf(QChar(kForeignDirSep)));
  return text.mid(slash + 1);
}

// The settings list of a list box (const or not, as `p` is).
template <class P>
auto *SettingsList(P &p, eSourceList list) {
  // With a const cParameters (From) the pointer is const, and with a non-const one (ApplyTo) it
  // can be written through. The return after the switch only serves a value outside the six
  // enumerators.
  switch (list) {
    case eSourceList::SearchDirectories: return &p.SearchDirectories;
    case eSourceList::ExcludeDirectories: return &p.ExcludeDirectories;
    case eSourceList::CompareFiles: return &p.CompareFiles;
    case eSourceList::EnforceFiles: return &p.EnforceFiles;
    case eSourceList::DeleteFiles: return &p.DeleteFiles;
    case eSourceList::ExcludeFiles: return &p.ExcludeFiles;
  }
  return &p.SearchDirectories;
}

}  // namespace

QString ExtensionOf(const QString &name) {
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  // The dot may lie in a directory part ("a.b/c" gives ".b/c"), so callers pass a last component;
  // "x.tar.GZ" gives ".GZ".
  return dot < 0 ? QString() : name.mid(dot);
}

QString MaskForm(const QString &text) {
  if (text.isEmpty() || ContainsVariable(text)) return text;
  QString mask = LastComponent(text);
  const int dot = mask.lastIndexOf(QLatin1Char('.'));
  // Only the part from the last dot is lower-cased: "Docs/Read.Me.TXT" becomes "Read.Me.txt", and
  // "Makefile" becomes "Makefile." on the next line.
  if (dot >= 0) mask = mask.left(dot) + mask.mid(dot).toLower();
  if (!mask.contains(QLatin1Char('.')) && !HasWildcard(mask)) mask.append(QLatin1Char('.'));
  return mask;
}

bool IsValidFileMask(const QString &mask) {
  if (mask.isEmpty() || mask == u"." || mask == u"..") return false;
  if (HasNonAnsiCharacters(mask)) return false;
  for (const QChar c : mask) {
    // Only characters below 0x20 and the listed ones are refused; ":", "*" and "?" pass.
    if (c.unicode() < 0x20 || c == u'\\' || c == u'/' || c == u'"' || c == u'<' || c == u'|' || c == u'>') return false;
  }
  return true;
}

QString WithoutSubdirectoryStar(const QString &entry) {
  // Only a star right after the separator is dropped, so "/Data*" keeps its star.
  if (entry.endsWith(QString(kSep) + kStar)) return entry.chopped(1);
  return entry;
}

QStringList FileManagerArguments(const QString &parameters, const QString &directory) {
  QStringList arguments;
  for (QString argument : SplitCommandLine(parameters)) {
    // hadDirectory is taken before the replacement, so "%1" stays an argument even when the
    // directory is empty, while an argument that was only "%2" becomes empty and is dropped.
    const bool hadDirectory = argument.contains(QStringLiteral("%1"));
    argument.replace(QStringLiteral("%1"), directory);
    argument.remove(QStringLiteral("%2"));
    if (!argument.isEmpty() || hadDirectory) arguments << argument;
  }
  return arguments;
}

QString NearestExistingDirectory(const QString &path, const std::function<bool(const QString &)> &exists) {
  QString current = path;
  // Walks up one component per step: with only "/a" present, "/a/b/c" tests "/a/b/c", then "/a/b",
  // then "/a". The minimum of 1 stops the walk at "/" when nothing exists, and an empty path skips
  // the loop and gives "/".
  while (current.size() > 1 && !exists(current)) {
    // A trailing separator is chopped first, so "/a/b/" goes straight up to "/a".
    if (current.endsWith(kSep)) current.chop(1);
    current = current.left(std::max<qsizetype>(current.lastIndexOf(kSep), 1));
  }
  return current.isEmpty() ? QString(kSep) : current;
}

cFileRow FileRowOf(const QString &fileName) {
  const QString mask = MaskForm(fileName);
  const int dot = mask.lastIndexOf(QLatin1Char('.'));
  // "photo.JPG" gives {"photo", ".jpg"} and "Makefile" gives {"Makefile", "."}. Only a mask
  // without any dot, such as "*", gets an empty extension.
  if (dot < 0) return {mask, QString(), fileName};
  return {mask.left(dot), mask.mid(dot), fileName};
}

void cFileSort::Click(int column) {
  // Any column other than 1 counts as 0. With key 0 ascending, Click(0) makes it descending, and
  // Click(1) then makes 1 the key with its own stored direction.
  column = column == 1 ? 1 : 0;
  if (column == m_key) m_ascending[column] = !m_ascending[column];
  else m_key = column;
}

void cFileSort::Sort(QList<cFileRow> &rows, const QLocale &locale) const {
  QCollator collator(locale);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const bool byType = m_key == 1;
  const bool ascending = m_ascending[m_key];
  // stable_sort keeps rows that are equal on both keys in their incoming order. The second compare
  // breaks ties on the other column.
  std::stable_sort(rows.begin(), rows.end(), [&](const cFileRow &a, const cFileRow &b) {
    int order = collator.compare(byType ? a.Extension : a.Name, byType ? b.Extension : b.Name);
    if (order == 0) order = collator.compare(byType ? a.Name : a.Extension, byType ? b.Name : b.Extension);
    return ascending ? order < 0 : order > 0;
  });
}

// ----- one list -----

QString cSpecList::Add(const QString &text) {
  // Entries.Add yields an index and the text is read back from it, so callers select the text as
  // the list stores it.
  return Entries.Strings(Entries.Add(text));
}

void cSpecList::SelectOnly(const QStringList &texts) { Selected = texts; }

QStringList cSpecList::RemoveSelected() {
  QStringList removed;
  for (const QString &text : std::as_const(Selected)) {
    // Each text is looked up afresh because every Delete shifts the later indices. Texts no longer
    // in the list are skipped, and the selection is emptied in any case.
    const int index = Entries.IndexOf(text);
    if (index < 0) continue;
    removed << Entries.Strings(index);
    Entries.Delete(index);
  }
  Selected.clear();
  return removed;
}

// ----- the form -----

cSourceForm cSourceForm::From(const cParameters &p) {
  cSourceForm form;
  form.Drive = p.SrcDrive;
  form.Directory = p.SearchDirectories.IsEmpty() ? QString(kSep) : WithoutSubdirectoryStar(p.SearchDirectories[0]);
  form.File = p.CompareFiles.IsEmpty() ? QStringLiteral("*.*") : p.CompareFiles[0];
  for (int i = 0; i < kSourceListCount; ++i) {
    // Each list's locale is set before its strings are copied in, so the copy uses the same locale
    // as its settings list.
    form.Lists[size_t(i)].Entries.SetLocale(SettingsList(p, eSourceList(i))->Locale());
    form.Lists[size_t(i)].Entries.AddStrings(*SettingsList(p, eSourceList(i)));
  }
  return form;
}

void cSourceForm::ApplyTo(cParameters &p) const {
  p.SrcDrive = Drive;
  for (int i = 0; i < kSourceListCount; ++i) {
      TMyTntStringList *target = SettingsList(p, eSourceList(i));
    // Each target is cleared first, so entries removed in the dialog are gone. The Directory and
    // File fields are not written back, and Modified is set even when nothing changed.
    target->Clear();
    target->AddStrings(Lists[size_t(i)].Entries);
  }
  p.Modified = true;
}

void cSourceForm::MakeCurrent(eSourceList list) {
  if (IsDirectoryList(list)) CurrentDirectoryList = list;
  else CurrentFileList = list;
}

bool cSourceForm::AddDirectoryTo(eSourceList list, const QString &path, bool withSubdirectories) {
  QString entry = DirectoryForm(path);
  cSpecList &target = List(list);
  if (target.Holds(entry) || target.Holds(entry + kStar)) return false;
  if (withSubdirectories && !HasWildcard(entry)) entry += kStar;
  target.SelectOnly({target.Add(entry)});
  return true;
}

void cSourceForm::ToggleSubdirectories() {
  cSpecList &list = List(CurrentDirectoryList);
  QStringList selected;
  for (const QString &entry : std::as_const(list.Selected)) {
    QString toggled = entry;
    // There are three cases. An entry with no trailing star and no wildcard gains one. A trailing
    // star after a separator, or in an entry with a variable, is dropped. Anything else, such as
    // "/Da?a/" or "/Data*", stays as it is.
    if (!entry.endsWith(kStar)) {
      if (!HasWildcard(entry)) toggled = entry + kStar;
    } else if (entry.endsWith(QString(kSep) + kStar) || ContainsVariable(entry)) {
      toggled = entry.chopped(1);
    }
    // Delete followed by Add keeps the list in order. If the toggled form is already held, Add
    // returns that text, and a text seen twice is selected once.
    if (toggled != entry && list.Holds(entry)) {
      list.Entries.Delete(list.Entries.IndexOf(entry));
      toggled = list.Add(toggled);
    }
    if (!selected.contains(toggled)) selected << toggled;
  }
  list.SelectOnly(selected);
}

int cSourceForm::AddFilesTo(eSourceList list, bool asType, const QStringList &rows) {
  QStringList entries;
  const QStringList sources = rows.isEmpty() ? QStringList{File} : rows;
  // As a type, "Report.TXT" becomes "*.TXT" and then "*.txt", while a name without an extension
  // becomes "*". Without selected rows the file field is used.
  for (const QString &source : sources) entries << MaskForm(asType ? kStar + ExtensionOf(LastComponent(source)) : source);
  cSpecList &target = List(list);
  QStringList added;
  for (const QString &entry : std::as_const(entries)) {
    // Empty masks and entries already held are skipped, and the selection changes only if
    // something was added.
    if (entry.isEmpty() || target.Holds(entry)) continue;
    added << target.Add(entry);
  }
  if (!added.isEmpty()) target.SelectOnly(added);
  return int(added.size());
}

void cSourceForm::MoveSelected(eSourceList from, eSourceList to) {
  // Dropping on the same list, or across pages, changes nothing, not even the selection.
  if (from == to || IsDirectoryList(from) != IsDirectoryList(to)) return;
  cSpecList &target = List(to);
  QStringList added;
  for (const QString &entry : List(from).RemoveSelected()) {
    bool present = target.Holds(entry);
    if (IsDirectoryList(to)) {
      const QString base = WithoutSubdirectoryStar(entry);
      // For directory targets the plain and starred forms count as one entry, as in
      // AddDirectoryTo.
      present = target.Holds(base) || target.Holds(base + kStar);
    }
    if (!present) added << target.Add(entry);
  }
  if (!added.isEmpty()) target.SelectOnly(added);
}

void cSourceForm::EntryClicked(eSourceList list, const QString &entry) {
  if (IsDirectoryList(list)) Directory = WithoutSubdirectoryStar(entry);
  else File = entry;
}

cEmptyDirectoriesOffer cSourceForm::EmptyDirectoriesOffer() const {
  cEmptyDirectoriesOffer offer;
  QString d = Directory;
  offer.Wildcard = HasWildcard(d);
  const int firstSubStar = d.indexOf(QString(kSep) + kStar);
  const int foreignSubStar = d.indexOf(QString(QChar(kForeignDirSep)) + kStar);
  const int first = firstSubStar < 0 ? foreignSubStar : (foreignSubStar < 0 ? firstSubStar : std::min(firstSubStar, foreignSubStar));
  if (offer.Wildcard && first >= 0 && first + 2 == d.size()) {
    d.chop(1);
    offer.Wildcard = HasWildcard(d);
  }
  offer.Directory = DirectoryForm(d);
  offer.YesEnabled = !offer.Wildcard;
  offer.YesEntry = offer.Directory;
  offer.SubEntry = offer.Wildcard ? offer.Directory : offer.Directory + kStar;
  return offer;
}

cSourceOkOutcome cSourceForm::CheckOk(const cSourceQuestions &questions) {
  cSourceOkOutcome outcome;
  // 1. the drive
  Drive = DriveForm(Drive);
  // A bad drive stops OK before any question is asked. A drive holding a variable is not checked.
  if (!ContainsVariable(Drive) && !IsValidDriveName(Drive, true)) {
    outcome.BadDrive = true;
    outcome.Page = 0;
    return outcome;
  }
  bool stayOpen = false;
  bool skipFileCheck = false;
  cSpecList &search = List(eSourceList::SearchDirectories);
  // 2. an empty search list
  if (search.Entries.IsEmpty()) {
    outcome.Page = 0;
    const cEmptyDirectoriesOffer offer = EmptyDirectoriesOffer();
    const eEmptyDirectoriesAnswer answer =
        questions.AskEmptyDirectories ? questions.AskEmptyDirectories(offer) : eEmptyDirectoriesAnswer::No;
    if (answer == eEmptyDirectoriesAnswer::Yes && offer.YesEnabled) {
      search.SelectOnly({search.Add(offer.YesEntry)});
    } else if (answer == eEmptyDirectoriesAnswer::WithSubdirectories) {
      search.SelectOnly({search.Add(offer.SubEntry)});
    } else {
      stayOpen = true;
      // skipFileCheck limits OK to one refused question: after a refused directory question, the
      // file question is not asked.
      skipFileCheck = true;
    }
  }
  // 3. the first search directory into the field
  if (!search.Entries.IsEmpty()) Directory = DirectoryForm(search.Entries[0]);
  // 4. no files to compare, enforce or delete
  const bool noFiles = List(eSourceList::CompareFiles).Entries.IsEmpty() &&
                       List(eSourceList::EnforceFiles).Entries.IsEmpty() &&
                       List(eSourceList::DeleteFiles).Entries.IsEmpty();
  if (!skipFileCheck && noFiles) {
    // Page is set only when a question is asked; otherwise it stays -1.
    outcome.Page = 1;
    if (questions.AskEmptyFiles && questions.AskEmptyFiles()) {
      cSpecList &compare = List(eSourceList::CompareFiles);
      compare.SelectOnly({compare.Add(QStringLiteral("*.*"))});
    } else {
      stayOpen = true;
    }
  }
  // 5. the first compare mask into the field
  const cSpecList &compare = List(eSourceList::CompareFiles);
  if (!compare.Entries.IsEmpty()) File = compare.Entries[0];
  // Close means no question was refused. CheckOk itself writes nothing into the parameters.
  outcome.Close = !stayOpen;
  return outcome;
}

}  // namespace pelmar
