/*
 * Defines the profile wizard's fixed content: nine pages, each with a caption, an explanation, a
 * button caption, a manual topic and the commands its button offers. The list is built once, on
 * first use, and shared by reference. Helpers produce commands that name main-window actions by
 * object name and leave their captions to those actions. Options-dialog entries instead carry an
 * empty action, a page number and a caption of their own. A small mapping turns the keys F1 to F12
 * into Top 12 slot numbers.
 */
#include "ui/wizards/profilewizardrules.h"

#include <Qt>

namespace pelmar {

namespace {

// Each name becomes an action command with OptionsPage -1 and an empty Caption, since the menu
// takes the caption from the main window's action.
std::vector<cProfileWizardCommand> Actions(std::initializer_list<const char *> names) {
  std::vector<cProfileWizardCommand> commands;
  for (const char *name : names) commands.push_back({QString::fromLatin1(name), -1, {}});
  return commands;
}

// Fills %1 with 1 to count: ("Old%1Itm", 9) gives Old1Itm up to Old9Itm.
std::vector<cProfileWizardCommand> Numbered(const char *pattern, int count) {
  std::vector<cProfileWizardCommand> commands;
  for (int n = 1; n <= count; ++n) commands.push_back({QString::fromLatin1(pattern).arg(n), -1, {}});
  return commands;
}

std::vector<cProfileWizardPage> BuildPages() {
  std::vector<cProfileWizardPage> pages;
  // The welcome page has an empty Button, so the dialog builds no command button for it and its
  // Commands stay empty.
  pages.push_back({QStringLiteral("Welcome!"),
                   QStringLiteral("A profile holds everything about one backup or synchronization. This wizard shows "
                                  "you the ways of opening and running your profiles. On every page, the button "
                                  "offers the matching commands of the main window, so that you can try them on the "
                                  "spot."),
                   {}, QStringLiteral("Profile"), {}});
  pages.push_back({QStringLiteral("The File Menu"),
                   QStringLiteral("The file menu creates a new profile, opens a profile you saved before, and saves "
                                  "the open profile under its name or under a new one."),
                   QStringLiteral("&File menu"), QStringLiteral("Profile"),
                   Actions({"NewItm", "OpenItm", "SaveItm", "SaveAsItm"})});
  pages.push_back({QStringLiteral("Recent Files"),
                   QStringLiteral("The last nine profiles and batch files you opened or saved are listed at the end "
                                  "of the file menu. Choose one to open it again."),
                   QStringLiteral("&Recent files"), QStringLiteral("Profile"), Numbered("Old%1Itm", 9)});
  pages.push_back({QStringLiteral("Top 12"),
                   QStringLiteral("Put the profiles you run most often into the Top 12. A slot runs its profile with "
                                  "one click or one function key; with Shift held the profile is only opened. While "
                                  "this wizard is open, F1 to F12 open the profile of the matching slot."),
                   QStringLiteral("&Top 12"), QStringLiteral("Top12"),
                   [] {
                     // Slots Top1Itm to Top12Itm come first and TopItm last, in menu order; the
                     // lambda runs at once to build the vector in place.
                     auto commands = Numbered("Top%1Itm", 12);
                     commands.push_back({QStringLiteral("TopItm"), -1, {}});
                     return commands;
                   }()});
  pages.push_back({QStringLiteral("Reopening the Last File"),
                   QStringLiteral("Pelmar can open the file you used last whenever it starts. Switch this on in the "
                                  "program options."),
                   QStringLiteral("&Program options"), QStringLiteral("ProgramOptions"), Actions({"ProgramItm"})});
  pages.push_back({QStringLiteral("Scheduler"),
                   QStringLiteral("The scheduler runs the open profile at the times you set, as long as Pelmar is "
                                  "running."),
                   QStringLiteral("&Scheduler"), QStringLiteral("Automation"), Actions({"SchedulerItm"})});
  // This page and the tray page offer no action but the options dialog at page 8 and page 11; the
  // caption is given here because there is no action to borrow it from.
  pages.push_back({QStringLiteral("Automation"),
                   QStringLiteral("A profile can run by itself: right after it was opened, when an application has "
                                  "ended, when source and destination become available, when the source changes, or "
                                  "when the session ends."),
                   QStringLiteral("&Automation"), QStringLiteral("Automation"),
                   {{QString(), 8, QStringLiteral("Automation ...")}}});
  pages.push_back({QStringLiteral("The Tray"),
                   QStringLiteral("A profile can keep Pelmar out of your way: it then starts as a small icon in the "
                                  "tray, from which you can run, cancel or open it."),
                   QStringLiteral("&Tray"), QStringLiteral("Tray"),
                   {{QString(), 11, QStringLiteral("Miscellaneous")}}});
  pages.push_back({QStringLiteral("Shortcuts"),
                   QStringLiteral("A shortcut on the desktop or in the menu starts Pelmar with a profile, and with "
                                  "switches that run it at once, silently if you like."),
                   QStringLiteral("S&hortcut"), QStringLiteral("Shortcut"), Actions({"ShortcutItm"})});
  // The vector order is the page order of the dialog: a page's stack index equals its index here.
  return pages;
}

}  // namespace

const std::vector<cProfileWizardPage> &ProfileWizardPages() {
  // Built on the first call only; initialization of a static local is thread-safe since C++11, and
  // every caller shares the same vector.
  static const std::vector<cProfileWizardPage> pages = BuildPages();
  return pages;
}

int TopSlotOfFunctionKey(int key) {
  // Qt's F-key codes are consecutive, so F1 gives 1 and F12 gives 12; F13 and every other key give
  // 0.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return key - Qt::Key_F1 + 1;
  return 0;
}

}  // namespace pelmar
