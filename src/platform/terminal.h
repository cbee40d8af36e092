// Whether the program's standard streams go to a terminal (the console front end draws its
// progress as a bar there and as plain lines into files and pipes).
#pragma once

namespace pelmar {

// True when standard error is a terminal.
bool StderrIsTerminal();

}  // namespace pelmar
