// The rules of the source dialog: mask form, the add/toggle/remove/move commands on the lists,
// the empty-list offers and the checks of OK.
#include <gtest/gtest.h>

#include "settings/parameters.h"
#include "ui/profile/sourcedlgrules.h"

namespace pelmar {
namespace {

// Returns one list of the form as plain strings in that list's own order, so the expectations can
// compare whole lists at once.
QStringList Entries(const cSourceForm &form, eSourceList list) { return form.List(list).Entries.ToStringList(); }

TEST(SourceRules, MaskForm) {
  struct Case {
    const char *typed, *expected;
  } cases[] = {
      {"Report.DOC", "Report.doc"},           {"Makefile", "Makefile."},
      {"*.TXT", "*.txt"},                     {"/home/anna/File.Tar.GZ", "File.Tar.gz"},
      {"C:\\Data\\Photo.JPG", "Photo.jpg"},   {"data*", "data*"},
      {"a?b", "a?b"},                         {"", ""},
      {"%NAME%.DOC", "%NAME%.DOC"},           {"*.*", "*.*"},
      {"Name.", "Name."},                     {"dir/", "."},
  };
  // Only the name after the last slash or backslash is kept, and its extension is lowercased. A
  // name without a dot gets one appended. Texts with wildcards and no extension, or with
  // %-variables, stay as typed, and "dir/" leaves an empty name that becomes ".".
  for (const Case &c : cases)
    EXPECT_EQ(MaskForm(QString::fromUtf8(c.typed)), QString::fromUtf8(c.expected)) << c.typed;
}

TEST(SourceRules, FileMaskValidity) {
  struct Case {
    const char *mask;
    bool valid;
  } cases[] = {{"*.*", true},  {"a?c.txt", true}, {"name:with colon", true}, {"", false},   {".", false},
               {"..", false},  {"a\\b", false},   {"a/b", false},            {"a\"b", false}, {"a<b", false},
               {"a|b", false}, {"a>b", false},    {"tab\there", false}};
  // Letters, wildcards and a colon pass. An empty mask, "." and "..", either slash, a quote, the
  // angle brackets, the pipe and a tab are rejected.
  for (const Case &c : cases) EXPECT_EQ(IsValidFileMask(QString::fromUtf8(c.mask)), c.valid) << c.mask;
}

// Typing \Data and pressing "Add with subdirectories" adds /Data/*; pressing it again, or "Add",
// adds nothing; an entry equal but for letter case is a duplicate too.
TEST(SourceRules, AddingDirectories) {
  cSourceForm form;
  struct Step {
    const char *typed;
    bool withSub;
    bool added;
  } steps[] = {{"\\Data", true, true},  {"\\Data", true, false}, {"/Data/", false, false}, {"/data", false, false},
               {"/Docs", false, true},  {"/Docs/", true, false}, {"/Data/Pro*", true, true}, {"/Data/Pro*", false, false}};
  for (const Step &s : steps) {
    form.Directory = QString::fromUtf8(s.typed);
    EXPECT_EQ(form.AddDirectory(s.withSub), s.added) << s.typed << " " << s.withSub;
  }
  // The list holds its entries sorted, not in the order they were added.
  EXPECT_EQ(Entries(form, eSourceList::SearchDirectories),
            (QStringList{QStringLiteral("/Data/*"), QStringLiteral("/Data/Pro*"), QStringLiteral("/Docs/")}));
  // After each add, the selection holds only the entry just added.
  EXPECT_EQ(form.List(eSourceList::SearchDirectories).Selected, QStringList{QStringLiteral("/Data/Pro*")});
  // The exclude list becomes current and receives the next entry.
  form.MakeCurrent(eSourceList::ExcludeDirectories);
  // AddDirectory writes to whichever list is current; "/Data/Temp" without subdirectories gets a
  // trailing slash.
  form.Directory = QStringLiteral("/Data/Temp");
  EXPECT_TRUE(form.AddDirectory(false));
  EXPECT_EQ(Entries(form, eSourceList::ExcludeDirectories), QStringList{QStringLiteral("/Data/Temp/")});
}

TEST(SourceRules, ToggleSubdirectories) {
  struct Case {
    const char *entry, *toggled;
  } cases[] = {{"/Data/", "/Data/*"},   {"/Data/*", "/Data/"},         {"/Data/Pro*", "/Data/Pro*"},
               {"%DIR%*", "%DIR%"},     {"/A?/x/", "/A?/x/"},          {"/A/*/B/", "/A/*/B/"}};
  for (const Case &c : cases) {
    cSourceForm form;
    cSpecList &list = form.List(eSourceList::SearchDirectories);
    list.SelectOnly({list.Add(QString::fromUtf8(c.entry))});
    form.ToggleSubdirectories();
    EXPECT_EQ(Entries(form, eSourceList::SearchDirectories), QStringList{QString::fromUtf8(c.toggled)}) << c.entry;
    // The toggled text replaces the old one in the selection as well, so the entry stays selected.
    EXPECT_EQ(list.Selected, QStringList{QString::fromUtf8(c.toggled)}) << "stays selected: " << c.entry;
  }
}

TEST(SourceRules, AddingFilesFromTheFieldAndFromRows) {
  cSourceForm form;
  form.File = QStringLiteral("Report.DOC");
  // With true the typed file becomes an extension mask ("*.doc"), with false its name form
  // ("Makefile."). Each call returns how many entries were new.
  EXPECT_EQ(form.AddFiles(true, {}), 1);
  form.File = QStringLiteral("Makefile");
  EXPECT_EQ(form.AddFiles(false, {}), 1);
  EXPECT_EQ(Entries(form, eSourceList::CompareFiles), (QStringList{QStringLiteral("*.doc"), QStringLiteral("Makefile.")}));
  // Rows of the listing: one entry per row, duplicates (also of existing entries) left out.
  EXPECT_EQ(form.AddFiles(true, {QStringLiteral("a.TXT"), QStringLiteral("b.txt"), QStringLiteral("c.doc"),
                                 QStringLiteral("d.pdf")}),
            2);
  // Of the four rows, a.TXT and b.txt both give "*.txt", and c.doc gives the existing "*.doc". So
  // 2 are added, and only those new entries are selected, in row order.
  EXPECT_EQ(form.List(eSourceList::CompareFiles).Selected, (QStringList{QStringLiteral("*.txt"), QStringLiteral("*.pdf")}));
  form.MakeCurrent(eSourceList::ExcludeFiles);
  // With the exclude list current, the name form of Notes.TMP goes there with its extension
  // lowercased.
  EXPECT_EQ(form.AddFiles(false, {QStringLiteral("Notes.TMP")}), 1);
  EXPECT_EQ(Entries(form, eSourceList::ExcludeFiles), QStringList{QStringLiteral("Notes.tmp")});
  // An empty field adds nothing.
  form.File.clear();
  // With nothing typed and no rows, the count is 0.
  EXPECT_EQ(form.AddFiles(false, {}), 0);
}

TEST(SourceRules, DraggingEntriesBetweenLists) {
  cSourceForm form;
  cSpecList &search = form.List(eSourceList::SearchDirectories);
  cSpecList &exclude = form.List(eSourceList::ExcludeDirectories);
  for (const char *e : {"/Data/*", "/Tmp/", "/Keep/"}) search.Add(QString::fromUtf8(e));
  exclude.Add(QStringLiteral("/Data/"));
  search.SelectOnly({QStringLiteral("/Data/*"), QStringLiteral("/Tmp/")});
  form.MoveSelected(eSourceList::SearchDirectories, eSourceList::ExcludeDirectories);
  // /Data/* is removed from its list but not added: the target holds /Data/.
  EXPECT_EQ(Entries(form, eSourceList::SearchDirectories), QStringList{QStringLiteral("/Keep/")});
  EXPECT_EQ(Entries(form, eSourceList::ExcludeDirectories), (QStringList{QStringLiteral("/Data/"), QStringLiteral("/Tmp/")}));
  EXPECT_EQ(exclude.Selected, QStringList{QStringLiteral("/Tmp/")});

  cSpecList &compare = form.List(eSourceList::CompareFiles);
  cSpecList &excludeFiles = form.List(eSourceList::ExcludeFiles);
  compare.Add(QStringLiteral("*.txt"));
  compare.Add(QStringLiteral("*.doc"));
  excludeFiles.Add(QStringLiteral("*.TXT"));
  compare.SelectOnly({QStringLiteral("*.txt"), QStringLiteral("*.doc")});
  // Duplicates are found without regard to case, so "*.txt" is dropped against "*.TXT" while
  // "*.doc" moves across.
  form.MoveSelected(eSourceList::CompareFiles, eSourceList::ExcludeFiles);
  EXPECT_TRUE(Entries(form, eSourceList::CompareFiles).isEmpty());
  // The target is expected in the order "*.doc", "*.TXT", which follows the letters rather than
  // their case.
  EXPECT_EQ(Entries(form, eSourceList::ExcludeFiles), (QStringList{QStringLiteral("*.doc"), QStringLiteral("*.TXT")}));
  // A directory list and a file list do not exchange entries.
  search.SelectOnly({QStringLiteral("/Keep/")});
  // Moving between a directory list and a file list leaves both lists as they were.
  form.MoveSelected(eSourceList::SearchDirectories, eSourceList::CompareFiles);
  EXPECT_EQ(Entries(form, eSourceList::SearchDirectories), QStringList{QStringLiteral("/Keep/")});
  // Dragging from the tree: with subdirectories, or without while Shift is held.
  EXPECT_TRUE(form.AddDirectoryTo(eSourceList::SearchDirectories, QStringLiteral("/Photos/"), true));
  EXPECT_TRUE(form.AddDirectoryTo(eSourceList::ExcludeDirectories, QStringLiteral("/Photos/Raw/"), false));
  EXPECT_TRUE(Entries(form, eSourceList::SearchDirectories).contains(QStringLiteral("/Photos/*")));
  EXPECT_TRUE(Entries(form, eSourceList::ExcludeDirectories).contains(QStringLiteral("/Photos/Raw/")));
}

TEST(SourceRules, OpeningAndClickingEntries) {
  cParameters p;
  p.SearchDirectories.Add(QStringLiteral("/Work/*"));
  p.SearchDirectories.Add(QStringLiteral("/Archive/"));
  p.CompareFiles.Add(QStringLiteral("*.odt"));
  p.SrcDrive = QStringLiteral("/home/anna");
  cSourceForm form = cSourceForm::From(p);
  EXPECT_EQ(form.Drive, QStringLiteral("/home/anna"));
  EXPECT_EQ(form.Directory, QStringLiteral("/Archive/"));  // the first in the list's order
  EXPECT_EQ(form.File, QStringLiteral("*.odt"));
  form.EntryClicked(eSourceList::SearchDirectories, QStringLiteral("/Work/*"));
  // A clicked directory entry is shown in the field without its trailing star.
  EXPECT_EQ(form.Directory, QStringLiteral("/Work/"));
  form.EntryClicked(eSourceList::ExcludeFiles, QStringLiteral("*.bak"));
  // A click in a file list fills the file field with the entry as it is.
  EXPECT_EQ(form.File, QStringLiteral("*.bak"));
  const cSourceForm empty = cSourceForm::From(cParameters());
  // With no entries at all, the fields fall back to "/" and "*.*".
  EXPECT_EQ(empty.Directory, QStringLiteral("/"));
  EXPECT_EQ(empty.File, QStringLiteral("*.*"));
}

TEST(SourceRules, EmptyDirectoriesOffer) {
  struct Case {
    const char *typed, *directory;
    bool yesEnabled;
    const char *yes, *sub;
  } cases[] = {
      {"\\Data\\*", "/Data/", true, "/Data/", "/Data/*"},
      {"\\Data\\Pro*", "/Data/Pro*", false, "/Data/Pro*", "/Data/Pro*"},
      {"/Data", "/Data/", true, "/Data/", "/Data/*"},
      {"/A/*/B/", "/A/*/B/", false, "/A/*/B/", "/A/*/B/"},
      {"", "/", true, "/", "/*"},
  };
  for (const Case &c : cases) {
    cSourceForm form;
    form.Directory = QString::fromUtf8(c.typed);
    // The offer turns the typed text into slashes with a trailing "/" and drops a trailing star.
    // "Yes" is offered only when no wildcard remains, and the subdirectory entry then adds "*".
    // Otherwise both entries are the typed text; empty input means the root.
    const cEmptyDirectoriesOffer offer = form.EmptyDirectoriesOffer();
    EXPECT_EQ(offer.Directory, QString::fromUtf8(c.directory)) << c.typed;
    EXPECT_EQ(offer.YesEnabled, c.yesEnabled) << c.typed;
    // YesEntry is compared only when Yes is offered.
    if (c.yesEnabled) {
      EXPECT_EQ(offer.YesEntry, QString::fromUtf8(c.yes)) << c.typed;
    }
    EXPECT_EQ(offer.SubEntry, QString::fromUtf8(c.sub)) << c.typed;
  }
}

// The checks of OK in their order, with the questions answered from a script.
TEST(SourceRules, OkChecks) {
  struct Case {
    const char *name;
    const char *drive;
    bool searchEmpty, filesEmpty;
    eEmptyDirectoriesAnswer dirAnswer;
    bool filesAnswer;
    bool close, badDrive;
    int page;
    int dirAsked, filesAsked;
    const char *searchAfter;
    const char *compareAfter;
  } cases[] = {
      {"all fine", "/home/anna/", false, false, eEmptyDirectoriesAnswer::No, false, true, false, -1, 0, 0, "/Data/*", "*.txt"},
      {"bad drive stops at once", "/mnt/a*b", true, true, eEmptyDirectoriesAnswer::Yes, true, false, true, 0, 0, 0, "", ""},
      {"variable drive is not checked", "%FIXED_DRIVE_2%", false, false, eEmptyDirectoriesAnswer::No, false, true, false, -1, 0, 0,
       "/Data/*", "*.txt"},
      {"no directories, answered with subdirectories", "/", true, false, eEmptyDirectoriesAnswer::WithSubdirectories, false,
       true, false, 0, 1, 0, "/Work/*", "*.txt"},
      {"no directories, answered yes", "/", true, false, eEmptyDirectoriesAnswer::Yes, false, true, false, 0, 1, 0,
       "/Work/", "*.txt"},
      {"no directories, answered no: files not asked", "/", true, true, eEmptyDirectoriesAnswer::No, true, false, false,
       0, 1, 0, "", ""},
      {"no files, answered yes", "/", false, true, eEmptyDirectoriesAnswer::No, true, true, false, 1, 0, 1, "/Data/*", "*.*"},
      {"no files, answered no", "/", false, true, eEmptyDirectoriesAnswer::No, false, false, false, 1, 0, 1, "/Data/*", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    cSourceForm form;
    form.Drive = QString::fromUtf8(c.drive);
    form.Directory = QStringLiteral("/Work");
    form.File = QStringLiteral("x");
    if (!c.searchEmpty) form.List(eSourceList::SearchDirectories).Add(QStringLiteral("/Data/*"));
    if (!c.filesEmpty) form.List(eSourceList::CompareFiles).Add(QStringLiteral("*.txt"));
    int dirAsked = 0, filesAsked = 0;
    cSourceQuestions questions;
    // Each question counts its calls and returns the case's scripted answer, so the test can check
    // which questions were asked.
    questions.AskEmptyDirectories = [&](const cEmptyDirectoriesOffer &) {
      ++dirAsked;
      return c.dirAnswer;
    };
    questions.AskEmptyFiles = [&] {
      ++filesAsked;
      return c.filesAnswer;
    };
    // An empty file list is asked about last, on page 1, where yes adds "*.*" and no keeps the
    // dialog open. Page stays -1 when nothing was asked.
    const cSourceOkOutcome outcome = form.CheckOk(questions);
    EXPECT_EQ(outcome.Close, c.close);
    EXPECT_EQ(outcome.BadDrive, c.badDrive);
    EXPECT_EQ(outcome.Page, c.page);
    EXPECT_EQ(dirAsked, c.dirAsked);
    EXPECT_EQ(filesAsked, c.filesAsked);
    EXPECT_EQ(Entries(form, eSourceList::SearchDirectories).join(u','), QString::fromUtf8(c.searchAfter));
    EXPECT_EQ(Entries(form, eSourceList::CompareFiles).join(u','), QString::fromUtf8(c.compareAfter));
    if (c.close) {
      // The fields show the first entries; the drive is in drive form.
      EXPECT_EQ(form.Directory, QString::fromUtf8(c.searchAfter));
      EXPECT_EQ(form.File, QString::fromUtf8(c.compareAfter));
      // After closing, a drive other than "/" has no trailing slash, as the "all fine" drive
      // shows.
      EXPECT_FALSE(form.Drive.endsWith(u'/') && form.Drive.size() > 1);
    }
  }
}

TEST(SourceRules, ApplyWritesTheDriveAndTheSixLists) {
  cParameters p;
  p.ExcludeFiles.Add(QStringLiteral("*.old"));
  cSourceForm form = cSourceForm::From(p);
  form.Drive = QStringLiteral("/media/anna/DATA");
  form.List(eSourceList::SearchDirectories).Add(QStringLiteral("/Work/*"));
  form.List(eSourceList::EnforceFiles).Add(QStringLiteral("*.pdf"));
  form.List(eSourceList::ExcludeFiles).SelectOnly({QStringLiteral("*.old")});
  form.RemoveSelected(eSourceList::ExcludeFiles);
  // ApplyTo writes the drive and the lists back and marks the parameters modified. Removing the
  // only selected entry "*.old" leaves ExcludeFiles empty.
  form.ApplyTo(p);
  EXPECT_TRUE(p.Modified);
  EXPECT_EQ(p.SrcDrive, QStringLiteral("/media/anna/DATA"));
  EXPECT_EQ(p.SearchDirectories.ToStringList(), QStringList{QStringLiteral("/Work/*")});
  EXPECT_EQ(p.EnforceFiles.ToStringList(), QStringList{QStringLiteral("*.pdf")});
  EXPECT_TRUE(p.ExcludeFiles.IsEmpty());
  // The written lists are expected in sorted order.
  EXPECT_TRUE(p.SearchDirectories.Sorted());
}

TEST(SourceRules, FileRowsAndTheirSortOrder) {
  EXPECT_EQ(FileRowOf(QStringLiteral("Report.DOC")).Name, QStringLiteral("Report"));
  EXPECT_EQ(FileRowOf(QStringLiteral("Report.DOC")).Extension, QStringLiteral(".doc"));
  // A row without an extension is shown with a trailing dot, like the mask form.
  EXPECT_EQ(FileRowOf(QStringLiteral("Makefile")).Text(), QStringLiteral("Makefile."));
  const QList<cFileRow> rows = {FileRowOf(QStringLiteral("b.txt")), FileRowOf(QStringLiteral("A.pdf")),
                                FileRowOf(QStringLiteral("a.txt")), FileRowOf(QStringLiteral("C.doc"))};
  // Sorts a copy of the rows with the C locale and joins their texts, so each order can be
  // compared as one string.
  const auto order = [&](const cFileSort &sort) {
    QList<cFileRow> sorted = rows;
    sort.Sort(sorted, QLocale::c());
    QStringList texts;
    for (const cFileRow &row : sorted) texts << row.Text();
    return texts.join(u' ');
  };
  cFileSort sort;
  // A fresh cFileSort starts on the name column, ascending.
  EXPECT_EQ(order(sort), QStringLiteral("A.pdf a.txt b.txt C.doc"));
  sort.Click(0);  // the key again: reversed
  EXPECT_EQ(order(sort), QStringLiteral("C.doc b.txt a.txt A.pdf"));
  sort.Click(1);  // the other column, ascending as it started
  EXPECT_EQ(order(sort), QStringLiteral("C.doc A.pdf a.txt b.txt"));
  sort.Click(0);  // back: name keeps its reversed direction
  EXPECT_EQ(order(sort), QStringLiteral("C.doc b.txt a.txt A.pdf"));
}

// The file manager gets the directory as one argument, whatever it holds.
TEST(SourceRules, FileManagerArguments) {
  struct Case {
    const char *parameters, *directory, *expected;
  } cases[] = {
      {"%1", "/home/anna/My Files", "/home/anna/My Files"},
      {"--select %1 %2", "/data; rm -rf ~", "--select|/data; rm -rf ~"},
      {"\"--dir=%1\"", "/a b", "--dir=/a b"},
      {"", "/x", ""},
  };
  // "%1" becomes the directory as one argument, spaces and semicolons included. The parameters are
  // split at spaces, quotes group a part and are removed, "%2" with nothing to fill vanishes, and
  // empty parameters give no arguments.
  for (const Case &c : cases)
    EXPECT_EQ(FileManagerArguments(QString::fromUtf8(c.parameters), QString::fromUtf8(c.directory)).join(u'|'),
              QString::fromUtf8(c.expected))
        << c.parameters;
  const auto exists = [](const QString &path) { return path == u"/home" || path == u"/"; };
  // The path is climbed towards the root until the check accepts a directory; here "/home" is
  // returned without a trailing slash.
  EXPECT_EQ(NearestExistingDirectory(QStringLiteral("/home/anna/gone/"), exists), QStringLiteral("/home"));
  // With no other directory accepted, the climb ends at the root.
  EXPECT_EQ(NearestExistingDirectory(QStringLiteral("/nothing/here"), exists), QStringLiteral("/"));
}

}  // namespace
}  // namespace pelmar
