// The foot of the Top 12 icon and shortcut windows: OK (the default button, it accepts the
// dialog through its own accept()), Cancel and Help, right-aligned. Help and F1 call `help`.
#pragma once

#include <functional>

class QDialog;
class QHBoxLayout;

namespace pelmar {

// The row of buttons (object names OkBtn, CancelBtn, HelpBtn) for the caller's layout.
QHBoxLayout *OkCancelHelpRow(QDialog *dialog, const std::function<void()> &help);

}  // namespace pelmar
