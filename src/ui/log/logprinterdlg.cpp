/*
 * Picks the log's printer from a list and a font, and on OK writes both into the log settings. The
 * list comes from InstalledPrinterNames unless a caller passes its own names. The selected row
 * starts at InitialPrinterRow of the saved name. The chosen font is kept in m_font, which
 * SetChosenFont also shows on the label.
 */
#include "ui/log/logprinterdlg.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/parameters.h"
#include "ui/log/logprinting.h"
#include "ui/log/logsettingsrules.h"
#include "ui/log/manualtopic.h"

namespace pelmar {

// Delegates to the constructor that takes a list, with the installed printers' names.
TLogPrinterDlg::TLogPrinterDlg(cParameters &parameters, QWidget *parent)
    : TLogPrinterDlg(parameters, InstalledPrinterNames(), parent) {}

TLogPrinterDlg::TLogPrinterDlg(cParameters &parameters, const QStringList &printers, QWidget *parent)
    : QDialog(parent), m_p(parameters) {
  setObjectName(QStringLiteral("TLogPrinterDlg"));
  setWindowTitle(QStringLiteral("Log: Printer"));

  auto *printerLbl = new QLabel(QStringLiteral("&Printer:"), this);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("PrinterLst"));
  m_list->addItems(printers);
  m_list->setMinimumSize(320, 140);
  printerLbl->setBuddy(m_list);
  const int row = InitialPrinterRow(printers, m_p.LogParameters.PrinterName);
  // A negative row leaves nothing selected, and accept then stores an empty printer name.
  if (row >= 0) m_list->setCurrentRow(row);

  auto *fontBtn = new QPushButton(QStringLiteral("&Font ..."), this);
  fontBtn->setObjectName(QStringLiteral("FontBtn"));
  m_fontLbl = new QLabel(this);
  m_fontLbl->setObjectName(QStringLiteral("FontLbl"));
  QFont font(m_p.LogParameters.PrinterFontName);
  // A saved size of 0 or less keeps QFont's default point size.
  if (m_p.LogParameters.PrinterFontSize > 0) font.setPointSize(m_p.LogParameters.PrinterFontSize);
  SetChosenFont(font);
  connect(fontBtn, &QPushButton::clicked, this, [this] {
    bool ok = false;
    // The font dialog starts from the current choice. Cancel leaves m_font and the label as they
    // were.
    const QFont chosen = QFontDialog::getFont(&ok, m_font, this);
    if (ok) SetChosenFont(chosen);
  });

  auto *fontRow = new QHBoxLayout;
  fontRow->addWidget(fontBtn);
  fontRow->addWidget(m_fontLbl, 1);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TLogPrinterDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenManualTopic(QStringLiteral("Log")); });

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(printerLbl);
  layout->addWidget(m_list, 1);
  layout->addLayout(fontRow);
  layout->addWidget(buttons);
}

void TLogPrinterDlg::SetChosenFont(const QFont &font) {
  m_font = font;
  // The label shows the font in itself: its name and size.
  m_fontLbl->setText(QStringLiteral("%1, %2 pt").arg(font.family()).arg(font.pointSize()));
  QFont shown = font;
  m_fontLbl->setFont(shown);
}

void TLogPrinterDlg::accept() {
  const QListWidgetItem *item = m_list->currentItem();
  // With no selected row, the printer name written is empty.
  ApplyPrinterChoice(m_p.LogParameters, item ? item->text() : QString(), m_font.family(), m_font.pointSize());
  m_p.Modified = true;
  QDialog::accept();
}

}  // namespace pelmar
