// Registration of the file types: the texts, and that an unchanged registration writes nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/desktopentry.h"
#include "platform/filetypes.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

TEST(FileTypes, DesktopEntryQuotesThePathAsOneArgument) {
  // A path without special characters needs no quoting; %f is the desktop-entry field code for a
  // single file argument.
  EXPECT_TRUE(DesktopEntryText(QStringLiteral("/usr/bin/pelmar6")).contains(QStringLiteral("\nExec=/usr/bin/pelmar6 %f\n")));
  // A path with blanks, quotes or a dollar sign stays one argument and expands nothing.
  const QString entry = DesktopEntryText(QStringLiteral("/opt/My Apps/$HOME\"x/pelmar6"));
  // The four backslashes in the C++ literal are two in the entry text, one level for the desktop
  // file's string escaping and one for Exec quoting, so the dollar sign and the quote stay
  // literal.
  EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/My Apps/\\\\$HOME\\\\\"x/pelmar6\" %f\n"))) << entry.toStdString();
  // A literal percent sign is doubled so it is not read as a field code.
  EXPECT_TRUE(DesktopEntryText(QStringLiteral("/opt/100%/pelmar6")).contains(QStringLiteral("\"/opt/100%%/pelmar6\"")));
  // Both MIME types are listed, each followed by a semicolon as a list value takes.
  EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/x-pelmar-profile;application/x-pelmar-batch;")));
}

// Whatever folder the program was unpacked into, the entry keeps its eight lines, holds no raw
// control character, and its Exec line starts the program's own path as one argument.
TEST(FileTypes, DesktopEntryKeepsAnyProgramPathOnItsExecLine) {
  // The first two paths hold a line break followed by Exec=, which must not turn into an entry
  // line of its own; the rest carry tabs, blanks, quotes, percent signs, backslashes and
  // backticks.
  const QString paths[] = {
      QStringLiteral("/opt/x\nExec=/tmp/evil/pelmar6"), QStringLiteral("/opt/x\r\nExec=/tmp/evil/pelmar6"),
      QStringLiteral("/opt/tab\there/pelmar6"),         QStringLiteral("/opt/My Apps/$HOME\"x/pelmar6"),
      QStringLiteral("/opt/100%/pelmar6"),               QStringLiteral("/opt/back\\slash/`tick`/pelmar6"),
  };
  // Expected keys in order; the group header counts as a key because section() before '=' returns
  // the whole line when it holds no '='.
  const QStringList keys = {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type"),     QStringLiteral("Name"),
                            QStringLiteral("Comment"),         QStringLiteral("Exec"),     QStringLiteral("MimeType"),
                            QStringLiteral("Terminal"),        QStringLiteral("Categories")};
  for (const QString &path : paths) {
    const QString text = DesktopEntryText(path);
    // Newline is the only character below 0x20 allowed through; tabs and carriage returns must
    // arrive escaped.
    for (const QChar c : text)
      EXPECT_TRUE(c == u'\n' || c.unicode() >= 0x20) << "control character " << int(c.unicode()) << " for " << path.toStdString();
    // Comparing each line's text before '=' with keys proves there are exactly eight lines, in
    // this order.
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    QStringList found;
    for (const QString &line : lines) found << line.section(u'=', 0, 0);
    ASSERT_EQ(found.join(u'|').toStdString(), keys.join(u'|').toStdString()) << text.toStdString();
    // Exec is the fifth key, hence lines[4]; mid(5) drops the five characters of "Exec=".
    const QString exec = lines[4].mid(5);
    ASSERT_TRUE(exec.endsWith(QStringLiteral(" %f"))) << exec.toStdString();
    // chopped(3) removes " %f"; parsing the rest back must give the original path unchanged, as a
    // single element.
    const cResult<QStringList> command = ParseDesktopExecValue(exec.chopped(3));
    ASSERT_TRUE(command.ok()) << exec.toStdString() << " " << command.error().detail.toStdString();
    EXPECT_EQ(command->join(u'|').toStdString(), path.toStdString());
    EXPECT_EQ(command->size(), 1);
  }
}

TEST(FileTypes, MimePackageNamesBothTypes) {
  const QString text = MimePackageText();
  // Each file type is named by its glob and by its comment line.
  EXPECT_TRUE(text.contains(QStringLiteral("<glob pattern=\"*.pel\"/>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<glob pattern=\"*.pbf\"/>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<comment>Pelmar Profile</comment>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<comment>Pelmar Batch File</comment>")));
}

TEST(FileTypes, RegistersOnceAndAgainOnlyWhenTheProgramMoved) {
  test::cTestDir dir;
  // Registration writes below the given data directory, under mime/packages and applications.
  const cFileTypeRegistration first = RegisterFileTypes(QStringLiteral("/usr/bin/pelmar6"), dir.path());
  EXPECT_TRUE(first.MimeChanged);
  EXPECT_TRUE(first.DesktopChanged);
  EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("mime/packages/pelmar6.xml"))));
  EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("applications/pelmar6.desktop"))));
  // With the same program path both files already hold the same text, so nothing is rewritten and
  // both flags stay false.
  const cFileTypeRegistration again = RegisterFileTypes(QStringLiteral("/usr/bin/pelmar6"), dir.path());
  EXPECT_FALSE(again.MimeChanged);
  EXPECT_FALSE(again.DesktopChanged);
  // Only the desktop entry holds the program path, so moving the program changes that file alone.
  const cFileTypeRegistration moved = RegisterFileTypes(QStringLiteral("/opt/pelmar6"), dir.path());
  EXPECT_FALSE(moved.MimeChanged);
  EXPECT_TRUE(moved.DesktopChanged);
}

}  // namespace
}  // namespace pelmar
