// The operating system's own message text for an error code carried by the program
// (see errorcodes.h). Used for the codes that have no text of the program's own.
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

// The system's text for `code`: for kErrnoFlag | errno the text of that errno; for a Windows
// number that the errno mapping produces, the text of the first errno mapped to it. The text
// is returned as the system gives it (no trailing dot added or removed); an empty string when
// the system has no text for the code.
QString SystemErrorText(std::uint32_t code);

}  // namespace pelmar
