/*
 * Carries out the run's requests to the user with Qt windows and dialogs. Questions such as keys,
 * passwords, disks, logins, interruptions and summaries run as modal dialogs and return the
 * answer. Information, progress, run-event and FTP log windows are owned through unique_ptr and
 * stay open while the run goes on. Each progress or info call is ignored when its window is
 * absent. Window places are kept in the parameters' cWindowPos records. Mute suppresses showing
 * but not creating windows. ProcessMessages is a throttled pump that lets the interface react
 * between blocks of work.
 */
#include "ui/run/guirunui.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "destinations/keymaterial.h"
#include "engine/reports/showreport.h"
#include "log/errordescription.h"
#include "platform/manualshell.h"
#include "settings/messagetext.h"
#include "platform/result.h"
#include "settings/parameters.h"
#include "ui/preview/showpreview.h"
#include "ui/run/copywnd.h"
#include "ui/run/ftpcommwnd.h"
#include "ui/run/insertdlg.h"
#include "platform/process.h"
#include "ui/run/conflictlistdlg.h"
#include "ui/run/interruptiondlg.h"
#include "ui/run/keydlg.h"
#include "ui/run/messagedlg.h"
#include "ui/run/runeventrules.h"
#include "ui/run/runeventwnd.h"
#include "ui/run/soundplayer.h"
#include "ui/run/timeddlg.h"
#include "ui/run/zippassworddlg.h"

namespace pelmar {

namespace {

// Message files are short notes; a larger file is shown up to this size.
constexpr qint64 kMaxMessageBytes = 4 << 20;

// A small dialog with labelled fields; false when cancelled.
bool AskFields(QWidget *parent, const QString &caption, const QString &text, const QStringList &labels,
               const QList<bool> &secret, QStringList &values) {
  // Each edit starts from `values` at the same index, or empty beyond its end, and `secret` hides
  // a field in the same way. `values` is replaced only on OK and stays untouched on Cancel.
  QDialog dialog(parent);
  dialog.setWindowTitle(caption);
  auto *layout = new QVBoxLayout(&dialog);
  auto *head = new QLabel(text, &dialog);
  head->setWordWrap(true);
  layout->addWidget(head);
  auto *form = new QFormLayout;
  QList<QLineEdit *> edits;
  for (int i = 0; i < labels.size(); ++i) {
    auto *edit = new QLineEdit(values.value(i), &dialog);
    if (secret.value(i)) edit->setEchoMode(QLineEdit::Password);
    form->addRow(labels[i], edit);
    edits << edit;
  }
  layout->addLayout(form);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  values.clear();
  for (QLineEdit *edit : edits) values << edit->text();
  return true;
}

}  // namespace

cGuiRunUi::cGuiRunUi(QWidget *window, cParameters &p, cManualShell &manual, cSoundPlayer &sounds)
    : m_window(window), m_p(p), m_logPresenter(p, window), m_manual(manual), m_sounds(sounds) {
  // Starting the clock here means the first ProcessMessages pumps only after one full interval.
  m_sincePump.start();
  m_logPresenter.ShowManual = [this](const QString &keyword) { ShowManual(keyword); };
  m_logPresenter.ReportViewerFailure = [this](const QString &failure) {
    ReportRoutineError(*this, failure, QStringLiteral("VIEWLOG"));
  };
}

cGuiRunUi::~cGuiRunUi() {
  // A hidden FTP log window already stored its place in hideEvent, so only a visible one is stored
  // here.
  if (m_infoWnd) StoreRunWindowPosition(*m_infoWnd, m_p.InfoWindowPos);
  if (m_ftpLogWnd && m_ftpLogWnd->isVisible()) m_ftpLogWnd->StorePlacement();
}

void cGuiRunUi::ShowManual(const QString &keyword) { pelmar::ShowManual(keyword, m_manual, *this); }

int cGuiRunUi::MessageDialog(const cDialogRequest &request) {
  return TMessageDlg::Ask(request, [this](const QString &keyword) { ShowManual(keyword); }, m_window);
}

void cGuiRunUi::TimedError(const cTimedErrorRequest &request) {
  // Application-modal: the main window takes no input while it is open and gets its former
  // state back afterwards, while the dialog's own Cancel stays usable.
  TTimedDlg dialog(request.caption, request.what, request.file, request.failure, nullptr);
  // Without a parent, the modality, not a parent, blocks the main window.
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.exec();
}

int cGuiRunUi::ShowPreview(cRun &run) {
  // Mute mode shows no window: the run goes on with the list as the comparison made it.
  if (Mute) return kAnswerOk;
  return ShowPreviewWindow(run, m_window, [this](const QString &keyword) { ShowManual(keyword); });
}

int cGuiRunUi::ShowConflictList(eConflictList list, cRun &run) {
  return TConflictListDlg::Show(list, run, [this](const QString &keyword) { ShowManual(keyword); }, m_window);
}

int cGuiRunUi::ShowInterruption(const cInterruptionRequest &request) {
  // The tray's Cancel is off while the dialog decides, so no second interruption can arrive
  // meanwhile.
  SetTrayCancelEnabled(false);
  int decision = kDecisionNextFile;
  {
    TInterruptionDlg dialog(request, m_p, m_window);
    dialog.ShowManual = [this](const QString &keyword) { ShowManual(keyword); };
    // The confirmation is parented to the interruption dialog so it stacks above it; only Yes
    // counts as confirmed.
    dialog.Confirm = [this, &dialog](const QString &text) {
      cDialogRequest question;
      question.caption = QFileInfo(m_p.ProfileFileName).fileName() + QStringLiteral(" - ") + kApplicationCaption;
      question.text = text;
      question.kind = eDialogKind::Confirmation;
      question.buttons = kBtnYes | kBtnNo;
      question.defaultAnswer = kAnswerNo;
      question.helpKeyword = QStringLiteral("Interruption");
      return TMessageDlg::Ask(question, [this](const QString &keyword) { ShowManual(keyword); }, &dialog) ==
             kAnswerYes;
    };
    dialog.StartProgram = [](const cProgramCall &call) {
      (void)cSystemProcessStarter().StartDetached(call.program, call.arguments);  // failures stay silent
    };
    decision = dialog.Ask();
  }
  SetTrayCancelEnabled(true);
  QCoreApplication::processEvents();
  return decision;
}

bool cGuiRunUi::AskKey(const QString &, QString &key, cKeyTestFile *testFile) {
  // The mnemonic, the locked hash and the boxes come from the profile the run uses.
  TKeyDlg dialog(m_p, KeyBytesForStrength(m_p.DirAesStrength) * 8, key,
                 [this](const QString &keyword) { ShowManual(keyword); }, m_window);
  dialog.SetTestFile(testFile);
  if (OpenPlainCopy) dialog.OpenPlainCopy = OpenPlainCopy;
  if (ChooseTestFile) dialog.ChooseTestFile = ChooseTestFile;
  const bool ok = dialog.exec() == QDialog::Accepted;
  QString typed = dialog.TakeKey();
  // The old key is wiped and replaced only on OK; after Cancel `key` keeps its former value.
  if (ok) {
    WipeText(key);
    key = typed;
  }
  WipeText(typed);  // shared with `key` after OK: only releases this reference
  return ok;
}

bool cGuiRunUi::AskZipPassword(const cZipPasswordRequest &request, QString &password) {
  TZipPassword1Dlg dialog(request.profileFileName, request.expand,
                          [this](const QString &keyword) { ShowManual(keyword); }, m_window);
  const bool ok = dialog.exec() == QDialog::Accepted;
  QString typed = dialog.TakePassword();
  if (ok) {
    WipeText(password);
    password = typed;
  }
  WipeText(typed);  // shared with `password` after OK: only releases this reference
  return ok;
}

bool cGuiRunUi::AskInsertDisk(const cInsertDiskRequest &request) {
  TInsertDlg dialog(request.profileFileName, request.disk, request.estimate, request.drive, request.freeSpace,
                    m_window);
  dialog.WatchIntervalMs = InsertDiskWatchMs;
  return dialog.exec() == QDialog::Accepted;
}

bool cGuiRunUi::AskLogin(const QString &target, QString &userName, QString &password) {
  QStringList values{userName, QString()};
  // The user name is offered as it is; the password field always starts empty.
  if (!AskFields(m_window, kApplicationCaption, QStringLiteral("Login to %1").arg(target),
                 {QStringLiteral("User name:"), QStringLiteral("Password:")}, {false, true}, values))
    return false;
  userName = values.value(0);
  password = values.value(1);
  return true;
}

void cGuiRunUi::InfoOpen(const QString &caption, bool progressBar) {
  m_infoCaption = caption;
  SetStatus(caption);
  // One info window serves all the phases of a run. Its place is restored only when it is created,
  // and its Cancel is forwarded to the run's Cancel callback.
  if (!m_infoWnd) {
    m_infoWnd = std::make_unique<TInfoWnd>(m_p.ProfileFileName, true, m_window);
    RestoreRunWindowPosition(*m_infoWnd, m_p.InfoWindowPos);
    m_infoWnd->Cancelled = [this] {
      if (Cancel) Cancel();
    };
  }
  m_infoWnd->SetPhase(caption, progressBar);
  // A disabled main window disables its child windows too; this one must stay readable.
  if (m_deliveryBusy) m_infoWnd->setEnabled(true);
  if (!Mute) m_infoWnd->show();
}

void cGuiRunUi::InfoProgress(std::int64_t position, std::int64_t maximum) {
  if (m_infoWnd) m_infoWnd->SetProgress(position, maximum);
}

void cGuiRunUi::InfoExtra(const QString &text) {
  if (m_infoWnd) m_infoWnd->SetExtra(text);
}

void cGuiRunUi::InfoClose() {
  SetStatus(QString());
  if (!m_infoWnd) return;
  StoreRunWindowPosition(*m_infoWnd, m_p.InfoWindowPos);
  // The window is only hidden, so the next InfoOpen reuses it with its current place.
  m_infoWnd->hide();
}

void cGuiRunUi::ProgressOpen(eProgressMode mode) {
  m_infoCaption = mode == eProgressMode::Copying ? QStringLiteral("Copying") : QStringLiteral("Comparing");
  SetStatus(m_infoCaption);
  // Each copying or comparing phase gets a fresh window; the clock callback lets tests drive its
  // timing.
  m_copyWnd = std::make_unique<TCopyWnd>(m_p.ProfileFileName, mode == eProgressMode::Comparing, m_window,
                                         ProgressClockMs);
  RestoreRunWindowPosition(*m_copyWnd, m_p.CopyWindowPos);
  m_copyWnd->Interrupted = [this] {
    if (Interrupt) Interrupt();
  };
  if (!Mute) m_copyWnd->show();
}

void cGuiRunUi::ProgressFiles(const cFilePairView &pair) {
  if (m_copyWnd) m_copyWnd->ShowPair(pair);
}

void cGuiRunUi::ProgressBytes(std::int64_t processed, std::int64_t toProcess) {
  if (m_copyWnd) m_copyWnd->ReportBytes(processed, toProcess);
}

void cGuiRunUi::ProgressQuestionMark(bool on) {
  if (m_copyWnd) m_copyWnd->SetQuestionMark(on);
}

void cGuiRunUi::ProgressRedLabel(const QString &text) {
  if (m_copyWnd) m_copyWnd->SetRedText(text);
}

QString cGuiRunUi::ProgressClose() {
  SetStatus(QString());
  if (!m_copyWnd) return {};
  // The rate is read before the window is destroyed, so the caller can still log it; with no
  // window the result is "".
  const QString rate = m_copyWnd->RateText();
  StoreRunWindowPosition(*m_copyWnd, m_p.CopyWindowPos);
  m_copyWnd.reset();
  return rate;
}

void cGuiRunUi::EventMessage(eRunEvent event, const QString &file, bool centered) {
  try {
    if (cRunEventRules::ClosesStartedWindow(event)) m_startedWnd.reset();
    // Only the window of the same kind is replaced; a finished event may also close the started
    // window first.
    std::unique_ptr<TRunEventWnd> &slot = event == eRunEvent::Started ? m_startedWnd : m_finishedWnd;
    slot.reset();
    cWindowPos &remembered = event == eRunEvent::Started ? m_p.RunStartedWindowPos : m_p.RunFinishedWindowPos;
    QString text;  // a file that cannot be read leaves the pane empty
    QFile message(file);
    // At most 4 MiB are read; an empty name or a failed open leaves the text empty.
    if (!file.isEmpty() && message.open(QIODevice::ReadOnly)) text = MessageFileText(message.read(kMaxMessageBytes));
    slot = std::make_unique<TRunEventWnd>(cRunEventRules::Caption(m_p.ProfileFileName), text,
                                          cRunEventRules::RemembersPlace(centered) ? &remembered : nullptr,
                                          [this](const QString &keyword) { ShowManual(keyword); }, m_window);
    QScreen *screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen();
    // Without any screen, a 1024×768 area stands in for placement.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    slot->setGeometry(cRunEventRules::Place(centered, remembered, area));
    if (!Mute) slot->show();
  } catch (const std::exception &failure) {
    ReportRoutineError(*this, failure, QStringLiteral("RUN EVENT"));
  }
}

void cGuiRunUi::ReleaseEventWindows() {
  for (std::unique_ptr<TRunEventWnd> *slot : {&m_startedWnd, &m_finishedWnd}) {
    if (!*slot) continue;
    slot->reset();
    // Events are handled after each window goes, before the next is released.
    QCoreApplication::processEvents();
  }
}

bool cGuiRunUi::ShowSummary(const QStringList &rows, bool countAsSuccessOffered) {
  QDialog dialog(m_window);
  dialog.setObjectName(QStringLiteral("SummaryDlg"));
  dialog.setWindowTitle(QStringLiteral("Summary - ") + QFileInfo(m_p.ProfileFileName).fileName() +
                        QStringLiteral(" - ") + kApplicationCaption);
  auto *layout = new QVBoxLayout(&dialog);
  auto *form = new QFormLayout;
  for (const QString &row : rows) {
    // Each row splits at its last colon: "Errors: 2" gives the label "Errors:" and the value "2",
    // which is shown red. A row with no colon gets an empty label and the whole row as its value.
    const int colon = int(row.lastIndexOf(QLatin1Char(':')));
    auto *value = new QLabel(row.mid(colon + 1).trimmed(), &dialog);
    value->setAlignment(Qt::AlignRight);
    if (row.startsWith(QStringLiteral("Errors:")) && value->text() != QStringLiteral("0"))
      value->setStyleSheet(QStringLiteral("color: red"));
    form->addRow(row.left(colon + 1), value);
  }
  layout->addLayout(form);
  QCheckBox *success = nullptr;
  if (countAsSuccessOffered) {
    success = new QCheckBox(QStringLiteral("Count this run as a success"), &dialog);
    success->setObjectName(QStringLiteral("SuccessChk"));
    layout->addWidget(success);
  }
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, &dialog);
  // "View log" shows the run's log as the main window's View Log command does; only a log the
  // run opened can be shown.
  const QString logFile = m_p.LogParameters.CurrentLogFile;
  QPushButton *viewLog = buttons->addButton(QStringLiteral("View &log"), QDialogButtonBox::ActionRole);
  viewLog->setObjectName(QStringLiteral("ViewLogBtn"));
  // The button works only when logging is active and the current log file exists.
  viewLog->setEnabled(m_p.LogParameters.Active && QFileInfo(logFile).isFile());
  QObject::connect(viewLog, &QPushButton::clicked, &dialog, [this, logFile] { m_logPresenter.ShowLog(logFile); });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                   [this] { ShowManual(QStringLiteral("Checks")); });
  layout->addWidget(buttons);
  dialog.exec();
  // True only when the box was offered and checked.
  return success && success->isChecked();
}

void cGuiRunUi::LogDeliveryBusy(bool busy) {
  // A repeated call with the same state is ignored, so the saved enabled state is not overwritten.
  if (busy == m_deliveryBusy) return;
  m_deliveryBusy = busy;
  if (!m_window) return;
  if (busy) {
    // WA_ForceDisabled tells whether the window itself was disabled, so the later re-enable
    // restores that state rather than forcing it on.
    m_enabledBeforeDelivery = !m_window->testAttribute(Qt::WA_ForceDisabled);
    m_window->setEnabled(false);
    // The run-finished window is shown by then; it stays readable and can be closed.
    for (TRunEventWnd *event : {m_startedWnd.get(), m_finishedWnd.get()})
      if (event) event->setEnabled(true);
  } else {
    m_window->setEnabled(m_enabledBeforeDelivery);
  }
}

void cGuiRunUi::FtpLogOpen(const QString &profileFileName) {
  // The old window's place is stored before it is replaced, because a visible window has not
  // passed through hideEvent.
  if (m_ftpLogWnd && m_ftpLogWnd->isVisible()) m_ftpLogWnd->StorePlacement();
  m_ftpLogWnd = std::make_unique<TFtpCommWnd>(profileFileName, m_p.FtpCommunicationsWindowPos, m_window);
  m_ftpLogWnd->HelpRequested = [this](const QString &topic) { ShowManual(topic); };
  m_ftpLogWnd->ShowFailure = [this](const QString &what, const QString &file, const QString &failure) {
    ReportFileFailure(*this, what, file, cError::failed(0, file, failure));
  };
  if (!Mute) m_ftpLogWnd->show();
}

void cGuiRunUi::FtpLogLine(eCommLine kind, const QString &line) {
  if (m_ftpLogWnd) m_ftpLogWnd->AddLine(kind, line);
}

void cGuiRunUi::PlaySound(const QString &file, bool wait) {
  // While the sound is waited for, the pump keeps the interface responsive.
  m_sounds.Play(file, wait, [this] { ProcessMessages(); });
}

void cGuiRunUi::Beep() { QApplication::beep(); }

void cGuiRunUi::ProcessMessages() {
  // Calls within kPumpIntervalMs of the last pump return at once, so a run that calls after every
  // block pays little for it.
  if (m_sincePump.elapsed() < kPumpIntervalMs) return;
  m_sincePump.restart();
  ++m_pumps;
  // Events are handled for at most one interval, which bounds how long a block of work is held up.
  QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpIntervalMs);
}

void cGuiRunUi::SetTrayCancelEnabled(bool enabled) {
  if (TrayCancelEnabled) TrayCancelEnabled(enabled);
}

bool cGuiRunUi::ShiftHeld() {
  // This reads the keyboard's state now rather than from the last input event, so it works between
  // events during a run.
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void cGuiRunUi::Sleep(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  // Events are handled about every 10 ms, so windows stay responsive; the wait lasts at least
  // `milliseconds`.
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

void cGuiRunUi::SetStatus(const QString &text) {
  if (Status) Status(text);
}

}  // namespace pelmar
