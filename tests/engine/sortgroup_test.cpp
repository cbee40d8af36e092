/*
 * Checks how search candidates are sorted and grouped for display, using small fixed lists whose
 * expected order and group captions are written out. SortCandidates sorts a list in place by one
 * mode, optionally reversed, with a locale for collation. BuildGroups then cuts that already
 * sorted list into index ranges with captions. CountGroups fills in per-group action counts. The
 * path order is also checked against a plain reference comparison, both on awkward names and on
 * one large folder.
 */
#include "engine/search/sortgroup.h"

#include <gtest/gtest.h>

#include <QCollator>

#include "platform/filetime.h"

namespace pelmar {
namespace {

// English (United States) collates and formats numbers, so the expected captions use "1,000" and
// dates like "6/3/24".
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Each sort key can be set alone; the defaults give an empty, undated forward candidate.
cCandidate Make(std::int32_t folder, const char *name, const char *ext, std::int64_t size = 0,
                std::uint64_t date = 0, std::uint16_t action = kForward) {
  cCandidate c;
  c.FolderIndex = folder;
  c.setName(QString::fromUtf8(name), QString::fromUtf8(ext));
  c.SrcInfo.Size = size;  // the sort keys: the source's, as the search takes them for a copy forward
  c.SrcInfo.WriteTime = date;
  c.Flags = action;
  return c;
}

// Joins name and extension in list order, so an order can be compared as one string list.
QStringList Names(const cCandidateList &list) {
  QStringList out;
  for (const cCandidate &c : list) out << c.Name() + c.Extension();
  return out;
}

// Index order is not path order: index 1, "/Data/A/", sorts before index 0, "/Data/b/", because
// folders are collated without regard to case.
const QStringList kFolders{QStringLiteral("/Data/b/"), QStringLiteral("/Data/A/"), QStringLiteral("/Data/c/")};

// Three dates fall on Monday 2024-06-03 (day, day+10, day+20) and one on the Sunday before, so the
// date grouping gives two days; each candidate has its own action.
cCandidateList Sample() {
  const std::uint64_t day = FileTimeFromFields(QDate(2024, 6, 3));
  return {Make(0, "zeta", ".TXT", 5, day + 10, kSkip), Make(1, "Alpha", ".doc", 1234, day, kBackward),
          Make(2, "beta", ".txt", 0, day - 1, kForward), Make(1, "alpha", ".bin", 5, day + 20, kDelete)};
}

// From the expectations, size sorts largest first (1234, 5, 5, 0), date sorts newest first, and
// category runs Forward, Skip, Delete, Backward; reversing flips the whole order.
TEST(SortCandidates, EveryModeAndReverse) {
  struct Case {
    int mode;
    bool reverse;
    QStringList order;
  } cases[] = {
      {kSortPath, false, {"alpha.bin", "Alpha.doc", "zeta.TXT", "beta.txt"}},
      {kSortName, false, {"alpha.bin", "Alpha.doc", "beta.txt", "zeta.TXT"}},
      {kSortType, false, {"alpha.bin", "Alpha.doc", "beta.txt", "zeta.TXT"}},
      {kSortSize, false, {"Alpha.doc", "alpha.bin", "zeta.TXT", "beta.txt"}},
      {kSortDate, false, {"alpha.bin", "zeta.TXT", "Alpha.doc", "beta.txt"}},
      {kSortCategory, false, {"beta.txt", "zeta.TXT", "alpha.bin", "Alpha.doc"}},
      {kSortCategory, true, {"Alpha.doc", "alpha.bin", "zeta.TXT", "beta.txt"}},
      {kSortName, true, {"zeta.TXT", "beta.txt", "Alpha.doc", "alpha.bin"}},
  };
  for (const Case &c : cases) {
    // The sort works in place, so each case starts from a fresh copy of the sample.
    cCandidateList list = Sample();
    SortCandidates(list, kFolders, c.mode, c.reverse, kEnglish);
    EXPECT_EQ(Names(list), c.order) << "mode " << c.mode << " reverse " << c.reverse;
  }
}

// The path order, checked against the plain comparison it stands for: folder by the collator
// (folders that differ in case only are one), then full name by the collator. Names that trip
// collators, folders outside the list, and one folder too large for its names to be made at
// once.
TEST(SortCandidates, PathOrderIsTheCollatorsOrderOfFolderThenName) {
  // "/data/" and "/Data/" differ only in case and must sort as one folder; "/dáta/" differs by an
  // accent and "/data/sub/" by a suffix.
  const QStringList folders{QStringLiteral("/data/"), QStringLiteral("/Data/"), QStringLiteral("/dáta/"),
                            QStringLiteral("/data/sub/"), QStringLiteral("/b/")};
  const char *const names[] = {"file10", "file9", "File9.TXT", "éclair.txt", "Eclair.txt", "ëclair", ".profile",
                               "a b.txt", "a_b.txt", "Ärger.pdf", "straße.md", "strasse.md", "日本.txt", "Ω.txt",
                               "ω.txt", "x.tar.gz", "README", "readme", "100", "20"};
  cCandidateList sample;
  int step = 0;
  for (const char *name : names)
    for (const int folder : {-1, 0, 1, 2, 3, 4, 7}) {
      // Every third step is dropped, so which folders a name lands in shifts from name to name.
      if (++step % 3 == 0) continue;  // not every name in every folder
      const QString text = QString::fromUtf8(name);
      // The extension starts at the last dot: "x.tar.gz" splits into "x.tar" and ".gz", ".profile"
      // into an empty name and ".profile", and "README" has no extension.
      const qsizetype dot = text.lastIndexOf(u'.');
      sample.push_back(Make(folder, dot < 0 ? name : text.left(dot).toUtf8().constData(),
                            dot < 0 ? "" : text.mid(dot).toUtf8().constData()));
    }
  cCandidateList large;  // more candidates in one folder than are named at once
  // 7919 shares no factor with 70000, so (i * 7919) % 70000 gives each number from 0 to 69999
  // once, in a shuffled order. Every seventh candidate goes to folder 1.
  for (int i = 0; i < 70000; ++i)
    large.push_back(Make(i % 7 == 0 ? 1 : 0, QByteArray::number((i * 7919) % 70000).constData(), ".txt"));

  struct Case {
    const cCandidateList *list;
    QLocale locale;
    bool reverse;
  } cases[] = {{&sample, QLocale::c(), false},       {&sample, QLocale::c(), true},  {&sample, kEnglish, false},
               {&sample, kEnglish, true},            {&sample, QLocale(QLocale::Swedish, QLocale::Sweden), false},
               {&large, QLocale::c(), true},         {&large, kEnglish, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + (c.reverse ? " reversed, " : ", ") + std::to_string(c.list->size()));
    // The reference order: a case-insensitive collator for the same locale, on folder text first,
    // then the full file name.
    QCollator col(c.locale);
    col.setCaseSensitivity(Qt::CaseInsensitive);
    const auto folderText = [&](const cCandidate &x) {
      return x.FolderIndex >= 0 && x.FolderIndex < folders.size() ? folders[x.FolderIndex] : QString();
    };
    // Strict comparison in both directions, so equal neighbours never count as out of order.
    const auto before = [&](const cCandidate &a, const cCandidate &b) {
      int r = col.compare(folderText(a), folderText(b));
      if (r == 0) r = col.compare(a.Name() + a.Extension(), b.Name() + b.Extension());
      return c.reverse ? r > 0 : r < 0;
    };
    cCandidateList sorted = *c.list;
    SortCandidates(sorted, folders, kSortPath, c.reverse, c.locale);
    ASSERT_EQ(sorted.size(), c.list->size());
    // Checking each adjacent pair is enough: the order holds if no element sorts strictly before
    // the one ahead of it.
    for (std::size_t i = 1; i < sorted.size(); ++i)
      ASSERT_FALSE(before(sorted[i], sorted[i - 1])) << i << ": " << folderText(sorted[i]).toStdString()
                                                     << sorted[i].fileName().toStdString() << " after "
                                                     << folderText(sorted[i - 1]).toStdString()
                                                     << sorted[i - 1].fileName().toStdString();
    // Nothing lost or doubled: the same folders and names, in any order.
    QStringList was, is;
    // Folder index plus file name, sorted on both sides, shows that the sort only moved elements.
    for (const cCandidate &x : *c.list) was << QString::number(x.FolderIndex) + u'|' + x.fileName();
    for (const cCandidate &x : sorted) is << QString::number(x.FolderIndex) + u'|' + x.fileName();
    was.sort();
    is.sort();
    EXPECT_EQ(is, was);
  }
}

// A plain copy of the group fields under test, so each field can be compared and reported on its
// own.
struct cGroupView {
  QString caption;
  int first, last, folder;
};

std::vector<cGroupView> View(const cFolderList &groups) {
  std::vector<cGroupView> out;
  for (const cFolder &g : groups) out.push_back({g.Caption, g.FirstIndex, g.LastIndex, g.GroupFolderIndex});
  return out;
}

void ExpectGroups(const cFolderList &groups, const std::vector<cGroupView> &expected, const char *what) {
  const auto got = View(groups);
  // Asserting the count first keeps the loop below within both vectors.
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].caption, expected[i].caption) << what << " " << i;
    EXPECT_EQ(got[i].first, expected[i].first) << what << " " << i;
    EXPECT_EQ(got[i].last, expected[i].last) << what << " " << i;
    EXPECT_EQ(got[i].folder, expected[i].folder) << what << " " << i;
  }
}

TEST(BuildGroups, EveryGroupingWithItsCaptions) {
  cCandidateList list = Sample();
  SortCandidates(list, kFolders, kSortPath, false, kEnglish);
  // With "/Data" as the root, captions show the rest of the folder after "...". Each path group
  // keeps its folder index, here 1, 0 and 2, while other groupings carry -1.
  ExpectGroups(BuildGroups(list, kFolders, QStringLiteral("/Data"), kSortPath, true, kEnglish),
               {{"... /A/", 0, 1, 1}, {"... /b/", 2, 2, 0}, {"... /c/", 3, 3, 2}}, "path");

  SortCandidates(list, kFolders, kSortType, false, kEnglish);
  ExpectGroups(BuildGroups(list, kFolders, {}, kSortType, true, kEnglish),
               {{".bin", 0, 0, -1}, {".doc", 1, 1, -1}, {".txt", 2, 3, -1}}, "type");

  SortCandidates(list, kFolders, kSortSize, false, kEnglish);
  // Size groups follow the descending size order: 1234 falls in the four-digit range, 5 and 5
  // share the one-digit range, and 0 has its own group.
  ExpectGroups(BuildGroups(list, kFolders, {}, kSortSize, true, kEnglish),
               {{"1,000 ... 9,999 Bytes", 0, 0, -1}, {"1 ... 9 Bytes", 1, 2, -1}, {"0 Bytes", 3, 3, -1}}, "size");

  SortCandidates(list, kFolders, kSortDate, false, kEnglish);
  ExpectGroups(BuildGroups(list, kFolders, {}, kSortDate, true, kEnglish),
               {{"Monday 6/3/24", 0, 2, -1}, {"Sunday 6/2/24", 3, 3, -1}}, "date");

  SortCandidates(list, kFolders, kSortCategory, false, kEnglish);
  // With the sixth argument false, the groups are built closed, as the loop below checks.
  ExpectGroups(BuildGroups(list, kFolders, {}, kSortCategory, false, kEnglish),
               {{"Forward", 0, 0, -1}, {"Skip", 1, 1, -1}, {"Delete", 2, 2, -1}, {"Backward", 3, 3, -1}},
               "category");
  for (const cFolder &g : BuildGroups(list, kFolders, {}, kSortCategory, false, kEnglish)) EXPECT_FALSE(g.Open);

  // An extension of just "." counts as no type; that group sorts first after a type sort.
  list.push_back(Make(0, "x", ".", 0, 0, kForward));
  SortCandidates(list, kFolders, kSortType, false, kEnglish);
  EXPECT_EQ(BuildGroups(list, kFolders, {}, kSortType, true, kEnglish).front().Caption, "<without type>");
  EXPECT_TRUE(BuildGroups({}, kFolders, {}, kSortPath, true, kEnglish).empty());
}

TEST(BuildGroups, NamesInBlocks) {
  cCandidateList list;
  // Names n000 to n119 are already in name order, so BuildGroups is called without sorting first.
  for (int i = 0; i < 120; ++i) list.push_back(Make(0, QString::asprintf("n%03d", i).toUtf8().constData(), ".x"));
  // An empty name gives "<without name>" as the start of the first block's caption.
  list[0].setName(QString(), list[0].Extension());
  auto groups = BuildGroups(list, kFolders, {}, kSortName, true, kEnglish);
  // 120 names give six blocks of 20, so the last block runs from index 100 to 119.
  ASSERT_EQ(groups.size(), 6u);
  EXPECT_EQ(groups[0].Caption, "<without name> ... n019");
  EXPECT_EQ(groups[5].Caption, "n100 ... n119");
  EXPECT_EQ(groups[5].FirstIndex, 100);
  EXPECT_EQ(groups[5].LastIndex, 119);

  // The padding names "z" sort after every "n" name, so the list stays in name order.
  list.resize(2500, Make(0, "z", ".x"));
  groups = BuildGroups(list, kFolders, {}, kSortName, true, kEnglish);
  EXPECT_EQ(groups.size(), 50u);  // blocks of 2500 / 50
  EXPECT_EQ(groups[1].FirstIndex, 50);
  list.resize(10000, Make(0, "z", ".x"));
  groups = BuildGroups(list, kFolders, {}, kSortName, true, kEnglish);
  EXPECT_EQ(groups.size(), 100u);  // 10000 / 50 = 200, at most 100 per block
  EXPECT_EQ(groups[1].FirstIndex, 100);
}

TEST(SizeGroupCaption, DigitsToRanges) {
  struct Case {
    std::int64_t size;
    const char *caption;
  } cases[] = {
      {0, "0 Bytes"},
      {-1, "0 Bytes"},
      {9, "1 ... 9 Bytes"},
      {10, "10 ... 99 Bytes"},
      {99999999999LL, "10,000,000,000 ... 99,999,999,999 Bytes"},
      {100000000000LL, "100,000,000,000 or more Bytes"},
      {INT64_MAX, "100,000,000,000 or more Bytes"},
  };
  for (const Case &c : cases) EXPECT_EQ(SizeGroupCaption(c.size, kEnglish), QString::fromUtf8(c.caption)) << c.size;
}

TEST(CountGroups, CountsTheActionsOfEachGroup) {
  cCandidateList list = Sample();
  list.push_back(Make(0, "q", ".x", 0, 0, kForward | kCopyContent));
  SortCandidates(list, kFolders, kSortPath, false, kEnglish);
  cFolderList groups = BuildGroups(list, kFolders, {}, kSortPath, true, kEnglish);
  // A stale count set beforehand shows that CountGroups starts each group from zero instead of
  // adding to what is there.
  groups[0].CountForward = 99;
  CountGroups(groups, list);
  // Folder /Data/A/: Alpha.doc backward, alpha.bin delete; /Data/b/: q forward, zeta skip; /Data/c/: beta forward.
  EXPECT_EQ(groups[0].CountForward, 0);
  EXPECT_EQ(groups[0].CountDelete, 1);
  EXPECT_EQ(groups[0].CountBackward, 1);
  // The candidate with kForward | kCopyContent counts as forward.
  EXPECT_EQ(groups[1].CountForward, 1);
  EXPECT_EQ(groups[1].CountSkip, 1);
  EXPECT_EQ(groups[2].CountForward, 1);
}

}  // namespace
}  // namespace pelmar
