// A saved profile of defaults in a temporary folder, with a fixed clock and the C locale, for
// the tests of the settings dialogs: they edit `p`, save, and compare the file's bytes.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "support/tempdir.h"
#include "uiapp.h"

namespace pelmar::test {

inline QByteArray Bytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct cSampleProfile {
  cTestDir dir;
  cFixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(9, 0))};
  cParameters p;
  QString path = dir.file(QStringLiteral("sample.pel"));

  // `fill` adds what a test needs to the defaults before the file is written and read back.
  template <typename Fill>
  explicit cSampleProfile(Fill fill) {
    UiApp();
    p.Clock = &clock;
    p.Locale = QLocale::c();
    p.OptionsFile = dir.file(QStringLiteral("Pelmar6.ini"));
    p.SetProfileDefaults();
    fill(p);
    EXPECT_TRUE(WriteFile(p, path));
    EXPECT_TRUE(ReadFile(p, path));
  }
  cSampleProfile() : cSampleProfile([](cParameters &) {}) {}
};

}  // namespace pelmar::test
