/*
 * Turns a keyed report row into a sound and, unless its group's switch hides it, a modal dialog
 * whose answer goes back to the caller. ShowReport looks up the row and lets Decide pick the sound
 * and the visibility from the row's rule and the settings. It plays the sound through
 * PlayReportSound, then builds the text with FillFormat, which walks the row's format and takes
 * pieces from the row's Fill list in order. MessageDialog fills a request and hands it to the
 * cRunUi, which draws the dialog and returns the answer. The context builders, the manual launcher
 * and the texts of caught failures are here too.
 */
#include "engine/showreport.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include "platform/dirsep.h"
#include "platform/errorcodes.h"
#include "platform/manualshell.h"
#include "platform/result.h"
#include "engine/run.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {

// ---- arguments ----

QString cReportArg::Text() const {
  // Each accessor returns the stored value only when the variant holds that exact type. An absent
  // argument, or one of another type, falls back to an empty value, so a piece may read any
  // argument without checking Present first.
  if (const QString *text = std::get_if<QString>(&m_value)) return *text;
  return {};
}

std::int32_t cReportArg::Int() const {
  if (const std::int32_t *number = std::get_if<std::int32_t>(&m_value)) return *number;
  return 0;
}

cStampFields cReportArg::Stamp() const {
  if (const cStampFields *stamp = std::get_if<cStampFields>(&m_value)) return *stamp;
  return {};
}

bool cReportArg::FlagValue() const {
  // A flag is stored as one byte, and any nonzero byte counts as true.
  if (const std::uint8_t *flag = std::get_if<std::uint8_t>(&m_value)) return *flag != 0;
  return false;
}

// ---- texts ----

namespace {

// Bundles the inputs of one text so the piece functions share a single parameter. It holds
// references, so it must not outlive the ReportText call that builds it.
struct cTextInputs {
  const cReportRow &Row;
  const cReportArg &A1, &A2, &A3;
  std::uint32_t Code;
  const cErrorContext &Errors;
  bool LogWriting;
};

// Picks the singular wording only for a count of exactly one. Zero, negative and larger counts
// take the plural, so 0 gives "directories".
const char *ByCount(std::int32_t count, const char *one, const char *many) { return count == 1 ? one : many; }

QString ErrorText(const cTextInputs &in) { return ErrorDescription(in.Code, in.Errors); }

QString SharingNote(std::uint32_t code) {
  // Only the sharing-violation code gets the paragraph; any other code yields an empty piece, so a
  // row may always include this piece.
  if (code != win::kSharingViolation) return {};
  return QStringLiteral(
      "The most probable cause is that another copy of Pelmar is currently running and using the same log "
      "file.\r\rIf you need the log, please wait until that copy has finished its run, or go to Configuration "
      "| Log and select another file name for the log.\r\r");
}

// The whole-number value of a piece (%d, %.0n).
std::int64_t PieceNumber(ePiece piece, const cTextInputs &in) {
  // CodeNumber reads the unsigned code as signed 32 bits before widening, so a code with the top
  // bit set prints as negative. Pieces that only have text read as 0.
  switch (piece) {
    case ePiece::A1: return in.A1.Int();
    case ePiece::A2: return in.A2.Int();
    case ePiece::A3: return in.A3.Int();
    case ePiece::CodeNumber: return std::int32_t(in.Code);
    default: return 0;
  }
}

// The text value of a piece (%s).
QString PieceText(ePiece piece, const cTextInputs &in) {
  // The count-driven wordings follow the first argument's number; PluralA2 alone follows the
  // second.
  const std::int32_t n = in.A1.Int();
  switch (piece) {
    case ePiece::A1: return in.A1.Text();
    case ePiece::A2: return in.A2.Text();
    case ePiece::A3: return in.A3.Text();
    case ePiece::ErrorText: return ErrorText(in);
    case ePiece::CodeNumber: return QString::number(std::int32_t(in.Code));
    case ePiece::PluralA1: return QLatin1String(ByCount(n, "", "s"));
    case ePiece::PluralA2: return QLatin1String(ByCount(in.A2.Int(), "", "s"));
    case ePiece::DirNoun: return QLatin1String(ByCount(n, "directory", "directories"));
    case ePiece::DirObject: return QLatin1String(ByCount(n, "this directory", "these directories"));
    case ePiece::ReadOnlyDeleted:
      return QLatin1String(ByCount(n, " because it is read-only", "s because they are read-only"));
    case ePiece::ReadOnlySource:
      return QLatin1String(ByCount(n, " because the file in the source is read-only",
                                   "s because the files in the source are read-only"));
    case ePiece::ReadOnlyDestination:
      return QLatin1String(ByCount(n, " because the file in the destination is read-only",
                                   "s because the files in the destination are read-only"));
    case ePiece::ExceedVerb: return QLatin1String(ByCount(n, "it exceeds", "they exceed"));
    case ePiece::KeyReason:
      // For a too-short key the reason is the bit count carried in the third argument. For any
      // other code it is the description of the code.
      if (in.Code == owncode::kKeyTooShort)
        return QStringLiteral("The file contains only %1 bits.").arg(in.A3.Int());
      return ErrorText(in);
    case ePiece::RenameSide:
      // Without a third argument the side is left out entirely. A true flag means the source and
      // false means the destination.
      if (!in.A3.Present()) return {};
      return in.A3.FlagValue() ? QStringLiteral("in the source ") : QStringLiteral("in the destination ");
    case ePiece::SharingNote: return SharingNote(in.Code);
    case ePiece::LogNote:
      return in.LogWriting ? QStringLiteral("\r\rYou find these numbers in the log also.") : QString();
    case ePiece::FirstAskHint:
      // The hint appears only on the first ask, which is told apart by an absent second argument,
      // and only if the row has a hint; a repeated ask leaves it out.
      return (!in.A2.Present() && in.Row.Hint) ? QString::fromUtf8(in.Row.Hint) : QString();
    case ePiece::StampLines: return StampLines(in.A2.Stamp());
  }
  return {};
}

// Fills the row's format: "%s", "%d", "%.0n" take the next piece, "%%" is a percent sign.
QString FillFormat(const cTextInputs &in) {
  const QString format = QString::fromUtf8(in.Row.Text);
  QString out;
  int next = 0;
  // Hands out the row's fill pieces in order, one per placeholder. Once they run out, later
  // placeholders produce nothing rather than reading past Count.
  auto takePiece = [&]() -> std::optional<ePiece> {
    if (next >= in.Row.Fill.Count) return std::nullopt;
    return in.Row.Fill.Items[next++];
  };
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    // A percent sign that is the last character is copied as is, since no specifier can follow it.
    if (c != QLatin1Char('%') || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    const QChar spec = format[i + 1];
    if (spec == QLatin1Char('%')) {
      out += QLatin1Char('%');
      ++i;
    } else if (spec == QLatin1Char('s') || spec == QLatin1Char('d')) {
      // The specifier is consumed even when no piece is left, so "%s" never shows up literally in
      // the output.
      if (const auto piece = takePiece())
        out += spec == QLatin1Char('s') ? PieceText(*piece, in) : QString::number(PieceNumber(*piece, in));
      ++i;
    } else if (format.mid(i + 1, 3) == QLatin1String(".0n")) {
      // The number is formatted with the current locale's group separators, so 1234567 becomes
      // "1,234,567" under an English locale. i advances by 3 here and by 1 in the loop, which
      // skips all four characters of "%.0n".
      if (const auto piece = takePiece()) out += QLocale().toString(qlonglong(PieceNumber(*piece, in)));
      i += 3;
    } else {
      // Any other specifier keeps its percent sign, and the character after it is copied on the
      // next pass.
      out += c;
    }
  }
  return out;
}

}  // namespace

QString StampLines(const cStampFields &stamp) {
  // DayOfWeek is not listed, so seven lines are built. Each name is left-aligned in a 13-character
  // field before the tab, and each line ends with '\r' like the report texts.
  const std::pair<const char *, int> fields[] = {
      {"Year", stamp.Year},     {"Month", stamp.Month},   {"Day", stamp.Day},
      {"Hour", stamp.Hour},     {"Minute", stamp.Minute}, {"Second", stamp.Second},
      {"Milliseconds", stamp.Milliseconds},
  };
  QString lines;
  for (const auto &[name, value] : fields)
    lines += QStringLiteral("%1\t = %2\r").arg(QLatin1String(name), -13).arg(value);
  return lines;
}

QString ReportText(const cReportRow &row, const cReportArg &a1, const cReportArg &a2, const cReportArg &a3,
                   std::uint32_t code, const cErrorContext &errors, bool logWriting) {
  // The braces fill cTextInputs in field order.
  return FillFormat({row, a1, a2, a3, code, errors, logWriting});
}

QString ProfileCaption(const QString &profileFileName) {
  // With no separator, lastIndexOf gives -1 and mid(0) keeps the whole name. Otherwise only the
  // part after the last separator is kept, so "a/b/x.ini" gives "x.ini" when the separator is '/'.
  const qsizetype cut = profileFileName.lastIndexOf(QChar(kDirSep));
  return profileFileName.mid(cut + 1) + QLatin1String(" - ") + kApplicationCaption;
}

// ---- the dialog ----

int DefaultButtonAnswer(unsigned buttons) {
  // OK wins over Yes when both are present. With neither, the dialog gets no default.
  if (buttons & kBtnOk) return kAnswerOk;
  if (buttons & kBtnYes) return kAnswerYes;
  return kAnswerNone;
}

int EscapeAnswer(unsigned buttons) {
  // Cancel is preferred over No. A dialog with neither closes as OK even if it has no OK button.
  if (buttons & kBtnCancel) return kAnswerCancel;
  if (buttons & kBtnNo) return kAnswerNo;
  return kAnswerOk;
}

int ButtonAnswer(eButton button) {
  switch (button) {
    case kBtnYes: return kAnswerYes;
    case kBtnNo: return kAnswerNo;
    case kBtnOk: return kAnswerOk;
    case kBtnCancel: return kAnswerCancel;
    case kBtnRetry: return kAnswerRetry;
    default: return kAnswerNone;
  }
}

QString ButtonCaption(eButton button) {
  switch (button) {
    case kBtnYes: return QStringLiteral("Yes");
    case kBtnNo: return QStringLiteral("No");
    case kBtnOk: return QStringLiteral("OK");
    case kBtnCancel: return QStringLiteral("Cancel");
    case kBtnAbort: return QStringLiteral("Abort");
    case kBtnRetry: return QStringLiteral("Retry");
    case kBtnIgnore: return QStringLiteral("Ignore");
    case kBtnAll: return QStringLiteral("All");
    case kBtnNoToAll: return QStringLiteral("No to All");
    case kBtnYesToAll: return QStringLiteral("Yes to All");
    case kBtnHelp: return QStringLiteral("Help");
  }
  return {};
}

int MessageDialog(cRunUi &ui, const QString &caption, const QString &text, eDialogKind kind, unsigned buttons,
                  std::optional<int> defaultAnswer, const QString &helpKeyword, const QString &key) {
  cDialogRequest request;
  request.key = key;
  request.caption = caption;
  request.text = text;
  request.kind = kind;
  request.buttons = buttons;
  // An explicit default is passed through unchanged, even one whose button is absent. Only a
  // missing default is derived from the buttons.
  request.defaultAnswer = defaultAnswer ? *defaultAnswer : DefaultButtonAnswer(buttons);
  request.helpKeyword = helpKeyword;
  return ui.MessageDialog(request);
}

QString MessageDialogCopyText(const QString &caption, const QString &text, unsigned buttons) {
  const QString crlf = QStringLiteral("\r\n");
  const QString dashes = QString(27, QLatin1Char('-')) + crlf;
  QString message = text;
  message.replace(QLatin1Char('\r'), crlf);
  QString captions;
  // Steps through single bits from kBtnYes to kBtnHelp by doubling, so the captions come in bit
  // order. Any '&' accelerator marks are removed from them.
  for (unsigned bit = kBtnYes; bit <= kBtnHelp; bit <<= 1)
    if (buttons & bit) captions += ButtonCaption(eButton(bit)).remove(QLatin1Char('&')) + QLatin1String("   ");
  return dashes + caption + crlf + dashes + message + crlf + dashes + captions + crlf + dashes;
}

// ---- sounds ----

void PlayReportSound(cRunUi &ui, bool soundOn, bool beep, const QString &file, bool syncSounds,
                     const cVariableExpander &expand) {
  if (!soundOn) return;
  if (beep) {
    ui.Beep();
    return;
  }
  const QString path = expand ? expand(file) : file;
  // A missing path, or one that is not a file, is skipped silently, so a bad sound setting never
  // stops a report.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  ui.PlaySound(path, syncSounds);
  ui.ProcessMessages();
}

// ---- ShowReport ----

cReportSettings ReportSettingsFrom(const cParameters &p) {
  cReportSettings settings;
  // Slots 0 to 3 are read through Switches, which subtracts one from the group's value.
  settings.Groups[0] = {p.Problem1Message, p.Problem1Sound, p.Problem1Beep, p.Problem1File};
  settings.Groups[1] = {p.Problem2Message, p.Problem2Sound, p.Problem2Beep, p.Problem2File};
  settings.Groups[2] = {p.Problem3Message, p.Problem3Sound, p.Problem3Beep, p.Problem3File};
  settings.Groups[3] = {p.Problem4Message, p.Problem4Sound, p.Problem4Beep, p.Problem4File};
  settings.SyncSounds = p.SyncSounds;
  // Only the batch file's Others switches are copied separately, because the Batch rule alone
  // reads them.
  settings.BatchOthersMessage = p.BatchParameters.Problem3Message;
  settings.BatchOthersSound = p.BatchParameters.Problem3Sound;
  settings.ProfileFileName = p.ProfileFileName;
  return settings;
}

cReportContext ReportContextFor(cRunUi &ui, const cParameters &parameters) {
  cReportContext context{ui, ReportSettingsFrom(parameters), {}, nullptr, false};
  // The lambda captures parameters by reference, which is why parameters must outlive the context.
  context.Expand = [&parameters](const QString &text) { return ExpandVariables(text, parameters); };
  return context;
}

cReportContext RunReportContext(cRun &run) {
  cReportContext context = ReportContextFor(run.Ui, run.P);
  context.Errors = &run.ErrorTexts;
  context.LogWriting = run.Log != nullptr;
  return context;
}

namespace {

// Disables the tray's Cancel entry and stops the progress clock for the time of a report.
class cQuestionGuard {
 public:
  explicit cQuestionGuard(cRunUi &ui) : m_ui(ui) {
    m_ui.SetTrayCancelEnabled(false);
    m_ui.ProgressQuestionMark(true);
  }
  // The destructor undoes both settings in reverse order. Every way out of ShowReport therefore
  // restores the tray and the progress window, including the suppressed return and an exception.
  ~cQuestionGuard() {
    m_ui.ProgressQuestionMark(false);
    m_ui.SetTrayCancelEnabled(true);
  }
  cQuestionGuard(const cQuestionGuard &) = delete;
  cQuestionGuard &operator=(const cQuestionGuard &) = delete;

 private:
  cRunUi &m_ui;
};

enum class eSound { None, Group, Beep };

struct cReportDecision {
  // The defaults describe a row with no group: no sound, and the dialog is shown.
  eSound Sound = eSound::None;
  const cReportGroupSwitches *Group = nullptr;
  bool Show = true;
};

const cReportGroupSwitches &Switches(const cReportSettings &settings, eReportGroup group) {
  // Subtracts one from the group's value to index the four switch sets. It must not be called with
  // eReportGroup::None, which Decide returns on before calling it.
  return settings.Groups[std::size_t(group) - 1];
}

// The sound and the Report switch of a row, by its rule.
cReportDecision Decide(const cReportRow &row, const cReportSettings &settings, const cReportArg &a1,
                       const cReportArg &a2) {
  cReportDecision d;
  if (row.Group == eReportGroup::None) return d;
  d.Group = &Switches(settings, row.Group);
  d.Show = d.Group->Message;
  switch (row.Rule) {
    case eReportRule::Plain: d.Sound = eSound::Group; break;
    // A Check row with no second argument is shown whatever the group's Message switch says, and
    // it plays nothing; with a second argument it behaves like Plain.
    case eReportRule::Check:
      d.Sound = a2.Present() ? eSound::Group : eSound::None;
      d.Show = a2.Present() ? d.Group->Message : true;
      break;
    // Login plays the group sound only when the first argument is absent. FirstAsk plays it only
    // on the first ask, when the second argument is absent.
    case eReportRule::Login: d.Sound = a1.Present() ? eSound::None : eSound::Group; break;
    case eReportRule::FirstAsk: d.Sound = a2.Present() ? eSound::None : eSound::Group; break;
    // Batch ignores the group's own switches and uses the batch file's Others switches, with the
    // simple beep as its only sound.
    case eReportRule::Batch:
      d.Sound = settings.BatchOthersSound ? eSound::Beep : eSound::None;
      d.Show = settings.BatchOthersMessage;
      break;
    // LogCut always shows its dialog, whatever the group's Message switch says.
    case eReportRule::LogCut:
      d.Sound = eSound::Group;
      d.Show = true;
      break;
  }
  return d;
}

}  // namespace

int ShowReport(const cReportContext &context, eReportKey key, const cReportArg &a1, const cReportArg &a2,
               const cReportArg &a3, std::uint32_t code) {
  cQuestionGuard guard(context.Ui);
  const cReportRow &row = ReportRow(key);
  const cReportDecision decision = Decide(row, context.Settings, a1, a2);
  // The sound plays before the dialog and also for a suppressed report, so a switched-off message
  // can still be heard.
  if (decision.Sound == eSound::Beep) {
    context.Ui.Beep();
  } else if (decision.Sound == eSound::Group) {
    PlayReportSound(context.Ui, decision.Group->Sound, decision.Group->Beep, decision.Group->File,
                    context.Settings.SyncSounds, context.Expand);
  }
  // A hidden report returns the row's fixed answer without formatting any text.
  if (!decision.Show) return row.SuppressedAnswer;

  // When no error texts are recorded, an empty error context stands in, so the text still has one
  // to pass on.
  const cErrorContext noErrors;
  const QString text = ReportText(row, a1, a2, a3, code, context.Errors ? *context.Errors : noErrors,
                                  context.LogWriting);
  // On the first ask a Retry button is added to the row's buttons. Later asks pass a second
  // argument and do not get it.
  const bool firstAsk = row.Rule == eReportRule::FirstAsk && !a2.Present();
  const unsigned buttons = row.Buttons | (firstAsk ? unsigned(kBtnRetry) : 0u);
  const QString caption = row.Caption == eCaption::Application ? kApplicationCaption
                                                                : ProfileCaption(context.Settings.ProfileFileName);
  // kDefaultAuto leaves the choice to DefaultButtonAnswer; any other value is used as the default
  // answer.
  const std::optional<int> defaultAnswer =
      row.DefaultAnswer == kDefaultAuto ? std::nullopt : std::optional<int>(row.DefaultAnswer);
  const int answer = MessageDialog(context.Ui, caption, text, row.Kind, buttons, defaultAnswer,
                                   ReportHelpKeyword(row), QLatin1String(row.Name));
  // An AlwaysOk row reports OK whatever button was pressed.
  return row.AlwaysOk ? int(kAnswerOk) : answer;
}

int ShowReport(const cReportContext &context, const QString &key, const cReportArg &a1, const cReportArg &a2,
               const cReportArg &a3, std::uint32_t code) {
  const cReportRow *row = FindReportRow(key);
  if (row == nullptr) return kAnswerNone;
  // The key overload looks the row up again by its key.
  return ShowReport(context, row->Key, a1, a2, a3, code);
}

// ---- the manual ----

void ShowManual(const QString &keyword, cManualShell &shell, cRunUi &ui) {
  // The checks run in order, and each failure shows its own dialog and stops: first no viewer,
  // then no manual file, then a nonzero code from Open.
  const QString viewer = shell.Viewer();
  if (viewer.isEmpty()) {
    MessageDialog(ui, kApplicationCaption,
                  QStringLiteral("Cannot find a web browser.\r\rPlease make sure that one is set up properly on "
                                 "your system."),
                  eDialogKind::Error, kBtnOk);
    return;
  }
  const QString manual = shell.ManualFile();
  if (!QFileInfo(manual).isFile()) {
    MessageDialog(ui, kApplicationCaption,
                  QStringLiteral("Cannot find the manual in the program directory:\r\r%1").arg(manual),
                  eDialogKind::Error, kBtnOk);
    return;
  }
  // The keyword becomes the URL fragment, so the viewer jumps to that anchor. FullyEncoded
  // percent-encodes spaces and other special characters in the path.
  QUrl url = QUrl::fromLocalFile(manual);
  url.setFragment(keyword);
  if (const std::uint32_t code = shell.Open(viewer, url.toString(QUrl::FullyEncoded)))
    MessageDialog(ui, kApplicationCaption,
                  QStringLiteral("Cannot start %1:\r\r%2").arg(viewer, ErrorDescription(code)),
                  eDialogKind::Error, kBtnOk);
}

// ---- failures ----

QString FailureText(const std::exception &failure) {
  // Only a file stream failure is described by its code. Any other exception shows its own what()
  // text, read as UTF-8.
  if (const auto *stream = dynamic_cast<const cFileStreamFailure *>(&failure))
    return ErrorDescription(stream->Code);
  return QString::fromUtf8(failure.what());
}

QString FailureText(const cError &failure) {
  // A code of 0 means there is no code, so the detail text is used.
  if (failure.code != 0) return ErrorDescription(failure.code);
  return failure.detail;
}

void ReportFileFailure(cRunUi &ui, const QString &what, const QString &path, const cError &failure) {
  // Goes through TimedError rather than a modal dialog, so there is no answer to return.
  ui.TimedError({kApplicationCaption, what, path, FailureText(failure)});
}

void ReportRoutineError(cRunUi &ui, const QString &failureText, const QString &routineName) {
  MessageDialog(ui, kApplicationCaption,
                QStringLiteral("Error \"%1\" occurred in routine %2!\r\rPlease contact the manufacturer. "
                               "Contact information is available via the Help button.")
                    .arg(failureText, routineName),
                eDialogKind::Error, kBtnOk | kBtnHelp, std::nullopt, QStringLiteral("Contact"));
}

void ReportRoutineError(cRunUi &ui, const std::exception &failure, const QString &routineName) {
  ReportRoutineError(ui, FailureText(failure), routineName);
}

}  // namespace pelmar
