// The tips of the start-up tip window: their texts, help topics and "Take me there" actions,
// stepping through them, and turning their simple markup into rich text.
#pragma once

#include <QString>

namespace pelmar {

inline constexpr int kTipCount = 47;

// What "Take me there" does for a tip.
enum class eTipAction {
  Nothing,
  OpenManual,       // the manual at its introduction
  OpenWizardsMenu,  // opens the "&Wizards" menu at its first entry
  Command,          // the main window's command named by Command (an action's object name)
  OptionsPage,      // OpenOptionsAt(Page)
  OpenLearnFile,    // the learning profile "Learn.pel" from the program's folder
  ViewWithMenu,     // "&View", then the view window's pop-up menu
  LogWithVariables, // "&Log ...", then the insert menu of its "Name:" field
};

struct cTipAction {
  eTipAction Kind = eTipAction::Nothing;
  QString Command;  // for Command
  int Page = -1;    // for OptionsPage
};

// The file open in the main window, as far as the tips care.
struct cTipContext {
  int FileKind = 0;  // kFileUnknown, kFileProfile or kFileBatch (settings/parameters.h)
  bool Untitled = true;
};

// The tip after and before `index` with wrap-around between 1 and 47 (any index outside
// 1..47 is followed by tip 1 and preceded by tip 47).
int NextTip(int index);
int PreviousTip(int index);

// The tip's text with its markup ("" for a number outside 1..47).
QString TipText(int tip);
// The help topic of the tip while `context` holds; empty when it has none.
QString TipTopic(int tip, const cTipContext &context);
// Whether "Take me there" is enabled for the tip.
bool TakeMeThereEnabled(int tip, const cTipContext &context);
// What "Take me there" does for the tip while `context` holds.
cTipAction TipActionFor(int tip, const cTipContext &context);

// The tip's markup as rich text: "<b>", "<i>" kept, a line holding "<li>" becomes a bullet,
// a line holding "<center>" is centred, everything else is plain text (escaped).
QString TipHtml(const QString &text);

}  // namespace pelmar
