/*
 * Answers through isatty whether standard error is a terminal.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace pelmar {

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace pelmar
