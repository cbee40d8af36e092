/*
 * Tests turning a program's parameter text into an argument list, and replacing Windows programs
 * named in stored options with their counterparts here.
 */
#include <gtest/gtest.h>

#include "settings/optionsfileprograms.h"
#include "settings/parameters.h"
#include "support/qtprinters.h"

namespace pelmar {
namespace {

// Placeholders fill single arguments: a name with blanks, quotes or shell characters stays one
// argument and is never read by a shell.
TEST(OptionsFilePrograms, PlaceholdersFillSingleArguments) {
  struct cCase {
    const char *parameters, *first, *second;
    QStringList expected;
  } const cases[] = {
      {"%1", "/home/anna/My Files", "", {"/home/anna/My Files"}},
      {"%1 %2", "/a b/x;rm -rf ~", "/c/$(id)", {"/a b/x;rm -rf ~", "/c/$(id)"}},
      {"--diff \"%1\" --to=%2", "/x y", "/z", {"--diff", "/x y", "--to=/z"}},
      {"-n %1 %2", "/only", "", {"-n", "/only"}},
      {"%1%2", "ab", "cd", {"abcd"}},
      {"100%", "x", "", {"100%"}},
      {"", "x", "", {}},
  };
  for (const cCase &c : cases)
    EXPECT_EQ(ProgramArguments(QString::fromUtf8(c.parameters), QString::fromUtf8(c.first),
                               QString::fromUtf8(c.second)),
              c.expected)
        << c.parameters;
}

TEST(OptionsFilePrograms, WindowsProgramsMapToTheirCounterparts) {
  struct cCase {
    const char *showA, *showB, *openA;
    const char *wantA, *wantB, *wantOpen;
  } const cases[] = {
      {"Explorer.exe", "/e, %1", "notepad.exe", "xdg-open", "%1", "xdg-open"},
      {"C:\\Windows\\EXPLORER.EXE", "/e,%1", "", "xdg-open", "%1", ""},
      {"explorer", "%1", "\"C:\\Windows\\Notepad.exe\"", "xdg-open", "%1", "xdg-open"},
      {"/usr/bin/nautilus", "/e, %1", "/usr/bin/gedit", "/usr/bin/nautilus", "/e, %1", "/usr/bin/gedit"},
  };
  for (const cCase &c : cases) {
    cProgrammParameters o;
    o.ShowA = QString::fromUtf8(c.showA);
    o.ShowB = QString::fromUtf8(c.showB);
    o.OpenA = QString::fromUtf8(c.openA);
    MapWindowsPrograms(o);
    EXPECT_EQ(o.ShowA, QString::fromUtf8(c.wantA)) << c.showA;
    EXPECT_EQ(o.ShowB, QString::fromUtf8(c.wantB)) << c.showA;
    EXPECT_EQ(o.OpenA, QString::fromUtf8(c.wantOpen)) << c.openA;
  }
}

}  // namespace
}  // namespace pelmar
