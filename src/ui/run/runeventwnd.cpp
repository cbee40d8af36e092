/*
 * A non-modal, read-only text window for run events with a centred Close button. Its place is
 * written to the remembered record whenever it hides, or when it is destroyed while still visible.
 * F1 opens the manual at the Events keyword.
 */
#include "ui/run/runeventwnd.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/run/runeventrules.h"

namespace pelmar {

// The record pointer may be null, and then nothing is remembered. Otherwise it is written on hide
// and in the destructor, so it must outlive the window.
TRunEventWnd::TRunEventWnd(const QString &caption, const QString &text, cWindowPos *remembered,
                           std::function<void(const QString &)> showManual, QWidget *parent)
    : QDialog(parent), m_remembered(remembered), m_showManual(std::move(showManual)) {
  setObjectName(QStringLiteral("RunEventWnd"));
  setWindowTitle(caption);
  setModal(false);
  m_text = new QPlainTextEdit(text, this);
  m_text->setObjectName(QStringLiteral("TextPane"));
  m_text->setReadOnly(true);
  m_closeBtn = new QPushButton(QStringLiteral("Close"), this);
  m_closeBtn->setObjectName(QStringLiteral("CloseBtn"));
  m_closeBtn->setDefault(true);
  // Close rejects, the same path as Escape, so both hide the window and pass through hideEvent.
  connect(m_closeBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_closeBtn);
  buttons->addStretch(1);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_text, 1);
  layout->addLayout(buttons);
  setMinimumSize(cRunEventRules::kMinWidth, cRunEventRules::kMinHeight);
}

TRunEventWnd::~TRunEventWnd() {
  // Released while shown: the destructor of QWidget hides it without calling hideEvent here.
  if (isVisible()) RememberPlace();
}

void TRunEventWnd::RememberPlace() {
  if (m_remembered) cRunEventRules::Remember(geometry(), *m_remembered);
}

void TRunEventWnd::hideEvent(QHideEvent *event) {
  RememberPlace();
  QDialog::hideEvent(event);
}

void TRunEventWnd::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F1) {
    if (m_showManual) m_showManual(QStringLiteral("Events"));
    return;
  }
  QDialog::keyPressEvent(event);  // Esc closes
}

}  // namespace pelmar
