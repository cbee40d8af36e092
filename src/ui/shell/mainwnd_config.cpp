// The main window's configuration commands that open a dialog: the options of a profile.
#include <QCoreApplication>

#include "platform/applications.h"
#include "settings/parameters.h"
#include "ui/options/optionsdlg.h"
#include "ui/run/guirunui.h"
#include "ui/run/soundplayer.h"
#include "ui/shell/automationhost.h"
#include "ui/shell/mainwnd.h"

namespace pelmar {

bool TMainWnd::EditSettings(eTreeSection section, int page) {
  if (m_p.FileKind != kFileProfile) return false;
  const auto help = [this](const QString &keyword) { HelpItmClick(keyword); };
  if (section != eTreeSection::Options) return false;
  cSystemApplications applications;
  TOptionsDlg dlg(m_p, page, this);
  dlg.ShowHelp = help;
  dlg.Processes = &m_s.Processes;
  dlg.Applications = &applications;
  dlg.PlaySound = [this](const QString &file) { m_s.Sounds.Play(file, true, [] { QCoreApplication::processEvents(); }); };
  dlg.OpenScheduler = [this, &dlg, help] {
    if (cAutomationHost::EditSchedule(m_p, &dlg, help)) UpdateSaveCommand();
  };
  ++m_close.OpenDialogCount;
  const bool confirmed = dlg.exec() == QDialog::Accepted;
  --m_close.OpenDialogCount;
  if (confirmed) RebuildTreeAt({eTreeSection::Options});
  UpdateSaveCommand();
  if (m_automation) m_automation->Arm(m_p);
  return true;
}

}  // namespace pelmar
