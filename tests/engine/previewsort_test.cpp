// The preview's re-sort must give exactly the order of the run's own sort, for every key, both
// directions and several locales, over names that trip collators: case, digits, accents,
// empty names and extensions, folders that differ only in case or accents.
#include <gtest/gtest.h>

#include <QLocale>

#include "engine/preview/previewsort.h"
#include "engine/search/sortgroup.h"

namespace pelmar {
namespace {

struct cNameCase {
  const char *Name;
  const char *Extension;
  int Folder;
};

// Several entries share a full name in different folders, or differ only in case, so that
// every tie-break of the order is reached.
const cNameCase kNames[] = {
    {"file10", ".txt", 0},  {"file9", ".txt", 0},   {"File9", ".TXT", 1},  {"file09", ".txt", 2},
    {"Zebra", ".doc", 0},   {"zebra", ".doc", 1},   {"zebra", ".Doc", 3},  {"éclair", ".txt", 0},
    {"eclair", ".txt", 1},  {"Eclair", ".txt", 2},  {"ëclair", "", 3},     {"", ".profile", 0},
    {"", ".Profile", 1},    {"README", "", 0},      {"readme", "", 4},     {"a b", ".txt", 0},
    {"a_b", ".txt", 1},     {"a-b", ".txt", 2},     {"ab", ".txt", 3},     {"Ärger", ".pdf", 0},
    {"arger", ".pdf", 1},   {"Øre", ".pdf", 2},     {"ore", ".pdf", 3},    {"straße", ".md", 0},
    {"strasse", ".md", 1},  {"日本", ".txt", 4},    {"Ω", ".txt", 0},      {"ω", ".txt", 1},
    {"x", ".tar.gz", 2},    {"x.tar", ".gz", 3},    {"100", "", 0},        {"20", "", 1},
    {"file10", ".txt", 5},  {"orphan", ".txt", 9},  {"orphan", ".txt", -1},
};

const char *const kFolders[] = {"/data/", "/Data/", "/dáta/", "/data/sub/", "/data/Sub/", "/daTa/sub/é/"};

cCandidateList Candidates() {
  cCandidateList list;
  std::uint64_t step = 0;
  for (const cNameCase &n : kNames) {
    cCandidate c;
    c.setName(QString::fromUtf8(n.Name), QString::fromUtf8(n.Extension));
    c.FolderIndex = n.Folder;
    // Sizes and stamps repeat, so that the secondary keys decide among equal primaries.
    // The extremes of both keys too: a negative size, a stamp above 2^63.
    c.SrcInfo.Size = step % 5 == 4 ? -1 : std::int64_t(step % 4) * 100;
    c.SrcInfo.WriteTime = step % 7 == 6 ? 0xF000000000000000ULL : 133000000000000000ULL + (step % 3) * 10000000ULL;
    const std::uint16_t categories[] = {kForward, kSkip, kDelete, kBackward};
    c.Flags = std::uint16_t(categories[step % 4] | kCopyContent);
    list.push_back(c);
    ++step;
  }
  return list;
}

QStringList Keys(const cCandidateList &list) {
  QStringList keys;
  for (const cCandidate &c : list) keys << QString::number(c.FolderIndex) + u'|' + c.fileName();
  return keys;
}

TEST(PreviewSortTest, GivesTheRunsOrderForEveryKeyDirectionAndLocale) {
  QStringList folders;
  for (const char *f : kFolders) folders << QString::fromUtf8(f);
  const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                             QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Swedish, QLocale::Sweden)};
  for (const QLocale &locale : locales) {
    for (int mode = kSortPath; mode <= kSortCategory; ++mode) {
      for (const bool reverse : {false, true}) {
        SCOPED_TRACE(locale.name().toStdString() + " mode " + std::to_string(mode) + (reverse ? " reversed" : ""));
        // Both sorts start from the same shuffled order, so that neither starts out sorted.
        cCandidateList expected = Candidates();
        std::reverse(expected.begin(), expected.end());
        cCandidateList actual = expected;
        SortCandidates(expected, folders, mode, reverse, locale);
        ResortCandidates(actual, folders, mode, reverse, locale);
        EXPECT_EQ(Keys(actual), Keys(expected));
      }
    }
  }
}

TEST(PreviewSortTest, KeepsCaseVariantsTogetherAndDigitsAsText) {
  // The order itself, in the C locale the tests run under: case is ignored, digits compare as
  // characters ("file10" before "file9"), and an empty name comes first.
  cCandidateList list;
  for (const char *name : {"file9", "File10", "", "FILE1"}) {
    cCandidate c;
    c.setName(QString::fromUtf8(name), QStringLiteral(".txt"));
    list.push_back(c);
  }
  ResortCandidates(list, {}, kSortName, false, QLocale::c());
  QStringList names;
  for (const cCandidate &c : list) names << c.Name();
  EXPECT_EQ(names, (QStringList{QString(), QStringLiteral("FILE1"), QStringLiteral("File10"), QStringLiteral("file9")}));
}

}  // namespace
}  // namespace pelmar
