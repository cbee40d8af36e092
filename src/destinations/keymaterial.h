// Key bytes of encrypted stored files and the texts they come from: the conversion of a key
// text, the three forms of a key file, the key hash and its text form, and wiping. Nothing
// here logs or asks; the key sources (getkey.h) do.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace pelmar {

// Key bytes for DirAesStrength 0, 1, 2 (16, 24, 32); 16 for anything else.
int KeyBytesForStrength(int strength);

// True when a character of `text` lies above U+00FF (every character then counts 16 bits).
bool IsWideKeyText(const QString &text);
// The key bytes of a typed or stored key text: UTF-16LE when it is wide, otherwise one
// Windows-1252 byte per character.
QByteArray KeyBytesFromText(const QString &text);
// The bits a key text provides: characters x 16 when wide, else x 8.
int KeyTextBits(const QString &text);

// The key hash: the first m characters of `text` (m = keyBits / 16 when wide, keyBits / 8
// otherwise) in Windows-1252, SHA-1, the digest's first 8 bytes as a big-endian number.
std::uint64_t KeyHash(const QString &text, int keyBits);
// "%.16X" with a blank after the 4th, 8th and 12th digit ("0123 4567 89AB CDEF").
QString KeyHashText(std::uint64_t hash);
// The value of a hash text; 0 unless it has exactly 19 characters in that form.
std::uint64_t ParseKeyHashText(const QString &text);

// What a key file gives.
struct cKeyFileContent {
  QByteArray key;        // the key bytes found (at most `keyBytes`)
  QString text;          // the key as text; empty for a binary key file
  std::uint32_t code = 0;  // 0, or 12601 when fewer than `keyBytes` bytes were found
  int bitsRead = 0;      // 8 x the key bytes found
};

// The most bytes a key file is read for (the byte-order mark included).
int KeyFileReadLimit(int keyBytes, bool binary);
// Parses the first bytes of a key file (at most KeyFileReadLimit of them count):
// - binary: the first `keyBytes` bytes;
// - FF FE first: the UTF-16LE characters of the next 3k/2 bytes without U+0000, LF and CR,
//   k/2 of them; the key is their UTF-16LE bytes;
// - otherwise: the bytes of the first 3k without 00, 0A and 0D, k of them; the text is their
//   Windows-1252 reading.
cKeyFileContent ParseKeyFile(const QByteArray &content, int keyBytes, bool binary);

// Overwrites the bytes or characters with 0xAA / U+00AA (OPENSSL_cleanse first for bytes) and
// empties the container. Only storage the container owns alone is reached.
void WipeBytes(QByteArray &bytes);
void WipeText(QString &text);
// The overwriting alone, keeping the size; a shared container is left unchanged.
void OverwriteBytes(QByteArray &bytes);
void OverwriteText(QString &text);

}  // namespace pelmar
