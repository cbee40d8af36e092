// Starting other programs: the before- and after-commands of a run and the desktop's default
// handler. A command line is split into a program and its arguments and started directly;
// no shell ever sees the text, so quoting in a command cannot make it run something else.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/result.h"

namespace pelmar {

// Splits a command line by the shell-like rules of QProcess::splitCommand: blanks separate
// arguments, double quotes group blanks into one argument, and three double quotes in a row
// stand for one literal quote. No variables, globbing or redirection. An empty or blank text
// gives an empty list.
QStringList SplitCommandLine(const QString &commandLine);

class cProcessStarter {
 public:
  virtual ~cProcessStarter() = default;
  // Starts `program` with `arguments` as a new process and returns without waiting for it.
  // The error carries the code of the failure (2 when the program is not found or not
  // executable, 110 when it could not be started otherwise) and the program as its path.
  virtual cError StartDetached(const QString &program, const QStringList &arguments) = 0;
  // Hands `target` (a file, a folder or an address) to the desktop's default handler as one
  // argument, without waiting. The error says why it could not be handed over.
  virtual cError OpenWithDefaultHandler(const QString &target) = 0;
};

// The real starter: new processes through QProcess::startDetached (the child is not a child of
// this process once started, so it leaves no zombie), the default handler through "xdg-open"
// from PATH.
class cSystemProcessStarter final : public cProcessStarter {
 public:
  cError StartDetached(const QString &program, const QStringList &arguments) override;
  cError OpenWithDefaultHandler(const QString &target) override;
};

}  // namespace pelmar
