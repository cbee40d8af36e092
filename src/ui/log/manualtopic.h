// Opens the manual at a help keyword's anchor with the desktop's web viewer; does nothing when
// no viewer is set up.
#pragma once

#include <QString>

namespace pelmar {

void OpenManualTopic(const QString &keyword);

}  // namespace pelmar
