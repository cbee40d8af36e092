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

// The folder index and the flags share the bytes that pad the infos: whole infos assigned or
// swapped, directly and through references, leave them and the name as they were.
TEST(CandidateName, InfosAssignedWholeLeaveTheFieldsInTheirPadding) {
  cCandidate cand;
  cand.FolderIndex = 0x7EADBEEF;
  cand.Kind = 'C';
  cand.SortByDest = true;
  cand.Flags = 0xBEEF;
  cand.setFileName("a name longer than fifteen bytes.txt");
  const cFileInfo full{~0ull, -1, ~0u};
  cand.SrcInfo = full;
  cand.DestInfo = full;
  const auto assignThrough = [](cFileInfo &to, const cFileInfo &from) { to = from; };
  assignThrough(cand.SrcInfo, full);
  assignThrough(cand.DestInfo, cFileInfo{});
  std::swap(cand.SrcInfo, cand.DestInfo);
  cand.DestInfo = cFileInfo{};
  cCandidate copy = cand;
  copy.SrcInfo = full;
  for (const cCandidate *c : {&cand, &copy}) {
    EXPECT_EQ(c->FolderIndex, 0x7EADBEEF);
    EXPECT_EQ(c->Kind, 'C');
    EXPECT_TRUE(c->SortByDest);
    EXPECT_EQ(c->Flags, 0xBEEF);
    EXPECT_EQ(c->fileName(), "a name longer than fifteen bytes.txt");
  }
  EXPECT_EQ(copy.SrcInfo.WriteTime, ~0ull);
  EXPECT_EQ(copy.SrcInfo.Size, -1);
  EXPECT_EQ(copy.SrcInfo.FileAttributes, ~0u);
  EXPECT_FALSE(cand.SrcInfo.exists());
}

}  // namespace
}  // namespace pelmar
