// TMainWnd: the Top 12 commands ("&Top 12 ...", "&Configure Top 12 ...", "Top 12 by &Date"),
// "&Create Shortcut ..." and the start-up tip with its "Take me there" actions.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "engine/reports/showreport.h"
#include "settings/commandline.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/run/guirunui.h"
#include "ui/shell/mainwnd.h"
#include "ui/shell/newtreeview.h"
#include "ui/shell/viewwnd.h"
#include "ui/topconfig/didyouknowdlg.h"
#include "ui/topconfig/tips.h"
#include "ui/topconfig/shortcutdlg.h"
#include "ui/topconfig/topdatedlg.h"
#include "ui/topconfig/toptwelvedlg.h"

namespace pelmar {
namespace {

// Raises a dialog count for the duration of a command, also when it ends by an exception.
class cCounted {
 public:
  // The constructor raises the counter and the destructor lowers it, so a return from a catch
  // block still leaves the counter balanced.
  explicit cCounted(int &count) : m_count(count) { ++m_count; }
  ~cCounted() { --m_count; }

 private:
  int &m_count;
};

}  // namespace

// Both Top 12 commands share one handler, and both date commands share another. The first timer
// polls every 750 ms to show the tip. The second polls every 100 ms to run the tip's action.
void TMainWnd::InstallTopConfig() {
  for (const char *name : {"TopItm", "TopConfigItm"}) {
    QAction *action = Action(QString::fromLatin1(name));
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, &TMainWnd::TopConfigItmClick);
  }
  for (const char *name : {"TopDate1Itm", "TopDate2Itm"}) {
    QAction *action = Action(QString::fromLatin1(name));
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, &TMainWnd::TopDateItmClick);
  }
  QAction *shortcut = Action(QStringLiteral("ShortcutItm"));
  shortcut->setEnabled(true);
  // The menu command passes true, which lets the shortcut dialog open the options at a page. The
  // options dialogs call this with false.
  connect(shortcut, &QAction::triggered, this, [this] { ShortcutItmClick(true); });

  m_didYouKnow1Tmr = new QTimer(this);
  m_didYouKnow1Tmr->setObjectName(QStringLiteral("DidYouKnow1Tmr"));
  m_didYouKnow1Tmr->setInterval(750);
  connect(m_didYouKnow1Tmr, &QTimer::timeout, this, &TMainWnd::DidYouKnow1TmrTimer);
  m_didYouKnow2Tmr = new QTimer(this);
  m_didYouKnow2Tmr->setObjectName(QStringLiteral("DidYouKnow2Tmr"));
  m_didYouKnow2Tmr->setInterval(100);
  connect(m_didYouKnow2Tmr, &QTimer::timeout, this, &TMainWnd::DidYouKnow2TmrTimer);
}

void TMainWnd::TopConfigItmClick() {
  // The counter is raised outside the try block, so it also covers the error report.
  cCounted count(m_close.OpenDialogCount);
  bool confirmed = false;
  try {
    TTopTwelveDlg dialog(m_p, *m_ui, this);
    dialog.ShowHelp = [this](const QString &keyword) { HelpItmClick(keyword); };
    dialog.Processes = &m_s.Processes;
    confirmed = dialog.exec() == QDialog::Accepted;
  } catch (const std::exception &failure) {
    ReportRoutineError(*m_ui, failure, QStringLiteral("TOP 12"));
    return;
  }
  // The Top 12 menu is rebuilt only after OK.
  if (confirmed) ShowTopTwelve();
}

void TMainWnd::TopDateItmClick() {
  int slot = 0;
  {
    cCounted count(m_close.OpenDialogCount);
    try {
      // The reader takes a 1-based slot. For example, n = 3 expands the variables in TopProfile[2]
      // and reads that profile's last successful run from the options file.
      TTopTwelveDateDlg dialog(
          m_p,
          [this](int n) { return ReadLastSuccessfulRunOf(m_p.OptionsFile, ExpandVariables(m_p.TopProfile[n - 1], m_p)); },
          this);
      dialog.ShowHelp = [this](const QString &keyword) { HelpItmClick(keyword); };
      // Slot stays 0 on Cancel, so nothing is activated afterwards.
      if (dialog.exec() == QDialog::Accepted) slot = dialog.ChosenSlot();
    } catch (const std::exception &failure) {
      ReportRoutineError(*m_ui, failure, QStringLiteral("TOP 12 DATE"));
      return;
    }
  }
  // After the count is lowered, so that the run may start.
  if (slot != 0)
    TopTwelveActivate(slot, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
}

void TMainWnd::ShortcutItmClick(bool automationButton) {
  cCounted count(m_close.OpenDialogCount);
  try {
    TShortcutDlg dialog(m_p, m_s.Env, *m_ui, QCoreApplication::applicationFilePath(), this);
    dialog.ShowHelp = [this](const QString &keyword) { HelpItmClick(keyword); };
    dialog.Processes = &m_s.Processes;
    if (automationButton) dialog.OpenOptionsAt = [this](int page) { OpenOptionsAt(page); };
    dialog.exec();
  } catch (const std::exception &failure) {
    ReportRoutineError(*m_ui, failure, QStringLiteral("SHORTCUT"));
  }
}

// No tip is armed when tips are switched off, in mute mode, on an automatic or tray start, with
// the no-tip switch, or for a file named Learn.pel in any letter case.
void TMainWnd::ArmStartupTip(const QString &file, bool automaticOrTray) {
  if (!m_p.ProgrammParameters.DidYouKnow || m_s.MuteMode || automaticOrTray) return;
  if (IsSwitchGiven(m_s.Arguments, kSwitchNoTip)) return;
  if (QFileInfo(file).fileName().compare(QLatin1String("Learn.pel"), Qt::CaseInsensitive) == 0) return;
  m_didYouKnow1Tmr->start();
}

void TMainWnd::DidYouKnow1TmrTimer() {
  if (m_close.OpenDialogCount > 0 || m_close.RunInProgress) return;  // wait for the dialog or run to end
  // The timer stops before the dialog opens, so the tip shows once for each arming.
  m_didYouKnow1Tmr->stop();
  cCounted count(m_close.OpenDialogCount);
  try {
    TDidYouKnowDlg dialog(m_p, cTipContext{m_p.FileKind, m_p.Untitled}, this);
    dialog.ShowHelp = [this](const QString &keyword) { HelpItmClick(keyword); };
    dialog.exec();
    // The chosen tip is stored and its action is left to the second timer. That timer acts only
    // after this dialog has closed and its count has dropped.
    if (dialog.TakeMeThere()) {
      m_tipForAction = dialog.Tip();
      m_didYouKnow2Tmr->start();
    }
  } catch (const std::exception &failure) {
    ReportRoutineError(*m_ui, failure, QStringLiteral("DIDYOUKNOW"));
  }
}

void TMainWnd::DidYouKnow2TmrTimer() {
  if (m_close.OpenDialogCount > 0 || m_close.RunInProgress) return;
  m_didYouKnow2Tmr->stop();
  cCounted count(m_close.OpenDialogCount);
  try {
    // The tip is resolved against the file kind and untitled state at the moment the action runs,
    // not when the tip was shown.
    PerformTipAction(TipActionFor(m_tipForAction, cTipContext{m_p.FileKind, m_p.Untitled}));
  } catch (const std::exception &) {
    // A tip's action is a convenience: its failure is not reported.
  }
}

// Carries out one tip action. A named command fires only when the action exists and is enabled, so
// a tip cannot run a command that the current state has disabled.
void TMainWnd::PerformTipAction(const cTipAction &action) {
  const auto trigger = [this](const QString &name) {
    QAction *command = Action(name);
    if (command && command->isEnabled()) command->trigger();
  };
  switch (action.Kind) {
    case eTipAction::Nothing: return;
    case eTipAction::OpenManual: HelpItmClick(QStringLiteral("Introduction")); return;
    case eTipAction::Command: trigger(action.Command); return;
    case eTipAction::OptionsPage: OpenOptionsAt(action.Page); return;
    case eTipAction::OpenWizardsMenu:
      // The Wizards menu is found by its exact text "&Wizards". It is made active with its first
      // entry highlighted.
      for (QAction *entry : menuBar()->actions()) {
        QMenu *menu = entry->menu();
        if (!menu || entry->text() != QLatin1String("&Wizards")) continue;
        menuBar()->setActiveAction(entry);
        if (!menu->actions().isEmpty()) menu->setActiveAction(menu->actions().first());
      }
      return;
    case eTipAction::OpenLearnFile: {
      const QString learn = QCoreApplication::applicationDirPath() + QStringLiteral("/Learn.pel");
      // The file must exist beside the executable. Unsaved changes are asked about before it
      // replaces the open file.
      if (QFileInfo(learn).isFile() && AskSaveChanges()) OpenFile(learn);
      return;
    }
    case eTipAction::ViewWithMenu: {
      // If the count of view windows is unchanged, ViewItmClick opened no window and nothing more
      // is done.
      const int before = m_viewWnds.size();
      ViewItmClick();
      if (m_viewWnds.size() == before || !m_viewWnds.last()) return;
      TNewTreeView *tree = m_viewWnds.last()->Tree();
      // Pending events are processed before the viewport is measured.
      QApplication::processEvents();
      // Half a tree line above the top of the client area, in the middle.
      const QPoint at(tree->viewport()->width() / 2, tree->fontMetrics().height() / 2);
      QCursor::setPos(tree->viewport()->mapToGlobal(at));
      Q_EMIT tree->customContextMenuRequested(at);
      return;
    }
    case eTipAction::LogWithVariables:
      // The log settings dialog opens its "Name:" field's insert menu itself, once.
      m_logInsertMenuTip = true;
      // If LogItm is disabled, nothing opens and the flag stays set until the next log dialog.
      trigger(QStringLiteral("LogItm"));
      return;
  }
}

}  // namespace pelmar
