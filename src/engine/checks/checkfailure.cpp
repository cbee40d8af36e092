#include "engine/checks/checkfailure.h"

#include "drives/driveservices.h"
#include "engine/run/run.h"
#include "engine/search/searchreport.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {

cDriveServices &RunDrives(cRun &run) { return run.Drives ? *run.Drives : SystemDriveServices(); }

void CheckLog(cRun &run, QStringView key, const QString &a1, std::uint32_t code, const QStringList &more) {
  SearchLog(run, key, a1, code, more);
}

int CheckReport(cRun &run, eReportKey key, const cReportArg &a1, const cReportArg &a2, std::uint32_t code) {
  return SearchReport(run, key, a1, a2, code);
}

void FailCheck(cRun &run, eReportKey key, const QStringList &logValues, const cReportArg &a1, const cReportArg &a2,
               std::uint32_t code) {
  const QString name = QString::fromLatin1(ReportRow(key).Name);
  CheckLog(run, name, logValues.value(0), code, logValues.mid(1));
  CheckReport(run, key, a1, a2, code);
  run.CountError();
  run.CancelRun = true;
}

QString ExpandForRun(const cRun &run, const QString &text) { return ExpandVariables(text, run.P); }

bool IsFtpDestination(const cParameters &p) { return p.DestType == kDestFtp; }
bool IsDirectoryDestination(const cParameters &p) { return p.DestType == kDestDirectory; }

}  // namespace pelmar
