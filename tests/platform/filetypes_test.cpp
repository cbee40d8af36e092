// Registration of the file types: the texts, and that an unchanged registration writes nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/filetypes.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

TEST(FileTypes, DesktopEntryQuotesThePathAsOneArgument) {
  EXPECT_TRUE(DesktopEntryText(QStringLiteral("/usr/bin/pelmar6")).contains(QStringLiteral("\nExec=/usr/bin/pelmar6 %f\n")));
  // A path with blanks, quotes or a dollar sign stays one argument and expands nothing.
  const QString entry = DesktopEntryText(QStringLiteral("/opt/My Apps/$HOME\"x/pelmar6"));
  EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/My Apps/\\\\$HOME\\\\\"x/pelmar6\" %f\n"))) << entry.toStdString();
  EXPECT_TRUE(DesktopEntryText(QStringLiteral("/opt/100%/pelmar6")).contains(QStringLiteral("\"/opt/100%%/pelmar6\"")));
  EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/x-pelmar-profile;application/x-pelmar-batch;")));
}

TEST(FileTypes, MimePackageNamesBothTypes) {
  const QString text = MimePackageText();
  EXPECT_TRUE(text.contains(QStringLiteral("<glob pattern=\"*.pel\"/>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<glob pattern=\"*.pbf\"/>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<comment>Pelmar Profile</comment>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<comment>Pelmar Batch File</comment>")));
}

TEST(FileTypes, RegistersOnceAndAgainOnlyWhenTheProgramMoved) {
  test::cTestDir dir;
  const cFileTypeRegistration first = RegisterFileTypes(QStringLiteral("/usr/bin/pelmar6"), dir.path());
  EXPECT_TRUE(first.MimeChanged);
  EXPECT_TRUE(first.DesktopChanged);
  EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("mime/packages/pelmar6.xml"))));
  EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("applications/pelmar6.desktop"))));
  const cFileTypeRegistration again = RegisterFileTypes(QStringLiteral("/usr/bin/pelmar6"), dir.path());
  EXPECT_FALSE(again.MimeChanged);
  EXPECT_FALSE(again.DesktopChanged);
  const cFileTypeRegistration moved = RegisterFileTypes(QStringLiteral("/opt/pelmar6"), dir.path());
  EXPECT_FALSE(moved.MimeChanged);
  EXPECT_TRUE(moved.DesktopChanged);
}

}  // namespace
}  // namespace pelmar
