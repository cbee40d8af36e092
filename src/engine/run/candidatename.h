// cCandidateName: the file name of a candidate as it is on disk, kept compactly because a run
// holds one per file pair that needs an action. The UTF-16 text is stored one to three bytes a
// unit (the UTF-8 forms, with each surrogate as a unit of its own, so any text comes back as it
// went in): up to 15 bytes inside the object, a longer name in one heap block of its own. The
// object is 16 bytes.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>

namespace pelmar {

class cCandidateName {
 public:
  cCandidateName() { m_bytes[kTag] = 0; }
  explicit cCandidateName(QStringView text) : cCandidateName() { Assign(text); }
  cCandidateName(const cCandidateName &other) : cCandidateName() { AssignBytes(other.Bytes()); }
  cCandidateName(cCandidateName &&other) noexcept;
  cCandidateName &operator=(const cCandidateName &other);
  cCandidateName &operator=(cCandidateName &&other) noexcept;
  ~cCandidateName() { Free(); }

  void Assign(QStringView text);
  // The text as it went in.
  QString ToString() const;
  // Appends the text to `out` (no allocation when `out` has room).
  void AppendTo(QString &out) const;
  bool IsEmpty() const { return Bytes().empty(); }
  // The stored bytes (for equality; ASCII names are their own bytes).
  std::string_view Bytes() const;

 private:
  static constexpr int kInline = 15;
  static constexpr int kTag = 15;              // inline length, or kHeapTag
  static constexpr unsigned char kHeapTag = 0xFF;
  bool OnHeap() const { return static_cast<unsigned char>(m_bytes[kTag]) == kHeapTag; }
  void AssignBytes(std::string_view bytes);
  void Free();

  // Inline: the bytes, then the length in the last byte. On the heap: the pointer and the
  // 32-bit length at the start, kHeapTag in the last byte.
  alignas(8) char m_bytes[16];
};

}  // namespace pelmar
