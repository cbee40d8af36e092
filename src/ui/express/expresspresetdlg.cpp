/*
 * Builds and runs the modal confirmation of the preset: a three-column list with one row per
 * cPresetChange (name, value now, value afterwards), then OK and Cancel. ConfirmPresetChanges
 * returns true only for OK, which fits the ConfirmPreset question of the express form.
 */
#include "ui/express/expresspresetdlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pelmar {

TExpressPresetDlg::TExpressPresetDlg(const std::vector<cPresetChange> &changes, QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TExpressPresetDlg"));
  setWindowTitle(QStringLiteral("Express Setup"));
  auto *layout = new QVBoxLayout(this);
  auto *intro = new QLabel(QStringLiteral("\"Set other settings automatically\" will change these settings of the "
                                          "profile:"),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  m_changes = new QTreeWidget(this);
  m_changes->setObjectName(QStringLiteral("ChangesLvw"));
  m_changes->setRootIsDecorated(false);
  m_changes->setHeaderLabels({QStringLiteral("Setting"), QStringLiteral("Now"), QStringLiteral("Afterwards")});
  // The rows keep the order of `changes`, which is the order of the preset table.
  for (const cPresetChange &change : changes)
    m_changes->addTopLevelItem(new QTreeWidgetItem(QStringList{change.Name, change.Before, change.After}));
  // The columns are fitted to their text before the last one is set to stretch, so the first two
  // keep their fitted widths.
  for (int c = 0; c < 3; ++c) m_changes->resizeColumnToContents(c);
  m_changes->header()->setStretchLastSection(true);
  layout->addWidget(m_changes, 1);
  auto *outro = new QLabel(QStringLiteral("Press OK to change them, or Cancel to return to the express setup and "
                                          "untick \"Set other settings automatically\"."),
                           this);
  outro->setWordWrap(true);
  layout->addWidget(outro);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The width is the larger of 70 average characters and the fitted header length plus four
  // characters; the height is 22 text lines. With 7-pixel characters and a 600-pixel header,
  // max(490, 628) gives 628.
  const int width = fontMetrics().averageCharWidth();
  resize(std::max(width * 70, m_changes->header()->length() + 4 * width), fontMetrics().height() * 22);
}

bool ConfirmPresetChanges(const std::vector<cPresetChange> &changes, QWidget *parent) {
  TExpressPresetDlg dialog(changes, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace pelmar
