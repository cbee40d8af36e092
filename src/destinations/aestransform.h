// The AES transform of stored files. The key is 16, 24 or 32 bytes (AES-128/192/256). The
// chaining value starts as the encryption of 16 zero bytes; each complete block is chained as
// in CBC (C = E(P ^ CV), CV = C). A remainder of 1..15 bytes at the end of the file is XORed
// with the first bytes of E(CV). No padding: the output has the input's length.
//
// The transform is a stream: Update takes any number of bytes and keeps an incomplete block
// back until more bytes or Final come, so the result never depends on how the data was cut.
// OpenSSL provides the single-block cipher; the chaining is done here.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

namespace pelmar {

class cAesTransform {
 public:
  enum class eDirection { Encrypt, Decrypt };

  cAesTransform();
  ~cAesTransform();
  cAesTransform(const cAesTransform &) = delete;
  cAesTransform &operator=(const cAesTransform &) = delete;

  // Sets the key and starts a new chain. False ("Invalid key size") unless the key has 16, 24
  // or 32 bytes, or when the cipher cannot be set up.
  bool Init(const QByteArray &key, eDirection direction);

  // Transforms `length` bytes of `in` into `out` (room for `length` + 15 bytes, not
  // overlapping `in`): all complete blocks that are now available. Returns the bytes written.
  std::int64_t Update(const char *in, std::int64_t length, char *out);
  // Transforms the kept-back remainder as the file's tail into `out` (room for 15 bytes).
  // Returns the bytes written.
  std::int64_t Final(char *out);

  // Transforms a whole file in memory (Init must have succeeded).
  QByteArray Whole(const QByteArray &data);

  // The bytes kept back by Update (0..15).
  int Pending() const { return m_pendingLength; }

 private:
  struct cCipher;
  void EncryptBlock(const unsigned char *in, unsigned char *out);
  void ChainBlocks(const unsigned char *in, std::int64_t blocks, unsigned char *out);

  std::unique_ptr<cCipher> m_cipher;
  eDirection m_direction = eDirection::Encrypt;
  unsigned char m_cv[16] = {};
  unsigned char m_pending[16] = {};
  int m_pendingLength = 0;
};

}  // namespace pelmar
