/*
 * Writes the run log. It works out the file name, opens the file as UTF-16LE with a byte-order
 * mark, turns each keyed entry into lines and buffers them. WriteEntry and WriteFileEntry look up
 * the key's row, skip it when the log is closed or the settings exclude it, and pass eight escaped
 * values to WriteValues, which builds the lines by the row's kind. The buffer goes to the file
 * under m_mutex through FlushLocked: for urgent entries, past kFlushThreshold, on Flush and
 * CloseLog, and from the flusher thread that a successful OpenFile starts.
 */
#include "log/log.h"

#include <QFileInfo>
#include <algorithm>
#include <bit>

#include "log/errordescription.h"
#include "log/logcutter.h"
#include "platform/clock.h"
#include "platform/dirsep.h"
#include "platform/errorcodes.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {

namespace {

// The UTF-16LE byte-order mark: written into an empty log and looked for at the head of an
// existing one.
const QByteArray kBom("\xFF\xFE", 2);

QDateTime RoundedToSeconds(const QDateTime &moment) {
  QDateTime rounded = moment.addMSecs(moment.time().msec() >= 500 ? 1000 - moment.time().msec()
                                                                   : -moment.time().msec());
  return rounded;
}

// Surrounding blanks are ignored; text that is not a number gives `fallback` (0 for INIT's start
// kind, 255 for EXIT's condition).
int ToInt(const QString &text, int fallback) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : fallback;
}

// Appends `line` and a line end to an entry's text.
void AppendLine(QString &text, QStringView line) {
  text.append(line);
  text.append(u"\r\n");
}

void AppendLines(QString &text, const QStringList &lines) {
  for (const QString &line : lines) AppendLine(text, line);
}

}  // namespace

// For a name run.log inside a folder, the last dot comes after the last separator, so the date
// goes before ".log": "run of <date>.log". If the only dot is in a folder name, the cut is at the
// end and the date is appended. Separators inside the date become '-' so the date cannot add
// folder levels.
QString LogFileName(const cLogParameters &log, const QDate &today, const QLocale &locale,
                    const QString &longDateFormat, const cLogExpander &expand) {
  QString name = log.FileName;
  name.remove(QStringLiteral("%LOGFILE%"), Qt::CaseInsensitive);
  if (expand) name = expand(name);
  if (!log.Daily) return name;
  const qsizetype dot = name.lastIndexOf(u'.');
  const qsizetype sep = name.lastIndexOf(QChar(kDirSep));
  const qsizetype cut = dot > sep ? dot : name.size();
  QString date = longDateFormat.isEmpty() ? LongDateForName(today, locale) : locale.toString(today, longDateFormat);
  date.replace(QChar(kDirSep), u'-');
  return name.left(cut) + QStringLiteral(" of ") + date + name.mid(cut);
}

cLog::cLog(cLogHost &host, cLogExpander expand) : m_host(host), m_expand(std::move(expand)) {
  // The default expander captures this and reads the host's settings each time it runs, not when
  // the log is constructed.
  if (!m_expand) m_expand = [this](const QString &text) { return ExpandVariables(text, m_host.LogSettings()); };
}

cLog::~cLog() { CloseLog(); }

QDateTime cLog::Now() const { return m_host.LogNow(); }

void cLog::ComputeLogFileName(bool expand) {
  cParameters &p = m_host.LogSettings();
  // Passing an empty expander leaves the variables in the name unexpanded.
  p.LogParameters.CurrentLogFile =
      LogFileName(p.LogParameters, Now().date(), p.Locale, p.LongDateFormat, expand ? m_expand : cLogExpander{});
}

// ----- opening and closing -----

void cLog::OpenLog() {
  // The start time and the closed state are set before the Active check, so an inactive or failed
  // log still has a start time and reports LogOpen false.
  m_startTime = RoundedToSeconds(Now());
  m_logOpen = false;
  const cLogParameters &log = m_host.LogSettings().LogParameters;
  if (!log.Active) return;
  ComputeLogFileName(true);
  const QString name = log.CurrentLogFile;
  if (name.isEmpty()) {
    // An empty name is reported with an empty name and code 0.
    m_host.LogUnavailable({}, 0);
    return;
  }
  // Opens the file in a fixed order: create the folders, open, convert a log without a BOM, drop a
  // trailing odd byte, then write the BOM into an empty file. The first error closes the file and
  // goes to the host; in that case m_logOpen stays false and no flusher starts.
  OpenFile(name);
}

void cLog::OpenFile(const QString &name) {
  const cLogParameters &log = m_host.LogSettings().LogParameters;
  const QString folder = QFileInfo(name).path();
  cError error = CreateDirectoryLevels(folder);
  // Appends only when the setting is on and the file already exists; otherwise the file is
  // replaced.
  const bool append = log.Append && QFileInfo::exists(name);
  if (!error) error = m_file.Open(name, append ? cAppendFile::eOpenMode::Append : cAppendFile::eOpenMode::Replace);
  if (!error && m_file.SizeAtOpen() > 0 && !m_file.Head(2).startsWith(kBom)) {
    // A log written in another encoding is converted once, so the file never mixes two.
    m_file.Close();
    error = ConvertLogToUtf16(name);
    // After conversion, the file is reopened for appending so the converted entries are kept.
    if (!error) error = m_file.Open(name, cAppendFile::eOpenMode::Append);
  }
  // UTF-16 code units are two bytes, so an odd size means a cut unit; for example, 1001 bytes are
  // truncated to 1000.
  if (!error && m_file.SizeAtOpen() % 2 != 0) {
    // A log cut off in the middle of a character: drop the half character, so what is
    // appended stays readable.
    error = m_file.Truncate(m_file.SizeAtOpen() - 1);
  }
  if (!error && m_file.SizeAtOpen() == 0) error = m_file.Write(kBom);
  if (error) {
    m_file.Close();
    m_host.LogUnavailable(name, error.code);
    return;
  }
  m_logOpen = true;
  StartFlusher();
}

void cLog::Flush() {
  std::lock_guard lock(m_mutex);
  FlushLocked();
}

void cLog::StartFlusher() {
  // Stops any earlier flusher first so only one thread writes, then clears the stop flag before
  // the new thread reads it.
  StopFlusher();
  m_stopFlusher = false;
  // The thread holds m_mutex except while it waits. It wakes after a second or when notified,
  // flushes, and then checks the stop flag.
  m_flusher = std::thread([this] {
    std::unique_lock lock(m_mutex);
    while (!m_stopFlusher) {
      m_wake.wait_for(lock, std::chrono::seconds(1));
      FlushLocked();
    }
  });
}

void cLog::StopFlusher() {
  if (!m_flusher.joinable()) return;
  {
    std::lock_guard lock(m_mutex);
    // The flag is set under the mutex before notifying, so the waiting thread cannot miss it and
    // join does not hang.
    m_stopFlusher = true;
  }
  m_wake.notify_all();
  m_flusher.join();
}

// The caller must hold m_mutex. The buffer is cleared even when the file is closed or the write
// fails, so those entries are lost rather than retried.
void cLog::FlushLocked() {
  if (m_buffer.isEmpty()) return;
  if (m_file.IsOpen()) {
    // A failed write loses these entries only: what part of them reached the file is taken
    // back, so the log never ends in half a line or half a character.
    const std::int64_t before = m_file.Size();
    // A non-empty error from Write truncates the file back to its size before this write.
    if (m_file.Write(m_buffer)) (void)m_file.Truncate(before);
  }
  m_buffer.clear();
}

void cLog::CloseLog() {
  // The flusher is stopped before the final flush, so no thread writes to the file once it is
  // closed.
  StopFlusher();
  Flush();
  (void)m_file.Close();
}

bool cLog::CutLog() {
  const cLogParameters &log = m_host.LogSettings().LogParameters;
  // Returns true when there is nothing to cut. Otherwise the file is closed first because
  // CutLogFile rewrites it by name.
  if (!m_logOpen || !log.Limit) return true;
  CloseLog();
  const cCutOutcome outcome = CutLogFile(log.CurrentLogFile, log.LimitUnit, log.LimitValue, Now().date());
  if (outcome.ok) return true;
  m_host.LogCutFailed(std::int32_t(outcome.step), outcome.code);
  return false;
}

// ----- entries -----

bool cLog::Dropped(const cLogKeyRow &row) const {
  const cLogParameters &log = m_host.LogSettings().LogParameters;
  // Normal entries are dropped when NoNormal is on; search entries are kept only when Search is
  // on.
  if ((row.flags & kEntryNormal) && log.NoNormal) return true;
  if ((row.flags & kEntrySearch) && !log.Search) return true;
  return false;
}

const cLogKeyRow *cLog::RowToWrite(QStringView key) const {
  if (!m_logOpen || !m_file.IsOpen()) return nullptr;
  const cLogKeyRow *row = FindLogKey(key);
  return row == nullptr || Dropped(*row) ? nullptr : row;
}

// A1 fills slot 0 and `more` fills slots 1 to 7; any values past eight are ignored, and empty
// slots stay empty.
void cLog::WriteEntry(QStringView key, const QString &a1, std::uint32_t code, const QStringList &more) {
  const cLogKeyRow *row = RowToWrite(key);
  if (row == nullptr) return;
  cValues v;
  v.A[0] = EscapeLogText(a1);
  std::size_t i = 1;
  for (const QString &value : more) {
    if (i >= v.A.size()) break;
    v.A[i++] = EscapeLogText(value);
  }
  WriteValues(*row, std::move(v), code);
}

void cLog::WriteFileEntry(QStringView key, const cLogFileText &first, std::uint32_t code, const cLogFileText &second) {
  // A run writes one for every file it handles: the values go straight into their places.
  const cLogKeyRow *row = RowToWrite(key);
  if (row == nullptr) return;
  cValues v;
  // The two files' path, size, date and time map to A1..A4 and A5..A8, matching the layout that
  // AppendFileLines reads back.
  const QString *values[] = {&first.path, &first.size, &first.date, &first.time,
                             &second.path, &second.size, &second.date, &second.time};
  for (std::size_t i = 0; i < v.A.size(); ++i) v.A[i] = EscapeLogText(*values[i]);
  WriteValues(*row, std::move(v), code);
}

void cLog::WriteValues(const cLogKeyRow &row, cValues v, std::uint32_t code) {
  v.code = code;
  // The error text is fetched for any non-zero code, and also for code 0 when the row prints an
  // error line.
  if (code != 0 || (row.flags & kEntryErrorLine)) v.errorText = EscapeLogText(m_host.LogErrorText(code));
  // The entry's lines, each with its line end, in one buffer that the thread keeps: a run writes
  // an entry for every file it handles.
  thread_local QString text;
  // resize(0) empties the text but keeps its capacity, so later entries on this thread reuse the
  // allocation.
  text.resize(0);
  // INIT and EXIT carry their own date lines, so they get no stamp line.
  if (m_host.LogSettings().LogParameters.Stamp && row.kind != eEntryKind::Init && row.kind != eEntryKind::Exit)
    AppendLine(text, StampLine(Now(), m_host.LogSettings().Locale));
  AppendEntry(row, v, text);
  // Errors and the start of a run are on the disk before the run goes on.
  const bool urgent = code != 0 || (row.flags & kEntryErrorLine) || row.kind == eEntryKind::Init ||
                      row.kind == eEntryKind::Exit || QByteArrayView(row.text).startsWith("ERROR");
  AppendText(text, urgent);
}

void cLog::AppendText(QStringView text, bool urgent) {
  // QString's UTF-16 units are copied as raw bytes, which is only UTF-16LE on a little-endian
  // host.
  static_assert(std::endian::native == std::endian::little, "the log is written in the host's order");
  std::lock_guard lock(m_mutex);
  m_buffer.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  // The buffer is written out once it reaches kFlushThreshold bytes (32 KiB), or at once when the
  // entry is urgent.
  if (urgent || m_buffer.size() >= kFlushThreshold) FlushLocked();
}

void cLog::AppendEntry(const cLogKeyRow &row, const cValues &v, QString &text) {
  switch (row.kind) {
    case eEntryKind::Init:
      return AppendLines(text, InitLines(ToInt(v.A[0], 0)));
    case eEntryKind::Exit:
      return AppendLines(text, ExitLines(ToInt(v.A[0], 255)));
    case eEntryKind::Summary:
      return AppendLines(text, SummaryLines());
    case eEntryKind::TimeZone:
      // When the run uses UTC, the row's alternative text is written instead of its normal text.
      return AppendLine(text, QString::fromLatin1(m_host.LogSettings().UseUTC ? row.altText : row.text));
    case eEntryKind::Sort: {
      static const char *const kSortNames[] = {"path", "name", "type", "size", "date/time", "category"};
      const unsigned mode = m_host.LogSettings().RunSortMode;
      // Modes 0 to 5 are named; any other mode is shown by number, for example "7".
      QString line = QString::fromLatin1(row.text) +
                     (mode < std::size(kSortNames) ? QString::fromLatin1(kSortNames[mode]) : QString::number(mode));
      if (m_host.LogSettings().RunReverseOrder) line += QStringLiteral(", reverse order");
      return AppendLine(text, line);
    }
    case eEntryKind::NoFilesFound: {
      // A copy of the values with A1 and A2 replaced by the host's directory-pair and file-pair
      // counts.
      cValues counters = v;
      const cSearchFigures figures = m_host.LogSearchFigures();
      counters.A[0] = QString::number(figures.DirPairs);
      counters.A[1] = QString::number(figures.FilePairs);
      return AppendLines(text, TextLines(row, counters));
    }
    case eEntryKind::Text:
      return AppendLines(text, TextLines(row, v));
    default:
      return AppendFileLines(row, v, text);
  }
}

QStringList cLog::TextLines(const cLogKeyRow &row, cValues v) const {
  bool alternative = false;
  switch (row.variant) {
    case eVariant::None: break;
    // The variant decides whether the row's alternative label and text are used, for example when
    // A1 is not singular or when the code is non-zero.
    case eVariant::PluralA1: alternative = !IsSingular(v.A[0]); break;
    case eVariant::EmptyA1: alternative = v.A[0].isEmpty(); break;
    case eVariant::ErrorCode: alternative = v.code != 0; break;
    case eVariant::KeyTooShort: alternative = v.code == kErrKeyTooShort; break;
  }
  cTemplateValues t;
  t.A = std::move(v.A);
  t.code = v.code;
  t.errorText = std::move(v.errorText);
  t.label = QString::fromLatin1(alternative ? row.altLabel : row.label);
  t.abridge = m_host.LogSettings().LogParameters.Abridge;
  t.locale = m_host.LogSettings().Locale;
  return {ExpandLogTemplate(QString::fromLatin1(alternative ? row.altText : row.text), t)};
}

namespace {

// The first and the second label of a file-operation entry.
struct cFileLabels {
  const cLogKeyRow *row = nullptr;
  QString first, second;
};

// The same few keys follow each other for thousands of files: each thread keeps the last
// one's labels (the rows are the table's, the same for every log).
const cFileLabels &FileLabels(const cLogKeyRow &row) {
  thread_local cFileLabels labels;
  if (labels.row != &row) {
    labels.first = QString::fromLatin1(row.text);
    labels.second = SecondLabel(labels.first, QString::fromLatin1(row.label));
    labels.row = &row;
  }
  return labels;
}

}  // namespace

void cLog::AppendFileLines(const cLogKeyRow &row, const cValues &v, QString &text) const {
  const int abridge = m_host.LogSettings().LogParameters.Abridge;
  // Values above 2 count as 2 and negative values as 0; for example, a Processed setting of 5
  // gives detail 2.
  const int detail = std::clamp(m_host.LogSettings().LogParameters.Processed, 0, 2);
  const cFileLabels &labels = FileLabels(row);
  const QString &label = labels.first;
  const QString &second = labels.second;
  const cLogFileText a{v.A[0], v.A[1], v.A[2], v.A[3]};
  const cLogFileText b{v.A[4], v.A[5], v.A[6], v.A[7]};
  const auto appendShort = [&](QStringView lineLabel, QStringView path) {
    AppendShortFileLine(text, lineLabel, path, abridge);
    text.append(u"\r\n");
  };
  const auto appendLong = [&](QStringView lineLabel, const cLogFileText &file) {
    AppendLongFileLine(text, lineLabel, file, abridge);
    text.append(u"\r\n");
  };
  switch (row.kind) {
    // Detail 0 writes the first path only, 1 writes the first file in full, and 2 also writes the
    // second file in full.
    case eEntryKind::FileFull:
      if (detail == 0) appendShort(label, a.path);
      else appendLong(label, a);
      if (detail == 2) appendLong(second, b);
      break;
    case eEntryKind::FileOneLine:
      if (detail == 0) appendShort(label, a.path);
      else appendLong(label, a);
      break;
    case eEntryKind::FileVerify:
      appendShort(label, a.path);
      if (detail == 2) appendShort(second, b.path);
      break;
    case eEntryKind::FileStamps:
      if (detail == 0) {
        appendShort(label, a.path);
      } else if (detail == 1) {
        appendLong(label, a);
      } else if (a.hasStamp() && b.hasStamp()) {
        appendLong(label, a);
        appendLong(second, b);
      } else {
        appendShort(label, a.path);
        appendShort(second, b.path);
      }
      break;
    case eEntryKind::Directory:
      AppendLine(text, LabelledLine(label, a.path));
      break;
    default:
      appendShort(label, a.path);
      break;
  }
  // An error line is written for such rows even when the code is 0, using the text fetched in
  // WriteValues.
  if (row.flags & kEntryErrorLine) {
    text.append(u"  ! ");
    AppendLine(text, v.errorText);
  }
}

// ----- the run frame -----

QString cLog::ProfileStampPart(const QString &path) const {
  const QFileInfo info(path);
  // Gives an empty text for an empty path or one that is not an existing file, so nothing is
  // appended to the line.
  if (path.isEmpty() || !info.isFile()) return {};
  const QLocale &locale = m_host.LogSettings().Locale;
  return QStringLiteral(" (date-time stamp = %1, size = %2 bytes)")
      .arg(ShortDateTime(info.lastModified(), locale), FormatWholeNumber(info.size(), locale));
}

QStringList cLog::InitLines(int startKind) {
  const cParameters &p = m_host.LogSettings();
  // Resets the start time, so the running time in EXIT counts from this INIT entry.
  m_startTime = RoundedToSeconds(Now());
  QStringList lines{QString(), BeginLine(Now().date())};
  lines << QStringLiteral("Profile: ") + EscapeLogText(p.ProfileFileName) + ProfileStampPart(p.ProfileFileName);
  if (p.BatchRunning)
    lines << QStringLiteral("- started from batch file ") + EscapeLogText(p.BatchFileName) +
                 ProfileStampPart(p.BatchFileName);
  // Only the low seven bits choose the line, so 0x82 reads as 2; unknown kinds add no line.
  switch (startKind & 0x7F) {
    case 0: lines << QStringLiteral("- started by hand"); break;
    case 1: lines << QStringLiteral("- automatically started after opening"); break;
    case 2:
      lines << QStringLiteral("- automatically started when application \"%1\" had finished")
                   .arg(EscapeLogText(m_expand ? m_expand(p.AppName) : p.AppName));
      break;
    case 3: lines << QStringLiteral("- automatically started when source and destination became available"); break;
    case 4: lines << QStringLiteral("- automatically started after a change in the source"); break;
    case 5: lines << QStringLiteral("- automatically started in Windows's shutdown"); break;
    case 6: lines << QStringLiteral("- automatically started by scheduler"); break;
    default: break;
  }
  lines << WeekdayDateTime(Now(), p.Locale);
  return lines;
}

QStringList cLog::ExitLines(int continueCondition) const {
  const cParameters &p = m_host.LogSettings();
  const QDateTime now = Now();
  QStringList lines{WeekdayDateTime(now, p.Locale)};
  const qint64 ms = m_startTime.isValid() ? m_startTime.msecsTo(now) : 0;
  // Rounded to whole seconds and never negative; for example, 90,600 ms gives 91 s, written as "1
  // min 31 sec". An invalid start time gives 0.
  const qint64 seconds = std::max<qint64>(0, (ms + 500) / 1000);
  lines << QStringLiteral("Total running time: %1 min %2 sec").arg(seconds / 60).arg(seconds % 60);
  static const char *const kConditions[] = {"Always continue", "Continue on success", "Continue on failure"};
  // The continue condition is listed only in a batch run and only for values 0 to 2.
  if (p.BatchRunning && continueCondition >= 0 && continueCondition < 3)
    lines << QStringLiteral("- Condition for continuing with batch file: ") +
                 QString::fromLatin1(kConditions[continueCondition]);
  lines << EndLine();
  return lines;
}

QStringList cLog::SummaryLines() const {
  const QLocale &locale = m_host.LogSettings().Locale;
  QStringList lines{QStringLiteral("Summary:")};
  for (const cSummaryRow &row : m_host.LogSummary())
    lines << PadLeft(row.Label, 40) + QStringLiteral(": ") + PadLeft(FormatWholeNumber(row.Count, locale), 10);
  return lines;
}

}  // namespace pelmar
