// TMainWnd: the program's main window. It shows the open profile or batch file in one of the
// seven main displays, offers every command on it, keeps the recent files and the Top 12,
// accepts dropped files, lives in the tray when asked to, starts runs and decides whether the
// program may close.
//
// The rules that need no window live beside it: commandvisibility.h (which commands fit the
// file), menutexts.h (captions, Top 12 keys, tray tip), fileguard.h (save question and close
// test), dropfiles.h, maindisplaylayout.h, fileinfo.h and treecommands.h.
//
// Runs execute on this window's thread; see guirunui.h for the threading model.
//
// Automation (scheduler, triggers and their lights) is hosted by this window but built
// elsewhere: AutomationPanel() is the place for its lights, and the automation object is
// created in InstallAutomation(); RunInProgress() and OpenDialogCount() are its guards, and
// StartRun(kind) its way to start a run.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSystemTrayIcon>
#include <array>
#include <functional>
#include <memory>

#include "settings/settingstree.h"
#include "ui/shell/fileguard.h"

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTextBrowser;
class QToolBar;
class QFrame;

namespace pelmar {

class cClock;
class cEnvironment;
class cGuiRunUi;
class cManualShell;
class cParameters;
class cProcessStarter;
class cRun;
class cSession;
class cSoundPlayer;
class cTempDirs;
class cAutomationHost;
class TBiorhythmChart;
class TNewTreeView;
class TViewWnd;
struct cDroppedPath;
struct cTipAction;

// Everything the window needs besides itself. All must outlive the window.
struct cShellServices {
  cParameters &P;
  const cClock &Clock;
  const cEnvironment &Env;
  cManualShell &Manual;
  cSoundPlayer &Sounds;
  cSession &Session;
  cProcessStarter &Processes;
  cTempDirs *TempDirs = nullptr;  // the instance directory of runs; may be null in tests
  QStringList Arguments;          // the command line without the program name
  bool MuteMode = false;
};

class TMainWnd : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainWnd(cShellServices services, QWidget *parent = nullptr);
  ~TMainWnd() override;

  // ----- operations other windows and tests rely on -----
  void RefreshFileDisplay();
  void ShowCaption();
  void AdaptToFileKind();
  void UpdateSaveCommand();
  void ShowFileInfo();
  void ShowMainDisplay();
  void ShowRecentFiles();
  void ShowTopTwelve();
  void ShowAgeAfterRun();
  bool AskSaveChanges();
  bool CloseTest(bool shutdown);
  void OpenStartupFile();
  void OpenOptionsAt(int page);
  // Starts a program without waiting; a failure is shown with the caption, name and help keyword.
  bool RunProgram(const QString &caption, const QString &name, const QString &program,
                  const QStringList &arguments, const QString &helpKeyword = {});
  // The run dispatcher of this window: does nothing while a dialog is open or a run goes on.
  void StartRun(int startKind);
  void TopTwelveActivate(int slot, bool openOnly);

  // Opens a file as "&Open ..." does after its dialog (recent files updated).
  bool OpenFile(const QString &path);
  // "Save &as ..." after its dialog.
  bool SaveFileAs(const QString &path);
  // Adds dropped files and folders to the open file (dropEvent after reading the URLs).
  void DropPaths(const QList<cDroppedPath> &paths, Qt::KeyboardModifiers modifiers);
  // The file dialogs; tests replace them. Empty result: cancelled.
  std::function<QString()> ChooseOpenFile;
  std::function<QString()> ChooseSaveFile;

  bool RunInProgress() const { return m_close.RunInProgress; }
  int OpenDialogCount() const { return m_close.OpenDialogCount; }
  cGuiRunUi &Ui() { return *m_ui; }
  TNewTreeView *Tree() const { return m_tree; }
  QWidget *AutomationPanel() const { return m_lightsPnl; }
  // The scheduler and the automatic triggers (automationhost.h).
  cAutomationHost *Automation() const { return m_automation.get(); }
  QMenu *TrayMenu() const { return m_trayPop; }
  QAction *Action(const QString &name) const;
  QLabel *InfoValue(int index) const { return m_infoValues[index]; }
  // The whole text of an information value, before it was shortened to its label.
  const QString &InfoText(int index) const { return m_infoTexts[index]; }
  QStackedWidget *Content() const { return m_content; }
  // The run in progress, or null (the tray's Cancel reaches it).
  cRun *ActiveRun() const { return m_activeRun; }
  const QList<QPointer<TViewWnd>> &ViewWindows() const { return m_viewWnds; }

  // The Top 12, shortcut and tip commands (mainwnd_topconfig.cpp).
  void TopConfigItmClick();
  void TopDateItmClick();
  // "&Create Shortcut ..."; without `automationButton` its "Automation ..." stays disabled (when
  // an options dialog, which edits the same settings, opened it).
  void ShortcutItmClick(bool automationButton);
  // The start-up tip timer and the tip-action timer.
  class QTimer *DidYouKnow1Tmr() const { return m_didYouKnow1Tmr; }
  class QTimer *DidYouKnow2Tmr() const { return m_didYouKnow2Tmr; }
  void PerformTipAction(const cTipAction &action);

  // The main window's place from "Main Window" (kept on the screen), and storing it back.
  void RestorePosition();
  void StorePosition();

  // Tray actions.
  enum class eTrayAction { Add, Update, Remove };
  bool NotifyTray(eTrayAction action);
  void TrayExit();
  void TrayCancel();

 protected:
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  void CreateInfoPanel();
  void CreateContent();
  void CreateTray();
  void InstallAutomation();
  void InstallTopConfig();
  // Arms the start-up tip unless the options, the switches, mute mode, an armed automatic run,
  // the tray or the learning file forbid it.
  void ArmStartupTip(const QString &file, bool automaticOrTray);
  void DidYouKnow1TmrTimer();
  void DidYouKnow2TmrTimer();
  QAction *NewAction(const QString &name, const QString &caption, const QKeySequence &key = {});
  QWidget *CreateTasksPanel();
  QWidget *CreateTopTwelvePanel();

  // Commands.
  void NewItmClick();
  void OpenItmClick();
  bool SaveItmClick();
  bool SaveAsItmClick();
  void ViewItmClick();
  void ViewLogItmClick(bool anew);
  void RecentFileClick(int n);
  void ChangeNode(int node);
  void SectionCommand(eTreeSection section, const QString &routine);
  // Opens the source or destination dialog on the open profile; true when it was confirmed.
  bool EditSourceOrDestination(eTreeSection section);
  void ShowInTree(eTreeSection section);
  // Opens the configuration dialog of a section (page: the options page, -1 the remembered one)
  // and brings the displays up to date after OK; false when the section has no dialog yet.
  bool EditSettings(eTreeSection section, int page);
  // "Program Options ...".
  void EditProgramOptions();
  // "&Express Setup ..." (mainwnd_express.cpp).
  void ExpressItmClick();
  void HelpItmClick(const QString &keyword);
  void OpenAddress(const QString &address, const QString &failure);
  bool AskConvertedSave();
  void RebuildTreeAt(std::initializer_list<eTreeSection> sections);
  void ReleaseViewWindows(bool all);
  void FitInfoValues();
  // The wizards (mainwnd_wizards.cpp): connects and enables their commands; the backup or
  // synchronisation wizard, the profile wizard, and the CD wizard, which returns the drive it
  // hands back (or empty) for the destination dialogs.
  void CreateWizardCommands();
  void WizardItmClick(bool backup);
  void WizardProfileItmClick();
  void WizardCDItmClick();
  QString RunCdWizard(QWidget *parent);

  cShellServices m_s;
  cParameters &m_p;
  std::unique_ptr<cGuiRunUi> m_ui;
  std::unique_ptr<cAutomationHost> m_automation;
  cFileGuard m_guard;
  cCloseState m_close;
  bool m_startupPending = false;
  bool m_logInsertMenuTip = false;  // the next log settings dialog shows its insert menu (a tip's action)
  bool m_closeAllowed = false;  // CloseTest already said yes (tray Exit, run's exit wish)
  cRun *m_activeRun = nullptr;

  QToolBar *m_toolbar = nullptr;
  QFrame *m_infoPnl = nullptr;
  std::array<QLabel *, 4> m_infoCaptions{};
  std::array<QLabel *, 4> m_infoValues{};
  std::array<QString, 4> m_infoTexts;  // the values before FitToLabel shortened them
  QStackedWidget *m_content = nullptr;
  QWidget *m_tasksPnl = nullptr;
  TNewTreeView *m_tree = nullptr;
  QTextBrowser *m_messageMmo = nullptr;
  QLabel *m_pictureImg = nullptr;
  QWidget *m_pictureFrame = nullptr;
  TBiorhythmChart *m_biorhythmCht = nullptr;
  QWidget *m_topTwelvePnl = nullptr;
  QWidget *m_emptyPnl = nullptr;
  QWidget *m_lightsPnl = nullptr;
  std::array<QFrame *, 12> m_topPnls{};
  std::array<QLabel *, 12> m_topImages{};
  std::array<QLabel *, 12> m_topDescriptions{};
  std::array<QLabel *, 12> m_topKeys{};

  QMenu *m_fileMenu = nullptr;
  QMenu *m_topMenu = nullptr;
  QMenu *m_treePop = nullptr;
  QMenu *m_trayPop = nullptr;
  QMenu *m_topPop = nullptr;
  QSystemTrayIcon *m_tray = nullptr;
  QList<QAction *> m_actions;
  std::array<QAction *, 9> m_oldItms{};
  std::array<QAction *, 12> m_topItms{};
  std::array<QAction *, 12> m_topShiftItms{};
  QAction *m_viewLogSeparator = nullptr;
  QAction *m_programSeparator = nullptr;
  QList<QPointer<TViewWnd>> m_viewWnds;
  class QTimer *m_viewWndsTmr = nullptr;
  class QTimer *m_didYouKnow1Tmr = nullptr;
  class QTimer *m_didYouKnow2Tmr = nullptr;
  int m_tipForAction = 0;
};

}  // namespace pelmar
