/*
 * Builds the "Top 12 by Date" window: one grid row per slot in use, in TopSlotsByDate order, with
 * the slot's picture, description, last run and a "Run now" button. A row's button stores its slot
 * number in m_chosen and accepts the dialog, and Close rejects it. F1 passes the window's help
 * topic to the ShowHelp service, and only when that service is set.
 */
#include "ui/topconfig/topdatedlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"
#include "settings/parameters.h"
#include "ui/shell/fileinfo.h"
#include "ui/topconfig/topdate.h"
#include "ui/topconfig/topicons.h"

namespace pelmar {

TTopTwelveDateDlg::TTopTwelveDateDlg(const cParameters &p, const std::function<std::uint64_t(int slot)> &lastRun,
                                     QWidget *parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TopTwelveDateDlg"));
  setWindowTitle(QStringLiteral("Top 12 by Date - ") + kApplicationCaption);
  // lastRun is asked once per slot and its answers cached, so the sort order and the shown times
  // come from the same values.
  QMap<int, std::uint64_t> runs;
  for (int n = 1; n <= 12; ++n) runs[n] = lastRun(n);
  m_rows = TopSlotsByDate(p, [&runs](int n) { return runs.value(n); });

  auto *layout = new QVBoxLayout(this);
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  auto *heading1 = new QLabel(QStringLiteral("<b>Description</b>"), this);
  auto *heading2 = new QLabel(QStringLiteral("<b>Last successful run</b>"), this);
  grid->addWidget(heading1, 0, 1);
  grid->addWidget(heading2, 0, 2);
  for (int row = 0; row < m_rows.size(); ++row) {
    const int n = m_rows[row];
    auto *image = new QLabel(this);
    image->setFixedSize(34, 34);
    image->setAlignment(Qt::AlignCenter);
    // Slot numbers are 1-based, the parameter arrays 0-based.
    image->setPixmap(TopSlotPixmap(p.TopIndex[n - 1], p.TopImage[n - 1], 32));
    grid->addWidget(image, row + 1, 0);
    auto *description = new QLabel(p.TopDescription[n - 1], this);
    // Object names count display rows from 1, not slot numbers: Description1 is the most recently
    // run slot.
    description->setObjectName(QStringLiteral("Description%1").arg(row + 1));
    grid->addWidget(description, row + 1, 1);
    auto *when = new QLabel(LastRunText(p, runs.value(n)), this);
    when->setObjectName(QStringLiteral("LastRun%1").arg(row + 1));
    grid->addWidget(when, row + 1, 2);
    auto *run = new QPushButton(QStringLiteral("Run now"), this);
    run->setObjectName(QStringLiteral("Run%1").arg(row + 1));
    // Not auto-default, so a focused Run button does not become the default button that Enter
    // would press.
    run->setAutoDefault(false);
    connect(run, &QPushButton::clicked, this, [this, n] {
      m_chosen = n;
      accept();
    });
    grid->addWidget(run, row + 1, 3);
  }
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  // With no slot in use, only the headings and this line show.
  if (m_rows.isEmpty()) layout->addWidget(new QLabel(QStringLiteral("The Top 12 is empty."), this));
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  auto *close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("CloseBtn"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] {
    if (ShowHelp) ShowHelp(QStringLiteral("Top12Date"));
  });
}

}  // namespace pelmar
