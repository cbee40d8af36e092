// What the log writer (cLog) and the log delivery (DeliverRunLog) ask of the run they serve. The
// run implements both interfaces (engine/run/run.h), so the log never includes the engine: it
// gets the settings, the clock, the texts and figures it writes, and hands its questions and
// failures back to the run, which asks the user and decides.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

#include "log/summaryrow.h"

namespace pelmar {

class cParameters;
class cLogPresenter;

// The pairs the search went through, for NOFILESFOUND.
struct cSearchFigures {
  std::int64_t DirPairs = 0;
  std::int64_t FilePairs = 0;
};

class cLogHost {
 public:
  virtual ~cLogHost() = default;
  // The run's settings: the log settings, the locale, the profile's names, the sort order.
  // The log writes LogParameters.CurrentLogFile; the delivery turns ShowExtra off meanwhile.
  virtual cParameters &LogSettings() = 0;
  // The run's clock.
  virtual QDateTime LogNow() const = 0;
  // The description of an error code, with the run's recorded texts for its own codes.
  virtual QString LogErrorText(std::uint32_t code) const = 0;
  virtual cSearchFigures LogSearchFigures() const = 0;
  // The rows of the SUMMARY entry.
  virtual cSummaryTable LogSummary() const = 0;
  // The log cannot be opened: no name (`name` empty) or the failure `code` for `name`. The
  // run asks whether to go on without a log; declining cancels the run.
  virtual void LogUnavailable(const QString &name, std::uint32_t code) = 0;
  // Cutting old runs off the log failed at `step` with `code`; the run reports it.
  virtual void LogCutFailed(std::int32_t step, std::uint32_t code) = 0;
};

class cLogDeliveryHost {
 public:
  virtual ~cLogDeliveryHost() = default;
  // The same settings as cLogHost::LogSettings.
  virtual cParameters &LogSettings() = 0;
  // The desktop's viewer and printer; null in the console.
  virtual cLogPresenter *DeliveryPresenter() = 0;
  // A private folder (mode 0700) for the mail's copies; empty when there is none.
  virtual QString MailWorkFolder() = 0;
  // The front end's window is closed to input while `busy`.
  virtual void DeliveryBusy(bool busy) = 0;
  // Shows `text` in the information window; an empty text closes it.
  virtual void DeliveryInfo(const QString &text) = 0;
  // Lets pending window messages run while a mail waits.
  virtual void DeliveryIdle() = 0;
  // A line of notice for the user.
  virtual void DeliveryNotice(const QString &text) = 0;
  // A failed mail or printout: `what` failed for `file` with the text `failure`.
  virtual void DeliveryFailed(const QString &what, const QString &file, const QString &failure) = 0;
};

}  // namespace pelmar
