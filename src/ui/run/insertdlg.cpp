/*
 * Builds the modal next-disk dialog and runs its self-closing. The constructor lays out the disk
 * and drive labels, hides the estimate row when cInsertDlgRules rejects the estimate, and creates
 * a stopped timer. showEvent starts that timer only when a free-space reader was given and the
 * watch has not yet closed, and hideEvent stops it, so the drive is read only while the dialog is
 * on screen. Each Tick feeds one reading to cInsertDiskWatch and accepts the dialog as soon as the
 * watch reports that a disk followed an empty drive.
 */
#include "ui/run/insertdlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pelmar {

namespace {

QLabel *BoldLabel(const QString &text, QWidget *parent, Qt::Alignment alignment) {
  auto *label = new QLabel(text, parent);
  // Starts from the label's own font so only the weight changes and the inherited family and size
  // stay.
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(alignment);
  return label;
}

}  // namespace

TInsertDlg::TInsertDlg(const QString &profileFileName, int disk, int estimate, const QString &drive,
                       std::function<std::int64_t()> freeSpace, QWidget *parent)
    : QDialog(parent), m_freeSpace(std::move(freeSpace)) {
  setObjectName(QStringLiteral("TInsertDlg"));
  setWindowTitle(cInsertDlgRules::Caption(profileFileName));
  setModal(true);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Please insert disk no."), this), 0, Qt::AlignHCenter);
  m_diskLbl = BoldLabel(QString::number(disk), this, Qt::AlignHCenter);
  m_diskLbl->setObjectName(QStringLiteral("DiskLbl"));
  layout->addWidget(m_diskLbl);
  layout->addWidget(new QLabel(QStringLiteral("into drive"), this), 0, Qt::AlignHCenter);
  m_driveLbl = BoldLabel(drive, this, Qt::AlignHCenter);
  m_driveLbl->setObjectName(QStringLiteral("DriveLbl"));
  layout->addWidget(m_driveLbl);

  // Hidden without an estimate; the layout then closes up and the dialog becomes lower.
  auto *estimateRow = new QWidget(this);
  estimateRow->setObjectName(QStringLiteral("EstimateRow"));
  auto *estimateLayout = new QHBoxLayout(estimateRow);
  estimateLayout->setContentsMargins(0, 0, 0, 0);
  estimateLayout->addStretch(1);
  estimateLayout->addWidget(new QLabel(QStringLiteral("Estimated total number of disks:"), estimateRow));
  m_estimateLbl = BoldLabel(QString::number(estimate), estimateRow, Qt::AlignLeft);
  m_estimateLbl->setObjectName(QStringLiteral("EstimateLbl"));
  estimateLayout->addWidget(m_estimateLbl);
  estimateLayout->addStretch(1);
  // An estimate of 0 hides the whole row, for example, while 3 shows "Estimated total number of
  // disks: 3".
  estimateRow->setVisible(cInsertDlgRules::EstimateVisible(estimate));
  layout->addSpacing(fontMetrics().height() / 2);
  layout->addWidget(estimateRow);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setCenterButtons(true);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
  m_okBtn = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // With a fixed size constraint the dialog always takes the layout's size hint, so hiding the
  // estimate row makes it lower and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(fontMetrics().averageCharWidth() * 44);

  // Parented to the dialog, so it is destroyed with it; it is started only in showEvent.
  m_timer = new QTimer(this);
  connect(m_timer, &QTimer::timeout, this, &TInsertDlg::Tick);
}

void TInsertDlg::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The Closed check keeps a dialog that is shown again after its watch already closed from
  // reading the drive any further.
  if (m_freeSpace && m_watch.Phase() != cInsertDiskWatch::ePhase::Closed) m_timer->start(WatchIntervalMs);
}

void TInsertDlg::hideEvent(QHideEvent *event) {
  // Stopping on hide ends the readings after accept(), reject() or any other hiding.
  m_timer->stop();
  QDialog::hideEvent(event);
}

void TInsertDlg::Tick() {
  // Counted before the reading, so Readings() includes the reading that closes the dialog.
  ++m_readings;
  if (m_watch.Reading(m_freeSpace())) {
    // Stopped before accept() so no further reading follows the one that closed the watch;
    // hideEvent would stop it as well.
    m_timer->stop();
    accept();
  }
}

}  // namespace pelmar
