/*
 * The log viewer dialog: a read-only, unwrapped view of a text file in which each file line is one
 * text block, so block numbers serve as the line numbers SearchLog works on. m_lines holds the
 * file's lines and m_file its path; Open, ReadFile and WriteFile update both and then refresh the
 * caption. The search questions, messages, failure reports and help requests go through the
 * replaceable callbacks Ask, Inform, ShowFailure and HelpRequested. The font and last search are
 * read from cParameters at construction and the window rectangle at first show; done writes all
 * three back.
 */
#include "ui/log/viewlogdlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/safefile.h"
#include "settings/parameters.h"
#include "settings/textcodec.h"
#include "ui/log/logprinting.h"
#include "ui/log/logviewrules.h"
#include "ui/log/manualtopic.h"

namespace pelmar {
namespace {

const QString kTitle = QStringLiteral("Quindrel Pelmar 6");
const QString kFilter = QStringLiteral(
    "Text and log files (*.txt *.log);;Text files (*.txt);;Log files (*.log);;All files (*)");

// ViewLogFontStyle is a bit set: 1 bold, 2 italic, 4 underline, 8 strike-out, so 5 is bold and
// underlined; done writes it back the same way. A size of zero or less keeps the font's default
// size.
QFont StoredFont(const cParameters &p) {
  QFont font(p.ViewLogFontName);
  font.setStyleHint(QFont::Monospace);
  if (p.ViewLogFontSize > 0) font.setPointSize(p.ViewLogFontSize);
  font.setBold(p.ViewLogFontStyle & 1);
  font.setItalic(p.ViewLogFontStyle & 2);
  font.setUnderline(p.ViewLogFontStyle & 4);
  font.setStrikeOut(p.ViewLogFontStyle & 8);
  return font;
}

// Message texts break lines with '\r'; each one is turned into '\n' for the message boxes.
QString Lines(const QString &text) {
  QString shown = text;
  shown.replace(u'\r', u'\n');
  return shown;
}

// The view's text: one block per line of the file. The text control also breaks a block at the
// paragraph separator and at its two frame marks, which a file name may hold; shown as U+FFFD
// they keep the view's line numbers those of the file, which the searches rely on.
QString ViewText(const QStringList &lines) {
  QString text = lines.join(u'\n');
  for (QChar &c : text)
    if (c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) c = QChar::ReplacementCharacter;
  return text;
}

QToolButton *ArrowButton(Qt::ArrowType arrow, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setToolTip(tip);
  button->setAutoRaise(false);
  return button;
}

}  // namespace

TViewLogDlg::TViewLogDlg(cParameters &parameters, QWidget *parent) : QDialog(parent), m_p(parameters) {
  setObjectName(QStringLiteral("TViewLogDlg"));
  setMinimumSize(780, 460);
  setSizeGripEnabled(true);

  m_view = new QPlainTextEdit(this);
  m_view->setObjectName(QStringLiteral("LogView"));
  m_view->setReadOnly(true);
  m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_view->setFont(StoredFont(m_p));

  auto *fontBtn = new QPushButton(QStringLiteral("&Font ..."), this);
  auto *readBtn = new QPushButton(QStringLiteral("&Read ..."), this);
  auto *writeBtn = new QPushButton(QStringLiteral("&Write ..."), this);
  auto *printBtn = new QPushButton(QStringLiteral("&Print ..."), this);
  fontBtn->setObjectName(QStringLiteral("FontBtn"));
  readBtn->setObjectName(QStringLiteral("ReadBtn"));
  writeBtn->setObjectName(QStringLiteral("WriteBtn"));
  printBtn->setObjectName(QStringLiteral("PrintBtn"));

  auto *searchLbl = new QLabel(QStringLiteral("&Search for:"), this);
  m_searchCbo = new QComboBox(this);
  m_searchCbo->setObjectName(QStringLiteral("SearchCbo"));
  m_searchCbo->setEditable(true);
  // NoInsert stops Enter from adding typed text to the fixed choices.
  m_searchCbo->setInsertPolicy(QComboBox::NoInsert);
  m_searchCbo->addItems(kLogSearchChoices);
  m_searchCbo->setMinimumContentsLength(28);
  searchLbl->setBuddy(m_searchCbo);
  m_searchBack = ArrowButton(Qt::LeftArrow, QStringLiteral("Search backward"), this);
  m_searchForward = ArrowButton(Qt::RightArrow, QStringLiteral("Search forward"), this);
  m_searchBack->setObjectName(QStringLiteral("SearchBackBtn"));
  m_searchForward->setObjectName(QStringLiteral("SearchForwardBtn"));

  auto *runLbl = new QLabel(QStringLiteral("Run"), this);
  auto *runBack = ArrowButton(Qt::LeftArrow, QStringLiteral("Previous run"), this);
  auto *runForward = ArrowButton(Qt::RightArrow, QStringLiteral("Next run"), this);
  auto *errorLbl = new QLabel(QStringLiteral("Error"), this);
  auto *errorBack = ArrowButton(Qt::LeftArrow, QStringLiteral("Previous error"), this);
  auto *errorForward = ArrowButton(Qt::RightArrow, QStringLiteral("Next error"), this);
  runBack->setObjectName(QStringLiteral("RunBackBtn"));
  runForward->setObjectName(QStringLiteral("RunForwardBtn"));
  errorBack->setObjectName(QStringLiteral("ErrorBackBtn"));
  errorForward->setObjectName(QStringLiteral("ErrorForwardBtn"));

  auto *closeBtn = new QPushButton(QStringLiteral("Close"), this);
  auto *helpBtn = new QPushButton(QStringLiteral("&Help"), this);
  closeBtn->setObjectName(QStringLiteral("CloseBtn"));
  helpBtn->setObjectName(QStringLiteral("HelpBtn"));

  auto *top = new QHBoxLayout;
  top->addWidget(fontBtn);
  top->addWidget(readBtn);
  top->addWidget(writeBtn);
  top->addWidget(printBtn);
  top->addStretch(1);

  auto *bottom = new QHBoxLayout;
  bottom->addWidget(searchLbl);
  bottom->addWidget(m_searchCbo, 1);
  bottom->addWidget(m_searchBack);
  bottom->addWidget(m_searchForward);
  bottom->addSpacing(16);
  bottom->addWidget(runBack);
  bottom->addWidget(runLbl);
  bottom->addWidget(runForward);
  bottom->addSpacing(16);
  bottom->addWidget(errorBack);
  bottom->addWidget(errorLbl);
  bottom->addWidget(errorForward);
  bottom->addSpacing(16);
  bottom->addWidget(closeBtn);
  bottom->addWidget(helpBtn);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_view, 1);
  layout->addLayout(bottom);

  // Hints follow the program option.
  if (!m_p.ProgrammParameters.Tooltips)
    for (QWidget *child : findChildren<QWidget *>()) child->setToolTip(QString());

  // The default button is Yes, so Enter at the wrap question continues the search.
  Ask = [this](const QString &text) {
    return QMessageBox::question(this, kTitle, Lines(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
  };
  Inform = [this](const QString &text) { QMessageBox::information(this, kTitle, Lines(text)); };
  // The failure box is titled with the profile's file name; the message puts what failed, the file
  // and the detail on three lines.
  ShowFailure = [this](const QString &what, const QString &file, const QString &failure) {
    const QString caption = QFileInfo(m_p.ProfileFileName).fileName() + QStringLiteral(" - ") + kTitle;
    QMessageBox::warning(this, caption, what + u'\n' + file + u'\n' + failure);
  };

  // Only the text search buttons follow the combo text; the Run and Error searches use fixed
  // markers and stay enabled.
  connect(m_searchCbo, &QComboBox::currentTextChanged, this, [this] { UpdateSearchButtons(); });
  connect(m_searchBack, &QToolButton::clicked, this, [this] { SearchText(false); });
  connect(m_searchForward, &QToolButton::clicked, this, [this] { SearchText(true); });
  connect(runBack, &QToolButton::clicked, this, [this] { SearchRun(false); });
  connect(runForward, &QToolButton::clicked, this, [this] { SearchRun(true); });
  connect(errorBack, &QToolButton::clicked, this, [this] { SearchError(false); });
  connect(errorForward, &QToolButton::clicked, this, [this] { SearchError(true); });
  connect(fontBtn, &QPushButton::clicked, this, [this] { FontClicked(); });
  connect(readBtn, &QPushButton::clicked, this, [this] { ReadClicked(); });
  connect(writeBtn, &QPushButton::clicked, this, [this] { WriteClicked(); });
  connect(printBtn, &QPushButton::clicked, this, [this] { PrintClicked(); });
  connect(closeBtn, &QPushButton::clicked, this, &QDialog::reject);
  // HelpRequested is read at click time, so the assignment below, or a later replacement, still
  // takes effect.
  connect(helpBtn, &QPushButton::clicked, this, [this] {
    if (HelpRequested) HelpRequested();
  });

  HelpRequested = [] { OpenManualTopic(QStringLiteral("ViewLog")); };
  // Restores the previous search and, with it, the search buttons' enabled state.
  SetSearchText(m_p.ViewLogLastSearch);
}

bool TViewLogDlg::Open(const QString &path) {
  m_file = path;
  m_lines.clear();
  m_view->clear();
  bool loaded = true;
  // A path that is not a regular file, e.g. a log not yet written, opens as an empty view and
  // counts as loaded; only a failed read returns false.
  if (QFileInfo(path).isFile()) {
    cResult<QStringList> lines = ReadTextFile(path);
    if (lines.ok()) {
      m_lines = std::move(lines.value());
    } else {
      loaded = false;
      ShowFailure(QStringLiteral("Error reading"), path, lines.error().detail);
    }
  }
  m_view->setPlainText(ViewText(m_lines));
  UpdateCaption();
  // The view opens at the last line, where the newest entries are; an empty file gives -1, which
  // GoToLine ignores.
  GoToLine(int(m_lines.size()) - 1);
  m_view->setFocus();
  return loaded;
}

int TViewLogDlg::CurrentLine() const { return m_view->textCursor().blockNumber(); }

QString TViewLogDlg::SearchText() const { return m_searchCbo->currentText(); }

void TViewLogDlg::SetSearchText(const QString &text) {
  m_searchCbo->setEditText(text);
  UpdateSearchButtons();
}

// The kind travels as an int and is cast back in Search; Run and Error search for fixed markers
// instead of the combo text.
void TViewLogDlg::SearchText(bool forward) { Search(SearchText(), int(eLogSearchKind::Text), forward); }
void TViewLogDlg::SearchRun(bool forward) { Search(kLogRunMarker, int(eLogSearchKind::Run), forward); }
void TViewLogDlg::SearchError(bool forward) { Search(kLogErrorMarker, int(eLogSearchKind::Error), forward); }

void TViewLogDlg::Search(const QString &text, int kind, bool forward) {
  const cLogSearchOutcome outcome =
      SearchLog(m_lines, text, eLogSearchKind(kind), CurrentLine(),
                forward ? eLogSearchDirection::Forward : eLogSearchDirection::Backward, Ask);
  // A miss leaves the caret where it was; the not-found message comes only after a Yes at the wrap
  // question.
  if (outcome.Line >= 0) GoToLine(outcome.Line);
  if (!outcome.NotFoundMessage.isEmpty()) Inform(outcome.NotFoundMessage);
}

void TViewLogDlg::GoToLine(int line) {
  if (line < 0) return;
  // A line past the end yields an invalid block, which is ignored.
  const QTextBlock block = m_view->document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  // Marked from its end back to its start, so the caret stands at the line's beginning and the
  // view does not scroll sideways to a long line's end.
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  m_view->setTextCursor(cursor);
  m_view->centerCursor();
}

void TViewLogDlg::UpdateCaption() {
  const QFileInfo info(m_file);
  setWindowTitle(LogViewCaption(m_file, info.isFile(), info.size(), info.lastModified(), m_p.Locale, kTitle));
}

void TViewLogDlg::UpdateSearchButtons() {
  const bool enabled = !m_searchCbo->currentText().isEmpty();
  m_searchBack->setEnabled(enabled);
  m_searchForward->setEnabled(enabled);
}

// Unlike Open, nothing checks first that the path is a file, so a missing file is reported as a
// read failure. The path is taken either way, so the caption names it.
bool TViewLogDlg::ReadFile(const QString &path) {
  cResult<QStringList> lines = ReadTextFile(path);
  m_file = path;
  if (lines.ok()) {
    m_lines = std::move(lines.value());
  } else {
    m_lines.clear();
    ShowFailure(QStringLiteral("Error reading"), path, lines.error().detail);
  }
  m_view->setPlainText(ViewText(m_lines));
  UpdateCaption();
  GoToLine(int(m_lines.size()) - 1);
  return lines.ok();
}

bool TViewLogDlg::WriteFile(const QString &path) {
  // cError tests true when writing failed. The path is adopted even then, so if nothing was
  // written the caption shows its "not found" form.
  const cError written = WriteTextFile(path, m_lines, eFileMode::Normal);
  m_file = path;
  if (written) ShowFailure(QStringLiteral("Error writing"), path, written.detail);
  UpdateCaption();
  return !written;
}

QString TViewLogDlg::StartFolder() const {
  const QFileInfo info(m_file);
  // A relative or folder-less name falls back to the program's folder, e.g. "run.log" opens the
  // file dialog there.
  if (info.isAbsolute() && !info.fileName().isEmpty()) return info.absolutePath();
  return QCoreApplication::applicationDirPath();
}

void TViewLogDlg::FontClicked() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, m_view->font(), this);
  // Only the view changes here; done carries the font into the settings.
  if (ok) m_view->setFont(font);
}

void TViewLogDlg::ReadClicked() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Read Log"), StartFolder(), kFilter);
  if (!path.isEmpty()) ReadFile(path);
}

void TViewLogDlg::WriteClicked() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Write Log"), StartFolder(), kFilter);
  if (!path.isEmpty()) WriteFile(path);
}

void TViewLogDlg::PrintClicked() {
  // With no printer the print dialog is not opened; a message is shown instead.
  if (InstalledPrinterNames().isEmpty()) {
    Inform(QStringLiteral("No printer installed."));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Prints the view's text, including ViewText's replacement characters, in the view's current
  // font, with the file name as the title.
  const QString failure = PrintPlainText(printer, m_view->toPlainText(), m_view->font(), QFileInfo(m_file).fileName());
  if (!failure.isEmpty()) ShowFailure(QStringLiteral("Error printing"), printer.printerName(), failure);
}

void TViewLogDlg::done(int result) {
  const QFont font = m_view->font();
  m_p.ViewLogFontName = font.family();
  // pointSize is -1 for a pixel-sized font; the stored size is then kept.
  m_p.ViewLogFontSize = font.pointSize() > 0 ? font.pointSize() : m_p.ViewLogFontSize;
  m_p.ViewLogFontStyle = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
                         (font.strikeOut() ? 8 : 0);
  m_p.ViewLogLastSearch = SearchText();
  // Only a shown window has a geometry worth storing; a dialog closed before it was shown keeps
  // the stored position.
  if (isVisible()) {
    // A maximized window stores its normal rectangle so the restored size survives. Coordinates
    // are clamped to 16 bits, e.g. 40000 becomes 32767, and Right and Bottom are left plus width
    // and top plus height.
    const QRect frame = isMaximized() ? normalGeometry() : geometry();
    auto clamp16 = [](int value) { return std::int16_t(std::clamp(value, -32768, 32767)); };
    cWindowPos &pos = m_p.ViewLogDialogPos;
    pos.Left = clamp16(frame.left());
    pos.Top = clamp16(frame.top());
    pos.Right = clamp16(frame.left() + frame.width());
    pos.Bottom = clamp16(frame.top() + frame.height());
    pos.Maximized = isMaximized();
  }
  QDialog::done(result);
}

void TViewLogDlg::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Placement happens on the first show only, so hiding and showing the dialog again keeps the
  // user's position.
  if (m_placed) return;
  m_placed = true;
  const cWindowPos &pos = m_p.ViewLogDialogPos;
  // An empty or inverted saved rectangle is ignored, and a saved size below the minimum is
  // enlarged, e.g. a saved width of 400 becomes 780.
  if (pos.Right > pos.Left && pos.Bottom > pos.Top)
    setGeometry(pos.Left, pos.Top, std::max(pos.Right - pos.Left, minimumWidth()),
                std::max(pos.Bottom - pos.Top, minimumHeight()));
  if (pos.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void TViewLogDlg::keyPressEvent(QKeyEvent *event) {
  // F1 opens help and is not passed on to QDialog.
  if (event->key() == Qt::Key_F1) {
    if (HelpRequested) HelpRequested();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace pelmar
