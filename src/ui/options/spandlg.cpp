/*
 * Builds the split and merge dialog from cSettingBinder controls bound to the caller's
 * cParameters, so every tick writes into `edited` at once. The constructor snapshots `edited` into
 * m_before before any control exists. reject restores from that snapshot, while accept leaves the
 * edits in place. Each group's first check box (ZipMerge, ZipSplit) enables or disables the boxes
 * stored for that group through UpdateEnabled, which the binder's Changed callback runs after each
 * change.
 */
#include "ui/options/spandlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "settings/parameters.h"
#include "ui/options/optionsrules.h"
#include "ui/options/settingbinder.h"

namespace pelmar {

TSpanDlg::TSpanDlg(cParameters &edited, QWidget *parent)
    : QDialog(parent), m_e(edited), m_before(std::make_unique<cParameters>(edited)),
      m_binder(std::make_unique<cSettingBinder>(edited, edited.Locale)) {
  setObjectName(QStringLiteral("SpanDlg"));
  setWindowTitle(QStringLiteral("Split & merge"));
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout(this);
  auto *driveRow = new QHBoxLayout;
  driveRow->addWidget(new QLabel(QStringLiteral("Drive for splitting and merging:")));
  driveRow->addWidget(b.Text("ZipSplitMergeDrive"), 1);
  layout->addLayout(driveRow);

  auto *merge = new QGroupBox(QStringLiteral(" Before the run "));
  auto *mergeLayout = new QVBoxLayout(merge);
  mergeLayout->addWidget(b.Check("ZipMerge", QStringLiteral("Merge the archive from disks"), merge));
  // The group's first box is kept out of this list, so it stays usable while it disables the
  // others.
  m_mergeParts = {b.Check("ZipMergeTouch", QStringLiteral("Only if the source may be changed"), merge),
                  b.Check("ZipMergeNotExist", QStringLiteral("Only if the archive does not exist in the destination"), merge),
                  b.Check("ZipMergeEject", QStringLiteral("Eject disks"), merge),
                  b.Check("ZipMergeNotLast", QStringLiteral("Except the last one"), merge)};
  for (QWidget *part : m_mergeParts) mergeLayout->addWidget(part);
  layout->addWidget(merge);

  auto *split = new QGroupBox(QStringLiteral(" After the run "));
  auto *splitLayout = new QVBoxLayout(split);
  splitLayout->addWidget(b.Check("ZipSplit", QStringLiteral("Split the archive to disks"), split));
  m_splitParts = {b.Check("ZipSplitTouch", QStringLiteral("Only if the destination may be changed"), split),
                  b.Check("ZipSplitDifferences", QStringLiteral("Only if differences were found"), split),
                  b.Check("ZipSplitWarn", QStringLiteral("Warn if a disk is not empty"), split),
                  b.Check("ZipSplitEject", QStringLiteral("Eject disks"), split),
                  b.Check("ZipSplitNotLast", QStringLiteral("Except the last one"), split),
                  b.Check("ZipSplitDelete", QStringLiteral("Delete the original archive after splitting"), split)};
  for (QWidget *part : m_splitParts) splitLayout->addWidget(part);
  layout->addWidget(split);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Escape and closing the window also go through reject, so every way out except OK restores the
  // snapshot.
  connect(buttons, &QDialogButtonBox::rejected, this, &TSpanDlg::reject);
  layout->addWidget(buttons);
  // Changed is assigned after all controls are built, so their initial loads call nothing; the
  // direct call below sets the first enable state.
  b.Changed = [this] { UpdateEnabled(); };
  UpdateEnabled();
}

TSpanDlg::~TSpanDlg() = default;

void TSpanDlg::UpdateEnabled() {
  // The binder writes straight into m_e, so the flags read here are already the new values.
  for (QWidget *part : m_mergeParts) part->setEnabled(m_e.ZipMerge);
  for (QWidget *part : m_splitParts) part->setEnabled(m_e.ZipSplit);
}

void TSpanDlg::reject() {
  CopyOptionsSettings(*m_before, m_e);
  QDialog::reject();
}

}  // namespace pelmar
