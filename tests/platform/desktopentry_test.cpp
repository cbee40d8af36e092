/*
 * Tests the desktop-entry writer and its Exec parser on real files. Arguments with quotes, blanks,
 * percent signs, backslashes, line breaks and shell characters must come back unchanged through
 * DesktopExecValue and ParseDesktopExecValue, both in memory and after WriteDesktopEntry writes
 * the file and its Exec line is read back. Other tests check three things. The parser rejects
 * forbidden Exec values with an invalid-parameter code. Keep refuses any taken name, a dangling
 * link included, while Replace overwrites. Missing folders are created and bad input or unwritable
 * folders give their own codes. The last test covers how titles map to file names and environment
 * values map to folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktopentry.h"
#include "platform/errorcodes.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// Returns a marker rather than an empty array for a missing file, so comparing with expected text
// fails visibly instead of matching empty content.
QByteArray Slurp(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString &dir) {
  // Hidden and system entries are included so that any extra file the writer leaves behind, dot
  // files too, shows up in the comparisons.
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The values of `key` in a written file, one per line that sets it.
QStringList ValuesOf(const QByteArray &text, const QString &key) {
  // Matches only at the start of a line, so a value that merely contains `Exec=` after an escaped
  // line break is not counted as a second Exec line.
  QStringList values;
  for (const QString &line : QString::fromUtf8(text).split(u'\n'))
    if (line.startsWith(key + u'=')) values << line.mid(key.size() + 1);
  return values;
}

// File names that must reach the program as one argument, unchanged: every character the
// Exec rules treat specially, alone and mixed.
const QString kAwkwardNames[] = {
    QStringLiteral("/home/u/My Backups/daily job.pel"),
    QStringLiteral("/home/u/\"quoted\" name.pel"),
    QStringLiteral("/home/u/it's mine.pel"),
    QStringLiteral("/home/u/$HOME and ${PATH}.pel"),
    QStringLiteral("/home/u/`rm -rf ~`.pel"),
    QStringLiteral("/home/u/$(touch x).pbf"),
    QStringLiteral("/home/u/back\\slash\\.pel"),
    QStringLiteral("C:\\trailing\\"),
    QStringLiteral("/home/u/\\\\four\\\\.pel"),
    QStringLiteral("/home/u/100% sure %f %U %%.pel"),
    QStringLiteral("%"),
    QStringLiteral("/home/u/line\nbreak\ttab\rreturn.pel"),
    QStringLiteral(" leading and trailing blanks "),
    QStringLiteral("~/tilde.pel"),
    QStringLiteral("a=b;c|d&e<f>g*h?i#j(k)"),
    QStringLiteral("\\s\\n literal escapes"),
    QStringLiteral("Ünïcødé ✓ 日本.pel"),
    QStringLiteral("plain-name.pel"),
    QString(),
};

TEST(DesktopEntry, EveryAwkwardArgumentSurvivesTheExecLine) {
  for (const QString &name : kAwkwardNames) {
    // The program path has a blank and a trailing argument follows the name, so a name that split
    // apart or swallowed a neighbour would change the list.
    const QStringList command{QStringLiteral("/opt/pelmar 6/bin/pelmar6"), name, QStringLiteral("/mute")};
    const QString exec = DesktopExecValue(command);
    SCOPED_TRACE(exec.toStdString());
    // A value is one line of the file: no raw line break may appear in it.
    EXPECT_FALSE(exec.contains(u'\n') || exec.contains(u'\r'));
    // Round trip: the parsed list must equal the original command exactly, the empty name at the
    // end of kAwkwardNames included.
    const cResult<QStringList> back = ParseDesktopExecValue(exec);
    ASSERT_TRUE(back.ok()) << back.error().detail.toStdString();
    EXPECT_EQ(*back, command);
  }
}

TEST(DesktopEntry, ExecLineReadFromTheWrittenFileGivesTheSameArguments) {
  test::cTestDir dir;
  QStringList command{QStringLiteral("/usr/bin/pelmar6")};
  for (const QString &name : kAwkwardNames) command << name;
  // The name holds a line break followed by `Exec=`, so an unescaped name would add a forged Exec
  // line; the test expects it written as a backslash-n escape instead.
  cDesktopEntry entry{QStringLiteral("Daily\nExec=/bin/false"), command, QStringLiteral("/usr/share/icons/p.png"),
                      QStringLiteral("/usr/bin"), {}};
  const QString path = dir.file(QStringLiteral("daily.desktop"));
  // Keep is enough here because the temporary folder starts empty.
  ASSERT_TRUE(WriteDesktopEntry(path, entry, eExistingEntry::Keep).ok());
  const QByteArray text = Slurp(path);
  EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
  EXPECT_EQ(ValuesOf(text, QStringLiteral("Type")), QStringList{QStringLiteral("Application")});
  EXPECT_EQ(ValuesOf(text, QStringLiteral("Name")), QStringList{QStringLiteral("Daily\\nExec=/bin/false")});
  EXPECT_EQ(ValuesOf(text, QStringLiteral("Icon")), QStringList{QStringLiteral("/usr/share/icons/p.png")});
  EXPECT_EQ(ValuesOf(text, QStringLiteral("Path")), QStringList{QStringLiteral("/usr/bin")});
  EXPECT_EQ(ValuesOf(text, QStringLiteral("Terminal")), QStringList{QStringLiteral("false")});
  const QStringList execs = ValuesOf(text, QStringLiteral("Exec"));
  ASSERT_EQ(execs.size(), 1);  // the line break in the name did not make a second Exec line
  const cResult<QStringList> back = ParseDesktopExecValue(execs.front());
  ASSERT_TRUE(back.ok()) << back.error().detail.toStdString();
  EXPECT_EQ(*back, command);
  // The written launcher must carry the owner execute bit.
  EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ExeOwner);
  // Only the launcher is in the folder afterwards: the write leaves no other file behind.
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("daily.desktop")});
}

TEST(DesktopEntry, ParserRefusesWhatTheRulesForbid) {
  struct Row { const char *value; const char *why; };
  const Row rows[] = {
      {"prog $HOME", "reserved character outside quotes"},
      {"prog a;b", "reserved character outside quotes"},
      {"prog %f", "field code"},
      {"prog \"%u\"", "field code in quotes"},
      {"prog %", "lone percent"},
      {"prog \"open", "quote not closed"},
      {"prog \"a\"b", "text after closing quote"},
      {"prog \"\\\\a\"", "unknown escape in quotes (\\a after string unescape)"},
      {"prog \"`x`\"", "unescaped backtick in quotes"},
      {"prog \"$x\"", "unescaped dollar in quotes"},
      {"prog \\q", "unknown string escape"},
      {"prog \\", "backslash at end"},
  };
  // Each row must fail, and when it does the code must be kInvalidParameter; the if keeps error()
  // from being read on a result that unexpectedly succeeded.
  for (const Row &row : rows) {
    const cResult<QStringList> r = ParseDesktopExecValue(QString::fromUtf8(row.value));
    EXPECT_FALSE(r.ok()) << row.value << " (" << row.why << ")";
    if (!r.ok()) {
      EXPECT_EQ(r.error().code, win::kInvalidParameter) << row.value;
    }
  }
  // Blanks of any number separate, and a plain value is split as expected.
  const cResult<QStringList> plain = ParseDesktopExecValue(QStringLiteral("  prog\ta  \"b c\"  100%% "));
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(*plain, (QStringList{QStringLiteral("prog"), QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("100%")}));
}

TEST(DesktopEntry, KeepNeverTouchesAnExistingNameAndReplaceDoes) {
  test::cTestDir dir;
  const cDesktopEntry entry{QStringLiteral("Job"), {QStringLiteral("/usr/bin/pelmar6"), QStringLiteral("a b.pel")}, {}, {}, {}};
  const QString path = dir.file(QStringLiteral("Job.desktop"));
  {
    // A file whose content is not a desktop entry, so any overwrite by Keep would be detected.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
  }
  // Keep reports kFileExists together with the path and leaves the content untouched.
  const cError kept = WriteDesktopEntry(path, entry, eExistingEntry::Keep);
  EXPECT_EQ(kept.code, win::kFileExists);
  EXPECT_EQ(kept.path, path);
  EXPECT_EQ(Slurp(path), "mine");

  // A dangling link is a taken name too: nothing may be created through it.
  const QString link = dir.file(QStringLiteral("Link.desktop"));
  const QString aim = dir.file(QStringLiteral("elsewhere.txt"));
  // ::symlink is called directly so the link can point at a name that does not exist yet.
  ASSERT_EQ(::symlink(QFile::encodeName(aim).constData(), QFile::encodeName(link).constData()), 0);
  EXPECT_EQ(WriteDesktopEntry(link, entry, eExistingEntry::Keep).code, win::kFileExists);
  // The link's target must not have been created by following the link.
  EXPECT_FALSE(QFileInfo::exists(aim));

  // Replace overwrites the regular file with exactly what DesktopEntryText produces.
  ASSERT_TRUE(WriteDesktopEntry(path, entry, eExistingEntry::Replace).ok());
  EXPECT_EQ(Slurp(path), DesktopEntryText(entry));
  // The replacing launcher is executable for its owner, whatever the old file's bits were.
  EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ExeOwner);
  // Sorting makes the comparison independent of listing order; the dangling link is still present
  // beside the replaced file.
  QStringList names = Entries(dir.path());
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("Job.desktop"), QStringLiteral("Link.desktop")}));
}

TEST(DesktopEntry, CreatesTheFolderAndReportsWhatCannotBeWritten) {
  test::cTestDir dir;
  const cDesktopEntry entry{QStringLiteral("Job"), {QStringLiteral("/usr/bin/pelmar6")}, {}, {}, {}};
  const QString deep = dir.file(QStringLiteral("config/autostart/Job.desktop"));
  // The folders config/autostart do not exist beforehand and must be created on the way.
  ASSERT_TRUE(WriteDesktopEntry(deep, entry, eExistingEntry::Keep).ok());
  EXPECT_EQ(Slurp(deep), DesktopEntryText(entry));

  // A default cDesktopEntry, which has no command, is refused as an invalid parameter.
  EXPECT_EQ(WriteDesktopEntry(dir.file(QStringLiteral("x.desktop")), cDesktopEntry{}, eExistingEntry::Keep).code,
            win::kInvalidParameter);
  cDesktopEntry control = entry;
  // A control character (BEL) in an argument gives kInvalidName, and no file is created for it.
  control.command << QStringLiteral("bell\x07");
  EXPECT_EQ(WriteDesktopEntry(dir.file(QStringLiteral("y.desktop")), control, eExistingEntry::Keep).code,
            win::kInvalidName);
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("y.desktop"))));

  // Skipped as root, since permission bits do not stop root from writing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  const QString locked = dir.file(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(locked));
  // Mode 0555 takes write permission on the folder away from everyone; 0755 is restored at the end
  // so the temporary tree can be cleaned up.
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
  const cError denied = WriteDesktopEntry(locked + QStringLiteral("/Job.desktop"), entry, eExistingEntry::Keep);
  EXPECT_EQ(denied.code, win::kAccessDenied);
  // A refused write leaves nothing behind in the folder.
  EXPECT_TRUE(Entries(locked).isEmpty());
  ::chmod(QFile::encodeName(locked).constData(), 0755);
}

TEST(DesktopEntry, FileNamesAndFolders) {
  struct Row { QString title; QString file; };
  // Rows trace the mapping: a slash and a line break each become an underscore, a leading dot
  // becomes an underscore, a title of blanks only falls back to `Pelmar 6`, and a 300-character
  // title is cut to 240 characters before `.desktop`.
  const Row rows[] = {
      {QStringLiteral("Quindrel Pelmar 6 with command line parameters"),
       QStringLiteral("Quindrel Pelmar 6 with command line parameters.desktop")},
      {QStringLiteral("a/b\nc"), QStringLiteral("a_b_c.desktop")},
      {QStringLiteral(".hidden"), QStringLiteral("_hidden.desktop")},
      {QStringLiteral("  "), QStringLiteral("Pelmar 6.desktop")},
      {QString(300, u'x'), QString(240, u'x') + QStringLiteral(".desktop")},
  };
  for (const Row &row : rows) EXPECT_EQ(DesktopEntryFileName(row.title), row.file) << row.title.toStdString();

  // XDG_CONFIG_HOME decides the autostart folder and HOME decides Desktop; with no variables at
  // all the Desktop folder is an empty string.
  const cFixedEnvironment env({{QStringLiteral("HOME"), QStringLiteral("/home/u")},
                               {QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/cfg")}});
  EXPECT_EQ(DesktopEntryFolder(env, eEntryPlace::Autostart), QStringLiteral("/cfg/autostart"));
  EXPECT_EQ(DesktopEntryFolder(env, eEntryPlace::Desktop), QStringLiteral("/home/u/Desktop"));
  const cFixedEnvironment none;
  EXPECT_EQ(DesktopEntryFolder(none, eEntryPlace::Desktop), QString());
}

}  // namespace
}  // namespace pelmar
