// The run as the host of its log writer and log delivery (log/loghost.h).
#include "engine/reports/showreport.h"
#include "engine/reports/summarytable.h"
#include "engine/run/run.h"
#include "platform/clock.h"
#include "platform/tempdir.h"
#include "settings/parameters.h"

namespace pelmar {

// Entries take their time from the run's clock, so a test clock controls the log's stamps.
QDateTime cRun::LogNow() const { return Clock.Now(); }

// The descriptions use the texts recorded in ErrorTexts just before a code was reported.
QString cRun::LogErrorText(std::uint32_t code) const { return ErrorDescription(code, ErrorTexts); }

// Only the directory-pair and file-pair counters feed the search figures.
cSearchFigures cRun::LogSearchFigures() const { return {Counters.DirPairsSearched, Counters.FilePairsExamined}; }

cSummaryTable cRun::LogSummary() const { return SummaryTable(*this); }

void cRun::LogUnavailable(const QString &name, std::uint32_t code) {
  // An empty name selects NOLOGSPECIFIED; otherwise LOGUNAVAILABLE carries the name and the code.
  const int answer = name.isEmpty() ? ShowReport(RunReportContext(*this), eReportKey::NOLOGSPECIFIED)
                                    : ShowReport(RunReportContext(*this), eReportKey::LOGUNAVAILABLE, name, {}, {}, code);
  if (answer == kAnswerNo) CancelRun = true;
}

void cRun::LogCutFailed(std::int32_t step, std::uint32_t code) {
  ShowReport(RunReportContext(*this), eReportKey::LOGCUTFAILED, step, {}, {}, code);
}

cLogPresenter *cRun::DeliveryPresenter() { return Ui.LogPresenter(); }

QString cRun::MailWorkFolder() {
  // The instance's directory is preferred; without TempDirs, or when it fails, the system
  // temporary root is prepared instead.
  if (TempDirs) {
    cResult<QString> dir = TempDirs->GetInstanceTempDir(true);
    if (dir.ok()) return dir.value();
  }
  cResult<QString> root = PrepareTempRoot(SystemTempFolder(Env));
  // An empty string results when both directories fail.
  return root.ok() ? root.value() : QString();
}

void cRun::DeliveryBusy(bool busy) { Ui.LogDeliveryBusy(busy); }

void cRun::DeliveryInfo(const QString &text) {
  // An empty text closes the info window; any other text opens it.
  if (text.isEmpty())
    Ui.InfoClose();
  else
    Ui.InfoOpen(text, false);
}

void cRun::DeliveryIdle() { Ui.ProcessMessages(); }

void cRun::DeliveryNotice(const QString &text) { Ui.Notice(text); }

void cRun::DeliveryFailed(const QString &what, const QString &file, const QString &failure) {
  cTimedErrorRequest request;
  // The caption is derived from the profile's file name.
  request.caption = ProfileCaption(P.ProfileFileName);
  request.what = what;
  request.file = file;
  request.failure = failure;
  Ui.TimedError(request);
}

}  // namespace pelmar
