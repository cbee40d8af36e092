// The rules of the source dialog (TSourceDlg) without any window: the canonical form of file
// masks, the six lists of directories and masks with their selections and current lists, what "Add",
// "Add with subdirectories", "Add as type", "Toggle subdirectories", "Remove" and dragging do
// to them, the checks of OK and what OK writes back.
//
// The lists behave as the profile's lists do: sorted in the locale's order, and an entry that
// equals another after lower-casing is a duplicate (it is not added twice). Selections are kept
// as the exact entry texts.
//
// Separators: a typed "\" is the foreign separator and counts as "/" (profiles written on
// Windows still read); ':' is an ordinary character in names here and is not a separator.
#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "settings/sourcelists.h"
#include "settings/stringlist.h"

namespace pelmar {

class cParameters;

// The mask form of a file mask or file name: the part after the last separator, its extension
// (from its last ".") lower-cased, and "." appended when the result holds no ".", "*" or "?"
// (a mask for files without an extension). Empty texts and texts with a variable are returned
// as they are.
QString MaskForm(const QString &text);

// A file mask with wildcards is valid when it is not empty, ".", or "..", and holds none of
// "\", "/", '"', "<", "|", ">" or a control character ("*" and "?" are allowed).
bool IsValidFileMask(const QString &mask);

// The extension of a name from its last "." (with the dot); "" when there is none.
QString ExtensionOf(const QString &name);

// A directory entry without one trailing "*" that follows a separator ("/Data/*" gives "/Data/");
// other texts unchanged.
QString WithoutSubdirectoryStar(const QString &entry);

// The arguments the file manager (program option ShowA) gets for one directory: its parameters
// (ShowB) split as a command line, every "%1" replaced by the directory, every "%2" removed; an
// argument that the removal leaves empty is dropped. The directory stays one argument, whatever
// it holds.
QStringList FileManagerArguments(const QString &parameters, const QString &directory);

// The nearest existing directory at or above `path` (absolute); "/" at the end.
QString NearestExistingDirectory(const QString &path, const std::function<bool(const QString &)> &exists);

// One row of the file listing: the file name in mask form split at its last "." into the name
// and the extension (with its dot; "." for a file without extension).
struct cFileRow {
  QString Name;
  QString Extension;
  QString FileName;  // the name on disk
  QString Text() const { return Name + Extension; }
};
cFileRow FileRowOf(const QString &fileName);

// The sort order of the file listing: by name then extension (column 0) or by extension then
// name (column 1), with the locale's order ignoring letter case, and one direction per column.
class cFileSort {
 public:
  int Key() const { return m_key; }
  bool Ascending(int column) const { return m_ascending[column == 1 ? 1 : 0]; }
  // A click on the column that is the key reverses its direction; a click on the other column
  // makes it the key with the direction it had.
  void Click(int column);
  void Sort(QList<cFileRow> &rows, const QLocale &locale) const;

 private:
  int m_key = 0;
  bool m_ascending[2] = {true, true};
};


// One list box: its entries and the texts of its selected entries.
struct cSpecList {
  TMyTntStringList Entries{true};
  QStringList Selected;

  bool Holds(const QString &text) const { return Entries.Contains(text); }
  // Adds the entry (unless it is a duplicate) and returns the text as the list holds it.
  QString Add(const QString &text);
  void SelectOnly(const QStringList &texts);
  // Removes the selected entries; returns them.
  QStringList RemoveSelected();
};

// What OK decided.
struct cSourceOkOutcome {
  bool Close = false;     // every check passed: write back and close
  bool BadDrive = false;  // the drive field is red, has the focus, MISSINGSPECS is reported
  int Page = -1;          // the page to show: 0 "Directories", 1 "Files", -1 unchanged
};

// The empty search list question: the directory offered and its two entries.
struct cEmptyDirectoriesOffer {
  QString Directory;       // in directory form
  bool Wildcard = false;   // a wildcard entry
  bool YesEnabled = false; // "Yes" is offered only for an entry without wildcards
  QString YesEntry;        // what "Yes" adds
  QString SubEntry;        // what "Yes, with subdirectories" adds
};
// The answers of that question.
enum class eEmptyDirectoriesAnswer { WithSubdirectories, Yes, No };

struct cSourceQuestions {
  std::function<eEmptyDirectoriesAnswer(const cEmptyDirectoriesOffer &)> AskEmptyDirectories;
  std::function<bool()> AskEmptyFiles;  // true: Yes (add "*.*")
};

class cSourceForm {
 public:
  // The fields and lists as the dialog opens on `p`: the drive, the first search directory
  // (one trailing "*" after a separator removed; "/" when there is none), the first compare
  // mask ("*.*" when there is none), the six lists, nothing selected.
  static cSourceForm From(const cParameters &p);
  // SrcDrive from the drive field, the six settings lists from the lists; sets Modified.
  void ApplyTo(cParameters &p) const;

  QString Drive, Directory, File;
  std::array<cSpecList, kSourceListCount> Lists;
  eSourceList CurrentDirectoryList = eSourceList::SearchDirectories;
  eSourceList CurrentFileList = eSourceList::CompareFiles;

  cSpecList &List(eSourceList list) { return Lists[size_t(list)]; }
  const cSpecList &List(eSourceList list) const { return Lists[size_t(list)]; }
  // The current list of the page of `list` becomes `list`.
  void MakeCurrent(eSourceList list);

  // "Add" / "Add with subdirectories" of the directory field into the current directory list.
  // Returns whether an entry was added (it is then the only selected one).
  bool AddDirectory(bool withSubdirectories) { return AddDirectoryTo(CurrentDirectoryList, Directory, withSubdirectories); }
  // The same for a directory `path` (the tree's, when dragged) into `list`.
  bool AddDirectoryTo(eSourceList list, const QString &path, bool withSubdirectories);
  // "Toggle subdirectories" on the selected entries of the current directory list.
  void ToggleSubdirectories();
  // "Add" / "Add as type" into the current file list: from the selected rows of the file
  // listing (names with extension) when `rows` is not empty, otherwise from the file field.
  // Returns the number of entries added (they become the only selected ones).
  int AddFiles(bool asType, const QStringList &rows) { return AddFilesTo(CurrentFileList, asType, rows); }
  int AddFilesTo(eSourceList list, bool asType, const QStringList &rows);
  // "Remove" and the Delete key: the selected entries of `list`.
  void RemoveSelected(eSourceList list) { List(list).RemoveSelected(); }
  // Dragging the selected entries of `from` onto `to` (both directory lists or both file
  // lists): each is added unless the target holds it, and removed from `from` in any case.
  void MoveSelected(eSourceList from, eSourceList to);
  // "Toggle subdirectories" and "Remove" are enabled while the current list has a selection.
  bool ListCommandsEnabled(eSourceList current) const { return !List(current).Selected.isEmpty(); }
  // Clicking an entry puts it into the field of its page.
  void EntryClicked(eSourceList list, const QString &entry);

  // The empty search list question for the directory field as it stands.
  cEmptyDirectoriesOffer EmptyDirectoriesOffer() const;
  // The checks of OK in their order; brings the fields into their forms.
  cSourceOkOutcome CheckOk(const cSourceQuestions &questions);
};

}  // namespace pelmar
