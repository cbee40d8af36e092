/*
 * Implements the chained AES transform on top of OpenSSL's ECB block function. Init sets up one or
 * two ECB contexts and derives the starting chaining value. Update feeds complete 16-byte blocks
 * to ChainBlocks and keeps a partial block in m_pending. Final turns that remainder into the
 * file's tail. Init must succeed before Update, Final or Whole, which dereference m_cipher.
 */
#include "destinations/aestransform.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace pelmar {

namespace {

// The key length alone picks the cipher; any other length gives nullptr, and Init fails.
const EVP_CIPHER *EcbFor(int keyBytes) {
  switch (keyBytes) {
    case 16: return EVP_aes_128_ecb();
    case 24: return EVP_aes_192_ecb();
    case 32: return EVP_aes_256_ecb();
    default: return nullptr;
  }
}

EVP_CIPHER_CTX *NewBlockContext(const EVP_CIPHER *cipher, const QByteArray &key, bool encrypt) {
  EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return nullptr;
  const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
  if (EVP_CipherInit_ex(ctx, cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx, 0) != 1) {
    EVP_CIPHER_CTX_free(ctx);
    return nullptr;
  }
  return ctx;
}

}  // namespace

// The single-block ciphers: `encrypt` for every direction (the IV and the tail use it), and
// `decrypt` for decrypting chains. ECB without padding is the plain block function.
struct cAesTransform::cCipher {
  EVP_CIPHER_CTX *encrypt = nullptr;
  EVP_CIPHER_CTX *decrypt = nullptr;
  ~cCipher() {
    EVP_CIPHER_CTX_free(encrypt);
    EVP_CIPHER_CTX_free(decrypt);
  }
};

cAesTransform::cAesTransform() = default;

cAesTransform::~cAesTransform() {
  // The chaining value and kept-back plaintext are wiped on destruction.
  OPENSSL_cleanse(m_cv, sizeof m_cv);
  OPENSSL_cleanse(m_pending, sizeof m_pending);
}

bool cAesTransform::Init(const QByteArray &key, eDirection direction) {
  // The old cipher is dropped first, so a failed Init leaves no usable cipher from a previous key.
  m_cipher.reset();
  m_pendingLength = 0;
  m_direction = direction;
  const EVP_CIPHER *cipher = EcbFor(int(key.size()));
  if (!cipher) return false;
  auto made = std::make_unique<cCipher>();
  made->encrypt = NewBlockContext(cipher, key, true);
  if (!made->encrypt) return false;
  if (direction == eDirection::Decrypt) {
    made->decrypt = NewBlockContext(cipher, key, false);
    // The decrypt context exists only for Decrypt; the tail and the IV use encryption in both
    // directions.
    if (!made->decrypt) return false;
  }
  m_cipher = std::move(made);
  const unsigned char zero[16] = {};
  // The first chaining value is E(16 zero bytes).
  EncryptBlock(zero, m_cv);
  return true;
}

// EVP_Cipher is the cipher's own block call without EVP_EncryptUpdate's buffering, which
// matters here: encryption chains one block at a time.
void cAesTransform::EncryptBlock(const unsigned char *in, unsigned char *out) {
  EVP_Cipher(m_cipher->encrypt, out, in, 16);
}

// Chains `blocks` complete blocks from `in` to `out`.
void cAesTransform::ChainBlocks(const unsigned char *in, std::int64_t blocks, unsigned char *out) {
  if (m_direction == eDirection::Encrypt) {
    unsigned char mixed[16];
    for (std::int64_t b = 0; b < blocks; ++b) {
      // Encryption is sequential, since each block needs the previous ciphertext as its chaining
      // value.
      for (int i = 0; i < 16; ++i) mixed[i] = in[16 * b + i] ^ m_cv[i];
      EncryptBlock(mixed, out + 16 * b);
      std::memcpy(m_cv, out + 16 * b, 16);
    }
    OPENSSL_cleanse(mixed, sizeof mixed);
    return;
  }
  // Decryption: all blocks through the block function at once, then the chaining values.
  const std::int64_t bytes = 16 * blocks;
  int produced = 0;
  EVP_DecryptUpdate(m_cipher->decrypt, out, &produced, in, int(bytes));
  for (int i = 0; i < 16; ++i) out[i] ^= m_cv[i];
  for (std::int64_t k = 16; k < bytes; ++k) out[k] ^= in[k - 16];
  // The next chaining value is the last ciphertext block of this call.
  std::memcpy(m_cv, in + bytes - 16, 16);
}

std::int64_t cAesTransform::Update(const char *in, std::int64_t length, char *outBytes) {
  const auto *data = reinterpret_cast<const unsigned char *>(in);
  auto *out = reinterpret_cast<unsigned char *>(outBytes);
  std::int64_t written = 0;
  if (m_pendingLength > 0) {
    // First the partial block is topped up. Example: with 10 bytes kept and 3 new ones, 13 are
    // kept and 0 are returned.
    const int take = int(std::min<std::int64_t>(16 - m_pendingLength, length));
    std::memcpy(m_pending + m_pendingLength, data, std::size_t(take));
    m_pendingLength += take;
    data += take;
    length -= take;
    if (m_pendingLength < 16) return 0;
    ChainBlocks(m_pending, 1, out);
    written = 16;
    m_pendingLength = 0;
  }
  // The block function takes at most INT_MAX bytes per call.
  constexpr std::int64_t kStep = std::int64_t(1) << 24;
  while (length >= 16) {
    const std::int64_t bytes = std::min(length / 16 * 16, kStep);
    ChainBlocks(data, bytes / 16, out + written);
    written += bytes;
    data += bytes;
    length -= bytes;
  }
  // The 0..15 leftover bytes wait for the next Update or Final.
  std::memcpy(m_pending, data, std::size_t(length));
  m_pendingLength = int(length);
  return written;
}

std::int64_t cAesTransform::Final(char *out) {
  if (m_pendingLength == 0) return 0;
  unsigned char next[16];
  // The tail is XORed with E(CV) in both directions, and the chaining value advances to that
  // block. Example: 5 leftover bytes use the first 5 bytes of E(CV).
  EncryptBlock(m_cv, next);
  std::memcpy(m_cv, next, 16);
  const int length = m_pendingLength;
  for (int i = 0; i < length; ++i) out[i] = char(m_pending[i] ^ next[i]);
  OPENSSL_cleanse(next, sizeof next);
  OPENSSL_cleanse(m_pending, sizeof m_pending);
  m_pendingLength = 0;
  return length;
}

QByteArray cAesTransform::Whole(const QByteArray &data) {
  // The buffer's 16 spare bytes cover the header's "length + 15" room for Update plus Final.
  std::vector<char> out(std::size_t(data.size()) + 16);
  std::int64_t length = Update(data.constData(), data.size(), out.data());
  length += Final(out.data() + length);
  return QByteArray(out.data(), qsizetype(length));
}

}  // namespace pelmar
