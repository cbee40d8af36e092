// The copy routine under faults it can see itself: a safe copy leaves no named temporary file
// while the content is incomplete (a killed process leaves nothing behind), and a source that
// someone writes to during the copy gives an error instead of a mixture of two versions.
#include <QFile>

#include "destinations/copyfile.h"
#include "fileops_fixture.h"
#include "support/sourcewriters.h"

namespace pelmar::test {
namespace {

using CopyFileFaultTest = FileOpsTest;

TEST_F(CopyFileFaultTest, SafeCopyNamesItsTemporaryFileOnlyWhenComplete) {
  const QByteArray data = Pattern(5 << 20);
  WriteFile(Work("src"), data);
  WriteFile(Work("dst"), "old");
  P.CopyBufferAuto = false;
  P.CopyBufferSize = 20;
  int blocks = 0;
  QStringList seen;
  ui.OnProcessMessages = [&] {
    ++blocks;
    seen << TempFiles(dir.file("work"));
    EXPECT_EQ(ReadAll(Work("dst")), "old");  // the target stays as it was during the copy
  };
  std::int64_t size = data.size();
  ASSERT_EQ(CopyFile(Work("src"), Work("dst"), size, Copy(false, true, true, 0, {}, 0, 0), transfer), 0u);
  EXPECT_GE(blocks, 5);
  EXPECT_TRUE(seen.isEmpty()) << seen.join(' ').toStdString();
  EXPECT_EQ(ReadAll(Work("dst")), data);
  EXPECT_TRUE(TempFiles(dir.file("work")).isEmpty());
}

TEST_F(CopyFileFaultTest, SourceWrittenDuringTheCopyIsRefusedAndNothingStays) {
  for (const bool safe : {true, false}) {
    for (const cSourceWriter &writer : kSourceWriters) {
      SCOPED_TRACE(std::string(writer.name) + (safe ? " (safe)" : " (in place)"));
      WriteFile(Work("src"), Pattern(4 << 20, 3));
      QFile::remove(Work("dst"));
      P.CopyBufferAuto = false;
      P.CopyBufferSize = 20;
      bool done = false;
      ui.OnProcessMessages = [&] {
        if (!done) writer.apply(Work("src"));
        done = true;
      };
      std::int64_t size = 4 << 20;
      EXPECT_EQ(CopyFile(Work("src"), Work("dst"), size, Copy(false, true, safe, 0, {}, 0, 0), transfer), 32u);
      EXPECT_TRUE(done);
      EXPECT_FALSE(QFile::exists(Work("dst")));
      EXPECT_TRUE(TempFiles(dir.file("work")).isEmpty());
    }
  }
  ui.OnProcessMessages = nullptr;
}

}  // namespace
}  // namespace pelmar::test
