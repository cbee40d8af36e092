// TMainWnd: the commands of the menus, the toolbar, the tray and the display tree.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "engine/run/run.h"
#include "engine/reports/showreport.h"
#include "engine/run/startrun.h"
#include "log/errordescription.h"
#include "log/log.h"
#include "platform/process.h"
#include "settings/commandline.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "settings/variables.h"
#include "ui/log/builtinlogviewer.h"
#include "ui/log/logviewrules.h"
#include "ui/log/viewlogdlg.h"
#include "ui/profile/destinationdlg.h"
#include "ui/profile/sourcedlg.h"
#include "ui/run/guirunui.h"
#include "ui/shell/maindisplaylayout.h"
#include "ui/shell/mainwnd.h"
#include "ui/shell/menutexts.h"
#include "ui/shell/automationhost.h"
#include "ui/shell/newtreeview.h"
#include "ui/shell/treecommands.h"
#include "ui/shell/viewwnd.h"

namespace pelmar {

namespace {

// Reading and saving the open file from the window: a failure is shown as "Error reading" or
// "Error writing" with its text.
bool ReadFileShowingFailure(cParameters &p, const QString &path, cRunUi &ui) {
  // On success nothing is shown and true is returned. On failure the message goes through the run
  // UI, so callers only need the bool, for example to decide whether to update the recent files.
  cError failure;
  if (ReadFile(p, path, &failure)) return true;
  ReportFileFailure(ui, QStringLiteral("Error reading"), path, failure);
  return false;
}

// The same pattern for writing: a false result stops the save commands before the caption, the
// save command or the recent files are touched.
bool WriteFileShowingFailure(cParameters &p, const QString &path, cRunUi &ui) {
  cError failure;
  if (WriteFile(p, path, &failure)) return true;
  ReportFileFailure(ui, QStringLiteral("Error writing"), path, failure);
  return false;
}

}  // namespace


namespace {

// The first entry, which lists both extensions, is the filter the open dialog starts with. The
// save dialog uses narrower filters chosen by the file kind.
const QString kOpenFilter = QStringLiteral(
    "Profiles, batch files (*.pel *.pbf);;Profiles (*.pel);;Batch files (*.pbf);;All files (*)");

// A well-formed absolute path: the open and save dialogs start in its folder with its name.
bool WellFormedPath(const QString &path) { return path.startsWith(QLatin1Char('/')) && !QFileInfo(path).fileName().isEmpty(); }

// Raises OpenDialogCount for the duration of a command.
class cDialogCount {
 public:
  // The count is raised in the constructor and lowered in the destructor, so every return path of
  // a command, early returns after a cancelled dialog included, leaves OpenDialogCount as it found
  // it. StartRun refuses to start while the count is above zero.
  explicit cDialogCount(int &count) : m_count(count) { ++m_count; }
  ~cDialogCount() { --m_count; }

 private:
  // A reference to the window's counter, so a guard is only used as a local inside the window's
  // own commands.
  int &m_count;
};

}  // namespace

// ----- new, open, save -----

void TMainWnd::NewItmClick() {
  // The save question comes first: cancelling it leaves the current file as it is, and no dialog
  // opens.
  if (!AskSaveChanges()) return;
  cDialogCount count(m_close.OpenDialogCount);
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("NewDlg"));
  dialog.setWindowTitle(QStringLiteral("New - ") + kApplicationCaption);
  auto *layout = new QVBoxLayout(&dialog);
  // The choice stays 0 for Cancel and also when the dialog is closed without a button, so both end
  // in the early return below.
  int choice = 0;
  const auto add = [&](const QString &text, int value) {
    auto *button = new QPushButton(text, &dialog);
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 24px"));
    // The lambda captures dialog and choice by reference. This works because exec() below runs the
    // event loop while both still exist.
    connect(button, &QPushButton::clicked, &dialog, [&dialog, &choice, value] {
      choice = value;
      dialog.accept();
    });
    layout->addWidget(button);
    return button;
  };
  add(QStringLiteral("  Profile"), 1)->setDefault(true);
  add(QStringLiteral("  Batch file"), 2);
  add(QStringLiteral("  Cancel"), 0);
  // The shortcut belongs to the dialog, so F1 opens the manual at "Profile" only while the dialog
  // is shown.
  auto *help = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
  connect(help, &QShortcut::activated, this, [this] { m_ui->ShowManual(QStringLiteral("Profile")); });
  dialog.exec();
  // Profile defaults (value 1) also get a default compare mask, while batch defaults (value 2) do
  // not. Any other value leaves the parameters alone and skips the refresh.
  if (choice == 1) {
    m_p.SetProfileDefaults();
    m_p.AddDefaultCompareMask();
  } else if (choice == 2) {
    m_p.SetBatchDefaults();
  } else {
    return;
  }
  RefreshFileDisplay();
}

void TMainWnd::OpenItmClick() {
  if (!AskSaveChanges()) return;
  cDialogCount count(m_close.OpenDialogCount);
  QString path;
  // Tests set ChooseOpenFile to replace the real dialog. An empty string from either path means
  // cancelled.
  if (ChooseOpenFile) {
    path = ChooseOpenFile();
  } else {
    // The dialog starts at the current file only when it is an absolute path with a file name,
    // such as "/home/u/a.pel". Any other name gives an empty start and leaves the folder to Qt.
    const QString start = WellFormedPath(m_p.CurrentFileName) ? m_p.CurrentFileName : QString();
    path = QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), start, kOpenFilter);
  }
  // The result of OpenFile is not needed here, because a failed read has already been shown.
  if (!path.isEmpty()) OpenFile(path);
}

bool TMainWnd::OpenFile(const QString &path) {
  // The read result decides only the recent-file update. RefreshFileDisplay runs either way, so
  // the displays follow the parameters as they are after the attempt.
  const bool read = ReadFileShowingFailure(m_p, path, *m_ui);
  if (read) {
    m_p.AddToRecentFiles();
    ShowRecentFiles();
  }
  RefreshFileDisplay();
  return read;
}

// Only files marked Converted are asked about; every other file passes with true, so callers can
// call this before any write.
bool TMainWnd::AskConvertedSave() {
  if (!m_p.Converted) return true;
  // Only a Yes answer continues. Any other answer returns false, and the callers abort the save.
  return MessageDialog(*m_ui, kApplicationCaption,
                       QStringLiteral("%1 will be saved in Pelmar 6 format and is unreadable for older versions of "
                                      "Pelmar afterwards. Continue?")
                           .arg(m_p.CurrentFileName),
                       eDialogKind::Confirmation, kBtnYes | kBtnNo) == kAnswerYes;
}

bool TMainWnd::SaveItmClick() {
  // With no file kind there is nothing to save, and false tells the caller that nothing was
  // written.
  if (m_p.FileKind == kFileUnknown) return false;
  // An untitled file has no path yet, so Save turns into Save As, which asks for one.
  if (m_p.Untitled) return SaveAsItmClick();
  // The count is raised here, after the untitled branch, because SaveAsItmClick raises it on its
  // own.
  cDialogCount count(m_close.OpenDialogCount);
  if (!AskConvertedSave()) return false;
  if (!WriteFileShowingFailure(m_p, m_p.CurrentFileName, *m_ui)) return false;
  // After a successful write only the save command and the file information change. The caption
  // and the recent files stay, since the path is the same.
  UpdateSaveCommand();
  ShowFileInfo();
  return true;
}

bool TMainWnd::SaveAsItmClick() {
  if (m_p.FileKind == kFileUnknown) return false;
  cDialogCount count(m_close.OpenDialogCount);
  // The conversion question comes before the file dialog, so refusing it never shows the save
  // dialog.
  if (!AskConvertedSave()) return false;
  QString path;
  if (ChooseSaveFile) {
    path = ChooseSaveFile();
  } else {
    const bool batch = m_p.FileKind == kFileBatch;
    const QString filter = batch ? QStringLiteral("Batch files (*.pbf);;All files (*)")
                                 : QStringLiteral("Profiles (*.pel);;All files (*)");
    // An untitled file's name is not offered as the start. The dialog then opens in the documents
    // folder built from the MYDOCS variables.
    const QString start = WellFormedPath(m_p.CurrentFileName) && !m_p.Untitled
                              ? m_p.CurrentFileName
                              : ExpandVariables(QStringLiteral("%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%"), m_p);
    QFileDialog dialog(this, QStringLiteral("Save File"), start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets ".pbf" or ".pel", matching the file kind.
    dialog.setDefaultSuffix(batch ? QStringLiteral("pbf") : QStringLiteral("pel"));
    // A rejected dialog leaves path empty, and the check below turns that into false.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
  }
  if (path.isEmpty()) return false;
  return SaveFileAs(path);
}

// The caption is refreshed here, unlike in plain Save, because the file name may have changed.
bool TMainWnd::SaveFileAs(const QString &path) {
  if (!WriteFileShowingFailure(m_p, path, *m_ui)) return false;
  ShowCaption();
  UpdateSaveCommand();
  ShowFileInfo();
  // The file enters the recent files only after a successful write, so a failed save never adds it
  // to the list.
  m_p.AddToRecentFiles();
  ShowRecentFiles();
  return true;
}

bool TMainWnd::AskSaveChanges() {
  // The question (and the save dialog it may open) counts as an open dialog: no automatic run
  // may start under it, least of all one that asks the same question before its own run.
  cDialogCount count(m_close.OpenDialogCount);
  return m_guard.AskSaveChanges();
}

bool TMainWnd::CloseTest(bool shutdown) {
  // A call made while a close test is already running is refused instead of nested, for example a
  // second close request while the first test's questions are open.
  if (m_close.CloseTestRunning) return false;
  return m_guard.CloseTest(shutdown, m_close);
}

void TMainWnd::RecentFileClick(int n) {
  if (!AskSaveChanges()) return;
  // n counts from 1: the first recent-file command reads OldFiles[0].
  ReadFileShowingFailure(m_p, m_p.OldFiles[n - 1], *m_ui);  // the recent files keep their order
  RefreshFileDisplay();
}

void TMainWnd::OpenStartupFile() {
  QString file;
  // Holding Ctrl at start-up skips both the file argument and the reopening of the last file, so
  // the program starts with no file.
  if (!QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier)) {
    const auto expand = [this](const QString &text) { return ExpandVariables(text, m_p); };
    // The index is used as 1-based: a value above 0 names the argument at index - 1. A file on the
    // command line wins over reopening the last file.
    const int index = FindFileArgument(m_s.Arguments, expand);
    if (index > 0) file = expand(m_s.Arguments[index - 1]);
    else if (m_p.ProgrammParameters.Reopen) file = m_p.ProgrammParameters.LastFile;
  }
  // With no file the tip is still armed, and no automatic run or tray holds it back.
  if (file.isEmpty()) return ArmStartupTip(file, false);
  const bool read = ReadFileShowingFailure(m_p, file, *m_ui);
  RefreshFileDisplay();
  // A failed read skips the tray and automatic-run handling; only the tip is left.
  if (!read) return ArmStartupTip(file, false);
  // Mute mode forces both tray flags on, so the program goes to the tray whatever the file kind.
  if (m_s.MuteMode) m_p.TrayIcon = m_p.BatchParameters.TrayIcon = true;
  const bool batch = m_p.FileKind == kFileBatch;
  if (batch ? m_p.BatchParameters.TrayIcon : m_p.TrayIcon) {
    // In mute mode the icon is added at once. Otherwise minimizing is posted with a zero timer, so
    // it happens after the window has been shown.
    if (m_s.MuteMode) NotifyTray(eTrayAction::Add);
    else QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMinimized); });
  }
  // Profiles and batch files keep separate AutoRun and TrayIcon flags; a batch file reads them
  // from BatchParameters.
  const bool autoRun = batch ? m_p.BatchParameters.AutoRun : m_p.AutoRun;
  const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  // A Shift held at opening is passed to the automation, and below it also removes the
  // automatic-run reason for holding back the tip.
  if (autoRun && m_automation) m_automation->ArmAfterOpening(shift);
  // For example, a profile with AutoRun on, automation present and no Shift passes true, and so
  // does any file that goes to the tray.
  ArmStartupTip(file, (autoRun && m_automation && !shift) || (batch ? m_p.BatchParameters.TrayIcon : m_p.TrayIcon));
}

// ----- view, log, help -----

void TMainWnd::ViewItmClick() {
  // Each view window gets a tree filled freshly from the parameters; the main window's own tree is
  // not handed over.
  cSettingsTree tree;
  FillTree(m_p, tree);
  // The window has no parent, so it is a top-level window. The QPointer list notices when it is
  // deleted.
  auto *window = new TViewWnd(m_p.CurrentFileName, tree, m_p.FileKind == kFileBatch, nullptr);
  m_viewWnds << window;
  window->show();
  m_viewWndsTmr->start();
}

void TMainWnd::ViewLogItmClick(bool anew) {
  cDialogCount count(m_close.OpenDialogCount);
  cLogParameters &log = m_p.LogParameters;
  // The log file name is worked out once and kept in CurrentLogFile. Passing anew makes it be
  // worked out again for today's date.
  if (log.CurrentLogFile.isEmpty() || anew)
    log.CurrentLogFile = LogFileName(log, QDate::currentDate(), m_p.Locale, m_p.LongDateFormat,
                                     [this](const QString &text) { return ExpandVariables(text, m_p); });
  const QStringList arguments = LogViewerArguments(log.CurrentLogFile, log.ViewerSwitches);
  // ViewerKind 4 runs the configured program with the viewer arguments. An empty program name is
  // reported with a help keyword, and nothing is started.
  if (log.ViewerKind == 4) {
    if (log.ViewerProgram.isEmpty()) {
      MessageDialog(*m_ui, kApplicationCaption, QStringLiteral("No viewer specified."), eDialogKind::Error,
                    kBtnOk | kBtnHelp, std::nullopt, QStringLiteral("INF_VIEWERNOTFOUND"));
      return;
    }
    // Variables in the program path are expanded before the start.
    RunProgram(kApplicationCaption, QStringLiteral("Viewer"), ExpandVariables(log.ViewerProgram, m_p), arguments);
    return;
  }
  // Kinds 1 and 3 both hand the log path to xdg-open, without the viewer switches.
  if (log.ViewerKind == 1 || log.ViewerKind == 3) {
    // The desktop's own viewer for text files stands for the system's editors.
    RunProgram(kApplicationCaption, QStringLiteral("Viewer"), QStringLiteral("xdg-open"), {LogPathForViewer(log.CurrentLogFile)});
    return;
  }
  // Every other kind opens the built-in viewer. F1 in it opens the manual at "ViewLog", and
  // failures are reported under VIEWLOG.
  ShowBuiltInLogViewer(
      m_p, this, log.CurrentLogFile, [this] { m_ui->ShowManual(QStringLiteral("ViewLog")); },
      [this](const QString &failure) { ReportRoutineError(*m_ui, failure, QStringLiteral("VIEWLOG")); });
}

bool TMainWnd::RunProgram(const QString &caption, const QString &name, const QString &program,
                          const QStringList &arguments, const QString &helpKeyword) {
  // The Help button is offered only when a keyword was given; otherwise the message has OK alone.
  const unsigned buttons = helpKeyword.isEmpty() ? kBtnOk : kBtnOk | kBtnHelp;
  // An empty command is reported before any process start is tried.
  if (program.isEmpty()) {
    MessageDialog(*m_ui, caption, QStringLiteral("Cannot execute %1:\r\rNo command given.").arg(name),
                  eDialogKind::Error, buttons, std::nullopt, helpKeyword);
    return false;
  }
  // StartDetached does not wait for the program. An error value that tests true means the start
  // failed.
  const cError error = m_s.Processes.StartDetached(program, arguments);
  if (!error) return true;
  // For example, program "xdg-open" with argument "/tmp/x.log" shows "xdg-open /tmp/x.log". The
  // parts are joined with single spaces, without quoting.
  const QString commandLine = QStringList(QStringList{program} + arguments).join(QLatin1Char(' '));
  MessageDialog(*m_ui, caption,
                QStringLiteral("Cannot execute %1\r\r  %2:\r\r%3").arg(name, commandLine, ErrorDescription(error.code)),
                eDialogKind::Error, buttons, std::nullopt, helpKeyword);
  return false;
}

void TMainWnd::HelpItmClick(const QString &keyword) { m_ui->ShowManual(keyword); }

void TMainWnd::OpenAddress(const QString &address, const QString &failure) {
  // When openUrl returns false, the caller's failure text is shown.
  if (!QDesktopServices::openUrl(QUrl(address)))
    MessageDialog(*m_ui, kApplicationCaption, failure, eDialogKind::Error, kBtnOk);
}

// ----- the display tree -----

void TMainWnd::ChangeNode(int node) {
  // A negative node means there is no node, and nothing is done.
  if (node < 0) return;
  // The lookup takes the file kind as well as the node.
  const cTreeAction action = TreeActionFor(m_tree->Tree(), node, m_p.FileKind);
  switch (action.Command) {
    case eTreeCommand::Nothing: return;
    case eTreeCommand::Source: SectionCommand(eTreeSection::Source, QStringLiteral("SOURCE")); return;
    case eTreeCommand::Destination: SectionCommand(eTreeSection::Destination, QStringLiteral("DESTINATION")); return;
    case eTreeCommand::Options: SectionCommand(eTreeSection::Options, QStringLiteral("OPTIONS")); return;
    // OptionsAt carries the page to open. The Options command opens the remembered page instead
    // (page -1 in SectionCommand).
    case eTreeCommand::OptionsAt: OpenOptionsAt(action.Page); return;
    case eTreeCommand::Preview: SectionCommand(eTreeSection::Preview, QStringLiteral("PREVIEW")); return;
    case eTreeCommand::Log: SectionCommand(eTreeSection::Log, QStringLiteral("LOG")); return;
    case eTreeCommand::Profiles: SectionCommand(eTreeSection::Profiles, QStringLiteral("PROFILES")); return;
    case eTreeCommand::Scheduler: SectionCommand(eTreeSection::Scheduler, QStringLiteral("SCHEDULER")); return;
  }
}

// The routine name is not used in the body.
void TMainWnd::SectionCommand(eTreeSection section, const QString &) {
  if (m_p.FileKind == kFileUnknown) return;
  // The count is raised by hand around the schedule editor, so no automatic run starts while it is
  // open.
  if (section == eTreeSection::Scheduler) {
    ++m_close.OpenDialogCount;
    const bool confirmed =
        cAutomationHost::EditSchedule(m_p, this, [this](const QString &keyword) { HelpItmClick(keyword); });
    --m_close.OpenDialogCount;
    if (!confirmed) return;
    // Only after confirmation are the Scheduler branch rebuilt, the save command updated and the
    // automation re-armed from the new schedule.
    RebuildTreeAt({eTreeSection::Scheduler});
    UpdateSaveCommand();
    if (m_automation) m_automation->Arm(m_p);
    return;
  }
  if (section == eTreeSection::Source || section == eTreeSection::Destination) {
    // The source and destination dialogs open only for profiles; for a batch file this command
    // does nothing.
    if (m_p.FileKind == kFileProfile && EditSourceOrDestination(section)) RebuildTreeAt({section});
    return;
  }
  // EditSettings returns false for a section without a dialog, and the section is then shown
  // instead.
  if (EditSettings(section, -1)) return;
  // Until the configuration dialogs exist, the command shows its section in the display tree.
  ShowInTree(section);
}

bool TMainWnd::EditSourceOrDestination(eTreeSection section) {
  cDialogCount count(m_close.OpenDialogCount);
  if (section == eTreeSection::Source) {
    TSourceDlg dialog(m_p, *m_ui, this);
    return dialog.exec() == QDialog::Accepted;
  }
  TDestinationDlg dialog(m_p, *m_ui, this);
  // The destination dialog can open the options at a page and start the CD wizard. The wizard is
  // parented to this dialog, and the drive it returns goes back to the dialog.
  dialog.OpenOptions = [this](int page) { OpenOptionsAt(page); };
  dialog.OpenCdWizard = [this, &dialog] { return RunCdWizard(&dialog); };
  return dialog.exec() == QDialog::Accepted;
}

void TMainWnd::OpenOptionsAt(int page) {
  if (m_p.FileKind == kFileUnknown) return;
  // These tables map page numbers to the tree sections shown when no options dialog handles the
  // page. A page that is in neither table, such as -1, shows the whole Options section.
  static const std::pair<int, eTreeSection> kProfilePages[] = {
      {0, eTreeSection::Scope},        {1, eTreeSection::Directories},  {2, eTreeSection::AgeSize},
      {3, eTreeSection::Orphans},      {4, eTreeSection::Sorting},      {5, eTreeSection::Checks},
      {6, eTreeSection::Problems},     {7, eTreeSection::Events},       {8, eTreeSection::Automation},
      {9, eTreeSection::Logins},       {10, eTreeSection::BeforeAfter}, {11, eTreeSection::Miscellaneous},
      {16, eTreeSection::DestDirectory}, {32, eTreeSection::DestZip},   {48, eTreeSection::DestFtp}};
  static const std::pair<int, eTreeSection> kBatchPages[] = {{0, eTreeSection::Checks},
                                                             {1, eTreeSection::Problems},
                                                             {2, eTreeSection::Automation},
                                                             {3, eTreeSection::Miscellaneous}};
  // When the options dialog handles the page, the tree is not touched.
  if (EditSettings(eTreeSection::Options, page)) return;
  eTreeSection section = eTreeSection::Options;
  // The loops keep the last match. The page numbers are unique within each table, so at most one
  // entry matches.
  if (m_p.FileKind == kFileBatch) {
    for (const auto &[number, s] : kBatchPages)
      if (number == page) section = s;
  } else {
    for (const auto &[number, s] : kProfilePages)
      if (number == page) section = s;
  }
  ShowInTree(section);
}

void TMainWnd::ShowInTree(eTreeSection section) {
  // With the tree as the main display, the section is expanded and selected in place; otherwise a
  // separate view window shows it.
  if (m_p.ProgrammParameters.MainDisplay == kDisplayTree) {
    m_tree->ExpandSection(section);
    // When ItemOf finds no item, the section stays expanded with nothing selected.
    if (QTreeWidgetItem *item = m_tree->ItemOf(m_tree->Tree().Section(section))) m_tree->setCurrentItem(item);
    return;
  }
  cSettingsTree tree;
  FillTree(m_p, tree);
  auto *window = new TViewWnd(m_p.CurrentFileName, tree, m_p.FileKind == kFileBatch, nullptr);
  // The section is looked up in the new window's own tree, not in the main one.
  window->Tree()->ExpandSection(section);
  if (QTreeWidgetItem *item = window->Tree()->ItemOf(tree.Section(section))) window->Tree()->setCurrentItem(item);
  m_viewWnds << window;
  window->show();
  m_viewWndsTmr->start();
}

// ----- runs -----

void TMainWnd::StartRun(int startKind) {
  // No run starts while any dialog is counted, while a run is in progress (runs never nest) or
  // when no file is open.
  if (m_close.OpenDialogCount > 0 || m_close.RunInProgress || m_p.FileKind == kFileUnknown) return;
  // The run lives on this stack frame. m_activeRun points to it only while the dispatcher runs, so
  // TrayCancel never reaches it after it is gone.
  cRun run(m_p, *m_ui, m_s.Clock, m_s.Env);
  run.CommandLine = m_s.Arguments;
  run.TempDirs = m_s.TempDirs;
  // Each action's enabled state is remembered at the start, so the end of the run restores those
  // states instead of enabling everything.
  QHash<QAction *, bool> enabledBefore;
  const auto setRunning = [this, &enabledBefore](bool running) {
    m_close.RunInProgress = running;
    // The window's commands are disabled, but not its dialogs: the run's questions are children
    // of it. Only the tray's Cancel starts working.
    menuBar()->setEnabled(!running);
    centralWidget()->setEnabled(!running);
    if (running) {
      for (QAction *action : m_actions) {
        enabledBefore.insert(action, action->isEnabled());
        action->setEnabled(false);
      }
    } else {
      for (auto it = enabledBefore.cbegin(); it != enabledBefore.cend(); ++it) it.key()->setEnabled(it.value());
    }
    // TrayCancelItm is switched on only while a run is going on, and switched off again at the
    // end.
    Action(QStringLiteral("TrayCancelItm"))->setEnabled(running);
    NotifyTray(eTrayAction::Update);
  };
  // The two callbacks mark the start and end of runs: they disable or restore the window and tell
  // the automation.
  cDispatchServices services{cRunServices{m_s.Processes}, m_s.Session,
                             [&] {
                               setRunning(true);
                               if (m_automation) m_automation->RunsStarting();
                             },
                             [&] {
                               setRunning(false);
                               if (m_automation) m_automation->RunsEnded();
                             }};
  m_activeRun = &run;
  // The file kind is captured before the run, so the Source rebuild below depends on what was open
  // when the run began.
  const std::uint8_t fileKind = m_p.FileKind;
  const cStartOutcome outcome = pelmar::StartRun(run, services, std::uint8_t(startKind));
  m_activeRun = nullptr;
  // If the end callback was not reached, the running state is cleared here, so the window is not
  // left disabled.
  if (m_close.RunInProgress) {
    setRunning(false);
    if (m_automation) m_automation->RunsEnded();
  }
  // Restore what the run's disabling touched, then bring every display up to date.
  AdaptToFileKind();
  // A modified profile gets its Source branch rebuilt.
  if (fileKind == kFileProfile && m_p.Modified) RebuildTreeAt({eTreeSection::Source});
  UpdateSaveCommand();
  ShowRecentFiles();
  ShowFileInfo();
  ShowAgeAfterRun();
  ShowTopTwelve();
  // m_closeAllowed is set before close(), marking the close as already allowed, as after the
  // tray's Exit.
  if (outcome.ExitWished) {
    m_closeAllowed = true;
    close();
  }
}

void TMainWnd::TopTwelveActivate(int slot, bool openOnly) {
  // An unused slot or a run in progress ends the command before the save question. slot counts
  // from 1: slot 1 reads TopProfile[0].
  if (!TopSlotInUse(m_p, slot) || RunInProgress()) return;
  if (!AskSaveChanges()) return;
  const bool read = ReadFileShowingFailure(m_p, ExpandVariables(m_p.TopProfile[slot - 1], m_p), *m_ui);
  RefreshFileDisplay();
  // The run starts only if the file was read and openOnly is false.
  if (read && !openOnly) StartRun(kStartByHand);
}

// ----- the tray -----

void TMainWnd::TrayCancel() {
  // Only the flag is set. Without an active run the call does nothing.
  if (m_activeRun) m_activeRun->CancelRun = true;
}

void TMainWnd::TrayExit() {
  // The close test runs before the icon goes away: a refused exit leaves the program reachable.
  if (!CloseTest(false)) return;
  // Set after the close test has said yes, marking the following close() as already allowed.
  m_closeAllowed = true;
  NotifyTray(eTrayAction::Remove);
  close();
}

}  // namespace pelmar
