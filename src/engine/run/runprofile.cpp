#include "engine/run/runprofile.h"

#include <QLocale>

#include "log/logdelivery.h"
#include "engine/reports/summarytable.h"
#include "engine/run/executerun.h"
#include "engine/run/run.h"
#include "engine/reports/showreport.h"
#include "platform/clock.h"
#include "platform/filetime.h"
#include "platform/process.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {
namespace {

// The five run lists live from before the run driver to the end of the wrapper, whatever way
// it is left; they are emptied last created first.
class cRunListsScope {
 public:
  explicit cRunListsScope(cParameters &p) : m_p(p) { Clear(); }
  ~cRunListsScope() { Clear(); }

 private:
  void Clear() {
    m_p.PropertyFolders.Clear();
    m_p.LeafDestFolders.Clear();
    m_p.LeafFolders.Clear();
    m_p.DestFolders.Clear();
    m_p.SrcFolders.Clear();
  }
  cParameters &m_p;
};

void Wait(cRunUi &ui, std::int32_t seconds) {
  for (std::int32_t second = 0; second < seconds; ++second) {
    ui.Sleep(1000);
    ui.ProcessMessages();
  }
}

void RunCommand(cRun &run, cProcessStarter &processes, const QString &command) {
  const QString expanded = ExpandVariables(command, run.P);
  const QStringList parts = SplitCommandLine(expanded);
  if (!parts.isEmpty() && !processes.StartDetached(parts.first(), parts.mid(1))) return;
  // The text may name a document rather than a program; its failure is ignored too.
  if (!expanded.trimmed().isEmpty()) processes.OpenWithDefaultHandler(expanded);
}

// A run event: the message window when switched on, then the sound.
void RunEvent(cRun &run, eRunEvent event, bool message, bool centered, const QString &messageFile, bool sound, bool beep,
              const QString &soundFile) {
  const cParameters &p = run.P;
  if (message) run.Ui.EventMessage(event, ExpandVariables(messageFile, p), centered);
  PlayReportSound(run.Ui, sound, beep, soundFile, p.SyncSounds,
                  [&p](const QString &text) { return ExpandVariables(text, p); });
  run.Ui.ProcessMessages();
}

// Step 10: the summary, when the setting asks for it; returns the result after it.
std::uint8_t Summary(cRun &run, std::uint8_t result) {
  const std::int32_t when = run.P.ShowSummary;
  if (!(when == 0 || (when == 1 && result == kRunErrors))) return result;
  run.Ui.SetTrayCancelEnabled(false);
  const bool countAsSuccess = run.Ui.ShowSummary(SummaryRows(run), run.ErrorCount != 0);
  run.Ui.SetTrayCancelEnabled(true);
  // The box is offered only after errors; an answer without the box changes nothing.
  if (countAsSuccess && run.ErrorCount != 0) return kRunSuccess;
  return result;
}

}  // namespace

void RunCommands(cRun &run, cProcessStarter &processes, const TMyTntStringList &commands) {
  for (int index = 0; index < commands.Count(); ++index) {
    if (commands.Strings(index).isEmpty())
      Wait(run.Ui, commands.Objects(index));
    else
      RunCommand(run, processes, commands.Strings(index));
    run.Ui.ProcessMessages();
  }
}

QStringList SummaryRows(const cRun &run) {
  const QLocale &locale = run.P.Locale;
  QStringList rows;
  for (const cSummaryRow &row : SummaryTable(run)) rows << row.Label + QStringLiteral(": ") + locale.toString(qint64(row.Count));
  return rows;
}

std::uint8_t RunProfile(cRun &run, cRunServices &services, std::uint8_t ContinueCondition, std::uint8_t StartKind,
                        bool AskSave) {
  cParameters &p = run.P;
  run.Ui.ReleaseEventWindows();
  run.Ui.ProcessMessages();
  ++p.UseCount;
  cRunListsScope runLists(p);
  const QDateTime now = run.Clock.Now();
  // The local date and time as they are, not converted to UTC.
  const std::uint64_t startTime = FileTimeFromFields(now.date(), now.time());

  RunEvent(run, eRunEvent::Started, p.Event1Message, p.Event1Centered, p.Event1File2, p.Event1Sound, p.Event1Beep, p.Event1File1);
  RunCommands(run, services.Processes, p.BeforeCommands);
  std::uint8_t result = ExecuteRun(run, ContinueCondition, StartKind, AskSave);
  RunCommands(run, services.Processes, p.AfterCommands);
  RunEvent(run, eRunEvent::Finished, p.Event2Message, p.Event2Centered, p.Event2File2, p.Event2Sound, p.Event2Beep, p.Event2File1);

  result = Summary(run, result);
  if (result == kRunSuccess) {
    p.LastSuccessfulRun = startTime;
    if (!p.Untitled) WriteLastSuccessfulRun(p, p.ProfileFileName);
  }
  if (p.LogParameters.Active) {
    run.Ui.SetTrayCancelEnabled(false);
    DeliverRunLog(run, result);
    run.Ui.SetTrayCancelEnabled(true);
  }
  return result;
}

}  // namespace pelmar
