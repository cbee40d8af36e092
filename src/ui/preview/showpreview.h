// The desktop program's preview: shows TListDlg modally over the run's lists and turns its
// answer into the run's (kAnswerOk to process the list as it now stands, kAnswerCancel to
// stop the run before anything is touched).
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace pelmar {

class cRun;

int ShowPreviewWindow(cRun &run, QWidget *parent, std::function<void(const QString &)> help);

}  // namespace pelmar
