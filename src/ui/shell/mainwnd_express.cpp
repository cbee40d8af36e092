// The main window's "&Express Setup ..." command: the express setup on the open profile; after
// it was confirmed the display tree shows the new source and destination and, unless "Do not
// run immediately" was ticked, the profile runs.
#include "settings/parameters.h"
#include "settings/settingstree.h"
#include "ui/express/expresssetupdlg.h"
#include "ui/run/guirunui.h"
#include "ui/shell/automationhost.h"
#include "ui/shell/mainwnd.h"

namespace pelmar {

void TMainWnd::ExpressItmClick() {
  if (m_p.FileKind != kFileProfile) return;
  bool confirmed = false;
  bool runAfterwards = false;
  ++m_close.OpenDialogCount;
  {
    TExpressSetupDlg dialog(m_p, *m_ui, this);
    dialog.OpenOptions = [this](int page) { OpenOptionsAt(page); };
    confirmed = dialog.exec() == QDialog::Accepted;
    runAfterwards = dialog.RunAfterwards();
  }
  if (confirmed) {
    RebuildTreeAt({eTreeSection::Source, eTreeSection::Destination});
    UpdateSaveCommand();
    if (m_automation && m_p.AutoMonitor) m_automation->Arm(m_p);
  }
  --m_close.OpenDialogCount;
  // The run starts only once the dialog no longer counts as open.
  if (confirmed && runAfterwards) StartRun(0);
}

}  // namespace pelmar
