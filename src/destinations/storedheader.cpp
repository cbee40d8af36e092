/*
 * Turns a plain size into the 10-byte stored header and back, and sorts the first bytes of a
 * stored file into a valid header, no marker, or a cut or damaged one. The file readers open the
 * path, read at most 10 bytes and pass the count they actually got, so a short file is judged by
 * its true length.
 */
#include "destinations/storedheader.h"

#include "platform/errorcodes.h"
#include "platform/filecopy.h"

namespace pelmar {

namespace {

// Writes the least significant byte first: 0x01020304 gives the bytes 04 03 02 01.
void PutUint32(char *out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = char((value >> (8 * i)) & 0xFF);
}

// Walks from the last byte back to the first, undoing PutUint32, so any 4 bytes round-trip.
std::uint32_t GetUint32(const char *in) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | std::uint8_t(in[i]);
  return value;
}

}  // namespace

void EncodeStoredHeader(std::int64_t size, char *out) {
  // A negative size keeps its two's-complement bits, so ParseStoredHeader later reads it back as
  // negative and refuses it.
  const auto bits = std::uint64_t(size);
  out[0] = 'Z';
  out[1] = 'L';
  PutUint32(out + 2, std::uint32_t(bits >> 32));
  PutUint32(out + 6, std::uint32_t(bits & 0xFFFFFFFFu));
}

QByteArray EncodeStoredHeader(std::int64_t size) {
  QByteArray header(kStoredHeaderSize, '\0');
  EncodeStoredHeader(size, header.data());
  return header;
}

std::int64_t StoredHeaderSize(const char *header) {
  const std::uint64_t upper = GetUint32(header + 2);
  const std::uint64_t lower = GetUint32(header + 6);
  return std::int64_t((upper << 32) | lower);
}

cStoredSize ParseStoredHeader(const char *data, std::int64_t length) {
  if (length < 2 || data[0] != 'Z' || data[1] != 'L') return {eStoredHeader::NoMarker, -1, 0};
  if (length < kStoredHeaderSize) return {eStoredHeader::Unreadable, -1, win::kHandleEof};
  // The upper bit set: a damaged header, whose size no file can have.
  const std::int64_t size = StoredHeaderSize(data);
  if (size < 0) return {eStoredHeader::Unreadable, -1, win::kInvalidData};
  return {eStoredHeader::Ok, size, 0};
}

// A file shorter than 10 bytes still reaches the parse, with the count read, and is judged there.
cStoredSize ReadStoredHeader(const QString &path) {
  auto file = cFileHandle::OpenForReading(path);
  if (!file) return {eStoredHeader::Unreadable, -1, file.error().code};
  char header[kStoredHeaderSize];
  auto read = file->ReadFull(header, kStoredHeaderSize);
  if (!read) return {eStoredHeader::Unreadable, -1, read.error().code};
  return ParseStoredHeader(header, *read);
}

std::int64_t ReadUncompressedSize(const QString &path) {
  const cStoredSize found = ReadStoredHeader(path);
  return found.state == eStoredHeader::Ok ? found.size : -1;
}

}  // namespace pelmar
