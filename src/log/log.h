// cLog: the log writer of one run. The run driver opens the log at the start of a run, every
// step writes its entries through WriteEntry under an upper-case message key, and the driver
// writes the summary and the exit entry, closes the log and, when the log is limited, cuts old
// runs off it.
//
// The log is a UTF-16LE text file with a byte-order mark and CR LF line ends. One run is one
// block from an empty line and the BEGIN line to the END line. The file stays open during the
// run and entries are collected in a buffer that is written out whenever it holds
// kFlushThreshold bytes, after the INIT entry, after every error entry, at the EXIT entry, when
// the log is closed, and by a background flusher about once a second, so a run that is killed
// or crashes leaves its log up to about that second. Only whole entries are ever written.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "log/logformat.h"
#include "log/loghost.h"
#include "log/logkeys.h"
#include "platform/appendfile.h"

namespace pelmar {

struct cLogParameters;

// Expands the variables of a text; an empty function leaves texts as they are.
using cLogExpander = std::function<QString(const QString &)>;

// The log name of the settings: FileName without "%LOGFILE%", its variables expanded by
// `expand` (when given), and with `Daily` " of " + the long date of `today` put before the
// extension (the part from the last dot after the last directory separator).
// `longDateFormat` empty: the locale's long date format.
QString LogFileName(const cLogParameters &log, const QDate &today, const QLocale &locale,
                    const QString &longDateFormat, const cLogExpander &expand);

class cLog {
 public:
  // Bytes collected before they are written to the file.
  static constexpr qsizetype kFlushThreshold = 32 * 1024;

  // `host` (the run: its settings, clock, error texts and figures, and the questions about an
  // unavailable log) must outlive the log. `expand` expands the variables of the log name and
  // of the application name of INIT; when it is empty, the variables of the host's settings
  // object are used.
  explicit cLog(cLogHost &host, cLogExpander expand = {});
  cLog(const cLog &) = delete;
  cLog &operator=(const cLog &) = delete;
  ~cLog();  // writes what is buffered and closes the file

  // Opens the log for the run: nothing when the setting Active is off; otherwise computes the
  // name (CurrentLogFile), creates its folder, and appends to it or replaces it. A name that
  // is empty or a file that cannot be opened goes to the host (LogUnavailable), which asks
  // whether to go on without a log. An existing log that is not
  // UTF-16LE is converted once to UTF-16LE before new entries are appended to it.
  void OpenLog();

  // True from a successful OpenLog on (also after CloseLog, so the driver can decide to cut).
  bool LogOpen() const { return m_logOpen; }
  // Start of the run, whole seconds (set by OpenLog and by the INIT entry).
  QDateTime StartTime() const { return m_startTime; }

  // Writes the entry of `key` with its values: A1, the error code, then A2 .. A8 (see the key
  // table, logkeys.cpp, for what each key reads). Keys not in the table write nothing; errors
  // while writing are ignored. Numbers are passed as decimal text.
  //
  // File-operation entries take the first file as A1 (path), A2 size, A3 date, A4 time, and
  // the second file as A5 .. A8; WriteFileEntry below does that.
  // INIT takes the start kind in A1, EXIT the batch continue condition in A1.
  void WriteEntry(QStringView key, const QString &a1 = {}, std::uint32_t code = 0,
                  const QStringList &more = {});
  void WriteFileEntry(QStringView key, const cLogFileText &first, std::uint32_t code = 0,
                      const cLogFileText &second = {});

  // Writes the buffered entries to the file.
  void Flush();
  // Writes what is buffered and closes the file; LogOpen stays as it was.
  void CloseLog();
  // Cuts old runs off the log by LimitUnit and LimitValue when the log was open and Limit is
  // on. Returns false (after the host's LogCutFailed) when the log could not be read or the cut
  // copy not written; the old log is then left as it was.
  bool CutLog();

  // Sets CurrentLogFile from the settings (see LogFileName), with the variables expanded when
  // `expand` is set.
  void ComputeLogFileName(bool expand);

 private:
  struct cValues {
    std::array<QString, 8> A;  // escaped
    std::uint32_t code = 0;
    QString errorText;         // escaped
  };

  // Appends the entry's lines, each with its line end ("\r\n"), to `text`.
  void AppendEntry(const cLogKeyRow &row, const cValues &v, QString &text);
  QStringList TextLines(const cLogKeyRow &row, cValues v) const;
  void AppendFileLines(const cLogKeyRow &row, const cValues &v, QString &text) const;
  void WriteValues(const cLogKeyRow &row, cValues v, std::uint32_t code);
  QStringList InitLines(int startKind);
  QStringList ExitLines(int continueCondition) const;
  QStringList SummaryLines() const;
  QString ProfileStampPart(const QString &path) const;
  bool Dropped(const cLogKeyRow &row) const;
  // The row of `key` when the log is open and keeps such entries; nullptr otherwise.
  const cLogKeyRow *RowToWrite(QStringView key) const;
  // Adds an entry's text to what is buffered; `urgent`: written out at once (errors, the BEGIN
  // line).
  void AppendText(QStringView text, bool urgent = false);
  void FlushLocked();
  void StartFlusher();
  void StopFlusher();
  QDateTime Now() const;
  void OpenFile(const QString &name);
  cError ConvertToUtf16(const QString &name);

  cLogHost &m_host;
  cLogExpander m_expand;
  bool m_logOpen = false;
  QDateTime m_startTime;
  cAppendFile m_file;
  QByteArray m_buffer;  // guarded by m_mutex, as m_file while the flusher runs
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::thread m_flusher;
  bool m_stopFlusher = false;
};

}  // namespace pelmar
