/*
 * Timed error dialogs: the private constructor sets the countdown and a one-second timer, then a
 * public constructor or MainBlock calls Build, which lays out the labels and starts the timer.
 * Each Tick counts down and updates the label until zero rejects the dialog. Cancel also rejects
 * it, so the caller sees the same result either way.
 */
#include "ui/run/timeddlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/shell/fittolabel.h"

namespace pelmar {

QString CountdownText(int seconds, bool minutes) {
  // Example: 75 seconds gives "75" as a number and "01:15" in minutes form; 600 gives "10:00".
  if (!minutes) return QString::number(seconds);
  return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TTimedDlg::TTimedDlg(int seconds, bool minutes, QWidget *parent)
    : QDialog(parent), m_remaining(seconds), m_minutes(minutes) {
  // Keeps a title bar but drops its close button.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
  m_timer = new QTimer(this);
  m_timer->setInterval(1000);
  connect(m_timer, &QTimer::timeout, this, &TTimedDlg::Tick);
}

TTimedDlg::TTimedDlg(const QString &caption, const QString &what, const QString &file, const QString &failure,
                     QWidget *parent)
    : TTimedDlg(30, false, parent) {
  Build(caption.isEmpty() ? QStringLiteral("Pelmar 6") : caption, {what, failure}, file);
}

TTimedDlg *TTimedDlg::MainBlock(const QString &failure, QWidget *parent) {
  auto *dialog = new TTimedDlg(600, true, parent);
  // A null file line means Build adds no file row.
  dialog->Build(QStringLiteral("Pelmar 6"), {QStringLiteral("Error in main block:"), failure}, QString());
  return dialog;
}

void TTimedDlg::Build(const QString &caption, const QStringList &lines, const QString &fileLine) {
  setWindowTitle(caption);
  setObjectName(QStringLiteral("TimedDlg"));
  auto *layout = new QVBoxLayout(this);
  auto *head = new QHBoxLayout;
  // The lines quote names and failures: shown as they are, never as markup.
  auto *first = new QLabel(lines.value(0), this);
  first->setTextFormat(Qt::PlainText);
  QFont bold = first->font();
  bold.setBold(true);
  first->setFont(bold);
  head->addWidget(first, 1);
  m_countLbl = new QLabel(CountdownText(m_remaining, m_minutes), this);
  m_countLbl->setObjectName(QStringLiteral("CountLbl"));
  head->addWidget(m_countLbl, 0, Qt::AlignRight | Qt::AlignTop);
  layout->addLayout(head);
  // Tests for null, not empty: a caller passing an empty but non-null file still gets the row.
  if (!fileLine.isNull()) {
    auto *file = new QLabel(this);
    file->setObjectName(QStringLiteral("FileLbl"));
    file->setTextFormat(Qt::PlainText);
    file->setFixedWidth(420);
    // The label is 420 pixels wide, so the file text is fitted to it, and the tooltip keeps the
    // full text.
    file->setText(FitToLabel(*file, fileLine));
    file->setToolTip(fileLine);
    layout->addWidget(file);
  }
  auto *failure = new QLabel(lines.value(1), this);
  failure->setObjectName(QStringLiteral("FailureLbl"));
  failure->setTextFormat(Qt::PlainText);
  failure->setWordWrap(true);
  failure->setMinimumWidth(420);
  layout->addWidget(failure);
  auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
  cancel->setFocus();
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The countdown starts only once the dialog is built.
  m_timer->start();
}

void TTimedDlg::Tick() {
  // The count never goes below zero; e.g. from 30, the thirtieth tick shows "0", stops the timer
  // and rejects.
  if (m_remaining > 0) --m_remaining;
  m_countLbl->setText(CountdownText(m_remaining, m_minutes));
  if (m_remaining == 0) {
    m_timer->stop();
    reject();
  }
}

}  // namespace pelmar
