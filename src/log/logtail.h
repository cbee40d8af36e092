// The lines of a log read from its end towards its start. A log that runs are appended to
// grows to hundreds of megabytes (two lines for each copied file), while what the mail of a
// run needs of it, the run's summary, sits a few lines from its end.
//
// A log in UTF-16 (the form the program writes) is read a piece at a time from its end, so
// reading its last lines costs the pieces and the line being assembled, whatever the log's
// length. A log in an 8-bit encoding (a file the program has never appended to) is decoded
// whole: without a byte-order mark, whether it is UTF-8 is decided by its whole content.
// Lines are those of SplitLines, in reverse order.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include "platform/result.h"

namespace pelmar {

class cLogTailReader {
 public:
  static constexpr qint64 kPieceBytes = 64 * 1024;

  // `pieceBytes` is the size of the pieces read (rounded up to whole code units).
  explicit cLogTailReader(const QString &path, qint64 pieceBytes = kPieceBytes);

  // Opens the log; an error carries the reason it cannot be read.
  cError Open();
  // The line before the one given last (the last line first). False at the log's start or on
  // a read error (then `error()` says so).
  bool Previous(QString &line);
  const cError &error() const { return m_error; }

 private:
  bool ReadPieceBefore();
  bool DropLastLineEnd();

  QFile m_file;
  qint64 m_pieceBytes;
  bool m_bigEndian = false;
  bool m_wholeDecoded = false;
  QStringList m_wholeLines;  // an 8-bit log, decoded whole
  qint64 m_textStart = 0;    // the offset of the first code unit
  qint64 m_readFrom = 0;     // the offset of the first unit read so far
  QString m_text;            // the units read and not yet given out, up to m_end
  qsizetype m_end = 0;
  qsizetype m_scanFloor = 0;  // the units from here to m_end hold no line end
  bool m_hasText = false;
  bool m_lastLineEndDropped = false;
  bool m_firstLineGiven = false;
  cError m_error;
};

}  // namespace pelmar
