// TMainWnd: creation, menus, toolbar, information panel, the main displays and the tray.
// The commands are in mainwnd_commands.cpp.
#include "ui/shell/mainwnd.h"
#include "ui/topconfig/topicons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/run/run.h"
#include "engine/run/runui.h"
#include "engine/reports/showreport.h"
#include "platform/filetypes.h"
#include "platform/mounts.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/run/guirunui.h"
#include "ui/shell/biorhythmchart.h"
#include "ui/shell/commandvisibility.h"
#include "ui/shell/dropfiles.h"
#include "ui/shell/fileinfo.h"
#include "ui/shell/fittolabel.h"
#include "ui/shell/maindisplaylayout.h"
#include "ui/shell/automationhost.h"
#include "ui/shell/menutexts.h"
#include "ui/shell/newtreeview.h"
#include "ui/shell/viewwnd.h"

namespace pelmar {

namespace {

// Keeps tooltips off the widgets it watches while `allowed` says no. A tool button shows its
// caption as a tooltip when its action has none, so clearing the hints alone is not enough.
class cTooltipGate : public QObject {
 public:
  // Stores the predicate and asks it afresh on every tooltip event, so a change to the option
  // takes effect without reinstalling the filter.
  cTooltipGate(QObject *parent, std::function<bool()> allowed) : QObject(parent), m_allowed(std::move(allowed)) {}

 protected:
  // Events other than tooltips, and tooltips while the predicate says yes, pass through unchanged
  // (false); a tooltip while it says no is swallowed (true), so no tooltip appears.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::ToolTip || m_allowed()) return false;
    event->accept();  // handled: the tooltip request does not travel on to the parents
    return true;
  }

 private:
  std::function<bool()> m_allowed;
};

// A panel that reports clicks (the Top 12 slots and the typical tasks).
class cClickFilter : public QObject {
 public:
  // Holds the callback that receives the keyboard modifiers held at the moment of the click, so
  // callers can tell a plain click from a Shift-click.
  cClickFilter(QObject *parent, std::function<void(Qt::KeyboardModifiers)> click)
      : QObject(parent), m_click(std::move(click)) {}

 protected:
  // Reports only a left-button release on an enabled widget and consumes it; presses, other
  // buttons and every other event pass on. A click on a disabled slot therefore calls nothing.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      auto *mouse = static_cast<QMouseEvent *>(event);
      auto *widget = qobject_cast<QWidget *>(watched);
      if (mouse->button() == Qt::LeftButton && widget && widget->isEnabled()) {
        m_click(mouse->modifiers());
        return true;
      }
    }
    return false;
  }

 private:
  std::function<void(Qt::KeyboardModifiers)> m_click;
};

// Takes red from the high byte: 0x303030 gives (48, 48, 48), and 0xE4E4E4 gives (228, 228, 228).
QColor RgbColour(std::uint32_t rgb) { return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)); }

// Colour settings are stored with red in the low byte.
QColor StoredColour(std::int32_t bgr) {
  // The reverse byte order of RgbColour: a stored 0x0000FF gives pure red (255, 0, 0), and
  // 0xFF0000 gives pure blue.
  const auto v = std::uint32_t(bgr);
  return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF));
}

}  // namespace

// Shares the program's parameters with the run interface and the file guard, and wires the guard's
// hooks to the window's own save commands.
TMainWnd::TMainWnd(cShellServices services, QWidget *parent)
    : QMainWindow(parent),
      m_s(std::move(services)),
      m_p(m_s.P),
      m_ui(std::make_unique<cGuiRunUi>(this, m_s.P, m_s.Manual, m_s.Sounds)),
      m_guard(m_s.P, cFileGuardHooks{
                         [this](const QString &question) {
                           // The file guard's question is a Yes/No/Cancel confirmation shown
                           // through the run interface.
                           return MessageDialog(*m_ui, kApplicationCaption, question, eDialogKind::Confirmation,
                                                kBtnYes | kBtnNo | kBtnCancel);
                         },
                         [this] { return SaveItmClick(); }, [this] { return SaveAsItmClick(); }, {}, {}}) {
  setObjectName(QStringLiteral("MainWnd"));
  setAcceptDrops(true);
  // These callbacks let the run interface reach the window's status bar, its unsaved-changes
  // prompt and the tray's Cancel entry without knowing the window type.
  m_ui->Status = [this](const QString &text) { statusBar()->showMessage(text); };
  // Collapses the prompt's result to two answers: Yes when AskSaveChanges succeeds, Cancel
  // otherwise.
  m_ui->AskSave = [this] { return AskSaveChanges() ? kAnswerYes : kAnswerCancel; };
  m_ui->Mute = m_s.MuteMode;
  m_ui->Interrupt = [this] {
    // Only flags the active run, if there is one; the run itself is expected to notice the flag.
    if (m_activeRun) m_activeRun->InterruptRequested = true;
  };
  m_ui->Cancel = [this] { TrayCancel(); };
  m_ui->TrayCancelEnabled = [this](bool enabled) {
    // The tray's Cancel entry is enabled only while a run is in progress, whatever the caller asks
    // for.
    if (QAction *cancel = Action(QStringLiteral("TrayCancelItm"))) cancel->setEnabled(enabled && RunInProgress());
  };

  // Order matters: the menus, the toolbar and the task panel look actions up by name through
  // Action(), which returns null for a name not yet created, so the actions must exist first.
  CreateActions();
  CreateWizardCommands();
  CreateMenus();
  CreateToolbar();
  // A single column holds the information panel, the content stack, a stretch and the lights
  // panel.
  auto *central = new QWidget(this);
  central->setObjectName(QStringLiteral("ClientPnl"));
  auto *column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);
  CreateInfoPanel();
  column->addWidget(m_infoPnl);
  CreateContent();
  column->addWidget(m_content);
  // The stretch takes any spare height, so the lights panel stays at the bottom.
  column->addStretch(1);
  // Created before InstallAutomation, which places the automation lights into this panel.
  m_lightsPnl = new QWidget(central);
  m_lightsPnl->setObjectName(QStringLiteral("Client1Pnl"));
  m_lightsPnl->setFixedHeight(30);
  new QHBoxLayout(m_lightsPnl);
  column->addWidget(m_lightsPnl);
  CreateTray();

  // The caption of "S&how Pelmar6.ini in" names the folder of the options file.
  Action(QStringLiteral("IniItm"))->setText(QStringLiteral("S&how Pelmar6.ini in ") +
                                             QFileInfo(m_p.OptionsFile).path());
  // Registers the file types with this executable's path only when the Link parameter asks for it.
  if (m_p.ProgrammParameters.Link) RegisterFileTypes(QApplication::applicationFilePath());

  // While it runs, the timer checks every 10 seconds for view windows that are no longer visible;
  // ReleaseViewWindows stops it once none are left.
  m_viewWndsTmr = new QTimer(this);
  m_viewWndsTmr->setInterval(10000);
  connect(m_viewWndsTmr, &QTimer::timeout, this, [this] { ReleaseViewWindows(false); });

  // The remaining displays read the loaded parameters, so they come after the widgets they fill.
  InstallAutomation();
  InstallTopConfig();
  RefreshFileDisplay();
  ShowMainDisplay();
  ShowRecentFiles();
  ShowTopTwelve();
  // Normally the startup file is opened after the first show (see showEvent); in mute mode it is
  // opened here at once, without waiting for a show event.
  m_startupPending = true;
  if (m_s.MuteMode) {
    m_startupPending = false;
    OpenStartupFile();
  }
}

// Releases every view window regardless of visibility, then hides the tray icon.
TMainWnd::~TMainWnd() {
  ReleaseViewWindows(true);
  if (m_tray) {
    m_tray->hide();
    // Detaches the menu from the tray icon before the menu is deleted on the next line.
    m_tray->setContextMenu(nullptr);
  }
  delete m_trayPop;  // a top-level menu without a parent
}

void TMainWnd::InstallAutomation() {
  // The scheduler and the automatic triggers: their lights go into AutomationPanel(), they ask
  // RunInProgress() and OpenDialogCount() before they start a run, and start it with StartRun.
  cAutomationHost::cHooks hooks{[this] { return m_close.OpenDialogCount > 0; },
                                [this] { return m_close.RunInProgress; },
                                [this](std::uint8_t kind) { StartRun(kind); },
                                [this] { return CloseTest(false); }};
  // The hooks read m_close's dialog count and run flag directly, start runs by kind through
  // StartRun, and ask CloseTest(false) whether the program may close.
  m_automation = std::make_unique<cAutomationHost>(m_s.Clock, std::move(hooks), m_lightsPnl, this);
}

// Every action is kept in m_actions, which Action() searches, and is added to the window so its
// shortcut works with window-wide context, whichever menu shows it.
QAction *TMainWnd::NewAction(const QString &name, const QString &caption, const QKeySequence &key) {
  auto *action = new QAction(caption, this);
  action->setObjectName(name);
  // An empty key sequence leaves the action without a shortcut.
  if (!key.isEmpty()) action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  m_actions << action;
  addAction(action);
  return action;
}

// A linear search by object name; it returns the first match, or null for an unknown name, which
// the callers here dereference without a check.
QAction *TMainWnd::Action(const QString &name) const {
  for (QAction *action : m_actions)
    if (action->objectName() == name) return action;
  return nullptr;
}

// Creates every command once, with a name, a caption and an optional shortcut; menus, toolbar and
// panels then only reference these actions.
void TMainWnd::CreateActions() {
  connect(NewAction(QStringLiteral("NewItm"), QStringLiteral("&New ..."), QKeySequence(Qt::CTRL | Qt::Key_N)),
          &QAction::triggered, this, &TMainWnd::NewItmClick);
  connect(NewAction(QStringLiteral("OpenItm"), QStringLiteral("&Open ..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
          &QAction::triggered, this, &TMainWnd::OpenItmClick);
  connect(NewAction(QStringLiteral("SaveItm"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S)),
          &QAction::triggered, this, [this] { SaveItmClick(); });
  connect(NewAction(QStringLiteral("SaveAsItm"), QStringLiteral("Save &as ..."), QKeySequence(Qt::CTRL | Qt::Key_A)),
          &QAction::triggered, this, [this] { SaveAsItmClick(); });
  connect(NewAction(QStringLiteral("ViewItm"), QStringLiteral("&View"), QKeySequence(Qt::CTRL | Qt::Key_V)),
          &QAction::triggered, this, &TMainWnd::ViewItmClick);
  NewAction(QStringLiteral("ShortcutItm"), QStringLiteral("&Create Shortcut ..."), QKeySequence(Qt::CTRL | Qt::Key_C));
  NewAction(QStringLiteral("TopDate1Itm"), QStringLiteral("Top 12 by &Date"), QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(NewAction(QStringLiteral("ViewLogItm"), QStringLiteral("View &Log ..."), QKeySequence(Qt::CTRL | Qt::Key_L)),
          &QAction::triggered, this, [this] {
            // Holding Shift while choosing View Log gives the same result as View Log 2.
            ViewLogItmClick(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
          });
  connect(NewAction(QStringLiteral("ViewLog2Itm"), QStringLiteral("View Log 2 ..."),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)),
          &QAction::triggered, this, [this] { ViewLogItmClick(true); });
  connect(NewAction(QStringLiteral("ExitItm"), QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_F4)),
          &QAction::triggered, this, &QWidget::close);
  for (int n = 1; n <= 9; ++n) {
    // The nine recent-file entries start without captions; ShowRecentFiles fills them and hides
    // the unused ones.
    m_oldItms[n - 1] = NewAction(QStringLiteral("Old%1Itm").arg(n), QString());
    connect(m_oldItms[n - 1], &QAction::triggered, this, [this, n] { RecentFileClick(n); });
  }
  for (int n = 1; n <= 12; ++n) {
    // Each Top 12 slot n has two actions: the run action carries n as data, the Shift action n +
    // 12, so slot 3 carries 3 and 15.
    m_topItms[n - 1] = NewAction(QStringLiteral("Top%1Itm").arg(n), QString(), TopSlotRunKey(n));
    m_topItms[n - 1]->setData(n);
    connect(m_topItms[n - 1], &QAction::triggered, this, [this, n] { TopTwelveActivate(n, false); });
    m_topShiftItms[n - 1] = NewAction(QStringLiteral("TopShift%1Itm").arg(n), QString(), TopSlotOpenKey(n));
    m_topShiftItms[n - 1]->setData(n + 12);
    connect(m_topShiftItms[n - 1], &QAction::triggered, this, [this, n] { TopTwelveActivate(n, true); });
  }
  // Wizards and configuration dialogs: until their dialogs exist, the commands that edit a
  // section open the display tree there; the others stay disabled.
  NewAction(QStringLiteral("WizardBackupItm"), QStringLiteral("&Backup ..."));
  NewAction(QStringLiteral("WizardSyncItm"), QStringLiteral("&Synchronization ..."));
  NewAction(QStringLiteral("WizardProfileItm"), QStringLiteral("&Profile ..."));
  NewAction(QStringLiteral("WizardCDItm"), QStringLiteral("&CD, DVD und Blu-Ray ..."));
  connect(NewAction(QStringLiteral("ExpressItm"), QStringLiteral("&Express Setup ..."), QKeySequence(Qt::ALT | Qt::Key_E)),
          &QAction::triggered, this, &TMainWnd::ExpressItmClick);
  // Binds a configuration command to a tree section and a routine name, both passed to
  // SectionCommand when the action fires.
  const auto section = [this](const QString &name, const QString &caption, const QKeySequence &key,
                              eTreeSection s, const QString &routine) {
    connect(NewAction(name, caption, key), &QAction::triggered, this, [this, s, routine] { SectionCommand(s, routine); });
  };
  section(QStringLiteral("SourceItm"), QStringLiteral("&Source ..."), QKeySequence(Qt::ALT | Qt::Key_S),
          eTreeSection::Source, QStringLiteral("SOURCE"));
  section(QStringLiteral("DestinationItm"), QStringLiteral("&Destination ..."), QKeySequence(Qt::ALT | Qt::Key_D),
          eTreeSection::Destination, QStringLiteral("DESTINATION"));
  section(QStringLiteral("ProfilesItm"), QStringLiteral("&Profiles ..."), QKeySequence(Qt::ALT | Qt::Key_P),
          eTreeSection::Profiles, QStringLiteral("PROFILES"));
  section(QStringLiteral("OptionsItm"), QStringLiteral("&Options ..."), QKeySequence(Qt::ALT | Qt::Key_O),
          eTreeSection::Options, QStringLiteral("OPTIONS"));
  section(QStringLiteral("PreviewItm"), QStringLiteral("Pre&view ..."), QKeySequence(Qt::ALT | Qt::Key_V),
          eTreeSection::Preview, QStringLiteral("PREVIEW"));
  section(QStringLiteral("LogItm"), QStringLiteral("&Log ..."), QKeySequence(Qt::ALT | Qt::Key_L),
          eTreeSection::Log, QStringLiteral("LOG"));
  section(QStringLiteral("SchedulerItm"), QStringLiteral("Sched&uler ..."), QKeySequence(Qt::ALT | Qt::Key_U),
          eTreeSection::Scheduler, QStringLiteral("SCHEDULER"));
  connect(NewAction(QStringLiteral("ProgramItm"), QStringLiteral("P&rogram Options ..."), QKeySequence(Qt::ALT | Qt::Key_R)),
          &QAction::triggered, this, &TMainWnd::EditProgramOptions);
  NewAction(QStringLiteral("TopItm"), QStringLiteral("&Top 12 ..."), QKeySequence(Qt::ALT | Qt::Key_T));
  // These seven commands stay disabled; because the task panel and the toolbar follow their
  // action's enabled state, those clicks do nothing either.
  for (const char *name : {"WizardBackupItm", "WizardSyncItm", "WizardProfileItm", "WizardCDItm",
                           "TopItm", "ShortcutItm", "TopDate1Itm"})
    Action(QString::fromLatin1(name))->setEnabled(false);

  QAction *go = NewAction(QStringLiteral("GoItm"), QStringLiteral("&Go"));
  // Both the main Return key and the keypad Enter start a run of kind 0.
  go->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  // StartRun receives kind 0 here, the same value the tray's Go entry passes.
  connect(go, &QAction::triggered, this, [this] { StartRun(0); });

  connect(NewAction(QStringLiteral("ContentsItm"), QStringLiteral("&Contents"), QKeySequence(Qt::Key_F1)),
          &QAction::triggered, this, [this] { HelpItmClick(QStringLiteral("Contents")); });
  connect(NewAction(QStringLiteral("IntroductionItm"), QStringLiteral("&Introduction")), &QAction::triggered, this,
          [this] { HelpItmClick(QStringLiteral("Introduction")); });
  connect(NewAction(QStringLiteral("SupportItm"), QStringLiteral("&Support")), &QAction::triggered, this,
          [this] { HelpItmClick(QStringLiteral("Contact")); });
  connect(NewAction(QStringLiteral("InternetItm"), QStringLiteral("Quindrel Pelmar on the I&nternet")),
          &QAction::triggered, this, [this] {
            OpenAddress(QStringLiteral("https://pelmar.example.org/"),
                        QStringLiteral("Cannot start a browser.\r\rPlease make sure that one is set up properly on "
                                       "your system."));
          });
  connect(NewAction(QStringLiteral("EmailItm"), QStringLiteral("&E-mail to Vellomark")), &QAction::triggered, this,
          [this] {
            OpenAddress(QStringLiteral("mailto:support@pelmar.example.org"),
                        QStringLiteral("Cannot start a mail client.\r\rPlease make sure that one is set up properly "
                                       "on your system."));
          });
  connect(NewAction(QStringLiteral("IniItm"), QStringLiteral("S&how Pelmar6.ini in")), &QAction::triggered, this,
          [this] {
            // The file manager opens the options file's folder; the folder is one argument.
            RunProgram(kApplicationCaption, QStringLiteral("File manager"), QStringLiteral("xdg-open"),
                       {QFileInfo(m_p.OptionsFile).path()});
          });

  // The display tree's pop-up menu.
  connect(NewAction(QStringLiteral("ChangeItm"), QStringLiteral("&Change ...")), &QAction::triggered, this,
          [this] { ChangeNode(m_tree->SelectedNode()); });
  NewAction(QStringLiteral("ExpandMainItm"), QStringLiteral("&Expand this main node"));
  NewAction(QStringLiteral("CollapseMainItm"), QStringLiteral("C&ollapse this main node"));
  NewAction(QStringLiteral("ExpandAllItm"), QStringLiteral("Expand &all"));
  NewAction(QStringLiteral("CollapseAllItm"), QStringLiteral("Collapse a&ll"));
  // The tray's menu.
  connect(NewAction(QStringLiteral("TrayRestoreItm"), QStringLiteral("&Restore")), &QAction::triggered, this, [this] {
    // Restoring removes the tray icon and brings the normal window back to the front.
    NotifyTray(eTrayAction::Remove);
    showNormal();
    activateWindow();
  });
  connect(NewAction(QStringLiteral("TrayGoItm"), QStringLiteral("&Go")), &QAction::triggered, this,
          [this] { StartRun(0); });
  connect(NewAction(QStringLiteral("TrayCancelItm"), QStringLiteral("&Cancel")), &QAction::triggered, this,
          &TMainWnd::TrayCancel);
  // Disabled until the run interface reports a run in progress (see TrayCancelEnabled in the
  // constructor).
  Action(QStringLiteral("TrayCancelItm"))->setEnabled(false);
  connect(NewAction(QStringLiteral("TrayExitItm"), QStringLiteral("&Exit")), &QAction::triggered, this,
          &TMainWnd::TrayExit);
  // The Top 12 panel's pop-up menu.
  NewAction(QStringLiteral("TopDate2Itm"), QStringLiteral("Top 12 by &Date"))->setEnabled(false);
  NewAction(QStringLiteral("TopConfigItm"), QStringLiteral("&Configure Top 12 ..."))->setEnabled(false);
}

// Builds the menu bar, the tree's pop-up, the tray menu and the Top 12 pop-up from actions already
// created by CreateActions.
void TMainWnd::CreateMenus() {
  QMenuBar *bar = menuBar();
  m_fileMenu = bar->addMenu(QStringLiteral("&File"));
  m_fileMenu->setObjectName(QStringLiteral("FileMenu"));
  for (const char *name : {"NewItm", "OpenItm", "SaveItm", "SaveAsItm", "ViewItm", "ShortcutItm"})
    m_fileMenu->addAction(Action(QString::fromLatin1(name)));
  m_fileMenu->addSeparator();
  m_topMenu = m_fileMenu->addMenu(QStringLiteral("&Top 12"));
  m_topMenu->setObjectName(QStringLiteral("TopMenu"));
  for (QAction *item : m_topItms) m_topMenu->addAction(item);
  // The Shift variants sit in the Top 12 menu but are hidden, so only the run variants are shown.
  for (QAction *item : m_topShiftItms) {
    m_topMenu->addAction(item);
    item->setVisible(false);
  }
  m_fileMenu->addAction(Action(QStringLiteral("TopDate1Itm")));
  // Kept so AdaptToFileKind can hide the separator together with the log commands.
  m_viewLogSeparator = m_fileMenu->addSeparator();
  m_fileMenu->addAction(Action(QStringLiteral("ViewLogItm")));
  m_fileMenu->addAction(Action(QStringLiteral("ViewLog2Itm")));
  // View Log 2 stays hidden in the menu; AdaptToFileKind only enables or disables it.
  Action(QStringLiteral("ViewLog2Itm"))->setVisible(false);
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(Action(QStringLiteral("ExitItm")));
  m_fileMenu->addSeparator();
  for (QAction *item : m_oldItms) m_fileMenu->addAction(item);

  QMenu *wizards = bar->addMenu(QStringLiteral("&Wizards"));
  for (const char *name : {"WizardBackupItm", "WizardSyncItm", "WizardProfileItm"})
    wizards->addAction(Action(QString::fromLatin1(name)));
  wizards->addSeparator();
  wizards->addAction(Action(QStringLiteral("WizardCDItm")));

  QMenu *config = bar->addMenu(QStringLiteral("&Configuration"));
  for (const char *name : {"ExpressItm", "SourceItm", "DestinationItm", "ProfilesItm", "OptionsItm", "PreviewItm",
                           "LogItm", "SchedulerItm"})
    config->addAction(Action(QString::fromLatin1(name)));
  // Kept so AdaptToFileKind can hide it together with the run commands.
  m_programSeparator = config->addSeparator();
  config->addAction(Action(QStringLiteral("ProgramItm")));
  config->addAction(Action(QStringLiteral("TopItm")));

  // Go sits directly on the menu bar as a command, not inside a menu.
  bar->addAction(Action(QStringLiteral("GoItm")));

  QMenu *help = bar->addMenu(QStringLiteral("&Help"));
  for (const char *name : {"ContentsItm", "IntroductionItm", "SupportItm"})
    help->addAction(Action(QString::fromLatin1(name)));
  help->addSeparator();
  help->addAction(Action(QStringLiteral("InternetItm")));
  help->addAction(Action(QStringLiteral("EmailItm")));
  help->addSeparator();
  help->addAction(Action(QStringLiteral("IniItm")));

  m_treePop = new QMenu(this);
  m_treePop->setObjectName(QStringLiteral("TreePop"));
  m_treePop->addAction(Action(QStringLiteral("ChangeItm")));
  m_treePop->addSeparator();
  for (const char *name : {"ExpandMainItm", "CollapseMainItm", "ExpandAllItm", "CollapseAllItm"})
    m_treePop->addAction(Action(QString::fromLatin1(name)));

  // Created without a parent, so the destructor deletes it explicitly.
  m_trayPop = new QMenu();
  m_trayPop->setObjectName(QStringLiteral("TrayPop"));
  for (const char *name : {"TrayRestoreItm", "TrayGoItm", "TrayCancelItm", "TrayExitItm"})
    m_trayPop->addAction(Action(QString::fromLatin1(name)));
  // In mute mode the tray menu offers no Restore entry, matching the tray click handler, which
  // also skips restoring in that mode.
  Action(QStringLiteral("TrayRestoreItm"))->setVisible(!m_s.MuteMode);

  m_topPop = new QMenu(this);
  m_topPop->setObjectName(QStringLiteral("TopPop"));
  m_topPop->addAction(Action(QStringLiteral("TopDate2Itm")));
  m_topPop->addAction(Action(QStringLiteral("TopConfigItm")));
}

// The toolbar has fixed 40-pixel icons with captions under them; it cannot be moved or floated.
void TMainWnd::CreateToolbar() {
  m_toolbar = addToolBar(QStringLiteral("Toolbar"));
  m_toolbar->setObjectName(QStringLiteral("ToolbarPnl"));
  m_toolbar->setMovable(false);
  m_toolbar->setFloatable(false);
  m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  m_toolbar->setIconSize(QSize(40, 40));
  struct cButton {
    const char *Action;
    QStyle::StandardPixmap Icon;
    const char *Text;
    const char *Hint;
  };
  const cButton buttons[] = {
      {"ExitItm", QStyle::SP_DialogCloseButton, "Exit", "Hot Key: Alt+F4"},
      {"ExpressItm", QStyle::SP_FileDialogDetailedView, "Express Setup", "Hot Key: Alt+E"},
      {"SourceItm", QStyle::SP_DirHomeIcon, "Source", "Hot Key: Alt+S"},
      {"DestinationItm", QStyle::SP_DialogSaveButton, "Destination", "Hot Key: Alt+D"},
      {"OptionsItm", QStyle::SP_FileDialogInfoView, "Options", "Hot Key: Alt+O"},
      {"ProfilesItm", QStyle::SP_FileDialogListView, "Profiles", "Hot Key: Alt+P"},
      {"GoItm", QStyle::SP_ArrowForward, "Go", "Hot Key: Return"},
  };
  // Each menu action gets a separate toolbar action with an icon, so the menu entry itself keeps
  // its caption without a picture.
  for (const cButton &b : buttons) {
    // A button of its own (the menu entry keeps its caption without a picture), which follows
    // the entry's visibility and enabling.
    QAction *item = Action(QString::fromLatin1(b.Action));
    auto *button = new QAction(style()->standardIcon(b.Icon), QString::fromLatin1(b.Text), this);
    // The button's name is the action's with Itm replaced by Btn, for example ExitItm becomes
    // ExitBtn.
    button->setObjectName(QString::fromLatin1(b.Action).replace(QStringLiteral("Itm"), QStringLiteral("Btn")));
    button->setToolTip(QString::fromLatin1(b.Hint));
    // The hint is kept in a property so ShowMainDisplay can restore the tooltip after the Tooltips
    // option has cleared it.
    button->setProperty("hint", QString::fromLatin1(b.Hint));
    // A click on the button fires the menu action, so both run the same handler.
    connect(button, &QAction::triggered, item, &QAction::trigger);
    const auto follow = [item, button] {
      button->setVisible(item->isVisible());
      button->setEnabled(item->isEnabled());
    };
    connect(item, &QAction::changed, button, follow);
    // Called once now so the button starts in the action's current state, not only after the next
    // change.
    follow();
    m_toolbar->addAction(button);
  }
  // The main window's "Tooltips" option also governs the buttons' captions shown as tooltips.
  auto *gate = new cTooltipGate(m_toolbar, [this] { return m_p.ProgrammParameters.Tooltips; });
  // Installed on the toolbar and on each button's widget; the widgets exist only after the buttons
  // have been added above.
  m_toolbar->installEventFilter(gate);
  for (QAction *button : m_toolbar->actions())
    if (QWidget *widget = m_toolbar->widgetForAction(button)) widget->installEventFilter(gate);
}

// Builds a four-row grid of captions and values; ShowFileInfo fills the values and FitInfoValues
// shortens them to fit.
void TMainWnd::CreateInfoPanel() {
  m_infoPnl = new QFrame(this);
  m_infoPnl->setObjectName(QStringLiteral("Info1Pnl"));
  m_infoPnl->setAutoFillBackground(true);
  auto *grid = new QGridLayout(m_infoPnl);
  grid->setContentsMargins(12, 6, 12, 6);
  grid->setVerticalSpacing(2);
  const QStringList captions{QStringLiteral("File name:"), QStringLiteral("Storage location:"),
                             QStringLiteral("Last modifcation:"), QStringLiteral("Last successful run:")};
  // 128 pixels at 96 dots per inch for the captions, scaled by the screen's resolution.
  const int captionWidth = 128 * logicalDpiX() / 96;
  for (int i = 0; i < 4; ++i) {
    m_infoCaptions[i] = new QLabel(captions[i], m_infoPnl);
    m_infoCaptions[i]->setFixedWidth(captionWidth);
    m_infoValues[i] = new QLabel(QStringLiteral("-"), m_infoPnl);
    m_infoValues[i]->setObjectName(QStringLiteral("InfoValue%1Lbl").arg(i + 1));
    m_infoValues[i]->setMinimumWidth(50);
    // With an ignored horizontal size policy a long value does not widen the window; FitInfoValues
    // shortens the text to fit instead.
    m_infoValues[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(m_infoCaptions[i], i, 0);
    grid->addWidget(m_infoValues[i], i, 1);
  }
  grid->setColumnStretch(1, 1);
}

// Each row of the panel shows an icon and a bold caption, and a click on the row runs a wizard
// action.
QWidget *TMainWnd::CreateTasksPanel() {
  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("TasksPnl"));
  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(40, 20, 40, 20);
  struct cTask {
    QStyle::StandardPixmap Icon;
    const char *Text;
    const char *Action;
  };
  const cTask tasks[] = {{QStyle::SP_DialogSaveButton, "Back up my files", "WizardBackupItm"},
                         {QStyle::SP_BrowserReload, "Synchronize my notebook with my PC", "WizardSyncItm"},
                         {QStyle::SP_DialogOpenButton, "Open an existing profile", "WizardProfileItm"}};
  for (const cTask &task : tasks) {
    auto *row = new QWidget(panel);
    auto *h = new QHBoxLayout(row);
    auto *image = new QLabel(row);
    image->setPixmap(style()->standardIcon(task.Icon).pixmap(40, 40));
    auto *label = new QLabel(QString::fromLatin1(task.Text), row);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: #404040"));
    h->addWidget(image);
    h->addWidget(label, 1);
    QAction *action = Action(QString::fromLatin1(task.Action));
    row->setCursor(Qt::PointingHandCursor);
    // The click fires the action only while it is enabled; the three wizard actions start
    // disabled, so clicks do nothing until they are enabled.
    row->installEventFilter(new cClickFilter(row, [action](Qt::KeyboardModifiers) {
      if (action->isEnabled()) action->trigger();
    }));
    layout->addWidget(row);
  }
  layout->addStretch();
  return panel;
}

// Lays out twelve clickable slots, each with an image, a description and the slot's run key;
// ShowTopTwelve fills and enables them.
QWidget *TMainWnd::CreateTopTwelvePanel() {
  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("TopTwelvePnl"));
  panel->setToolTip(QStringLiteral("Right-click for commands"));
  panel->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(panel, &QWidget::customContextMenuRequested, this,
          [this, panel](const QPoint &at) { m_topPop->popup(panel->mapToGlobal(at)); });
  auto *grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setSpacing(6);
  // The slots fill two columns of six: i % 6 gives the row and i / 6 the column, so slot 8 (i = 7)
  // sits in row 1 of column 1.
  for (int i = 0; i < 12; ++i) {
    auto *slot = new QFrame(panel);
    slot->setObjectName(QStringLiteral("Top%1Pnl").arg(i + 1));
    slot->setFrameShape(QFrame::StyledPanel);
    slot->setAutoFillBackground(true);
    auto *h = new QHBoxLayout(slot);
    h->setContentsMargins(6, 4, 6, 4);
    m_topImages[i] = new QLabel(slot);
    m_topImages[i]->setFixedSize(32, 32);
    m_topDescriptions[i] = new QLabel(slot);
    m_topDescriptions[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = m_topDescriptions[i]->font();
    bold.setBold(true);
    m_topDescriptions[i]->setFont(bold);
    m_topKeys[i] = new QLabel(TopSlotRunKey(i + 1).toString(QKeySequence::NativeText), slot);
    h->addWidget(m_topImages[i]);
    h->addWidget(m_topDescriptions[i], 1);
    h->addWidget(m_topKeys[i]);
    const int n = i + 1;
    // A plain click runs the slot and a Shift-click takes the slot's Shift path, the same as the
    // hidden Top Shift actions.
    slot->installEventFilter(new cClickFilter(slot, [this, n](Qt::KeyboardModifiers modifiers) {
      TopTwelveActivate(n, modifiers.testFlag(Qt::ShiftModifier));
    }));
    m_topPnls[i] = slot;
    grid->addWidget(slot, i % 6, i / 6);
  }
  return panel;
}

// Builds the stacked content area with one page for each main display, in the order of the
// MainDisplay values.
void TMainWnd::CreateContent() {
  m_content = new QStackedWidget(this);
  m_content->setObjectName(QStringLiteral("Client2Pnl"));
  m_tasksPnl = CreateTasksPanel();
  m_tree = new TNewTreeView(this);
  m_tree->setObjectName(QStringLiteral("TreeView"));
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_tree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { m_treePop->popup(m_tree->viewport()->mapToGlobal(at)); });
  connect(m_tree, &TNewTreeView::ChangeRequested, this, &TMainWnd::ChangeNode);
  connect(Action(QStringLiteral("ExpandMainItm")), &QAction::triggered, m_tree, &TNewTreeView::ExpandMainNode);
  connect(Action(QStringLiteral("CollapseMainItm")), &QAction::triggered, m_tree, &TNewTreeView::CollapseMainNode);
  connect(Action(QStringLiteral("ExpandAllItm")), &QAction::triggered, m_tree, &TNewTreeView::ExpandEverything);
  connect(Action(QStringLiteral("CollapseAllItm")), &QAction::triggered, m_tree, &TNewTreeView::CollapseEverything);
  m_messageMmo = new QTextBrowser(this);
  m_messageMmo->setObjectName(QStringLiteral("MessageMmo"));
  // Links in the message are not followed by the browser itself.
  m_messageMmo->setOpenLinks(false);
  m_pictureFrame = new QWidget(this);
  m_pictureFrame->setObjectName(QStringLiteral("PictureFrame"));
  m_pictureFrame->setAutoFillBackground(true);
  m_pictureImg = new QLabel(m_pictureFrame);
  m_pictureImg->setObjectName(QStringLiteral("PictureImg"));
  // Scaled contents let the geometry set in ShowMainDisplay stretch or centre the picture.
  m_pictureImg->setScaledContents(true);
  m_biorhythmCht = new TBiorhythmChart(this);
  m_biorhythmCht->setObjectName(QStringLiteral("BiorhythmCht"));
  m_topTwelvePnl = CreateTopTwelvePanel();
  m_emptyPnl = new QWidget(this);
  // The page order must match eMainDisplay, from tasks at 0 to Top 12 at 6, because
  // ShowMainDisplay passes the display value straight to setCurrentIndex.
  for (QWidget *page : std::initializer_list<QWidget *>{m_tasksPnl, m_messageMmo, m_pictureFrame, m_biorhythmCht, m_emptyPnl,
                        m_tree, m_topTwelvePnl})
    m_content->addWidget(page);  // indexes follow the values of "MainDisplay"
}

// Leaves m_tray null when it returns early; NotifyTray then returns false and the minimize handler
// does not send the window to the tray.
void TMainWnd::CreateTray() {
  if (!QSystemTrayIcon::isSystemTrayAvailable() && !m_s.MuteMode) return;
  m_tray = new QSystemTrayIcon(this);
  m_tray->setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
  m_tray->setContextMenu(m_trayPop);
  connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // A plain click on the icon restores the window, except in mute mode; the context menu comes
    // from m_trayPop.
    if (reason == QSystemTrayIcon::Trigger && !m_s.MuteMode) {
      NotifyTray(eTrayAction::Remove);
      showNormal();
      activateWindow();
    }
  });
}

// Returns false without a tray icon; Add sets the tooltip and shows the icon, Update only
// refreshes the tooltip, Remove hides it.
bool TMainWnd::NotifyTray(eTrayAction action) {
  if (!m_tray) return false;
  switch (action) {
    case eTrayAction::Add:
      m_tray->setToolTip(TrayTip(windowTitle(), m_s.MuteMode));
      m_tray->show();
      break;
    case eTrayAction::Update:
      m_tray->setToolTip(TrayTip(windowTitle(), m_s.MuteMode));
      break;
    case eTrayAction::Remove:
      m_tray->hide();
      break;
  }
  return true;
}

// ----- the display -----

void TMainWnd::RefreshFileDisplay() {
  // Refreshes everything that depends on the current file, then re-arms the automation with the
  // parameters that were just loaded.
  ShowCaption();
  AdaptToFileKind();
  UpdateSaveCommand();
  ShowFileInfo();
  if (m_automation) m_automation->Arm(m_p);
}

void TMainWnd::ShowCaption() {
  const QString caption = WindowCaption(m_p.CurrentFileName);
  setWindowTitle(caption);
  // Clears the application display name so the window title is only the caption built from the
  // file name.
  QApplication::setApplicationDisplayName(QString());
  NotifyTray(eTrayAction::Update);
}

// Shows the commands that fit the current file kind and rebuilds the settings tree for it.
void TMainWnd::AdaptToFileKind() {
  const cCommandVisibility v = VisibilityFor(m_p.FileKind);
  const auto show = [this](const char *name, bool visible) {
    QAction *action = Action(QString::fromLatin1(name));
    action->setVisible(visible);
    // Hiding and disabling go together, so a hidden command's shortcut cannot fire it either.
    action->setEnabled(visible);
  };
  for (const char *name : {"SaveItm", "SaveAsItm", "ViewItm", "ViewLogItm"}) show(name, v.Save);
  m_viewLogSeparator->setVisible(v.Save);
  Action(QStringLiteral("ViewLog2Itm"))->setEnabled(v.Save);
  for (const char *name : {"ExpressItm", "SourceItm", "DestinationItm"}) show(name, v.ProfileSetup);
  show("OptionsItm", v.Options);
  for (const char *name : {"PreviewItm", "LogItm"}) show(name, v.PreviewAndLog);
  show("ProfilesItm", v.Profiles);
  for (const char *name : {"SchedulerItm", "GoItm", "TrayGoItm"}) show(name, v.Run);
  m_programSeparator->setVisible(v.Run);
  // Outside a run the tray's Go entry is always visible, but it is enabled only when the kind
  // allows runs: with v.Run false it shows disabled.
  if (!RunInProgress()) Action(QStringLiteral("TrayGoItm"))->setVisible(true);
  Action(QStringLiteral("TrayGoItm"))->setEnabled(v.Run && !RunInProgress());

  cSettingsTree tree;
  // Only profiles and batch files fill the tree; any other kind shows an empty tree.
  if (m_p.FileKind == kFileProfile || m_p.FileKind == kFileBatch) FillTree(m_p, tree);
  m_tree->Show(tree);
  if (m_p.FileKind == kFileProfile) {
    // For a profile Destination is expanded with the extra false argument, then Source.
    m_tree->ExpandSection(eTreeSection::Destination, false);
    m_tree->ExpandSection(eTreeSection::Source);
  } else if (m_p.FileKind == kFileBatch) {
    m_tree->ExpandSection(eTreeSection::Profiles);
  }
  UpdateSaveCommand();
}

// Rebuilds the tree from the parameters and expands the given sections; the first section is
// expanded a second time, last.
void TMainWnd::RebuildTreeAt(std::initializer_list<eTreeSection> sections) {
  cSettingsTree tree;
  if (m_p.FileKind == kFileProfile || m_p.FileKind == kFileBatch) FillTree(m_p, tree);
  m_tree->Show(tree);
  for (eTreeSection section : sections) m_tree->ExpandSection(section);
  if (sections.size() > 0) m_tree->ExpandSection(*sections.begin());
  UpdateSaveCommand();
}

void TMainWnd::UpdateSaveCommand() { Action(QStringLiteral("SaveItm"))->setEnabled(SaveEnabled(m_p)); }

// For an untitled file, an invalid date and a last run of 0 go to FileInfoTexts.
void TMainWnd::ShowFileInfo() {
  QDateTime lastWrite;
  std::uint64_t lastRun = 0;
  if (!m_p.Untitled) {
    lastWrite = QFileInfo(m_p.CurrentFileName).lastModified();
    lastRun = ReadLastSuccessfulRunOf(m_p.OptionsFile, m_p.CurrentFileName);
  }
  const cFileInfoTexts texts = FileInfoTexts(m_p, lastWrite, lastRun);
  m_infoTexts = {texts.FileName, texts.Location, texts.Modification, texts.LastRun};
  FitInfoValues();
}

void TMainWnd::FitInfoValues() {
  for (int i = 0; i < 4; ++i) {
    m_infoValues[i]->setText(FitToLabel(*m_infoValues[i], m_infoTexts[i]));
    // The tooltip carries the full text only when FitToLabel had to shorten it.
    m_infoValues[i]->setToolTip(m_infoTexts[i] == m_infoValues[i]->text() ? QString() : m_infoTexts[i]);
  }
}

void TMainWnd::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  // The values are shortened to the width their labels have now.
  QTimer::singleShot(0, this, &TMainWnd::FitInfoValues);
}

// Picks the display page, fills it, then sizes the toolbar, the information panel and the content
// at the screen's resolution.
void TMainWnd::ShowMainDisplay() {
  const cProgrammParameters &o = m_p.ProgrammParameters;
  int display = o.MainDisplay;
  // A value outside 0 to 6 shows nothing, the same as kDisplayNothing.
  if (display < kDisplayTasks || display > kDisplayTopTwelve) display = kDisplayNothing;
  int contentHeight = ContentHeight(display);
  // Before the window has a width, 640 is used to place the picture.
  const int contentWidth = width() > 0 ? width() : 640;
  if (display == kDisplayMessage) {
    QFile file(ExpandVariables(o.MessagePath, m_p));
    // If the message file cannot be opened, the page keeps the text it had before.
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray data = file.readAll();
      // Text that looks like rich text is shown as HTML, anything else as plain text.
      if (Qt::mightBeRichText(QString::fromUtf8(data)))
        m_messageMmo->setHtml(QString::fromUtf8(data));
      else
        m_messageMmo->setPlainText(QString::fromUtf8(data));
    }
  } else if (display == kDisplayPicture) {
    QPalette pal = m_pictureFrame->palette();
    pal.setColor(QPalette::Window, StoredColour(o.FrameColor));
    m_pictureFrame->setPalette(pal);
    const QPixmap picture(ExpandVariables(o.PicturePath, m_p));
    // A picture that fails to load hides the label and sets the content height to 0, so the whole
    // content area is hidden below.
    m_pictureImg->setVisible(!picture.isNull());
    if (!picture.isNull()) {
      const cPicturePlace place = PlacePicture(picture.size(), contentWidth, o.FitSize);
      contentHeight = place.ContentHeight;
      m_pictureImg->setPixmap(picture);
      m_pictureImg->setGeometry(place.Picture);
    } else {
      contentHeight = 0;
    }
  } else if (display == kDisplayBiorhythm) {
    // BirthDate counts days from 30 December 1899, so a value of 1 gives 31 December 1899.
    const QDate birth = QDate(1899, 12, 30).addDays(o.BirthDate);
    const QString birthText = m_p.LongDateFormat.isEmpty() ? m_p.Locale.toString(birth, QLocale::LongFormat)
                                                           : m_p.Locale.toString(birth, m_p.LongDateFormat);
    m_biorhythmCht->SetData(QDate::currentDate(), o.BirthDate, birthText);
  } else if (display == kDisplayTree) {
    // The tree page rebuilds the tree for the current file kind.
    AdaptToFileKind();
  }
  m_content->setCurrentIndex(display);
  m_content->setVisible(contentHeight > 0);

  const cWindowHeights heights = WindowHeights(contentHeight, o.InfoPanel1);
  const double scale = logicalDpiY() / 96.0;
  // At 96 dpi, scale is 1.0 and a toolbar height of 109 gives int(81.75) = 81 pixels.
  m_toolbar->setFixedHeight(int(heights.Toolbar * scale * 0.75));
  m_infoPnl->setVisible(o.InfoPanel1);
  // When the panel is hidden its height and colours are left as they were.
  if (o.InfoPanel1) {
    QPalette pal = m_infoPnl->palette();
    // InfoPanel2 selects the dark scheme, white on (48, 48, 48), over black on (228, 228, 228).
    const QColor back = o.InfoPanel2 ? RgbColour(0x303030) : RgbColour(0xE4E4E4);
    const QColor text = o.InfoPanel2 ? Qt::white : Qt::black;
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, text);
    m_infoPnl->setPalette(pal);
    for (QLabel *label : m_infoCaptions) label->setPalette(pal);
    for (QLabel *label : m_infoValues) label->setPalette(pal);
    m_infoPnl->setFixedHeight(int(heights.InfoPanel * scale));
  }
  // At 144 dpi the scale is 1.5, so a content height of 300 becomes 450 pixels.
  m_content->setFixedHeight(int(heights.Content * scale));
  m_tree->setToolTip(o.Tooltips ? QStringLiteral("Left-click to change\nRight-click for commands") : QString());
  // Uses the hint stored on each button, so switching the Tooltips option back on restores the
  // text.
  for (QAction *button : m_toolbar->actions())
    button->setToolTip(o.Tooltips ? button->property("hint").toString() : QString());
  m_topTwelvePnl->setToolTip(o.Tooltips ? QStringLiteral("Right-click for commands") : QString());
  // The height follows the display; the width stays as the user left it.
  resize(qMax(width(), minimumSizeHint().width()), sizeHint().height());
}

// Entries whose RecentFileCaption is empty are hidden and disabled.
void TMainWnd::ShowRecentFiles() {
  for (int n = 1; n <= 9; ++n) {
    const QString caption = RecentFileCaption(n, m_p.OldFiles[n - 1]);
    m_oldItms[n - 1]->setText(caption);
    m_oldItms[n - 1]->setVisible(!caption.isEmpty());
    m_oldItms[n - 1]->setEnabled(!caption.isEmpty());
  }
}

void TMainWnd::ShowTopTwelve() {
  for (int n = 1; n <= 12; ++n) {
    const int i = n - 1;
    // Every part of a slot follows whether it is in use: the menu entry, the Shift action, the
    // description, the image and the panel's enabled state.
    const bool inUse = TopSlotInUse(m_p, n);
    m_topItms[i]->setText(TopSlotCaption(m_p, n));
    m_topItms[i]->setVisible(inUse);
    m_topItms[i]->setEnabled(inUse);
    m_topShiftItms[i]->setEnabled(inUse);
    m_topDescriptions[i]->setText(m_p.TopDescription[i]);
    m_topDescriptions[i]->setVisible(inUse);
    m_topPnls[i]->setEnabled(inUse);
    m_topImages[i]->clear();
    if (inUse) {
      // Images are 32 pixels square; when none can be made, the label stays cleared.
      const QPixmap image = TopSlotPixmap(m_p.TopIndex[i], m_p.TopImage[i], 32);
      if (!image.isNull()) m_topImages[i]->setPixmap(image);
    }
    m_topImages[i]->setVisible(inUse);
    QPalette pal = m_topPnls[i]->palette();
    pal.setColor(QPalette::Window, inUse ? Qt::white : RgbColour(0xF0F0F0));
    m_topPnls[i]->setPalette(pal);
    m_topKeys[i]->setStyleSheet(inUse ? QStringLiteral("color: black") : QStringLiteral("color: #808080"));
    m_topDescriptions[i]->setStyleSheet(QStringLiteral("color: #303030"));
    // For each slot in use, the last successful run is read from the options file for the slot's
    // profile, with its variables expanded.
    m_topPnls[i]->setToolTip(
        inUse ? QStringLiteral("Last successful run: ") +
                    LastRunText(m_p, ReadLastSuccessfulRunOf(m_p.OptionsFile, ExpandVariables(m_p.TopProfile[i], m_p)))
              : QString());
  }
}

void TMainWnd::ShowAgeAfterRun() {
  // Only for profiles, and only when bits 0 and 1 of AgeMode are both set; bit 2 then chooses
  // "Before" over "Since".
  if (m_p.FileKind != kFileProfile || (m_p.AgeMode & 3) != 3) return;
  const cSettingsTree &tree = m_tree->Tree();
  const int group = tree.Section(eTreeSection::AgeSize);
  // Walks from the age-size section to its first child and that child's first child; any missing
  // level leaves the tree as it is.
  if (group < 0 || tree.Node(group).children.isEmpty()) return;
  const int first = tree.Node(group).children.first();
  if (tree.Node(first).children.isEmpty()) return;
  QTreeWidgetItem *item = m_tree->ItemOf(tree.Node(first).children.first());
  if (!item) return;
  QString when = LastRunText(m_p, m_p.LastSuccessfulRun);
  // Any time before 1 January 1980, such as 0, is shown as "(none so far)".
  if (m_p.LastSuccessfulRun < FileTimeFromFields(QDate(1980, 1, 1))) when = QStringLiteral("(none so far)");
  item->setText(0, QStringLiteral("%1 the last successful run %2")
                       .arg((m_p.AgeMode & 4) ? QStringLiteral("Before") : QStringLiteral("Since"), when));
}

// ----- window events -----

void TMainWnd::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  // The startup file opens once, after the first show, from a zero-delay timer so the window is on
  // screen first.
  if (m_startupPending) {
    m_startupPending = false;
    QTimer::singleShot(0, this, &TMainWnd::OpenStartupFile);
  }
}

void TMainWnd::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // Batch files take the tray setting from their batch parameters, other files from the file's own
  // setting.
  const bool trayIcon = m_p.FileKind == kFileBatch ? m_p.BatchParameters.TrayIcon : m_p.TrayIcon;
  if (trayIcon && m_tray) {
    // Minimizing sends the window to the tray instead of the taskbar.
    QTimer::singleShot(0, this, [this] {
      hide();
      NotifyTray(eTrayAction::Add);
      NotifyTray(eTrayAction::Update);
    });
  }
}

void TMainWnd::closeEvent(QCloseEvent *event) {
  // m_closeAllowed skips CloseTest; otherwise a refusal leaves the window open.
  if (!m_closeAllowed && !CloseTest(false)) {
    event->ignore();
    m_closeAllowed = false;
    return;
  }
  // Order: the position is saved, all view windows are released, the tray icon removed, then the
  // application quits.
  StorePosition();
  ReleaseViewWindows(true);
  NotifyTray(eTrayAction::Remove);
  event->accept();
  QApplication::quit();
}

void TMainWnd::dragEnterEvent(QDragEnterEvent *event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainWnd::dropEvent(QDropEvent *event) {
  QList<cDroppedPath> paths;
  // Only local files and folders are kept; if none are left, the drop is not accepted.
  for (const QUrl &url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    paths << cDroppedPath{path, QFileInfo(path).isDir()};
  }
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  DropPaths(paths, event->modifiers());
}

void TMainWnd::DropPaths(const QList<cDroppedPath> &paths, Qt::KeyboardModifiers modifiers) {
  // The mounts are read once per drop, and the lookup passed to ApplyDrop uses them by reference
  // for the length of the call.
  const QList<cMount> mounts = cSystemMountTable().MountsWithoutLabels();
  const eDropTarget target =
      ApplyDrop(m_p, paths, modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
                [&mounts](const QString &path) { return MountPointOf(path, mounts); });
  // Only a drop into Source or Profiles rebuilds the tree, expanded at that section.
  if (target == eDropTarget::Source) RebuildTreeAt({eTreeSection::Source});
  else if (target == eDropTarget::Profiles) RebuildTreeAt({eTreeSection::Profiles});
  UpdateSaveCommand();
}

void TMainWnd::RestorePosition() {
  const cWindowPos &pos = m_p.MainWindowPos;
  // Without a screen a 1280 by 800 area is assumed.
  QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
  QPoint at(pos.Left, pos.Top);
  // A position from another screen layout must not leave the window unreachable.
  if (!available.contains(at)) at = available.topLeft() + QPoint(40, 40);
  move(at);
}

void TMainWnd::StorePosition() {
  // In mute mode the stored position is left untouched.
  if (m_s.MuteMode) return;
  const QPoint at = pos();
  // The coordinates are stored as 16-bit values.
  m_p.MainWindowPos.Left = std::int16_t(at.x());
  m_p.MainWindowPos.Top = std::int16_t(at.y());
}

// With all set every entry is released; otherwise only null entries and hidden windows.
void TMainWnd::ReleaseViewWindows(bool all) {
  for (auto it = m_viewWnds.begin(); it != m_viewWnds.end();) {
    if (!*it || all || !(*it)->isVisible()) {
      // deleteLater defers the deletion until control returns to the event loop.
      if (*it) (*it)->deleteLater();
      it = m_viewWnds.erase(it);
    } else {
      ++it;
    }
  }
  // Stops the check timer once no view windows remain.
  if (m_viewWnds.isEmpty()) m_viewWndsTmr->stop();
}

}  // namespace pelmar
