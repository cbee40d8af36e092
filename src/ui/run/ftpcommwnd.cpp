/*
 * A non-modal log window that appends coloured conversation lines, saves them as RTF and remembers
 * its placement. AddLine keeps m_lines and the pane in step, so saving writes exactly what was
 * shown. The dialog, the failure report and help go through replaceable callbacks. Placement is
 * read from the caller's cWindowPos on the first show and written back through the same reference
 * on each hide or StorePlacement. Nothing is written back before the window has been shown once.
 */
#include "ui/run/ftpcommwnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "settings/parameters.h"

namespace pelmar {

TFtpCommWnd::TFtpCommWnd(const QString &profileFileName, cWindowPos &placement, QWidget *parent)
    : QDialog(parent), m_placement(placement) {
  setObjectName(QStringLiteral("FtpCommWnd"));
  setWindowTitle(FtpCommCaption(profileFileName));
  setModal(false);
  auto *layout = new QVBoxLayout(this);
  m_pane = new QTextEdit(this);
  m_pane->setObjectName(QStringLiteral("LogPane"));
  m_pane->setReadOnly(true);
  m_pane->setLineWrapMode(QTextEdit::NoWrap);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  m_pane->setFont(font);
  layout->addWidget(m_pane, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_save = new QPushButton(QStringLiteral("Save as ..."), this);
  m_save->setObjectName(QStringLiteral("SaveBtn"));
  m_close = new QPushButton(QStringLiteral("Close"), this);
  m_close->setObjectName(QStringLiteral("CloseBtn"));
  // As the default button, Close also takes Enter.
  m_close->setDefault(true);
  buttons->addWidget(m_save);
  buttons->addWidget(m_close);
  layout->addLayout(buttons);
  resize(480, 640);
  connect(m_save, &QPushButton::clicked, this, [this] { SaveClicked(); });
  connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
  // The default asker is set here so that callers and tests can replace it after construction.
  AskSavePath = [this](const QString &start) {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Save as"), start, kCommLogFilter);
  };
}

void TFtpCommWnd::AddLine(eCommLine kind, const QString &line) {
  const cCommLineView view = CommLineView(kind, line);
  m_lines << view;
  QTextCursor cursor(m_pane->document());
  cursor.movePosition(QTextCursor::End);
  // A new paragraph is opened only from the second line on, so the pane never starts with an empty
  // line.
  if (m_lines.size() > 1) cursor.insertBlock();
  QTextCharFormat format;
  format.setForeground(view.color);
  cursor.insertText(view.text, format);
  // Jumping to the scroll bar's maximum keeps the newest line in view.
  m_pane->verticalScrollBar()->setValue(m_pane->verticalScrollBar()->maximum());
}

bool TFtpCommWnd::SaveTo(const QString &path) {
  // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed save
  // leaves any earlier file as it was.
  QSaveFile file(path);
  bool ok = file.open(QIODevice::WriteOnly);
  if (ok) ok = file.write(CommLogRtf(m_lines)) >= 0;
  if (ok) ok = file.commit();
  // The first failing step's error text is the one reported; without a ShowFailure the result is
  // only false.
  if (!ok && ShowFailure) ShowFailure(QStringLiteral("Error writing"), path, file.errorString());
  return ok;
}

void TFtpCommWnd::SaveClicked() {
  // The dialog starts at the default name in the program's own directory.
  const QString start = QDir(QCoreApplication::applicationDirPath()).filePath(kCommLogDefaultName);
  const QString path = AskSavePath ? AskSavePath(start) : QString();
  if (!path.isEmpty()) SaveTo(path);
}

void TFtpCommWnd::StorePlacement() {
  // A window never shown still holds its default geometry, which must not overwrite the remembered
  // place.
  if (!m_placed) return;
  // When maximized, the normal geometry is stored, so restoring gives the size before maximizing.
  const QRect frame = isMaximized() ? normalGeometry() : geometry();
  // Each value is held at the 16-bit limits, e.g. 40000 is stored as 32767.
  auto clamp16 = [](int value) { return std::int16_t(std::clamp(value, -32768, 32767)); };
  m_placement.Left = clamp16(frame.left());
  m_placement.Top = clamp16(frame.top());
  m_placement.Right = clamp16(frame.left() + frame.width());
  m_placement.Bottom = clamp16(frame.top() + frame.height());
  m_placement.Maximized = isMaximized();
}

void TFtpCommWnd::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F1) {
    if (HelpRequested) HelpRequested(kCommLogHelpTopic);
    return;
  }
  QDialog::keyPressEvent(event);  // Esc closes
}

void TFtpCommWnd::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The placement is applied only on the first show; later shows keep wherever the user moved the
  // window.
  if (m_placed) return;
  m_placed = true;
  const cWindowPos &pos = m_placement;
  // An empty or inverted record, such as all zeros, leaves the place to the window system. The
  // size never goes below the minimum size.
  if (pos.Right > pos.Left && pos.Bottom > pos.Top)
    setGeometry(pos.Left, pos.Top, std::max(pos.Right - pos.Left, minimumWidth()),
                std::max(pos.Bottom - pos.Top, minimumHeight()));
  // Maximizing after setGeometry keeps the restored rectangle as the normal geometry.
  if (pos.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void TFtpCommWnd::hideEvent(QHideEvent *event) {
  // Storing on each hide keeps the record current even when the window is closed before the run
  // ends.
  StorePlacement();
  QDialog::hideEvent(event);
}

}  // namespace pelmar
