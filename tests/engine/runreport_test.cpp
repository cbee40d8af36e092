#include "engine/run/runreport.h"

#include <gtest/gtest.h>

#include "engine/run/run.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/filetime.h"
#include "settings/parameters.h"
#include "support/scriptedrunui.h"

namespace pelmar {
namespace {

// The date texts of a run's files come from a small store of recent dates: dates that share a
// slot, that alternate, and a change of locale must each still give the locale's own text.
TEST(FileText, GivesEachDateInTheRunsLocaleWhateverCameBefore) {
  cParameters p;
  test::cScriptedRunUi ui;
  cFixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
  cFixedEnvironment env;
  cRun run(p, ui, clock, env);
  const QDate first(2024, 2, 28);
  // Days 16 apart share a slot; the others alternate and cross a month and a leap day.
  const QDate dates[] = {first, first.addDays(16), first, first.addDays(1), first.addDays(2),
                         first.addDays(1), first.addDays(32), first.addDays(16), first};
  for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German),
                                QLocale(QLocale::English, QLocale::UnitedStates)}) {
    p.Locale = locale;
    for (const QDate &date : dates) {
      cFileInfo info;
      info.Size = 5;
      info.WriteTime = FileTimeFromFields(date, QTime(12, 0));
      ASSERT_TRUE(info.exists());
      EXPECT_EQ(FileText(run, QStringLiteral("/a"), info).date, locale.toString(date, QLocale::ShortFormat))
          << locale.name().toStdString() << " " << date.toString(Qt::ISODate).toStdString();
    }
  }
}

}  // namespace
}  // namespace pelmar
