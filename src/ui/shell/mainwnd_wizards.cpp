// TMainWnd: the wizards' commands. The backup and synchronisation wizards build a new profile
// into the open settings; the profile wizard offers copies of this window's commands; the CD
// wizard may hand a tested drive back as the destination drive.
#include <QAction>
#include <QApplication>
#include <exception>

#include "engine/reports/showreport.h"
#include "settings/parameters.h"
#include "ui/run/guirunui.h"
#include "ui/shell/automationhost.h"
#include "ui/shell/mainwnd.h"
#include "ui/shell/menutexts.h"
#include "ui/wizards/cdwizarddlg.h"
#include "ui/wizards/profilewizarddlg.h"
#include "ui/wizards/wizarddlg.h"
#include "ui/wizards/wizardfinish.h"

namespace pelmar {

void TMainWnd::CreateWizardCommands() {
  // CreateActions made the four commands disabled; with their wizards here they are enabled.
  for (const char *name : {"WizardBackupItm", "WizardSyncItm", "WizardProfileItm", "WizardCDItm"})
    Action(QString::fromLatin1(name))->setEnabled(true);
  // The backup and synchronisation wizards share one handler, told apart by the flag.
  connect(Action(QStringLiteral("WizardBackupItm")), &QAction::triggered, this, [this] { WizardItmClick(true); });
  connect(Action(QStringLiteral("WizardSyncItm")), &QAction::triggered, this, [this] { WizardItmClick(false); });
  connect(Action(QStringLiteral("WizardProfileItm")), &QAction::triggered, this, &TMainWnd::WizardProfileItmClick);
  connect(Action(QStringLiteral("WizardCDItm")), &QAction::triggered, this, &TMainWnd::WizardCDItmClick);
}

// Cancelling the save question ends the command. Any answer other than Cancel refreshes the file
// display, recent files and Top 12, and re-arms automation. The view and the run come after the
// counter has dropped, and the run starts only for Yes.
void TMainWnd::WizardItmClick(bool backup) {
  if (!AskSaveChanges()) return;
  const QString routine = backup ? QStringLiteral("BACKUP WIZARD") : QStringLiteral("SYNCHRONIZATION WIZARD");
  int answer = kAnswerCancel;
  bool view = false;
  ++m_close.OpenDialogCount;
  try {
    TWizardDlg dlg(backup ? eWizardKind::Backup : eWizardKind::Synchronization, m_p, *m_ui, this);
    dlg.ShowHelp = [this](const QString &keyword) { HelpItmClick(keyword); };
    dlg.RunProgram = [this](const QString &program, const QStringList &arguments) {
      RunProgram(kApplicationCaption, QStringLiteral("File manager"), program, arguments);
    };
    // The CD wizard opens over the wizard dialog, and the drive it returns goes back to that
    // dialog.
    dlg.OpenCdWizard = [this, &dlg] { return RunCdWizard(&dlg); };
    dlg.CreateShortcut = [this](const QString &profile) {
      return CreateProfileLauncher(m_s.Env, QApplication::applicationFilePath(), profile);
    };
    dlg.exec();
    answer = dlg.Answer();
    view = dlg.ViewWanted();
  } catch (const std::exception &failure) {
    ReportRoutineError(*m_ui, failure, routine);
    // A failure counts as Cancel, so nothing is refreshed.
    answer = kAnswerCancel;
  }
  --m_close.OpenDialogCount;
  if (answer == kAnswerCancel) return;
  RefreshFileDisplay();
  ShowRecentFiles();
  ShowTopTwelve();
  if (m_automation) m_automation->Arm(m_p);
  if (view) ViewItmClick();
  if (answer == kAnswerYes) StartRun(0);
}

void TMainWnd::WizardProfileItmClick() {
  ++m_close.OpenDialogCount;
  try {
    TWizardProfileDlg dlg(this);
    // The profile wizard reaches this window's commands by action name.
    dlg.CommandOf = [this](const QString &name) { return Action(name); };
    dlg.OpenOptionsAt = [this](int page) { OpenOptionsAt(page); };
    dlg.TopSlotUsed = [this](int slot) { return TopSlotInUse(m_p, slot); };
    dlg.OpenTopSlot = [this](int slot) { TopTwelveActivate(slot, true); };
    dlg.ShowHelp = [this](const QString &keyword) { HelpItmClick(keyword); };
    dlg.exec();
  } catch (const std::exception &failure) {
    ReportRoutineError(*m_ui, failure, QStringLiteral("PROFILE WIZARD"));
  }
  --m_close.OpenDialogCount;
}

void TMainWnd::WizardCDItmClick() {
  ++m_close.OpenDialogCount;
  const QString drive = RunCdWizard(this);
  --m_close.OpenDialogCount;
  // The drive is taken only for a profile, and only when it is non-empty and differs from the
  // current destination drive.
  if (drive.isEmpty() || m_p.FileKind != kFileProfile || m_p.DestDrive == drive) return;
  m_p.DestDrive = drive;
  m_p.Modified = true;
  RebuildTreeAt({eTreeSection::Destination});
  UpdateSaveCommand();
}

// Returns the wizard's result drive. When the wizard fails, the failure is reported and an empty
// string is returned.
QString TMainWnd::RunCdWizard(QWidget *parent) {
  try {
    TWizardCDDlg dlg(m_p, *m_ui, parent);
    dlg.ShowHelp = [this](const QString &keyword) { HelpItmClick(keyword); };
    dlg.exec();
    return dlg.ResultDrive();
  } catch (const std::exception &failure) {
    ReportRoutineError(*m_ui, failure, QStringLiteral("CD AND DVD WIZARD"));
    return {};
  }
}

}  // namespace pelmar
