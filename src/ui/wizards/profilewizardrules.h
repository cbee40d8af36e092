// The rules of the profile wizard that need no window: its pages, the main-window commands each
// page offers on its button, and the keys F1 to F12, which open the profile of a Top 12 slot
// while the wizard is open. The wizard changes no settings itself; it only starts commands.
#pragma once

#include <QString>
#include <vector>

namespace pelmar {

// One command a page offers: a main-window action by its object name ("NewItm"), or the options
// dialog opened at a page (Action empty, OptionsPage 8 "Automation ..." or 11 "Miscellaneous").
struct cProfileWizardCommand {
  QString Action;
  int OptionsPage = -1;
  QString Caption;  // the caption of an options entry; an action keeps its own caption
};

struct cProfileWizardPage {
  QString Caption;   // the page's title
  QString Text;      // the explanation
  QString Button;    // the caption of the button that pops up the commands; empty: no button
  QString Help;      // the manual's topic of the page
  std::vector<cProfileWizardCommand> Commands;
};

// The pages in order: welcome, the file menu, the recent files, the Top 12, reopening the last
// file, the scheduler, automation, the tray and shortcuts.
const std::vector<cProfileWizardPage> &ProfileWizardPages();

// The Top 12 slot (1 to 12) the key F1 .. F12 stands for; 0 for any other key (a Qt::Key).
int TopSlotOfFunctionKey(int key);

}  // namespace pelmar
