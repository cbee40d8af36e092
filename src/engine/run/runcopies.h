// The run's working copies of the settings it may override, and the command-line override
// of the touch settings ("/sync", "/backup", "/restore").
#pragma once

#include <QString>
#include <QStringList>

namespace pelmar {

class cParameters;

// Takes the run copies (RunTouchSrc from TouchSrc and so on) and clears the run state that
// every run recomputes.
void TakeRunCopies(cParameters &p);

// Applies the first of "/sync", "/backup", "/restore" found on the command line (in that order
// of precedence) to RunTouchSrc and RunTouchDest. Returns the switch applied, or an empty
// string when there was none.
QString ApplyTouchOverride(cParameters &p, const QStringList &commandLine);

}  // namespace pelmar
