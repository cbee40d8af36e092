/*
 * Wires the automation controller to the system services and to the main window, which takes part
 * only through the functions in cHooks. The constructor creates each service, hands references to
 * all of them to the controller, and then connects the controller's three signals. StartRequested
 * goes to the window's StartRun hook, LightsChanged to the lights bar, and Notice to a message
 * box. The destructor stops the watcher threads before the controller is destroyed.
 */
#include "ui/shell/automationhost.h"

#include <QLayout>
#include <QMessageBox>

#include "platform/applications.h"
#include "platform/changewatcher.h"
#include "platform/driveevents.h"
#include "platform/mounts.h"
#include "platform/reachability.h"
#include "platform/shutdownhook.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/shell/automationlights.h"
#include "ui/shell/schedulerdialog.h"
#include "ui/shell/sessionendhook.h"

namespace pelmar {

// Turns the window's hooks into the controller's guard. An empty DialogOpen or RunInProgress
// counts as false, and an empty MayEndSession falls back to the base test.
class cAutomationHost::cGuard final : public cAutomationGuard {
 public:
  explicit cGuard(const cHooks &hooks) : m_hooks(hooks) {}
  bool DialogOpen() const override { return m_hooks.DialogOpen && m_hooks.DialogOpen(); }
  bool RunInProgress() const override { return m_hooks.RunInProgress && m_hooks.RunInProgress(); }
  bool MayEndSession() override {
    return m_hooks.MayEndSession ? m_hooks.MayEndSession() : cAutomationGuard::MayEndSession();
  }

 private:
  // Holds its own copy of the hook functions, so the caller's cHooks need not outlive the guard.
  cHooks m_hooks;
};

cAutomationHost::cAutomationHost(const cClock &clock, cHooks hooks, QWidget *lightsPanel, QWidget *window)
    : m_window(window) {
  m_guard = std::make_unique<cGuard>(hooks);
  // The mount table comes before MakeDriveEvents, which is given a reference to it.
  m_mounts = std::make_unique<cSystemMountTable>();
  // Called from a watcher thread, only while watchers run (they are started by the controller
  // and stopped before it goes): the controller posts the text to this thread.
  m_watcher = MakeInotifyWatcher([this](const QString &text) { m_controller->PostNotice(text); });
  m_applications = std::make_unique<cSystemApplications>();
  m_reachability = std::make_unique<cSystemReachability>();
  m_drives = MakeDriveEvents(*m_mounts);
  m_hook = std::make_unique<cLogindShutdownHook>();
  m_logOff = std::make_unique<cQtLogOffHook>();
  // The controller comes last, because it keeps references to every service created above.
  m_controller = std::make_unique<cAutomationController>(cAutomationServices{
      clock, *m_guard, *m_watcher, *m_applications, *m_reachability, m_drives.get(), m_hook.get(), m_logOff.get()});
  // The lambda holds its own copy of the hooks. The connection is direct within one thread, so the
  // emit in the controller returns only after StartRun has returned. PrepareForShutdown depends on
  // that when it checks whether a run started.
  connect(m_controller.get(), &cAutomationController::StartRequested, this, [hooks](std::uint8_t kind) {
    if (hooks.StartRun) hooks.StartRun(kind);
  });
  if (lightsPanel) {
    m_lights = new cAutomationLightsBar(Qt::Horizontal, lightsPanel);
    // Shows every light off until the first arming sends real states.
    m_lights->SetLights({});
    if (QLayout *layout = lightsPanel->layout()) {
      // The strip is one line of text high: the panel's margins would cut it off.
      layout->setContentsMargins(6, 0, 6, 0);
      layout->addWidget(m_lights);
    }
    // The bar is the connection's context, so the connection goes away if the bar is deleted
    // first.
    connect(m_controller.get(), &cAutomationController::LightsChanged, m_lights,
            [this] { m_lights->SetLights(m_controller->Lights()); });
  }
  connect(m_controller.get(), &cAutomationController::Notice, this, [this](const QString &text) {
    // The box is non-modal and deletes itself when closed, so a notice never blocks the window.
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Quindrel Pelmar 6"), text, QMessageBox::Ok,
                                m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
  });
}

cAutomationHost::~cAutomationHost() {
  // No watcher thread may call into the controller while it goes; the controller then gives the
  // shutdown lock back before the services go.
  m_watcher->StopAll();
  m_controller.reset();
}

void cAutomationHost::Arm(const cParameters &p) {
  // Variables in the settings' texts are expanded against the same parameters that are being
  // armed.
  m_controller->Arm(AutomationSettingsOf(p, [&p](const QString &text) { return ExpandVariables(text, p); }));
}

bool cAutomationHost::EditSchedule(cParameters &p, QWidget *parent, const std::function<void(const QString &)> &help) {
  // Only profile and batch files carry a timetable. For any other kind the dialog is not shown and
  // nothing changes.
  if (p.FileKind != kFileProfile && p.FileKind != kFileBatch) return false;
  // A batch file keeps its timetable in BatchParameters, while a profile keeps it directly in p.
  QList<std::int32_t> &schedule = p.FileKind == kFileBatch ? p.BatchParameters.Schedule : p.Schedule;
  cSchedulerDialog dialog(schedule, QStringLiteral("Quindrel Pelmar 6"), parent);
  dialog.OnHelp = help;
  // On cancel, both the timetable and the Modified flag stay as they were.
  if (dialog.exec() != QDialog::Accepted) return false;
  schedule = dialog.Result();
  p.Modified = true;
  return true;
}

}  // namespace pelmar
