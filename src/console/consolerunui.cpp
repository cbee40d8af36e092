/*
 * Turns every report of a run into text lines on one output device and answers questions without
 * waiting, drawing progress in place on a terminal line. Line, Bar, DrawProgressLine and EndBar
 * share m_barShown: each Line first ends an open bar with a newline, so text never overwrites it.
 * A copying or comparing phase runs ProgressOpen, then any number of ProgressFiles and
 * ProgressBytes calls, then ProgressClose, which draws the final figures and returns the rate
 * text. MessageDialog counts repeats of the same question, so "--yes" cannot loop on it forever.
 */
#include "console/consolerunui.h"

#include <QFile>
#include <QThread>
#include <algorithm>
#include <chrono>

#include "console/printable.h"
#include "console/progressline.h"
#include "engine/reports/reporttable.h"
#include "engine/reports/showreport.h"
#include "platform/terminal.h"

namespace pelmar {

namespace {

// Cells of the bar between its brackets; the next constant is the most characters of the name
// shown after it.
constexpr int kBarWidth = 30;
constexpr int kBarNameWidth = 40;

// The word is shown in brackets before the caption, e.g. "[Question] ..."; a value outside the
// switch gives an empty word.
QString KindWord(eDialogKind kind) {
  switch (kind) {
    case eDialogKind::Warning: return QStringLiteral("Warning");
    case eDialogKind::Error: return QStringLiteral("Error");
    case eDialogKind::Information: return QStringLiteral("Information");
    case eDialogKind::Confirmation: return QStringLiteral("Question");
  }
  return {};
}

// kAnswerNone and any other unlisted value print as "none".
QString AnswerWord(int answer) {
  switch (answer) {
    case kAnswerOk: return QStringLiteral("OK");
    case kAnswerCancel: return QStringLiteral("Cancel");
    case kAnswerRetry: return QStringLiteral("Retry");
    case kAnswerYes: return QStringLiteral("Yes");
    case kAnswerNo: return QStringLiteral("No");
    default: return QStringLiteral("none");
  }
}

// The report's lines: each '\r' of the dialog text starts a new line.
QString AsLines(const QString &text) {
  QString lines = text;
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

}  // namespace

// With answerYes, Yes wins over OK when both are offered; if neither is offered, the rules below
// apply. A found report row decides alone: its switched-off answer, or else the Escape answer, and
// the request's default is not used.
int ConsoleAnswer(const cDialogRequest &request, bool answerYes) {
  if (answerYes) {
    if (request.buttons & kBtnYes) return kAnswerYes;
    if (request.buttons & kBtnOk) return kAnswerOk;
  }
  if (const cReportRow *row = FindReportRow(request.key)) {
    if (row->SuppressedAnswer != kAnswerNone) return row->SuppressedAnswer;
    return EscapeAnswer(request.buttons);
  }
  if (request.defaultAnswer != kAnswerNone) return request.defaultAnswer;
  return EscapeAnswer(request.buttons);
}

// A clock passed in is used as given. Otherwise the steady clock's milliseconds are used, which
// never go backwards, so the redraw intervals stay non-negative.
static std::function<std::int64_t()> SteadyMs(std::function<std::int64_t()> nowMs) {
  if (nowMs) return nowMs;
  return [] {
    return std::int64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  };
}

// m_nowMs is declared before m_clock, so it is already set when m_clock is built from it; swapping
// the two fields would give m_clock an empty function.
cConsoleRunUi::cConsoleRunUi(QIODevice &out, bool terminal, bool answerYes, std::function<std::int64_t()> nowMs)
    : m_out(out), m_terminal(terminal), m_answerYes(answerYes), m_nowMs(SteadyMs(std::move(nowMs))), m_clock(m_nowMs) {}

// An open bar or progress line is ended with a newline, so later output starts on a line of its
// own.
cConsoleRunUi::~cConsoleRunUi() { EndBar(); }

// Unbuffered, so each line appears at once. The QFile is moved into m_owned; the unique_ptr keeps
// the same object, so the reference the ui already holds stays valid for the ui's whole life.
std::unique_ptr<cConsoleRunUi> cConsoleRunUi::ForStderr(bool answerYes) {
  auto file = std::make_unique<QFile>();
  file->open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
  auto ui = std::make_unique<cConsoleRunUi>(*file, StderrIsTerminal(), answerYes);
  ui->m_owned = std::move(file);
  return ui;
}

void cConsoleRunUi::Line(const QString &text) {
  EndBar();
  // "\r\n" is reduced first; otherwise AsLines would turn it into "\n\n" and add an empty line.
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Text from outside must not steer the terminal: no escape sequence or carriage return reaches it.
  m_out.write((PrintableText(AsLines(lines), true) + QLatin1Char('\n')).toUtf8());
}

void cConsoleRunUi::Bar(std::int64_t position, std::int64_t maximum) {
  // Drawn only on a terminal with a positive maximum. For example, position 37 of 200 gives 18%,
  // and 18*30/100 = 5 filled cells. The same percent as last time writes nothing. A name over 40
  // characters keeps its last 37 after "...". The "\r" returns to the line start and "\x1b[K"
  // clears what is left of a longer earlier line.
  if (!m_terminal || maximum <= 0) return;
  const int percent = int(std::clamp(double(position) * 100.0 / double(maximum), 0.0, 100.0));
  if (m_barShown && percent == m_lastPercent) return;
  m_lastPercent = percent;
  const int filled = percent * kBarWidth / 100;
  QString name = PrintableText(m_current + m_currentName);
  if (name.size() > kBarNameWidth) name = QStringLiteral("...") + name.right(kBarNameWidth - 3);
  const QString bar = QStringLiteral("\r[%1%2] %3% %4\x1b[K")
                          .arg(QString(filled, QLatin1Char('#')), QString(kBarWidth - filled, QLatin1Char(' ')))
                          .arg(percent, 3)
                          .arg(name);
  m_out.write(bar.toUtf8());
  m_barShown = true;
}

void cConsoleRunUi::EndBar() {
  if (!m_barShown) return;
  m_out.write("\n");
  m_barShown = false;
  // Resetting the percent makes the next Bar draw even at the percent last shown.
  m_lastPercent = -1;
}

int cConsoleRunUi::MessageDialog(const cDialogRequest &request) {
  const QString question = request.key + QLatin1Char('\n') + request.text;
  // With kMostRepeats 3, the first three asks in a row (m_repeats 0, 1, 2) get Yes; the fourth has
  // m_repeats 3 and gets the answer it would have without answerYes, followed by "(asked 4 times
  // in a row)". InfoOpen and ProgressOpen clear m_lastQuestion, so the count restarts with each
  // phase.
  m_repeats = question == m_lastQuestion ? m_repeats + 1 : 0;
  m_lastQuestion = question;
  const bool yes = m_answerYes && m_repeats < kMostRepeats;
  Line(QStringLiteral("[%1] %2").arg(KindWord(request.kind), request.caption));
  Line(AsLines(request.text));
  // The pause comes only before a repeated Yes, giving a device that was not ready time before the
  // step is tried again.
  if (yes && m_repeats > 0) Sleep(RepeatPauseMs);
  const int answer = ConsoleAnswer(request, yes);
  if (m_answerYes && !yes) Line(QStringLiteral("(asked %1 times in a row)").arg(m_repeats + 1));
  Line(QStringLiteral("-> ") + AnswerWord(answer));
  return answer;
}

void cConsoleRunUi::TimedError(const cTimedErrorRequest &request) {
  // An empty caption falls back to the application caption; the three texts then follow one per
  // line.
  Line(QStringLiteral("[Error] ") + (request.caption.isEmpty() ? kApplicationCaption : request.caption));
  Line(request.what);
  Line(request.file);
  Line(request.failure);
}

int cConsoleRunUi::ShowPreview(cRun &run) { return OnPreview ? OnPreview(run) : kAnswerOk; }

int cConsoleRunUi::ShowConflictList(eConflictList, cRun &) { return kAnswerOk; }

// The console cannot ask, so every interruption is reported with its file and error and skips to
// the next file.
int cConsoleRunUi::ShowInterruption(const cInterruptionRequest &request) {
  const cFilePairView &pair = request.pair;
  Line(QStringLiteral("%1%2: %3 - going on with the next file")
           .arg(pair.givingDirectory, pair.givingName, ErrorDescription(request.code)));
  return kDecisionNextFile;
}

// Returns false and leaves the key and test file untouched; AskLogin does the same with its
// outputs.
bool cConsoleRunUi::AskKey(const QString &mnemonic, QString &, cKeyTestFile *) {
  Line(QStringLiteral("The key \"%1\" is needed and cannot be asked for on the console.").arg(mnemonic));
  return false;
}

bool cConsoleRunUi::AskLogin(const QString &target, QString &, QString &) {
  Line(QStringLiteral("A user name and password for %1 are needed and cannot be asked for on the console.")
           .arg(target));
  return false;
}

bool cConsoleRunUi::AskZipPassword(const cZipPasswordRequest &, QString &) {
  Line(QStringLiteral("A password for encrypting the Zip archive is needed and cannot be asked for on the console. "
                      "Set one in the profile."));
  return false;
}

bool cConsoleRunUi::AskInsertDisk(const cInsertDiskRequest &request) {
  Line(QStringLiteral("Disk no. %1 is needed in drive %2 and cannot be asked for on the console.")
           .arg(request.disk)
           .arg(request.drive));
  return false;
}

void cConsoleRunUi::InfoOpen(const QString &caption, bool) {
  Line(caption);
  // The names are cleared so the bar of this phase does not show the file of the last one.
  m_current.clear();
  m_currentName.clear();
  m_lastQuestion.clear();  // a new phase: a question asked again is not a repeat
}

void cConsoleRunUi::InfoProgress(std::int64_t position, std::int64_t maximum) { Bar(position, maximum); }

void cConsoleRunUi::InfoExtra(const QString &text) {
  m_current = text;
  m_currentName.clear();
}

void cConsoleRunUi::InfoClose() { EndBar(); }

void cConsoleRunUi::Notice(const QString &text) { Line(text); }

void cConsoleRunUi::FtpLogLine(eCommLine kind, const QString &line) {
  Line((kind == eCommLine::Sent ? QStringLiteral("FTP> ") : QStringLiteral("FTP< ")) + line);
}

void cConsoleRunUi::ProgressOpen(eProgressMode mode) {
  m_lastQuestion.clear();
  Line(mode == eProgressMode::Copying ? QStringLiteral("Copying ...") : QStringLiteral("Comparing ..."));
  m_clock.Start();
  m_inPhase = true;
  m_filesStarted = 0;
  m_processed = m_toProcess = 0;
  // Setting the last draw one interval back makes the first ProgressFiles or ProgressBytes draw at
  // once.
  m_lastDrawMs = m_nowMs() - kRedrawMs;
}

void cConsoleRunUi::ProgressFiles(const cFilePairView &pair) {
  // Joined only when the bar is drawn: a run shows thousands of files a second.
  m_current = pair.givingDirectory;
  m_currentName = pair.givingName;
  ++m_filesStarted;
  m_clock.Report(0, 0);
  DrawProgressLine(false);
}

void cConsoleRunUi::ProgressBytes(std::int64_t processed, std::int64_t toProcess) {
  // Bytes reported outside a phase are ignored. For example, if m_processed is 5000 and a retried
  // pair reports 3000, the delta is 0 and m_processed drops to 3000.
  if (!m_inPhase) return;
  // A retried pair starts again from the bytes before it: nothing new was moved.
  const std::int64_t delta = std::max<std::int64_t>(0, processed - m_processed);
  m_clock.Report(delta, 0);
  m_processed = processed;
  m_toProcess = toProcess;
  DrawProgressLine(false);
}

void cConsoleRunUi::DrawProgressLine(bool force) {
  // Unless forced, this draws at most once per kRedrawMs: last draw at 1000 and now at 1200 draws
  // nothing, now at 1250 draws. With 5 pairs started and not forced, 4 count as done.
  if (!m_terminal || !m_inPhase) return;
  const std::int64_t now = m_nowMs();
  if (!force && now - m_lastDrawMs < kRedrawMs) return;
  m_lastDrawMs = now;
  m_clock.Tick();
  const QLocale locale;
  cProgressFigures figures;
  // While a pair is in work it is not done; at the end of the phase every started pair is.
  figures.filesDone = force ? m_filesStarted : std::max(0, m_filesStarted - 1);
  figures.filesTotal = m_filesTotal;
  figures.bytesDone = m_processed;
  figures.bytesTotal = m_toProcess;
  figures.rate = m_clock.RateText(locale);
  figures.elapsed = m_clock.ElapsedText();
  figures.remaining = m_clock.RemainingText(m_toProcess, m_processed);
  m_out.write((QStringLiteral("\r") + ProgressLineText(figures, locale) + QStringLiteral("\x1b[K")).toUtf8());
  m_barShown = true;
}

void cConsoleRunUi::ProgressRedLabel(const QString &text) {
  if (!text.isEmpty()) Line(text);
}

QString cConsoleRunUi::ProgressClose() {
  // The forced draw shows the final figures before the line is ended. The total is reset to -1, so
  // a next phase without ProgressFileCount does not show this phase's total.
  DrawProgressLine(true);
  EndBar();
  m_inPhase = false;
  m_filesTotal = -1;
  m_clock.Tick();
  return m_clock.RateText(QLocale());
}

void cConsoleRunUi::EventMessage(eRunEvent, const QString &file, bool) { Line(QStringLiteral("Message: ") + file); }

bool cConsoleRunUi::ShowSummary(const QStringList &, bool) { return false; }

// Zero or a negative time means no pause.
void cConsoleRunUi::Sleep(int milliseconds) {
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace pelmar
