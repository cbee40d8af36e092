/*
 * Provides the two modal questions that the Source dialog's OK can ask: one when the list of
 * directories to search is empty, and one when the three file lists are empty. Each dialog stores
 * the answer in a member from a button handler and closes with accept. No closes with reject and
 * sets nothing. AskEmptyDirectories and AskEmptyFiles build a dialog, run it modally and return
 * the stored answer. So closing the window, No and Escape all give the answer the member was
 * initialized with.
 */
#include "ui/profile/sourcedlgquestions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelmar {
namespace {

// Every line wraps. Only the offered directory is shown in bold.
QLabel *Text(const QString &text, QWidget *parent, bool bold = false) {
  auto *label = new QLabel(text, parent);
  label->setWordWrap(true);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

}  // namespace

TEmptyDirectoriesDlg::TEmptyDirectoriesDlg(const cEmptyDirectoriesOffer &offer, QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TEmptyDirectoriesDlg"));
  setWindowTitle(QStringLiteral("Source"));
  // A minimum of 64 average characters keeps the wrapped lines from becoming narrow.
  setMinimumWidth(fontMetrics().averageCharWidth() * 64);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(Text(QStringLiteral("The list of directories to be searched is empty."), this));
  layout->addWidget(Text(QStringLiteral("This is your current selection:"), this));
  // The directory is shown as the offer gives it; this dialog does not change it.
  layout->addWidget(Text(offer.Directory, this, true));
  layout->addWidget(Text(QStringLiteral("Do you want to add this selection to the list?"), this));
  layout->addWidget(Text(QStringLiteral("As long as the list is empty you can leave the configuration only by Cancel."), this));
  m_sub = new QPushButton(QStringLiteral("Yes, with subdirectories"), this);
  m_sub->setObjectName(QStringLiteral("SubdirectoriesBtn"));
  // As the default, "Yes, with subdirectories" is what Enter picks.
  m_sub->setDefault(true);
  m_yes = new QPushButton(QStringLiteral("Yes"), this);
  m_yes->setObjectName(QStringLiteral("YesBtn"));
  // The offer can disable the plain Yes, leaving only the subdirectories answer or No.
  m_yes->setEnabled(offer.YesEnabled);
  auto *no = new QPushButton(QStringLiteral("No"), this);
  no->setObjectName(QStringLiteral("NoBtn"));
  connect(m_sub, &QPushButton::clicked, this, [this] {
    m_answer = eEmptyDirectoriesAnswer::WithSubdirectories;
    accept();
  });
  connect(m_yes, &QPushButton::clicked, this, [this] {
    m_answer = eEmptyDirectoriesAnswer::Yes;
    accept();
  });
  // No closes without touching m_answer.
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_sub);
  buttons->addWidget(m_yes);
  buttons->addWidget(no);
  layout->addLayout(buttons);
}

TEmptyFilesDlg::TEmptyFilesDlg(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TEmptyFilesDlg"));
  setWindowTitle(QStringLiteral("Source"));
  setMinimumWidth(fontMetrics().averageCharWidth() * 64);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(Text(QStringLiteral("The three lists of files to be compared, enforced or deleted are empty."), this));
  layout->addWidget(Text(QStringLiteral("Do you want to add *.*, i.e. all files, to the list of files to be compared?"), this));
  layout->addWidget(Text(QStringLiteral("As long as the lists are empty you can leave the configuration only by Cancel."), this));
  auto *yes = new QPushButton(QStringLiteral("Yes"), this);
  yes->setObjectName(QStringLiteral("YesBtn"));
  // Enter answers Yes.
  yes->setDefault(true);
  auto *no = new QPushButton(QStringLiteral("No"), this);
  no->setObjectName(QStringLiteral("NoBtn"));
  connect(yes, &QPushButton::clicked, this, [this] {
    m_yes = true;
    accept();
  });
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(yes);
  buttons->addWidget(no);
  layout->addLayout(buttons);
}

eEmptyDirectoriesAnswer AskEmptyDirectories(const cEmptyDirectoriesOffer &offer, QWidget *parent) {
  TEmptyDirectoriesDlg dialog(offer, parent);
  // The result of exec is not used; the answer is read from the member that the buttons set.
  dialog.exec();
  return dialog.Answer();
}

bool AskEmptyFiles(QWidget *parent) {
  TEmptyFilesDlg dialog(parent);
  dialog.exec();
  // Only the Yes button sets the flag, so any other way of closing the dialog returns the initial
  // value.
  return dialog.Yes();
}

}  // namespace pelmar
