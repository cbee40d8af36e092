// The rules of the interruption dialog: its texts and buttons with their decisions, when the
// buttons accept input, what Delete asks before it answers, and which file-manager calls the
// "Directories" button makes. TInterruptionDlg (interruptiondlg.h) only draws them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "engine/run/runui.h"

namespace pelmar {

class cParameters;

// The buttons from left to right; `decision` is the dialog's result, kAnswerNone for the
// buttons that leave it open ("Directories", "Help").
struct cInterruptionButton {
  QString name;     // object name: RetryBtn, NextFileBtn, ...
  QString caption;
  int decision = kAnswerNone;
};
std::vector<cInterruptionButton> InterruptionButtons(eProgressMode mode);

// "Copying" or "Comparing".
QString InterruptionFirstLine(eProgressMode mode);

// The buttons are disabled for this long after the dialog opens, so that a key or a click meant
// for the window below cannot choose an answer.
constexpr int kInterruptionLockMs = 1000;
inline bool InterruptionButtonsEnabled(qint64 msSinceOpen) { return msSinceOpen >= kInterruptionLockMs; }

// A directory and a file name as one path (a separator is added when the directory lacks it).
QString JoinDirectoryAndName(const QString &directory, const QString &name);

// The question Delete asks. It names each file it deletes with its side ("Source:",
// "Destination:"): in copying mode the existing files of the pair, saying that the giving file
// is the only complete copy of its content and will be lost; in comparing mode only the copy
// that differs (the taking side), saying that the giving file stays.
QString InterruptionDeleteQuestion(const cInterruptionRequest &request);

// One start of the file manager.
struct cProgramCall {
  QString program;
  QStringList arguments;
  bool operator==(const cProgramCall &) const = default;
};

// The calls of "Directories" for the pair's full directories. With a remote destination only the
// local side's directory is shown. Otherwise, with the option ShowTwo, one call per directory,
// the taking side's first; without it one call for both. The program is ShowA (variables
// expanded by `expand`). Its arguments are those of ShowB, or of ShowC for a call that shows
// only the destination side's directory, in which "%1" stands for the source side's directory
// and "%2" for the destination side's, each one argument whatever it holds; an argument left
// empty is dropped. A directory that does not exist is replaced by its nearest existing parent.
// No calls when ShowA is empty.
std::vector<cProgramCall> InterruptionDirectoryCalls(const cInterruptionRequest &request, const cParameters &p,
                                                     const std::function<QString(const QString &)> &expand);

}  // namespace pelmar
