// The main window's configuration commands that open a dialog: the options, preview and log
// settings of a profile, the options of a batch file, and the program options.
#include <QCoreApplication>

#include <utility>

#include "engine/reports/showreport.h"
#include "platform/applications.h"
#include "settings/parameters.h"
#include "platform/mounts.h"
#include "settings/settingsfile.h"
#include "settings/settingstree.h"
#include "ui/batch/batchoptionsdlg.h"
#include "ui/batch/batchprofilesdlg.h"
#include "ui/shell/viewwnd.h"
#include "ui/options/logdlg.h"
#include "ui/options/optionsdlg.h"
#include "ui/options/previewdlg.h"
#include "ui/options/programdlg.h"
#include "ui/run/guirunui.h"
#include "ui/run/soundplayer.h"
#include "ui/shell/automationhost.h"
#include "ui/shell/mainwnd.h"

namespace pelmar {

// Returns true when it handled the request and false when the file kind and section have no dialog
// here. A batch file handles Options and Profiles, a profile handles Preview, Log and Options, and
// every other pair returns false. OpenDialogCount is raised around each exec, because the start-up
// tip timers wait while it is above zero.
bool TMainWnd::EditSettings(eTreeSection section, int page) {
  const auto help = [this](const QString &keyword) { HelpItmClick(keyword); };
  if (m_p.FileKind == kFileBatch && section == eTreeSection::Options) {
    TBatchOptionsDlg dlg(m_p, page, this);
    dlg.ShowHelp = help;
    // The scheduler opens with the batch dialog as its parent. The save command is refreshed only
    // when EditSchedule returns true.
    dlg.OpenScheduler = [this, &dlg, help] {
      if (cAutomationHost::EditSchedule(m_p, &dlg, help)) UpdateSaveCommand();
    };
    dlg.OpenShortcut = [this] { ShortcutItmClick(false); };
    ++m_close.OpenDialogCount;
    const bool confirmed = dlg.exec() == QDialog::Accepted;
    --m_close.OpenDialogCount;
    if (confirmed) RebuildTreeAt({eTreeSection::Options});
    UpdateSaveCommand();
    // Automation is re-armed with the current settings after the dialog closes, whether it was
    // confirmed or cancelled.
    if (m_automation) m_automation->Arm(m_p);
    return true;
  }
  if (m_p.FileKind == kFileBatch && section == eTreeSection::Profiles) {
    cSystemMountTable mounts;
    TBatchProfilesDlg dlg(m_p, mounts, this);
    dlg.ShowHelp = help;
    dlg.Processes = &m_s.Processes;
    // The viewed profile gets only Clock, Env and OptionsFile from the open settings. Its window
    // has no parent, is kept in m_viewWnds, and m_viewWndsTmr is started after it is shown.
    dlg.ViewProfile = [this](const QString &path) {
      // "View" reads the profile into a settings object of its own and shows it.
      cParameters viewed;
      viewed.Clock = m_p.Clock;
      viewed.Env = m_p.Env;
      viewed.OptionsFile = m_p.OptionsFile;
      viewed.BatchRunning = true;  // reading it must not touch the open file's names
      cError failure;
      // When the read fails, the failure is reported and no window opens.
      if (!ReadFile(viewed, path, &failure)) {
        ReportFileFailure(*m_ui, QStringLiteral("Error reading"), path, failure);
        return;
      }
      cSettingsTree tree;
      FillTree(viewed, tree);
      auto *window = new TViewWnd(path, tree, false, nullptr);
      m_viewWnds << window;
      window->show();
      m_viewWndsTmr->start();
    };
    ++m_close.OpenDialogCount;
    const bool confirmed = dlg.exec() == QDialog::Accepted;
    --m_close.OpenDialogCount;
    if (confirmed) RebuildTreeAt({eTreeSection::Profiles});
    UpdateSaveCommand();
    return true;
  }
  if (m_p.FileKind != kFileProfile) return false;
  // This helper counts the dialog as open while it runs. Preview, log and options all share it.
  const auto modal = [this](QDialog &dlg) {
    ++m_close.OpenDialogCount;
    const bool confirmed = dlg.exec() == QDialog::Accepted;
    --m_close.OpenDialogCount;
    return confirmed;
  };
  // The parent is a parameter so that the same editor can open from the main window or on top of
  // the options dialog.
  const auto editPreview = [this, help, modal](QWidget *parent) {
    TPreviewDlg dlg(m_p, parent);
    dlg.ShowHelp = [help] { help(QStringLiteral("Preview")); };
    return modal(dlg);
  };
  const auto editLog = [this, help, modal](QWidget *parent) {
    TLogDlg dlg(m_p, parent);
    dlg.ShowHelp = help;
    dlg.Processes = &m_s.Processes;
    // The dialog receives the one-time flag and the flag is cleared in the same step. The
    // insert-menu tip therefore shows only on the first log dialog after the tip action set it.
    dlg.ShowInsertMenuTip = std::exchange(m_logInsertMenuTip, false);
    return modal(dlg);
  };
  if (section == eTreeSection::Preview || section == eTreeSection::Log) {
    if (section == eTreeSection::Preview ? editPreview(this) : editLog(this)) RebuildTreeAt({section});
    UpdateSaveCommand();
    return true;
  }
  if (section != eTreeSection::Options) return false;
  // The dialog keeps a pointer to this stack object, so the object must outlive dlg.
  cSystemApplications applications;
  TOptionsDlg dlg(m_p, page, this);
  dlg.ShowHelp = help;
  dlg.Processes = &m_s.Processes;
  dlg.Applications = &applications;
  dlg.SetRunServices(*m_ui, m_s.TempDirs);  // "Decrypt test file (F3)" on the key page
  // The player gets a callback that runs QCoreApplication::processEvents.
  dlg.PlaySound = [this](const QString &file) { m_s.Sounds.Play(file, true, [] { QCoreApplication::processEvents(); }); };
  // When preview or log opens from inside the options dialog, its result is ignored. Only the
  // options dialog's own result decides whether the Options section is rebuilt.
  dlg.OpenPreview = [&dlg, editPreview] { editPreview(&dlg); };
  dlg.OpenLog = [&dlg, editLog] { editLog(&dlg); };
  dlg.OpenScheduler = [this, &dlg, help] {
    if (cAutomationHost::EditSchedule(m_p, &dlg, help)) UpdateSaveCommand();
  };
  dlg.OpenShortcut = [this] { ShortcutItmClick(false); };
  if (modal(dlg)) RebuildTreeAt({eTreeSection::Options});
  UpdateSaveCommand();
  if (m_automation) m_automation->Arm(m_p);
  return true;
}

// Edits the program-wide options. Cancel changes no display. OK redraws the file information and
// the main display.
void TMainWnd::EditProgramOptions() {
  TProgrammDlg dlg(m_p, this);
  dlg.SetPictureSpace(m_pictureFrame->size());  // the picture space, for the size text
  dlg.ShowHelp = [this](const QString &keyword) { HelpItmClick(keyword); };
  dlg.Processes = &m_s.Processes;
  ++m_close.OpenDialogCount;
  const bool confirmed = dlg.exec() == QDialog::Accepted;
  --m_close.OpenDialogCount;
  if (!confirmed) return;
  ShowFileInfo();
  ShowMainDisplay();
}

}  // namespace pelmar
