// The size header of a compressed stored file: "ZL", then the uncompressed size as two 32-bit
// little-endian halves, the upper half first (10 bytes). A file stored encrypted only has no
// header; with compression and encryption the header stays in plain before the encrypted data.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/result.h"

namespace pelmar {

constexpr int kStoredHeaderSize = 10;

// The 10 header bytes for a plain size of `size` bytes.
QByteArray EncodeStoredHeader(std::int64_t size);
// Writes the header into `out` (10 bytes).
void EncodeStoredHeader(std::int64_t size, char *out);

// The two size halves of a header (bytes 2..9), marker not checked.
std::int64_t StoredHeaderSize(const char *header);

// What reading a stored file's header found.
enum class eStoredHeader { Ok, NoMarker, Unreadable };

struct cStoredSize {
  eStoredHeader state = eStoredHeader::Unreadable;
  std::int64_t size = -1;  // the uncompressed size when state is Ok, else -1
  std::uint32_t code = 0;  // the file error's code when Unreadable
};

// Parses a header from the first bytes of a stored file: NoMarker when `length` < 2 or the
// first two bytes are not "ZL", Unreadable (code 38, end of file) when the marker is there
// but the size is cut short, Unreadable (code 13, invalid data) when the size is negative.
cStoredSize ParseStoredHeader(const char *data, std::int64_t length);

// Opens the stored file at `path` for reading and parses its header. Logs nothing.
cStoredSize ReadStoredHeader(const QString &path);

// The uncompressed size of the stored file at `path`, or -1 when its header cannot be read.
std::int64_t ReadUncompressedSize(const QString &path);

}  // namespace pelmar
