/*
 * Tests the command-line helpers. A switch must match a whole argument, ignoring case. A file
 * argument must be a well-formed absolute Linux path. FindFileArgument skips known switches,
 * applies an optional expansion callback first, and returns the 1-based position of the first
 * argument that passes the path test, or -1. The last test builds a real cVariables over fixed
 * clock, environment, mount and user sources, so the expansion of the document-folder variables is
 * checked together with the path test.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/mounts.h"
#include "platform/userinfo.h"
#include "settings/commandline.h"
#include "settings/variables.h"

namespace pelmar {
namespace {

// Only an exact match that ignores case counts. A leading blank, a dash in place of the slash, a
// missing slash or extra trailing characters all fail. The switch is still found when it comes
// after a file path.
TEST(CommandLine, SwitchIsRecognisedAsWholeArgumentInAnyCase) {
  struct Row { QStringList arguments; bool given; };
  const Row rows[] = {
      {{QStringLiteral("/mute")}, true},
      {{QStringLiteral("/MUTE")}, true},
      {{QStringLiteral("/Mute")}, true},
      {{QStringLiteral("/home/a/x.pel"), QStringLiteral("/mUtE")}, true},
      {{QStringLiteral("-mute")}, false},
      {{QStringLiteral("/mute2")}, false},
      {{QStringLiteral("/muted")}, false},
      {{QStringLiteral(" /mute")}, false},
      {{QStringLiteral("mute")}, false},
      {{}, false},
  };
  for (const Row &row : rows)
    EXPECT_EQ(IsSwitchGiven(row.arguments, kSwitchMute), row.given) << row.arguments.join(u'|').toStdString();
}

// A path passes only when it starts with a single slash and has no empty, "." or ".." component.
// It must also not end in a slash and must hold no NUL. Characters such as ':' and '*' are
// accepted, as the row comment notes. A name like "..pel" is accepted because only a whole ".."
// component is refused.
TEST(CommandLine, WellFormedAbsoluteFilePath) {
  struct Row { QString path; bool wellFormed; };
  const Row rows[] = {
      {QStringLiteral("/home/anna/Daily.pel"), true},
      {QStringLiteral("/x"), true},
      {QStringLiteral("/home/anna/with blank/Ünïcødé 名前.pbf"), true},
      {QStringLiteral("/home/anna/a:b*?<>|\".pel"), true},  // ordinary characters in Linux names
      {QStringLiteral("/home/anna/..pel"), true},           // a name that merely begins with dots
      {QStringLiteral("Daily.pel"), false},
      {QStringLiteral("../Daily.pel"), false},
      {QStringLiteral("./Daily.pel"), false},
      {QStringLiteral("/home/anna/../Daily.pel"), false},
      {QStringLiteral("/home/./Daily.pel"), false},
      {QStringLiteral("/home/anna/.."), false},
      {QStringLiteral("/home/anna/."), false},
      {QStringLiteral("/home//Daily.pel"), false},
      {QStringLiteral("//home/Daily.pel"), false},
      {QStringLiteral("/home/anna/"), false},
      {QStringLiteral("/"), false},
      {QString(), false},
      {QStringLiteral("C:\\Jobs\\Daily.pel"), false},
      {QStringLiteral("/home/anna/Dai") + QChar(u'\0') + QStringLiteral("ly.pel"), false},
  };
  for (const Row &row : rows)
    EXPECT_EQ(IsWellFormedAbsoluteFilePath(row.path), row.wellFormed) << row.path.toStdString();
}

// Each row's index is 1-based, and -1 means no argument passed. In the second row "x.pel" is
// relative, so the absolute path at position 2 wins over the one at 3.
TEST(CommandLine, FindFileArgumentReturnsFirstWellFormedPathOneBased) {
  struct Row { QStringList arguments; int index; };
  const Row rows[] = {
      {{QStringLiteral("/home/a/x.pel")}, 1},
      {{QStringLiteral("x.pel"), QStringLiteral("/home/a/y.pel"), QStringLiteral("/home/a/z.pel")}, 2},
      {{QStringLiteral("../x.pel"), QStringLiteral("/home/a/")}, -1},
      {{QStringLiteral("..x.pel")}, -1},
      // switches have the shape of a path here but are never the file argument
      {{QStringLiteral("/mute"), QStringLiteral("/INI1"), QStringLiteral("/home/a/x.pel")}, 3},
      {{QStringLiteral("/NoTip"), QStringLiteral("/sync"), QStringLiteral("/backup"), QStringLiteral("/restore"),
        QStringLiteral("/ini2"), QStringLiteral("/ini3")}, -1},
      // an unknown switch is not a known one and is tested like any other argument
      {{QStringLiteral("/unknown")}, 1},
      {{}, -1},
  };
  for (const Row &row : rows)
    EXPECT_EQ(FindFileArgument(row.arguments), row.index) << row.arguments.join(u'|').toStdString();
}

// The path test runs on the expanded text. "%MYDOCS%Daily.pel" becomes
// "/home/anna/Documents/Daily.pel" and is taken at position 2, while "/mute" at position 1 is
// skipped as a switch.
TEST(CommandLine, FindFileArgumentTestsTheExpandedArgument) {
  const auto expand = [](const QString &text) {
    QString expanded = text;
    return expanded.replace(QStringLiteral("%MYDOCS%"), QStringLiteral("/home/anna/Documents/"));
  };
  const QStringList arguments = {QStringLiteral("/mute"), QStringLiteral("%MYDOCS%Daily.pel")};
  EXPECT_EQ(FindFileArgument(arguments), -1);  // unexpanded it is relative
  EXPECT_EQ(FindFileArgument(arguments, expand), 2);
  // an expansion that yields a relative path is not taken
  EXPECT_EQ(FindFileArgument({QStringLiteral("%EMPTY%Daily.pel")},
                             [](const QString &) { return QStringLiteral("Daily.pel"); }),
            -1);
}

TEST(CommandLine, DocumentsVariablesMakeAnAbsoluteFileArgument) {
  const cFixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
  const cFixedEnvironment env;
  const cFixedMountTable mounts({cMount{QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4")}});
  cFixedUserInfo user;
  user.folders[eUserFolder::Documents] = QStringLiteral("/home/anna/Documents");
  cVariableSources sources;
  sources.clock = &clock;
  sources.environment = &env;
  sources.mounts = &mounts;
  sources.user = &user;
  const cVariables variables(sources, {});
  const auto expand = [&](const QString &text) { return variables.ExpandVariables(text); };

  // The first argument is relative. The second begins with "..", so it stays relative whatever the
  // directory variable expands to. Only the third can yield an absolute path. Its lower-case
  // "%mydocs_drive%" shows that variable names are expanded whatever their case.
  const QStringList arguments = {QStringLiteral("Daily.pel"), QStringLiteral("..%MYDOCS_DIRECTORY%Daily.pel"),
                                 QStringLiteral("%mydocs_drive%%MYDOCS_DIRECTORY%Daily.pel")};
  // Pins the expansion first, so a failure here points at the variables and not at
  // FindFileArgument.
  ASSERT_EQ(expand(arguments[2]), QStringLiteral("/home/anna/Documents/Daily.pel"));
  EXPECT_EQ(FindFileArgument(arguments, expand), 3);
}

}  // namespace
}  // namespace pelmar
