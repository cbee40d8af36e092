#include "engine/run/candidatename.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/run/candidate.h"

namespace pelmar {
namespace {

// Every text comes back as it went in: short and long, ASCII and not, and a lone surrogate
// (a name the preview's rename could carry).
TEST(CandidateName, KeepsEveryTextInPlaceOrOnTheHeap) {
  const QString cases[] = {
      QString(),
      QStringLiteral("a"),
      QStringLiteral("f000123.txt"),
      QStringLiteral("exactly15bytes!"),
      QStringLiteral("sixteen bytes!!!"),
      QStringLiteral("Quarterly report 0001.odt"),
      QString::fromUtf8("\xC3\xA9t\xC3\xA9.txt"),                 // two-byte forms
      QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"),  // three-byte forms
      QString::fromUtf8("\xF0\x9F\x98\x80 smile.png"),           // a surrogate pair
      QStringLiteral("bad") + QChar(0xD800) + QStringLiteral(".txt"),
      QString(300, QChar(u'x')),
  };
  for (const QString &text : cases) {
    const cCandidateName name(text);
    EXPECT_EQ(name.ToString(), text);
    EXPECT_EQ(name.IsEmpty(), text.isEmpty());
    cCandidateName copy(name);
    EXPECT_EQ(copy.ToString(), text);
    cCandidateName moved(std::move(copy));
    EXPECT_EQ(moved.ToString(), text);
    EXPECT_TRUE(copy.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from name is empty
    cCandidateName assigned(QStringLiteral("a much longer name that lives on the heap.txt"));
    assigned = name;
    EXPECT_EQ(assigned.ToString(), text);
    assigned = cCandidateName(QStringLiteral("x"));
    EXPECT_EQ(assigned.ToString(), "x");
    QString appended = QStringLiteral("/dir/");
    name.AppendTo(appended);
    EXPECT_EQ(appended, QStringLiteral("/dir/") + text);
  }
}

TEST(CandidateName, CandidateCutsNameAndExtensionFromTheFileName) {
  struct Case {
    const char *disk, *name, *ext, *full;
  } cases[] = {{"a.txt", "a", ".txt", "a.txt"},   {"README", "README", ".", "README."},
               {"file.", "file.", ".", "file.."}, {".bashrc", "", ".bashrc", ".bashrc"},
               {"a.b.c", "a.b", ".c", "a.b.c"}};
  for (const Case &c : cases) {
    cCandidate cand;
    cand.setFileName(QString::fromUtf8(c.disk));
    EXPECT_EQ(cand.fileName(), c.disk);
    EXPECT_EQ(cand.Name(), c.name);
    EXPECT_EQ(cand.Extension(), c.ext);
    QString full;
    cand.AppendFullName(full);
    EXPECT_EQ(full, c.full);
    cCandidate again;
    again.setName(cand.Name(), cand.Extension());
    EXPECT_EQ(again.fileName(), c.disk);
  }
}

}  // namespace
}  // namespace pelmar
