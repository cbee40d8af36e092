// The log delivery after a run: the log shown, mailed and printed as the log settings ask for
// the run's result.
//
// A failed mail or print is not only shown (the timed message window, which nobody sees in an
// unattended run; the console prints it) but also written into the log: the lines are appended
// after the END line of the run, so they stay with that run when the log is cut (a cut keeps
// whole runs from their BEGIN line on) and the viewer's error search finds them:
//   "ERROR sending the log by e-mail to Name <address>:"   or   "ERROR printing the log on Printer:"
//   "  ! " + the failure's text (one line per line of the text)
// The run's result and counters are not changed.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "log/loghost.h"
#include "platform/result.h"

namespace pelmar {

struct cLogParameters;

struct cLogDeliveryChoice {
  bool Viewer = false;
  bool Email = false;
  bool Printer = false;
};

// Which actions apply: Viewer2, Email2, Printer2 after a run with errors (result 2), otherwise
// (success and cancelled runs) Viewer1, Email1, Printer1. Nothing when the log is not active.
cLogDeliveryChoice ChooseLogDelivery(const cLogParameters &log, std::uint8_t result);

// The lines written into the log for a failed delivery: `heading` and the failure's lines,
// each after "  ! ".
QStringList DeliveryFailureLines(const QString &heading, const QString &failure);

// Appends `lines` to the end of an existing log in the log's own encoding (UTF-16LE when it
// begins with FF FE, UTF-8 otherwise), each ending with CR LF. A missing log is not created
// (error 2, file not found).
cError AppendToLogFile(const QString &logFile, const QStringList &lines);

// What a mail waits for at most; tests shorten them.
struct cLogMailTimeouts {
  int ConnectSeconds = 30;
  int ResponseSeconds = 60;
};

// The delivery of the finished log of the run `host` (its CurrentLogFile) for `result`: the
// selected actions in the order viewer, e-mail, printer. Without a presenter (the console) the
// viewer and the printer are skipped with one line of notice. Failures go to the host's
// DeliveryFailed and are appended to the log (see above). While the log is mailed or printed,
// ShowExtra is off and the host is told through DeliveryBusy; both are undone afterwards, also
// after a failure.
void DeliverRunLog(cLogDeliveryHost &host, std::uint8_t result, const cLogMailTimeouts &timeouts = {});

}  // namespace pelmar
