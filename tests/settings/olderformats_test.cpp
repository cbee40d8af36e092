/*
 * Tests reading profile (.pel) and batch (.pbf) files of older formats through ReadFile into
 * cParameters, with a fixed clock so that values meaning today are predictable. Golden fixtures in
 * the test data folder are compared setting by setting, through the setting registry, against JSON
 * files that name the expected values. Any setting they do not name must equal its default.
 * Further tests cover short hand-written files and the splitting of batch entry paths. They also
 * check that saving a converted file writes the current format, clears Converted and reads back
 * the same.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include "platform/clock.h"
#include "settings/olderformats.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"
#include "settings/settingsfile.h"
#include "settings/textcodec.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// The fixed instant every cParameters here reads from its clock; settings that default to today
// are compared against its day number.
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 0), QTimeZone::utc());

QString Data(const QString &name) {
  // PELMAR_TEST_DATA must expand to a string literal, since it is joined to the folder name by
  // literal concatenation.
  return QStringLiteral(PELMAR_TEST_DATA "/olderformats/") + name;
}

QJsonObject Expected(const QString &fixture) {
  // A missing expected file flags a failure but still returns an empty object, so the later checks
  // then compare against the defaults.
  QFile f(Data(fixture + QStringLiteral(".expected.json")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fixture.toStdString();
  return QJsonDocument::fromJson(f.readAll()).object();
}

QJsonValue Json(const QVariant &value) { return QJsonValue::fromVariant(value); }

// The compact JSON text of a value, for readable failures.
std::string Text(const QJsonValue &value) {
  // Wrapping in an array lets scalars be serialized, since QJsonDocument holds only an array or an
  // object.
  return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

class OlderFormatsTest : public ::testing::Test {
 protected:
  OlderFormatsTest() : m_clock(kNow) {}
  std::unique_ptr<cParameters> Make() {
    auto p = std::make_unique<cParameters>();
    // Every object made here shares the test's fixed clock.
    p->Clock = &m_clock;
    return p;
  }
  // Reads `lines` written as a UTF-16 file named `name`.
  std::unique_ptr<cParameters> ReadLines(const QStringList &lines, const QString &name, bool *ok = nullptr) {
    const QString path = m_dir.file(name);
    // WriteTextFile is expected to return false on success. The object is returned even when
    // ReadFile failed, and the read result reaches ok only when a pointer is given.
    EXPECT_FALSE(WriteTextFile(path, lines, eFileMode::Private));
    auto p = Make();
    const bool read = ReadFile(*p, path, nullptr);
    if (ok) *ok = read;
    return p;
  }

  cFixedClock m_clock;
  test::cTestDir m_dir;
};

// Every fixture, in both encodings, yields exactly the settings of its expected file: the
// settings listed there, and the defaults for every other one.
TEST_F(OlderFormatsTest, GoldenFixturesYieldTheirSettings) {
  const char *fixtures[] = {"profile50", "profile300", "profileoldest", "batch50", "batch300"};
  for (const char *fixture : fixtures) {
    const QJsonObject expected = Expected(QString::fromLatin1(fixture));
    // The kind field decides between batch and profile: it picks the file extension, the defaults
    // and which registry group is compared.
    const bool batch = expected.value(QStringLiteral("kind")).toInt() == kFileBatch;
    const QJsonObject settings = expected.value(QStringLiteral("settings")).toObject();
    for (const char *encoding : {".utf16", ".cp1252"}) {
      const QString file = QString::fromLatin1(fixture) + QString::fromLatin1(encoding) +
                           (batch ? QStringLiteral(".pbf") : QStringLiteral(".pel"));
      SCOPED_TRACE(file.toStdString());
      auto p = Make();
      cError failure;
      ASSERT_TRUE(ReadFile(*p, Data(file), &failure)) << failure.code << " " << failure.detail.toStdString();
      EXPECT_EQ(p->FileKind, batch ? kFileBatch : kFileProfile);
      EXPECT_TRUE(p->Converted);
      EXPECT_FALSE(p->Modified);
      auto defaults = Make();
      if (batch) defaults->SetBatchDefaults(); else defaults->SetProfileDefaults();
      for (const cSettingInfo &info : SettingRegistry()) {
        if ((info.Group == eSettingGroup::Batch) != batch) continue;
        // A setting missing from the JSON must equal its default. The string "today" stands for
        // the day number of kNow, so fixtures need not change with the clock.
        QJsonValue want = settings.contains(info.Name) ? settings.value(info.Name)
                                                       : Json(SettingValue(*defaults, info));
        if (want == QJsonValue(QStringLiteral("today"))) want = DayNumber(kNow.date());
        EXPECT_EQ(Text(Json(SettingValue(*p, info))), Text(want)) << info.Name.toStdString();
      }
      // The reverse check: every name in the fixture must be a known setting, so a misspelled key
      // cannot pass by being compared against nothing. Profile fixtures may also name settings
      // found through FindProfileSetting.
      for (const QString &name : settings.keys())
        EXPECT_TRUE(FindSetting(name, batch ? eSettingGroup::Batch : eSettingGroup::Profile) ||
                    (!batch && FindProfileSetting(name)))
            << "unknown setting in the fixture: " << name.toStdString();
      if (!batch) continue;
      const cBatchProfiles &profiles = p->BatchParameters.Profiles;
      QJsonArray entries;
      for (int i = 0; i < profiles.Count(); ++i)
        entries.append(QJsonArray{profiles.Drives[i], profiles.Directories[i], profiles.FileNames[i],
                                  profiles.FileNames.Objects(i)});
      EXPECT_EQ(Text(entries), Text(expected.value(QStringLiteral("profiles"))));
    }
  }
}

TEST_F(OlderFormatsTest, EdgeCasesOfTheOlderProfiles) {
  // A 3.00 profile takes its source drive from the first search directory.
  auto p = ReadLines({"Pelmar 3.00 Workfile", "Search directories:", "2", "c:\\data\\", "e:\\more\\",
                      "Exclude directories:", "1", "c:\\data\\old\\"},
                     QStringLiteral("three.pel"));
  // The drive letter is uppercased. Both search directories lose their drive and take forward
  // slashes, even the one on another drive, and the exclude directory is treated the same way.
  EXPECT_EQ(p->SrcDrive, QStringLiteral("C:"));
  EXPECT_EQ(p->SearchDirectories.ToStringList(), (QStringList{"/data/", "/more/"}));
  EXPECT_EQ(p->ExcludeDirectories.ToStringList(), QStringList{"/data/old/"});

  // The oldest format: 32767 days means no age limit; any other number limits to that many days.
  struct cAge {
    const char *age;
    std::uint8_t mode;
    std::int32_t relative;
  } const ages[] = {{"32767", 0, 0}, {"7", 1, 7}};
  for (const cAge &age : ages) {
    // Only the sixth line, the age, varies here. AbsoluteAge is the clock's day in both cases.
    auto oldest = ReadLines({"0", "0", "1", "0", "0", QString::fromLatin1(age.age)}, QStringLiteral("old.pel"));
    EXPECT_EQ(oldest->AgeMode, age.mode) << age.age;
    EXPECT_EQ(oldest->RelativeAge, age.relative) << age.age;
    EXPECT_EQ(oldest->AbsoluteAge, DayNumber(kNow.date()));
  }

  // A profile that ends early keeps the defaults for the rest, and its markers are consumed
  // whether they match or not: a 4.20 block without the 4.03 block before it is not read.
  auto early = ReadLines({"Pelmar 4.2 Profile", "D:"}, QStringLiteral("early.pel"));
  // Only the drive line follows the header, so TouchSrc keeps its default of true.
  EXPECT_EQ(early->SrcDrive, QStringLiteral("D:"));
  EXPECT_TRUE(early->TouchSrc);
  EXPECT_TRUE(early->Converted);
}

TEST_F(OlderFormatsTest, BatchWithoutConditionsAlwaysContinuesAndPathsSplit) {
  // Two entries are followed by eight zero lines and a 4.03 block whose single value ends up as
  // TrayIcon true. Neither entry gets a nonzero object.
  auto p = ReadLines({"Pelmar 4.00 Batch File", "2", "C:\\A\\B\\One.pel", "Two.pel", "0", "0", "0", "0",
                      "0", "0", "0", "0", "Pelmar 4.03 Extra Data", "1"},
                     QStringLiteral("four.pbf"));
  ASSERT_EQ(p->BatchParameters.Profiles.Count(), 2);
  EXPECT_EQ(p->BatchParameters.Profiles.FileNames.Objects(0), 0);
  EXPECT_EQ(p->BatchParameters.Profiles.FileNames.Objects(1), 0);
  EXPECT_TRUE(p->BatchParameters.TrayIcon);

  struct cSplit {
    const char *path, *drive, *directory, *name;
  } const splits[] = {
      {"C:\\Data\\Daily.pel", "C:", "/Data/", "Daily.pel"},
      {"\\\\srv\\share\\x\\y.pel", "\\\\srv\\share", "/x/", "y.pel"},
      {"\\\\srv\\share", "\\\\srv\\share", "", ""},
      {"Daily.pel", "", "", "Daily.pel"},
      {"\\Dir\\Daily.pel", "", "/Dir/", "Daily.pel"},
  };
  for (const cSplit &s : splits) {
    QString drive, directory, name;
    SplitOlderProfilePath(QString::fromLatin1(s.path), drive, directory, name);
    EXPECT_EQ(drive, QString::fromLatin1(s.drive)) << s.path;
    EXPECT_EQ(directory, QString::fromLatin1(s.directory)) << s.path;
    EXPECT_EQ(name, QString::fromLatin1(s.name)) << s.path;
  }
}

// An older profile is saved in the current format, reads back the same, and its last
// successful run comes from the options file like any profile's.
TEST_F(OlderFormatsTest, ConvertedFilesAreWrittenInTheCurrentFormat) {
  auto p = Make();
  p->OptionsFile = m_dir.file(QStringLiteral("Pelmar6.ini"));
  // The value is stored under the bare file name, yet ReadFile of the full fixture path still
  // finds it, because an entry under the name alone serves any path with that name. Zeroing it
  // first proves it came from the options file.
  p->LastSuccessfulRun = 0x01DC000012345678ULL;
  ASSERT_FALSE(WriteLastSuccessfulRun(*p, QStringLiteral("profile50.utf16.pel")));
  p->LastSuccessfulRun = 0;
  ASSERT_TRUE(ReadFile(*p, Data(QStringLiteral("profile50.utf16.pel")), nullptr));
  EXPECT_EQ(p->LastSuccessfulRun, 0x01DC000012345678ULL);
  const QString saved = m_dir.file(QStringLiteral("saved.pel"));
  ASSERT_TRUE(WriteFile(*p, saved, nullptr));
  // Writing clears Converted, and the saved file starts with the current header.
  EXPECT_FALSE(p->Converted);
  EXPECT_EQ(ReadTextFile(saved).valueOr({}).value(0), QStringLiteral("Pelmar 6 Profile"));
  auto again = Make();
  ASSERT_TRUE(ReadFile(*again, saved, nullptr));
  EXPECT_FALSE(again->Converted);
  // Every non-batch setting must survive the write and second read unchanged.
  for (const cSettingInfo &info : SettingRegistry()) {
    if (info.Group == eSettingGroup::Batch) continue;
    EXPECT_EQ(SettingValue(*again, info), SettingValue(*p, info)) << info.Name.toStdString();
  }
}

}  // namespace
}  // namespace pelmar
