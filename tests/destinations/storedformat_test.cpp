// The stored-file format: the AES transform, the size header and the stream chains, against
// byte vectors worked out from the format's rules with an independent AES implementation.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "destinations/aestransform.h"
#include "destinations/storedchain.h"
#include "destinations/storedheader.h"
#include "destinations/copyfile.h"
#include "engine/fileops_fixture.h"
#include "log/errordescription.h"
#include "platform/fileopcodes.h"

namespace pelmar {
namespace {

using test::FileOpsTest;

// Byte i of the key is i, so KeyOf(16) is the key 000102...0f that the block-cipher check below
// also uses. The vectors hold only for exactly this filling.
QByteArray KeyOf(int length) {
  QByteArray key(length, '\0');
  for (int i = 0; i < length; ++i) key[i] = char(i);
  return key;
}

// The plain bytes of the vectors: byte i is (7i + 1) mod 256.
QByteArray VectorPlain(int length) {
  QByteArray data(length, '\0');
  for (int i = 0; i < length; ++i) data[i] = char((i * 7 + 1) & 0xFF);
  return data;
}

// Runs one transformer over the whole buffer in a single call. EXPECT_TRUE is used rather than
// ASSERT_TRUE because gtest's ASSERT macros can only appear in functions returning void.
QByteArray Transform(const QByteArray &key, const QByteArray &data, cAesTransform::eDirection direction) {
  cAesTransform aes;
  EXPECT_TRUE(aes.Init(key, direction));
  return aes.Whole(data);
}

using Dir = cAesTransform::eDirection;

// One expected result: hex is the output of encrypting VectorPlain(plainBytes) under
// KeyOf(keyBytes), and decrypting hex must give those plain bytes back.
struct cAesVector {
  int keyBytes;
  int plainBytes;
  const char *hex;
};

// Empty file, a file below one block (plain XOR E(IV)), one whole block, one block plus a
// one-byte tail, two blocks plus a tail, for each key length.
const cAesVector kAesVectors[] = {
    {16, 0, ""},
    {16, 5, "ae959630ea"},
    {16, 16, "33d5c51b59dc2bbfdb11d64a24326283"},
    {16, 17, "33d5c51b59dc2bbfdb11d64a2432628322"},
    {16, 33, "33d5c51b59dc2bbfdb11d64a24326283870ed165c1ccf48fd489564ebb974f77ea"},
    {24, 5, "9a4f5b59ff"},
    {24, 17, "33b1919a3a2329b1fbc8d129429285deaf"},
    {24, 33, "33b1919a3a2329b1fbc8d129429285de745e3779cb11bb8d7c0d4ad8fc98c06c7b"},
    {32, 5, "d5e16633dd"},
    {32, 17, "fb8d65f9d0d1902d8496451159b109a193"},
    {32, 33, "fb8d65f9d0d1902d8496451159b109a143ab19f513d4a6d5e29e79833047276ff5"},
};

// Each vector is checked in both directions. Comparing hex strings makes a failure print readable
// bytes, and the empty case checks that nothing in gives nothing out.
TEST(AesTransform, MatchesVectorsBothWays) {
  for (const cAesVector &v : kAesVectors) {
    SCOPED_TRACE(testing::Message() << v.keyBytes << " key bytes, " << v.plainBytes << " plain bytes");
    const QByteArray key = KeyOf(v.keyBytes);
    const QByteArray plain = VectorPlain(v.plainBytes);
    const QByteArray expected = QByteArray::fromHex(v.hex);
    EXPECT_EQ(Transform(key, plain, Dir::Encrypt).toHex(), expected.toHex());
    EXPECT_EQ(Transform(key, expected, Dir::Decrypt).toHex(), plain.toHex());
  }
}

TEST(AesTransform, BlockCipherIsFips197) {
  // A one-block file is E(P ^ IV) with IV = E(16 zero bytes); choosing P = the FIPS-197 C.1
  // plain block XOR IV leaves the block cipher itself.
  const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
  const QByteArray fipsPlain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
  const QByteArray iv = QByteArray::fromHex("c6a13b37878f5b826f4f8162a1c8d879");
  // mixed is P XOR IV, so the transform's E(mixed XOR IV) reduces to E(P), the bare block cipher
  // applied to the standard's plain block.
  QByteArray mixed(16, '\0');
  for (int i = 0; i < 16; ++i) mixed[i] = char(fipsPlain[i] ^ iv[i]);
  // The expected value is the standard's cipher block for this key and plain block, so a mismatch
  // here points at the block cipher rather than the chaining.
  EXPECT_EQ(Transform(key, mixed, Dir::Encrypt).toHex(), QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a"));
}

// Encrypting everything at once gives the reference. The same data is then fed in random pieces in
// both directions, and the joined output must equal it, so holding bytes across Update calls must
// not change them.
TEST(AesTransform, ResultDoesNotDependOnHowTheDataIsCut) {
  // A fixed seed makes the data and the cut points the same on every run.
  std::mt19937 random(7);
  const QByteArray key = KeyOf(32);
  // 70001 is 4375 blocks of 16 plus one byte, so the input ends with a one-byte tail.
  QByteArray plain(70001, '\0');
  for (char &c : plain) c = char(random());
  const QByteArray whole = Transform(key, plain, Dir::Encrypt);
  for (const Dir direction : {Dir::Encrypt, Dir::Decrypt}) {
    const QByteArray &input = direction == Dir::Encrypt ? plain : whole;
    const QByteArray &expected = direction == Dir::Encrypt ? whole : plain;
    cAesTransform aes;
    ASSERT_TRUE(aes.Init(key, direction));
    // The output buffer gets one block of room beyond the input length.
    std::vector<char> out(std::size_t(input.size()) + 16);
    std::int64_t at = 0, written = 0;
    while (at < input.size()) {
      // Pieces are 0 to 39 bytes long, so empty Updates and pieces that start or end mid-block
      // both occur. The min keeps the last piece inside the input.
      const std::int64_t piece = std::min<std::int64_t>(input.size() - at, std::int64_t(random() % 40));
      // Update returns how many bytes it wrote, which can differ from the piece length when bytes
      // are held back. Output is therefore placed at the running total written, not at the input
      // offset.
      written += aes.Update(input.constData() + at, piece, out.data() + written);
      at += piece;
    }
    // Final writes whatever Update still held back, including the tail.
    written += aes.Final(out.data() + written);
    EXPECT_EQ(QByteArray(out.data(), qsizetype(written)), expected);
  }
}

// Only 16, 24 and 32 bytes are AES key lengths. The list covers zero, the neighbours of each valid
// length and a double-length key.
TEST(AesTransform, RefusesKeySizesOtherThanAes) {
  for (const int length : {0, 8, 15, 17, 20, 31, 33, 64}) {
    cAesTransform aes;
    EXPECT_FALSE(aes.Init(KeyOf(length), Dir::Encrypt)) << length;
  }
}

// After the two marker bytes, the 10-byte header holds the 64-bit size as its upper 32 bits and
// then its lower 32 bits, each little-endian. For example, 5*2^30+3 = 0x140000003 has upper half 1
// (01000000) and lower half 0x40000003 (03000040).
TEST(StoredHeader, LayoutUpperHalfFirst) {
  struct {
    std::int64_t size;
    const char *hex;
  } const cases[] = {
      {0, "5a4c0000000000000000"},
      {5, "5a4c0000000005000000"},
      {std::int64_t(1) << 32, "5a4c0100000000000000"},
      {5 * (std::int64_t(1) << 30) + 3, "5a4c0100000003000040"},
  };
  for (const auto &c : cases) {
    const QByteArray header = EncodeStoredHeader(c.size);
    EXPECT_EQ(header.toHex(), QByteArray(c.hex)) << c.size;
    // Parsing the header just encoded must give Ok and the same size, so the encoder and the
    // parser agree on the layout.
    const cStoredSize parsed = ParseStoredHeader(header.constData(), header.size());
    EXPECT_EQ(parsed.state, eStoredHeader::Ok);
    EXPECT_EQ(parsed.size, c.size);
  }
}

TEST(StoredHeader, MissingMarkerAndShortHeader) {
  // Empty or one-byte input cannot carry the marker and gives NoMarker. So do ten bytes whose
  // marker is written in lowercase.
  EXPECT_EQ(ParseStoredHeader("", 0).state, eStoredHeader::NoMarker);
  EXPECT_EQ(ParseStoredHeader("Z", 1).state, eStoredHeader::NoMarker);
  EXPECT_EQ(ParseStoredHeader("zl\0\0\0\0\0\0\0\0", 10).state, eStoredHeader::NoMarker);
  // Four bytes that begin with the marker are a header cut short. They give Unreadable, which
  // differs from a file that is not in this format at all.
  EXPECT_EQ(ParseStoredHeader("ZL\0\0", 4).state, eStoredHeader::Unreadable);
  // A path that cannot be opened gives -1 rather than a size.
  EXPECT_EQ(ReadUncompressedSize("/nonexistent/stored"), -1);
}

// The chains through the copy routine.
class StoredChainTest : public FileOpsTest {
 protected:
  // Copies from into to through the stored-file chain. The key's bit count is 8 times its byte
  // length (128 for KeyOf(16)), rate 3 gives zlib level 9, and chain errors go to run.ErrorTexts.
  // size goes in as the expected source size and comes back as the copied size. correct lets the
  // header take the size actually read. Returns 0 or a file-op code.
  std::uint32_t CopyThrough(const QString &from, const QString &to, int compress, int encrypt, std::int64_t &size,
                            const QByteArray &key = KeyOf(16), bool correct = true) {
    return CopyFile(from, to, size,
                    Copy(correct, false, false, std::int32_t(8 * key.size()), key, encrypt, compress,
                         StoredFileChainFactory(ZlibLevelForRate(3), &run.ErrorTexts)),
                    transfer);
  }
  // Writes plain, stores it with the given modes, and checks both success and that the reported
  // size equals the plain length. Returns the stored bytes.
  QByteArray Store(const QByteArray &plain, int compress, int encrypt, const QByteArray &key = KeyOf(16)) {
    WriteFile(Work("plain"), plain);
    std::int64_t size = plain.size();
    EXPECT_EQ(CopyThrough(Work("plain"), Work("stored"), compress, encrypt, size, key), 0u);
    EXPECT_EQ(size, plain.size());
    return ReadAll(Work("stored"));
  }
  // Copies the stored bytes back using mode 2 for each active transform, the direction that undoes
  // what mode 1 wrote. The result code goes to code, and on failure an empty array is returned
  // without reading the target.
  QByteArray Restore(const QByteArray &stored, int compress, int encrypt, std::uint32_t &code,
                     const QByteArray &key = KeyOf(16)) {
    WriteFile(Work("stored"), stored);
    std::int64_t size = 0;
    // The plain length is not known before reading, so size starts at 0.
    code = CopyThrough(Work("stored"), Work("restored"), compress ? 2 : 0, encrypt ? 2 : 0, size, key);
    return code ? QByteArray() : ReadAll(Work("restored"));
  }
};

// Compression puts the plain header ahead of the zlib stream; with encryption as well, the header
// stays readable and only the bytes after it change. Encryption alone adds no header, so an empty
// file stays empty and 17 bytes match the AES vector above.
TEST_F(StoredChainTest, StoredBytesMatchVectors) {
  // Compression output is zlib's at level 9; these are the streams of "" and "hello".
  struct {
    QByteArray plain;
    int compress, encrypt;
    const char *hex;
  } const cases[] = {
      {"", 1, 0, "5a4c000000000000000078da030000000001"},
      {"hello", 1, 0, "5a4c000000000500000078dacb48cdc9c90700062c0215"},
      {"", 1, 1, "5a4c0000000000000000d7479a26f7dac870"},
      {"hello", 1, 1, "5a4c0000000005000000d747526e3a13017692b7e8162f"},
      {"", 0, 1, ""},
      {VectorPlain(17), 0, 1, "33d5c51b59dc2bbfdb11d64a2432628322"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.plain.size() << " bytes, modes " << c.compress << "/" << c.encrypt);
    const QByteArray stored = Store(c.plain, c.compress, c.encrypt);
    EXPECT_EQ(stored.toHex(), QByteArray(c.hex));
    std::uint32_t code = 0;
    EXPECT_EQ(Restore(stored, c.compress, c.encrypt, code), c.plain);
    EXPECT_EQ(code, 0u);
  }
}

TEST_F(StoredChainTest, RoundTripsAcrossBlockAndPieceBoundaries) {
  // The sizes sit on either side of the 16-byte block boundary, 64 KiB and 1 MiB.
  const qint64 sizes[] = {1, 15, 16, 17, 65535, 65536, 65537, (1 << 20) + 13, 3 * (1 << 20) + 5};
  const int keys[] = {16, 24, 32};
  for (const qint64 size : sizes) {
    for (const auto &[compress, encrypt] : {std::pair{1, 0}, {0, 1}, {1, 1}}) {
      SCOPED_TRACE(testing::Message() << size << " bytes, modes " << compress << "/" << encrypt);
      // The key length follows the size: 65536 % 3 = 1 picks a 24-byte key, while 65535 % 3 = 0
      // picks a 16-byte one.
      const QByteArray key = KeyOf(keys[size % 3]);
      // Half of the data repeats, so the compressor has something to do.
      QByteArray plain = Pattern(size / 2 + 1) + QByteArray(size - size / 2 - 1, 'x');
      const QByteArray stored = Store(plain, compress, encrypt, key);
      // Compressed output starts with a header carrying the plain size. Encryption alone keeps the
      // length, so the stored file is exactly as long as the plain one.
      if (compress) {
        EXPECT_EQ(stored.left(10), EncodeStoredHeader(size));
      } else {
        EXPECT_EQ(stored.size(), plain.size());
      }
      std::uint32_t code = 0;
      // EXPECT_TRUE on == keeps gtest from printing megabytes of both buffers when they differ.
      EXPECT_TRUE(Restore(stored, compress, encrypt, code, key) == plain);
      EXPECT_EQ(code, 0u);
    }
  }
}

// Each thread keeps its deflate stream for its next file: a stream taken up again after a file
// left in the middle of its stream, at the same level or another, gives a fresh stream's bytes.
TEST_F(StoredChainTest, ReusedDeflateStreamGivesTheBytesOfAFreshOne) {
  // a is 200000 bytes, and the abandoned chain below is given only its first 100000.
  const QByteArray a = Pattern(150000) + QByteArray(50000, 'a');
  const QByteArray b = QByteArray(70000, 'b') + Pattern(3000, 2);
  WriteFile(Work("a"), a);
  WriteFile(Work("b"), b);
  {
    cChainRequest request;
    request.Compression = eCompression::Compress;
    request.Size = a.size();
    // This chain uses level 1, so the later cases at level 9 and the default level also check that
    // a new level takes effect on a reused stream.
    auto chain = MakeStoredFileChain(request, 1, nullptr);
    auto source = cFileHandle::OpenForReading(Work("a"));
    auto target = cFileHandle::CreateForWriting(Work("abandoned"), 0600);
    ASSERT_TRUE(chain && source && target);
    ASSERT_EQ(chain->Begin(*source, *target), 0u);
    // The chain goes out of scope here with its stream half-fed and never finished.
    ASSERT_TRUE(chain->Write(*target, a.constData(), 100000));
  }
  struct {
    const char *file;
    const QByteArray *plain;
    int rate, level;
  } const cases[] = {{"a", &a, 1, 1}, {"a", &a, 3, 9}, {"b", &b, 3, 9}, {"b", &b, 2, Z_DEFAULT_COMPRESSION}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " at rate " << c.rate);
    std::int64_t size = c.plain->size();
    ASSERT_EQ(CopyFile(Work(c.file), Work("stored"), size,
                       Copy(true, false, false, 0, {}, 0, 1, StoredFileChainFactory(ZlibLevelForRate(c.rate), nullptr)),
                       transfer),
              0u);
    // compressBound gives the largest output compress2 can need for this input; the buffer is then
    // cut to the length compress2 reports.
    uLongf length = compressBound(uLong(c.plain->size()));
    QByteArray fresh(qsizetype(length), '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef *>(fresh.data()), &length,
                        reinterpret_cast<const Bytef *>(c.plain->constData()), uLong(c.plain->size()), c.level),
              Z_OK);
    fresh.resize(qsizetype(length));
    // The stored file must be exactly the header plus a one-shot compress2 stream, so no state
    // from the abandoned file or an earlier file may carry over.
    EXPECT_TRUE(ReadAll(Work("stored")) == EncodeStoredHeader(c.plain->size()) + fresh);
  }
}

TEST_F(StoredChainTest, HeaderCorrectedWhenTheSourceSizeChangedSinceTheSearch) {
  const QByteArray plain = Pattern(100000);
  WriteFile(Work("plain"), plain);
  for (const int encrypt : {0, 1}) {
    // None of the sizes passed in equals the real 100000: zero, one byte short, and 2^33.
    for (const std::int64_t searched : {std::int64_t(0), std::int64_t(99999), std::int64_t(1) << 33}) {
      std::int64_t size = searched;
      // With correction on, the chain reports and writes the size it actually read, whatever size
      // was passed in.
      ASSERT_EQ(CopyThrough(Work("plain"), Work("stored"), 1, encrypt, size), 0u);
      EXPECT_EQ(size, 100000);
      EXPECT_EQ(ReadUncompressedSize(Work("stored")), 100000) << searched;
      // Without the correction the header keeps the size that was passed in.
      size = searched;
      ASSERT_EQ(CopyThrough(Work("plain"), Work("stored"), 1, encrypt, size, KeyOf(16), false), 0u);
      EXPECT_EQ(ReadUncompressedSize(Work("stored")), searched);
    }
  }
}

TEST_F(StoredChainTest, DamagedStreamsAreReadErrorsAndLeaveNoFile) {
  const QByteArray plain = Pattern(200000);
  const QByteArray stored = Store(plain, 1, 0);
  QByteArray flipped = stored;
  // Byte 500 lies past the 10-byte header, inside the deflate data.
  flipped[500] = char(flipped[500] ^ 0x55);
  QByteArray longerHeader = stored;
  // The header is off by one byte in either direction and must be caught even though the stream
  // itself still decodes.
  longerHeader.replace(0, 10, EncodeStoredHeader(plain.size() + 1));
  QByteArray shorterHeader = stored;
  shorterHeader.replace(0, 10, EncodeStoredHeader(plain.size() - 1));
  struct {
    const char *what;
    QByteArray bytes;
  } const cases[] = {
      {"truncated stream", stored.left(stored.size() / 2)},
      {"trailer cut", stored.left(stored.size() - 1)},
      {"header only", stored.left(10)},
      {"half a header", stored.left(5)},
      {"corrupt data", flipped},
      {"data after the stream", stored + "more"},
      {"header promises more", longerHeader},
      {"header promises less", shorterHeader},
      {"no stream at all", EncodeStoredHeader(5) + "hello"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The texts are cleared for each case, so the message checked below belongs to that case.
    run.ErrorTexts = {};
    std::uint32_t code = 0;
    Restore(c.bytes, 1, 0, code);
    // Every case, header problems included, ends as kExpansionFailed and leaves no partial
    // restored file behind.
    EXPECT_EQ(code, fileop::kExpansionFailed);
    EXPECT_FALSE(QFileInfo::exists(Work("restored")));
    EXPECT_FALSE(run.ErrorTexts.CompressionMessage.isEmpty());
    EXPECT_TRUE(ErrorDescription(code, run.ErrorTexts).startsWith("Decompression failed - "));
  }
}

TEST_F(StoredChainTest, WrongKeyShowsAsDecompressionErrorWithTheKeyHint) {
  const QByteArray stored = Store(Pattern(50000), 1, 1, KeyOf(16));
  QByteArray wrong = KeyOf(16);
  // Only one key byte changes, so the length stays 16 and Init still succeeds.
  wrong[3] = 'w';
  std::uint32_t code = 0;
  // With compression under the encryption, the wrongly decrypted bytes are not a valid zlib
  // stream, and that is what makes a wrong key detectable.
  Restore(stored, 1, 1, code, wrong);
  EXPECT_EQ(code, fileop::kExpansionFailed);
  EXPECT_TRUE(ErrorDescription(code, run.ErrorTexts).endsWith(" Are the decryption key and its size correct?"));
  // Encrypted only, a wrong key gives wrong bytes of the right length without an error.
  const QByteArray plain = Pattern(1000);
  const QByteArray encrypted = Store(plain, 0, 1, KeyOf(16));
  const QByteArray garbled = Restore(encrypted, 0, 1, code, wrong);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(garbled.size(), plain.size());
  EXPECT_NE(garbled, plain);
}

// A 5-byte key (40 bits) is no AES length, so the chain fails before any data is written.
TEST_F(StoredChainTest, InvalidKeySizeIsAStreamFailure) {
  WriteFile(Work("plain"), "data");
  std::int64_t size = 4;
  EXPECT_EQ(CopyThrough(Work("plain"), Work("stored"), 0, 1, size, QByteArray("short")), fileop::kStreamFailed);
  EXPECT_EQ(run.ErrorTexts.CompressionMessage, "Invalid key size");
  EXPECT_FALSE(QFileInfo::exists(Work("stored")));
}

TEST(StoredChain, BufferExponentsPerChain) {
  struct {
    int compress, encrypt, exponent;
  } const cases[] = {{1, 0, 20}, {2, 0, 17}, {0, 1, 14}, {0, 2, 17}, {1, 1, 20}, {2, 2, 17}};
  for (const auto &c : cases) {
    cChainRequest request;
    request.Compression = eCompression(c.compress);
    request.Encryption = eEncryption(c.encrypt);
    auto chain = MakeStoredFileChain(request, 9, nullptr);
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->DefaultBufferExponent(), c.exponent) << c.compress << "/" << c.encrypt;
    // When the second argument is true and the third is 0, the chain's default exponent is used
    // unchanged.
    EXPECT_EQ(CopyBlockExponent(chain->DefaultBufferExponent(), true, 0), c.exponent);
  }
  // A fixed exponent outside 10..30 gives 1 MiB blocks.
  EXPECT_EQ(CopyBlockExponent(17, false, 9), 20);
  EXPECT_EQ(CopyBlockExponent(17, false, 31), 20);
  // 10 is the lower end of the allowed range and is kept as given.
  EXPECT_EQ(CopyBlockExponent(17, false, 10), 10);
  cChainRequest plain;
  // A request with neither transform gets no chain. Mixing compression with the decrypt direction
  // gets none either.
  EXPECT_FALSE(MakeStoredFileChain(plain, 9, nullptr));
  cChainRequest mixed;
  mixed.Compression = eCompression::Compress;
  mixed.Encryption = eEncryption::Decrypt;
  EXPECT_FALSE(MakeStoredFileChain(mixed, 9, nullptr));
}

}  // namespace
}  // namespace pelmar
