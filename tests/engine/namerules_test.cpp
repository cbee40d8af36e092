/*
 * Table-driven tests of the name checks: each test hands ExpectRule one check and a list of texts
 * with the verdict it must give, and ExpectRule runs the check on every text. The rows pin edge
 * cases for drive, directory, search-directory, file, archive and server names, such as trailing
 * or doubled slashes, dot segments, forbidden characters and case. The boolean passed as second
 * argument to each check is fixed per test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/search/namerules.h"

namespace pelmar {
namespace {

// One row: an input text in UTF-8 and whether the check must accept it.
struct NameCase {
  const char *text;
  bool valid;
};

// Uses EXPECT rather than ASSERT, so every row runs even after a mismatch; the message names the
// rule and the text, which is how a failing row is found in a long list.
void ExpectRule(const char *rule, const std::function<bool(const QString &)> &check,
                std::initializer_list<NameCase> cases) {
  for (const NameCase &c : cases) EXPECT_EQ(check(QString::fromUtf8(c.text)), c.valid) << rule << ": " << c.text;
}

TEST(NameRulesTest, DriveNames) {
  ExpectRule("drive", [](const QString &t) { return IsValidDriveName(t, true); },
             {{"/", true},
              {"/media/anna/USB", true},
              {"/mnt/c:", true},
              {"/media/anna/USB/", false},
              {"", false},
              {"media/anna", false},
              {"C:", false},
              {"//server/share", false},
              {"/media//USB", false},
              {"/media/../etc", false},
              {"/media/./USB", false},
              {"/media/a*b", false},
              {"/media/a\"b", false},
              {"/media/a|b", false}});
}

TEST(NameRulesTest, DirectoryNames) {
  ExpectRule("directory", [](const QString &t) { return IsValidDirectoryName(t, true); },
             {{"/", true},
              {"/Data/", true},
              {"/Data/Backup: 2026/", true},
              {"/Data", false},
              {"Data/", false},
              {"//Data/", false},
              {"/Data//Sub/", false},
              {"/../", false},
              {"/Data/../../", false},
              {"", false},
              {"/Da?ta/", false},
              {"/Da>ta/", false}});
}

TEST(NameRulesTest, SearchDirectoriesThatLeaveTheirDrive) {
  ExpectRule("stays on its drive", [](const QString &t) { return !LeavesItsDrive(t); },
             {{"/Data/*", true},
              {"/", true},
              {"/Data/..old/*", true},
              {"/Data/.../", true},
              {"/Data/*..", true},
              {"/../", false},
              {"/..", false},
              {"/Data/../../*", false},
              {"../Data/", false}});
}

TEST(NameRulesTest, FileAndArchiveNames) {
  ExpectRule("file", [](const QString &t) { return IsValidFileName(t, true); },
             {{"report.odt", true},
              {"a:b", true},
              {"back\\slash", true},
              {".", false},
              {"..", false},
              {"", false},
              {"a/b", false},
              {"a*b", false}});
  // The extension is matched without case ("Backup.ZIP" passes), a trailing space fails, a bare
  // ".zip" is accepted and a separator in the name fails.
  ExpectRule("archive", [](const QString &t) { return IsValidArchiveName(t, false); },
             {{"Backup.ZIP", true},
              {"Backup.zip", true},
              {"Backup.zip ", false},
              {"Backup", false},
              {"Backup.tar", false},
              {".zip", true},
              {"a/b.zip", false}});
}

// A dotted IPv4 address passes even though a label starting with a digit ("1example.com") fails; a
// scheme, an empty label, a trailing dot, an underscore and a path all fail.
TEST(NameRulesTest, ServerNames) {
  ExpectRule("server", [](const QString &t) { return CheckServerName(t, false); },
             {{"ftp.example.com", true},
              {"FTP.Example.COM", true},
              {"192.168.1.20", true},
              {"host-1.example", true},
              {"", false},
              {"ftp://example.com", false},
              {"example..com", false},
              {"example.com.", false},
              {"1example.com", false},
              {"my_host", false},
              {"example.com/dir", false}});
}

}  // namespace
}  // namespace pelmar
