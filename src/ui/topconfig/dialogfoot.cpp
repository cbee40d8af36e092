/*
 * Builds the shared foot row of OK, Cancel and Help. A leading stretch right-aligns the row, and
 * every button is parented to the dialog. The layout is returned unattached, so the caller must
 * add it to its own layout.
 */
#include "ui/topconfig/dialogfoot.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace pelmar {

QHBoxLayout *OkCancelHelpRow(QDialog *dialog, const std::function<void()> &help) {
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setObjectName(QStringLiteral("OkBtn"));
  // Makes Enter press OK from anywhere in the dialog that does not take Enter itself.
  ok->setDefault(true);
  // accept() is virtual: a dialog that checks its fields first gets its own.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto *helpBtn = new QPushButton(QStringLiteral("Help"), dialog);
  helpBtn->setObjectName(QStringLiteral("HelpBtn"));
  // `help` is copied into this connection and the F1 one, so the caller's function object need not
  // outlive the call.
  QObject::connect(helpBtn, &QPushButton::clicked, dialog, help);
  // The shortcut is owned by the dialog, and with Qt's default window context F1 works whichever
  // child has focus.
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), dialog), &QShortcut::activated, dialog, help);
  for (QPushButton *b : {ok, cancel, helpBtn}) buttons->addWidget(b);
  return buttons;
}

}  // namespace pelmar
