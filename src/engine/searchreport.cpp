#include "engine/searchreport.h"

#include "engine/run.h"
#include "settings/parameters.h"

namespace pelmar {

void SearchLog(cRun &run, QStringView key, const QString &a1, std::uint32_t code,
               std::initializer_list<QString> more) {
  (void)run;
  (void)key;
  (void)a1;
  (void)code;
  (void)more;
}

int SearchReport(cRun &run, eReportKey key, const cReportArg &a1, const cReportArg &a2, std::uint32_t code) {
  const cParameters &p = run.P;
  cReportContext context{run.Ui, {}, {}, nullptr, run.Log != nullptr};
  context.Settings.Groups = {{{p.Problem1Message, p.Problem1Sound, p.Problem1Beep, p.Problem1File},
                              {p.Problem2Message, p.Problem2Sound, p.Problem2Beep, p.Problem2File},
                              {p.Problem3Message, p.Problem3Sound, p.Problem3Beep, p.Problem3File},
                              {p.Problem4Message, p.Problem4Sound, p.Problem4Beep, p.Problem4File}}};
  context.Settings.SyncSounds = p.SyncSounds;
  context.Settings.ProfileFileName = p.ProfileFileName;
  return ShowReport(context, key, a1, a2, {}, code);
}

}  // namespace pelmar
