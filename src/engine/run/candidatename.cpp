/*
 * Stores and restores the compact candidate name. Assign encodes UTF-16 units into
 * one-to-three-byte forms; AssignBytes places them inline or in a malloc block; Bytes reads either
 * layout back; AppendTo decodes them. Free releases any heap block and resets the tag to an empty
 * inline name, so each assignment path calls it before overwriting the bytes.
 */
#include "engine/run/candidatename.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace pelmar {

namespace {

// Bytes of the stored form of `text`: one per unit below 0x80, two below 0x800, else three.
qsizetype EncodedSize(QStringView text) {
  qsizetype n = 0;
  // Each unit is counted alone: "é" (0xE9) counts 2, and a surrogate unit such as 0xD83D counts 3.
  for (const QChar c : text) n += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
  return n;
}

void Encode(QStringView text, char *out) {
  for (const QChar qc : text) {
    const char16_t u = qc.unicode();
    if (u < 0x80) {
      *out++ = char(u);
    } else if (u < 0x800) {
      *out++ = char(0xC0 | (u >> 6));
      *out++ = char(0x80 | (u & 0x3F));
    } else {
      *out++ = char(0xE0 | (u >> 12));
      *out++ = char(0x80 | ((u >> 6) & 0x3F));
      *out++ = char(0x80 | (u & 0x3F));
    }
  }
}

}  // namespace

cCandidateName::cCandidateName(cCandidateName &&other) noexcept {
  std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
  // The moved-from tag becomes 0, an empty inline name, so its destructor does not free the heap
  // block now owned here.
  other.m_bytes[kTag] = 0;
}

cCandidateName &cCandidateName::operator=(const cCandidateName &other) {
  if (this != &other) AssignBytes(other.Bytes());
  return *this;
}

cCandidateName &cCandidateName::operator=(cCandidateName &&other) noexcept {
  if (this != &other) {
    Free();
    std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    other.m_bytes[kTag] = 0;
  }
  return *this;
}

void cCandidateName::Free() {
  if (OnHeap()) {
    char *heap;
    std::memcpy(&heap, m_bytes, sizeof heap);
    std::free(heap);
  }
  m_bytes[kTag] = 0;
}

std::string_view cCandidateName::Bytes() const {
  if (!OnHeap()) return {m_bytes, std::size_t(static_cast<unsigned char>(m_bytes[kTag]))};
  const char *heap;
  std::uint32_t size;
  std::memcpy(&heap, m_bytes, sizeof heap);
  std::memcpy(&size, m_bytes + sizeof heap, sizeof size);
  return {heap, size};
}

void cCandidateName::AssignBytes(std::string_view bytes) {
  Free();
  // A 15-byte name still fits inline, because the tag is the sixteenth byte; 16 bytes go to the
  // heap.
  if (bytes.size() <= std::size_t(kInline)) {
    std::memcpy(m_bytes, bytes.data(), bytes.size());
    m_bytes[kTag] = char(bytes.size());
    return;
  }
  char *heap = static_cast<char *>(std::malloc(bytes.size()));
  if (!heap) throw std::bad_alloc();
  std::memcpy(heap, bytes.data(), bytes.size());
  const auto size = std::uint32_t(bytes.size());
  std::memcpy(m_bytes, &heap, sizeof heap);
  std::memcpy(m_bytes + sizeof heap, &size, sizeof size);
  m_bytes[kTag] = char(kHeapTag);
}

void cCandidateName::Assign(QStringView text) {
  const qsizetype size = EncodedSize(text);
  // The size equals text.size() only when every unit is below 0x80, so the units are copied byte
  // for byte without building a temporary string.
  if (size == text.size() && size <= kInline) {  // ASCII in place: the common case
    Free();
    for (qsizetype i = 0; i < size; ++i) m_bytes[i] = char(text[i].unicode());
    m_bytes[kTag] = char(size);
    return;
  }
  std::string bytes(std::size_t(size), '\0');
  Encode(text, bytes.data());
  AssignBytes(bytes);
}

void cCandidateName::AppendTo(QString &out) const {
  const std::string_view bytes = Bytes();
  const qsizetype start = out.size();
  // Each byte yields at most one unit. The final resize trims the text to the units written; for
  // example, 6 bytes of three two-byte forms give 3 units.
  out.resize(start + qsizetype(bytes.size()));  // at most one unit per byte
  QChar *to = out.data() + start;
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
  const auto *end = p + bytes.size();
  while (p < end) {
    char16_t u;
    if (*p < 0x80) {
      u = *p++;
    } else if (*p < 0xE0) {
      u = char16_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else {
      u = char16_t(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
      p += 3;
    }
    *to++ = QChar(u);
  }
  out.resize(to - out.constData());
}

QString cCandidateName::ToString() const {
  QString out;
  AppendTo(out);
  return out;
}

}  // namespace pelmar
