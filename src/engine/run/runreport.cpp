#include "engine/run/runreport.h"

#include <QElapsedTimer>
#include <QLocale>
#include <array>

#include "engine/run/candidate.h"
#include "engine/run/run.h"
#include "log/log.h"
#include "platform/filestamps.h"
#include "platform/filetime.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {

int RunReport(cRun &run, eReportKey key, const cReportArg &a1, const cReportArg &a2,
              const cReportArg &a3, std::uint32_t code) {
  return ShowReport(RunReportContext(run), key, a1, a2, a3, code);
}

void RunLog(cRun &run, QStringView key, const QString &a1, std::uint32_t code, const QStringList &more) {
  if (run.Log) run.Log->WriteEntry(key, a1, code, more);
}

void RunLogFiles(cRun &run, QStringView key, const cLogFileText &first, std::uint32_t code,
                 const cLogFileText &second) {
  if (run.Log) run.Log->WriteFileEntry(key, first, code, second);
}

namespace {

// The locale's short date text. The files of a run share few dates, and each text costs a query
// of the system's locale: the texts of the last few dates are kept, one slot per day number
// modulo the slots (the files of one folder often alternate between two or three days).
QString ShortDateText(const QLocale &locale, const QDate &date) {
  struct cSlot {
    QDate date;
    QString text;
  };
  constexpr std::size_t kSlots = 16;
  thread_local QLocale slotsLocale;
  thread_local std::array<cSlot, kSlots> slots;
  if (!(slotsLocale == locale)) {
    slots = {};
    slotsLocale = locale;
  }
  cSlot &slot = slots[std::size_t(date.toJulianDay()) % kSlots];
  if (slot.date != date || slot.text.isEmpty()) {
    slot.text = locale.toString(date, QLocale::ShortFormat);
    slot.date = date;
  }
  return slot.text;
}

}  // namespace

cLogFileText FileText(const cRun &run, const QString &path, const cFileInfo &info) {
  cLogFileText text;
  text.path = path;
  if (!info.exists()) return text;
  const QLocale &locale = run.P.Locale;
  const QDateTime stamp = FileTimeToFields(info.WriteTime);
  text.size = FormatWholeNumber(info.Size, locale);
  text.date = ShortDateText(locale, stamp.date());
  text.time = LongTimeText(locale, stamp.time());
  return text;
}

std::uint64_t RunWriteTime(const cRun &run, cDestination &tree, const cRelPath &file) {
  auto stamps = tree.ReadStamps(file);
  const std::uint64_t utc = stamps ? stamps->LastWrite : 0;
  if (utc == 0 || run.P.UseUTC) return utc;
  return FileTimeUtcToLocal(utc);
}

void PaceExtra(cRun &run, const QString &text) {
  if (!run.P.ShowExtra) return;
  run.Ui.InfoExtra(text);
  run.Ui.ProcessMessages();
  if (run.P.SlowDown > 0 && !run.Ui.ShiftHeld()) run.Ui.Sleep(run.P.SlowDown);
}

}  // namespace pelmar
