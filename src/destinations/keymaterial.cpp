/*
 * Derives key bytes from key text or key files, computes a short hash used to show and compare a
 * key, and overwrites buffers that held key material. Text whose characters all fit in one byte
 * counts 8 bits per character and is encoded as Windows-1252; text with any wider character counts
 * 16 bits per character.
 */
#include "destinations/keymaterial.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include "log/errordescription.h"
#include "settings/textcodec.h"

namespace pelmar {

int KeyBytesForStrength(int strength) {
  switch (strength) {
    case 1: return 24;
    case 2: return 32;
    default: return 16;
  }
}

bool IsWideKeyText(const QString &text) {
  for (QChar c : text)
    if (c.unicode() > 0xFF) return true;
  return false;
}

QByteArray KeyBytesFromText(const QString &text) {
  if (!IsWideKeyText(text)) return EncodeWindows1252(text);
  QByteArray bytes(text.size() * 2, '\0');
  for (qsizetype i = 0; i < text.size(); ++i) {
    bytes[2 * i] = char(text[i].unicode() & 0xFF);
    bytes[2 * i + 1] = char(text[i].unicode() >> 8);
  }
  return bytes;
}

int KeyTextBits(const QString &text) { return int(text.size()) * (IsWideKeyText(text) ? 16 : 8); }

std::uint64_t KeyHash(const QString &text, int keyBits) {
  // Hashes only the leading characters that fill keyBits: 128 bits take 16 narrow or 8 wide
  // characters. That part is encoded as Windows-1252 in both cases, and the first 8 digest bytes
  // form the hash, the first byte highest.
  const int m = IsWideKeyText(text) ? keyBits / 16 : keyBits / 8;
  QString part = text.left(m);
  QByteArray bytes = EncodeWindows1252(part);
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(bytes.size()), digest);
  std::uint64_t hash = 0;
  for (int i = 0; i < 8; ++i) hash = (hash << 8) | digest[i];
  OPENSSL_cleanse(digest, sizeof digest);
  WipeBytes(bytes);
  WipeText(part);
  return hash;
}

QString KeyHashText(std::uint64_t hash) {
  // Sixteen upper-case hex digits, zero-padded, in four groups: 0x1 gives "0000 0000 0000 0001",
  // the 19-character form that ParseKeyHashText accepts in either case.
  const QString hex = QStringLiteral("%1").arg(qulonglong(hash), 16, 16, QChar(u'0')).toUpper();
  return hex.left(4) + u' ' + hex.mid(4, 4) + u' ' + hex.mid(8, 4) + u' ' + hex.mid(12, 4);
}

std::uint64_t ParseKeyHashText(const QString &text) {
  if (text.size() != 19) return 0;
  std::uint64_t value = 0;
  for (int i = 0; i < 19; ++i) {
    const char16_t c = text[i].unicode();
    if (i == 4 || i == 9 || i == 14) {
      if (c != u' ') return 0;
      continue;
    }
    int digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    if (digit < 0) return 0;
    value = (value << 4) | std::uint64_t(digit);
  }
  return value;
}

int KeyFileReadLimit(int keyBytes, bool binary) {
  if (binary) return keyBytes;
  // Covers the bytes that ParseKeyFile scans in text mode (up to 2 + 3·keyBytes/2 for UTF-16,
  // 3·keyBytes otherwise). For 16 key bytes that is max(26, 48) = 48.
  return std::max(2 + 3 * keyBytes / 2, 3 * keyBytes);
}

cKeyFileContent ParseKeyFile(const QByteArray &content, int keyBytes, bool binary) {
  cKeyFileContent result;
  const auto byteAt = [&content](qsizetype i) { return std::uint8_t(content[i]); };
  if (binary) {
    result.key = content.left(keyBytes);
  } else if (content.size() >= 2 && byteAt(0) == 0xFF && byteAt(1) == 0xFE) {
    // UTF-16LE after the FF FE mark. Skipped NUL, LF and CR units do not count, at most keyBytes/2
    // characters are taken, and key gets the two raw bytes of each one. For 16 key bytes the scan
    // stops at byte 26, so at most 12 units are examined.
    const qsizetype end = std::min<qsizetype>(content.size(), 2 + 3 * keyBytes / 2);
    for (qsizetype i = 2; i + 1 < end && result.text.size() < keyBytes / 2; i += 2) {
      const char16_t c = char16_t(byteAt(i) | (byteAt(i + 1) << 8));
      if (c == 0 || c == 0x0A || c == 0x0D) continue;
      result.text.append(QChar(c));
      result.key.append(char(byteAt(i)));
      result.key.append(char(byteAt(i + 1)));
    }
  } else {
    const qsizetype end = std::min<qsizetype>(content.size(), 3 * keyBytes);
    for (qsizetype i = 0; i < end && result.key.size() < keyBytes; ++i) {
      const std::uint8_t b = byteAt(i);
      if (b == 0 || b == 0x0A || b == 0x0D) continue;
      result.key.append(char(b));
    }
    result.text = DecodeWindows1252(result.key);
  }
  result.bitsRead = int(result.key.size()) * 8;
  if (result.key.size() < keyBytes) result.code = owncode::kKeyTooShort;
  return result;
}

void OverwriteBytes(QByteArray &bytes) {
  // A shared buffer is left alone, because data() would first copy it and only the copy would be
  // overwritten.
  if (bytes.isEmpty() || !bytes.isDetached()) return;
  OPENSSL_cleanse(bytes.data(), std::size_t(bytes.size()));
  bytes.fill(char(0xAA));
}

void OverwriteText(QString &text) {
  if (!text.isEmpty() && text.isDetached()) text.fill(QChar(0xAA));
}

void WipeBytes(QByteArray &bytes) {
  OverwriteBytes(bytes);
  bytes.clear();
}

void WipeText(QString &text) {
  OverwriteText(text);
  text.clear();
}

}  // namespace pelmar
