/*
 * Runs TListDlg modally with a process starter that lives only for the call; Accepted becomes
 * kAnswerOk, any other result kAnswerCancel.
 */
#include "ui/preview/showpreview.h"

#include "engine/run/run.h"
#include "platform/process.h"
#include "ui/preview/listdlg.h"

namespace pelmar {

int ShowPreviewWindow(cRun &run, QWidget *parent, std::function<void(const QString &)> help) {
  cSystemProcessStarter starter;
  TListDlg dialog(run, starter, std::move(help), nullptr, parent);
  return dialog.exec() == QDialog::Accepted ? kAnswerOk : kAnswerCancel;
}

}  // namespace pelmar
