// The directory destination with a stored form: files go in transformed and come back plain
// through Put, Retrieve and OpenForReading (what verification compares).
#include <gtest/gtest.h>

#include <thread>

#include "destinations/copyfile.h"
#include "destinations/directorytree.h"
#include "destinations/storedchain.h"
#include "destinations/storedheader.h"
#include "engine/fileops_fixture.h"
#include "platform/fileopcodes.h"

namespace pelmar {
namespace {

class StoredTreeTest : public test::FileOpsTest {
 protected:
  cDirectoryTree Tree(bool zlib, bool aes, const QByteArray *key) {
    cStoredForm form;
    form.Compressed = zlib;
    form.Encrypted = aes;
    form.Key = key;
    form.Chains = StoredFileChainFactory(9, &run.ErrorTexts);
    QDir().mkpath(Work("tree"));
    return cDirectoryTree(Work("tree"), eTimeBase::Utc, std::move(form));
  }
  cTransferOptions Options(bool safe) {
    cTransferOptions o;
    o.Safe = safe;
    o.ShowProgress = false;
    return o;
  }
  QByteArray key{"0123456789abcdef0123456789abcdef"};
};

TEST_F(StoredTreeTest, PutStoresTransformedAndTheReadPathsGiveItBackPlain) {
  const QByteArray plain = Pattern(200001, 8);
  WriteFile(Work("plain.bin"), plain);
  for (const auto &[zlib, aes] : {std::pair{true, false}, {false, true}, {true, true}}) {
    SCOPED_TRACE(testing::Message() << zlib << aes);
    cDirectoryTree tree = Tree(zlib, aes, &key);
    const cRelPath rel = cRelPath::FromText("/stored.bin");
    cTransferResult result;
    ASSERT_EQ(tree.Put(Work("plain.bin"), rel, plain.size(), Options(true), transfer, result), 0u);
    EXPECT_EQ(result.BytesRead, plain.size());
    const QByteArray stored = ReadAll(Work("tree/stored.bin"));
    EXPECT_NE(stored, plain);
    if (zlib) {
      EXPECT_EQ(ReadUncompressedSize(Work("tree/stored.bin")), plain.size());
    }

    cTransferResult back;
    ASSERT_EQ(tree.Retrieve(rel, Work("back.bin"), Options(false), transfer, back), 0u);
    EXPECT_TRUE(ReadAll(Work("back.bin")) == plain);

    auto stream = tree.OpenForReading(rel);
    ASSERT_TRUE(stream.ok());
    auto local = OpenLocalForReading(Work("plain.bin"));
    ASSERT_TRUE(local.ok());
    std::int64_t count = 0;
    EXPECT_EQ(CompareContents(**local, **stream, count, false, transfer), 0u);
    EXPECT_EQ(count, plain.size());
  }
}

TEST_F(StoredTreeTest, ReadingWithAnotherKeyFailsOrDiffers) {
  const QByteArray plain = Pattern(5000, 9);
  WriteFile(Work("plain.bin"), plain);
  QByteArray other = key;
  other[0] = 'X';
  for (const bool zlib : {false, true}) {
    cDirectoryTree writer = Tree(zlib, true, &key);
    const cRelPath rel = cRelPath::FromText("/stored.bin");
    cTransferResult result;
    ASSERT_EQ(writer.Put(Work("plain.bin"), rel, plain.size(), Options(true), transfer, result), 0u);
    cDirectoryTree reader = Tree(zlib, true, &other);
    run.ErrorTexts = {};
    auto stream = reader.OpenForReading(rel);
    auto local = OpenLocalForReading(Work("plain.bin"));
    ASSERT_TRUE(local.ok());
    std::int64_t count = 0;
    // Encrypted only: other bytes of the same length; compressed too: no zlib stream.
    const std::uint32_t code = stream.ok() ? CompareContents(**local, **stream, count, false, transfer)
                                           : stream.error().code;
    EXPECT_EQ(code, zlib ? fileop::kExpansionFailed : fileop::kContentsDiffer);
    if (zlib) {
      // What the run's error text says comes from the reading chain: zlib's message and the
      // key hint.
      EXPECT_FALSE(run.ErrorTexts.CompressionMessage.isEmpty());
      EXPECT_TRUE(run.ErrorTexts.DestinationEncrypted);
    }

    // A restore over an existing file with the wrong key leaves that file as it was, even
    // when the copy is not asked to be safe.
    WriteFile(Work("existing.bin"), "keep me");
    cTransferResult back;
    const std::uint32_t restored = reader.Retrieve(rel, Work("existing.bin"), Options(false), transfer, back);
    if (zlib) {
      EXPECT_EQ(restored, fileop::kExpansionFailed);
      EXPECT_EQ(ReadAll(Work("existing.bin")), QByteArray("keep me"));
    }
  }
}

// A stored copy written on another thread (as the copy loop's workers write them) keeps what
// its chain knows of a failure until the run's thread names the copy: the run's error context
// is written only there.
TEST_F(StoredTreeTest, PreparedCopyReportsItsChainsFailureWhereItIsNamed) {
  const QByteArray plain = Pattern(3000, 3);
  WriteFile(Work("plain.bin"), plain);
  const cRelPath rel = cRelPath::FromText("/stored.bin");
  const QByteArray shortKey("short");
  for (const QByteArray *k : {&shortKey, static_cast<const QByteArray *>(&key)}) {
    SCOPED_TRACE(k->size());
    run.ErrorTexts = {};
    cDirectoryTree tree = Tree(true, true, k);
    cPreparedCopy prepared;
    std::thread worker([&] { prepared = tree.PreparePut(Work("plain.bin"), rel, plain.size(), Options(true), transfer); });
    worker.join();
    if (prepared.Fallback) GTEST_SKIP() << "no unnamed files on this file system";
    EXPECT_TRUE(run.ErrorTexts.CompressionMessage.isEmpty());
    EXPECT_FALSE(run.ErrorTexts.DestinationEncrypted);
    cTransferResult result;
    const std::uint32_t code =
        tree.PutPrepared(std::move(prepared), Work("plain.bin"), rel, plain.size(), Options(true), transfer, result);
    if (k == &shortKey) {
      EXPECT_EQ(code, fileop::kStreamFailed);
      EXPECT_EQ(run.ErrorTexts.CompressionMessage, QStringLiteral("Invalid key size"));
      EXPECT_TRUE(run.ErrorTexts.DestinationEncrypted);
      EXPECT_FALSE(QFileInfo::exists(Work("tree/stored.bin")));
      continue;
    }
    ASSERT_EQ(code, 0u);
    EXPECT_TRUE(run.ErrorTexts.CompressionMessage.isEmpty());
    // The same bytes as a copy made whole on this thread.
    const QByteArray ahead = ReadAll(Work("tree/stored.bin"));
    ASSERT_TRUE(QFile::remove(Work("tree/stored.bin")));
    ASSERT_EQ(tree.Put(Work("plain.bin"), rel, plain.size(), Options(true), transfer, result), 0u);
    EXPECT_TRUE(ReadAll(Work("tree/stored.bin")) == ahead);
    EXPECT_EQ(ReadUncompressedSize(Work("tree/stored.bin")), plain.size());
  }
}

}  // namespace
}  // namespace pelmar
