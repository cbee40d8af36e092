// Reading a text file line by line as it comes off the disk, for files too large to hold whole
// twice (the synchronisation's snapshot lists every file of both trees).
//
// The rules are those of textcodec.h: a UTF-16 file (the form the program writes) is split as
// its pieces arrive and never held whole; a file in another encoding needs all of its bytes to
// tell UTF-8 from Windows-1252 and is decoded whole.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/result.h"

namespace pelmar {

// Splits UTF-16 text (after its byte-order mark) handed in pieces of any size, cut anywhere,
// into the lines SplitLines(DecodeText(...)) gives for the whole: lines end at CR LF, CR or
// LF; a unit cut in two waits for its second byte; an odd last byte is dropped. The log's rules
// (`kLogLineEnds`) end lines at NUL and U+2028 too.
class cUtf16LineSplitter {
 public:
  using cLine = std::function<void(QStringView)>;
  static constexpr bool kLogLineEnds = true;
  explicit cUtf16LineSplitter(bool bigEndian, bool logLineEnds = false)
      : m_bigEndian(bigEndian), m_logLineEnds(logLineEnds) {}

  // Hands every line completed by `bytes` to `line`; the view is valid during the call only.
  void Feed(QByteArrayView bytes, const cLine &line);
  // Hands the last line when the text does not end with a line end.
  void Finish(const cLine &line);

 private:
  bool m_bigEndian, m_logLineEnds;
  std::u16string m_units;  // the line begun so far, then the units of the current piece
  int m_oddByte = -1;      // the first byte of a unit whose second byte is in the next piece
  bool m_afterCr = false;  // the last piece ended with CR: a first LF belongs to it
};

// What ReadUtf16Lines found in a file.
struct cUtf16Reading {
  bool Utf16 = false;     // it starts with a UTF-16 mark, in either byte order
  QByteArray Other;       // all the bytes of a file without one
  std::int64_t Size = 0;  // the bytes read, the mark included
};

// Reads the file at `path` in pieces. The lines of a file that starts with a UTF-16 mark go to
// `line` as the pieces arrive (`logLineEnds` as for cUtf16LineSplitter); any other file is held
// whole in `Other` for the caller to decode. Errors as ReadWholeFile; a read that fails midway
// may have handed lines before it.
cError ReadUtf16Lines(const QString &path, bool logLineEnds, const cUtf16LineSplitter::cLine &line,
                      cUtf16Reading &reading);

// Calls `line` for each line of the text file at `path`, in any encoding textcodec.h reads.
// Errors as ReadUtf16Lines.
cError ForEachTextLine(const QString &path, const cUtf16LineSplitter::cLine &line);

}  // namespace pelmar
