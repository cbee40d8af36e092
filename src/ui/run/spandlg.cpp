/*
 * Builds the split and merge dialog from the profile: cSpanForm::From gives the first states, and
 * each box's toggle re-runs UpdateEnabled, which applies cSpanDlgRules::Enabling to the current
 * Form. OK goes through accept, which normalizes and checks the drive field with CheckDrive and
 * then either marks it red and shows MISSINGSPECS or writes Form back into the profile.
 * ShowMissingSpecs and BrowseFolder are members given defaults here, so they can be replaced after
 * construction.
 */
#include "ui/run/spandlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/reports/reporttable.h"
#include "engine/reports/showreport.h"
#include "platform/mounts.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {

TSpanDlg::TSpanDlg(cParameters &p, std::function<void(const QString &)> showManual, QWidget *parent)
    : QDialog(parent), m_p(p), m_showManual(std::move(showManual)) {
  setObjectName(QStringLiteral("TSpanDlg"));
  setWindowTitle(cSpanDlgRules::Caption());
  setModal(true);
  // The form is read once here; after that the widgets alone hold the state until OK writes it
  // back.
  const cSpanForm form = cSpanForm::From(p);
  // Creates one box named for Box and findChild lookups, checked from the form before its toggled
  // signal is connected, so the first states trigger no UpdateEnabled; the constructor's last step
  // does that once.
  auto box = [this](QCheckBox *&member, const char *name, const QString &text, bool checked, const QString &hint) {
    member = new QCheckBox(text, this);
    member->setObjectName(QString::fromLatin1(name));
    member->setChecked(checked);
    if (m_p.ProgrammParameters.Tooltips) member->setToolTip(hint);
    connect(member, &QCheckBox::toggled, this, &TSpanDlg::UpdateEnabled);
    return member;
  };

  auto *driveLbl = new QLabel(QStringLiteral("&Drive:"), this);
  m_driveEdt = new QLineEdit(form.Drive, this);
  m_driveEdt->setObjectName(QStringLiteral("DriveEdt"));
  if (p.ProgrammParameters.Tooltips) m_driveEdt->setToolTip(QStringLiteral("The removable disk drive that carries the parts"));
  driveLbl->setBuddy(m_driveEdt);
  auto *browse = new QPushButton(QStringLiteral("&Browse ..."), this);
  browse->setObjectName(QStringLiteral("BrowseBtn"));
  browse->setAutoDefault(false);
  // Default browser: a folder picker opened at the root, returning an empty string when cancelled,
  // which the click handler ignores.
  BrowseFolder = [this] {
    return QFileDialog::getExistingDirectory(this, QStringLiteral("Please select a drive:"), QStringLiteral("/"));
  };
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString folder = BrowseFolder ? BrowseFolder() : QString();
    if (folder.isEmpty()) return;
    // The drive of a folder is the mount point it lies on.
    const QString mountPoint = MountPointOf(folder, cSystemMountTable().MountsWithoutLabels());
    // A folder with no mount point found is taken as the drive itself; either way DriveForm
    // normalizes the text.
    m_driveEdt->setText(DriveForm(mountPoint.isEmpty() ? folder : mountPoint));
  });
  auto *driveRow = new QHBoxLayout;
  driveRow->addWidget(driveLbl);
  driveRow->addWidget(m_driveEdt, 1);
  driveRow->addWidget(browse);

  auto *before = new QGroupBox(QStringLiteral(" Before "), this);
  auto *beforeLayout = new QVBoxLayout(before);
  beforeLayout->addWidget(box(m_mergeChk, "MergeChk", QStringLiteral("&Merge the Zip archive from disks"), form.Merge,
                              QStringLiteral("Join the parts on the disks into the archive before the run")));
  auto *mergeSub = new QVBoxLayout;
  // The 20-pixel left margin indents the dependent boxes under their main box.
  mergeSub->setContentsMargins(20, 0, 0, 0);
  mergeSub->addWidget(box(m_mergeTouchChk, "MergeTouchChk", QStringLiteral("Only if the source may be touched"),
                          form.MergeTouch, QStringLiteral("Merge only for runs that may change the source")));
  mergeSub->addWidget(box(m_mergeNotExistChk, "MergeNotExistChk",
                          QStringLiteral("Only if it does not exist in the destination"), form.MergeNotExist,
                          QStringLiteral("Keep an archive that is already in the destination")));
  mergeSub->addWidget(box(m_mergeEjectChk, "MergeEjectChk", QStringLiteral("Eject disks"), form.MergeEject,
                          QStringLiteral("Eject each disk once its part was read")));
  auto *mergeNotLast = new QVBoxLayout;
  // A second indent step: this box is enabled only while both its main box and "Eject disks" are
  // checked.
  mergeNotLast->setContentsMargins(20, 0, 0, 0);
  mergeNotLast->addWidget(box(m_mergeNotLastChk, "MergeNotLastChk", QStringLiteral("Except the last one"),
                              form.MergeNotLast, QStringLiteral("Leave the last disk in the drive")));
  mergeSub->addLayout(mergeNotLast);
  beforeLayout->addLayout(mergeSub);

  auto *after = new QGroupBox(QStringLiteral(" After "), this);
  auto *afterLayout = new QVBoxLayout(after);
  afterLayout->addWidget(box(m_splitChk, "SplitChk", QStringLiteral("&Split the Zip archive to disks"), form.Split,
                             QStringLiteral("Write the archive in parts to disks after the run")));
  auto *splitSub = new QVBoxLayout;
  splitSub->setContentsMargins(20, 0, 0, 0);
  splitSub->addWidget(box(m_splitTouchChk, "SplitTouchChk", QStringLiteral("Only if the destination may be touched"),
                          form.SplitTouch, QStringLiteral("Split only after runs that may change the destination")));
  splitSub->addWidget(box(m_splitDifferencesChk, "SplitDifferencesChk", QStringLiteral("Only if differences were found"),
                          form.SplitDifferences, QStringLiteral("Split only when the run had something to do")));
  splitSub->addWidget(box(m_splitWarnChk, "SplitWarnChk", QStringLiteral("Warn if a disk is not empty"), form.SplitWarn,
                          QStringLiteral("Ask before the old content of a disk is erased")));
  splitSub->addWidget(box(m_splitEjectChk, "SplitEjectChk", QStringLiteral("Eject disks"), form.SplitEject,
                          QStringLiteral("Eject each disk once its part was written")));
  auto *splitNotLast = new QVBoxLayout;
  splitNotLast->setContentsMargins(20, 0, 0, 0);
  splitNotLast->addWidget(box(m_splitNotLastChk, "SplitNotLastChk", QStringLiteral("Except the last one"),
                              form.SplitNotLast, QStringLiteral("Leave the last disk in the drive")));
  splitSub->addLayout(splitNotLast);
  splitSub->addWidget(box(m_splitDeleteChk, "SplitDeleteChk", QStringLiteral("Delete original Zip archive"),
                          form.SplitDelete, QStringLiteral("Delete the archive once all its parts are written")));
  afterLayout->addLayout(splitSub);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TSpanDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TSpanDlg::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (m_showManual) m_showManual(cSpanDlgRules::HelpKeyword());
  });

  ShowMissingSpecs = [this] {
    QString text = QString::fromUtf8(ReportRow(eReportKey::MISSINGSPECS).Text);
    // Carriage returns in the report text become line feeds before the message box shows it.
    text.replace(u'\r', u'\n');
    QMessageBox::critical(this, kApplicationCaption, text);
  };

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(driveRow);
  layout->addWidget(before);
  layout->addWidget(after);
  layout->addWidget(buttons);
  // The dialog takes the layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // First enabling pass, now that every box exists; e.g. a profile with Split off leaves all six
  // split sub-boxes disabled.
  UpdateEnabled();
}

QCheckBox *TSpanDlg::Box(const char *objectName) const {
  // Looks up a child box by object name, such as "SplitWarnChk"; null when no box has that name.
  return findChild<QCheckBox *>(QString::fromLatin1(objectName));
}

cSpanForm TSpanDlg::Form() const {
  // Reads the current widget states, not the profile, so unsaved changes are included.
  cSpanForm f;
  f.Drive = m_driveEdt->text();
  f.Merge = m_mergeChk->isChecked();
  f.MergeTouch = m_mergeTouchChk->isChecked();
  f.MergeNotExist = m_mergeNotExistChk->isChecked();
  f.MergeEject = m_mergeEjectChk->isChecked();
  f.MergeNotLast = m_mergeNotLastChk->isChecked();
  f.Split = m_splitChk->isChecked();
  f.SplitTouch = m_splitTouchChk->isChecked();
  f.SplitDifferences = m_splitDifferencesChk->isChecked();
  f.SplitWarn = m_splitWarnChk->isChecked();
  f.SplitEject = m_splitEjectChk->isChecked();
  f.SplitNotLast = m_splitNotLastChk->isChecked();
  f.SplitDelete = m_splitDeleteChk->isChecked();
  return f;
}

void TSpanDlg::UpdateEnabled() {
  // Form dereferences every box, and m_splitDeleteChk is the last one created, so once it is set
  // all of them are.
  if (!m_splitDeleteChk) return;  // still being built
  // Disabled boxes keep their checked state; Form still reads them and WriteBack stores them.
  const cSpanEnabling e = cSpanDlgRules::Enabling(Form());
  m_mergeTouchChk->setEnabled(e.MergeTouch);
  m_mergeNotExistChk->setEnabled(e.MergeNotExist);
  m_mergeEjectChk->setEnabled(e.MergeEject);
  m_mergeNotLastChk->setEnabled(e.MergeNotLast);
  m_splitTouchChk->setEnabled(e.SplitTouch);
  m_splitDifferencesChk->setEnabled(e.SplitDifferences);
  m_splitWarnChk->setEnabled(e.SplitWarn);
  m_splitEjectChk->setEnabled(e.SplitEject);
  m_splitNotLastChk->setEnabled(e.SplitNotLast);
  m_splitDeleteChk->setEnabled(e.SplitDelete);
}

void TSpanDlg::SetDriveRed(bool red) {
  // An empty style sheet restores the field's normal look.
  m_driveEdt->setStyleSheet(red ? QStringLiteral("QLineEdit { background: #ff8080; }") : QString());
}

void TSpanDlg::accept() {
  // Clears the red mark of an earlier refused OK before checking again.
  SetDriveRed(false);
  const cSpanDriveCheck check = cSpanDlgRules::CheckDrive(m_driveEdt->text());
  // The normalized drive replaces the typed text even when the check then refuses it.
  if (check.Changed) m_driveEdt->setText(check.Text);
  // Refused: the dialog stays open with the field red and focused, and nothing is written to the
  // profile.
  if (!check.Accepted) {
    SetDriveRed(true);
    m_driveEdt->setFocus();
    if (ShowMissingSpecs) ShowMissingSpecs();
    return;
  }
  // Form reads the field after any replacement above, so the profile gets the normalized drive.
  cSpanDlgRules::WriteBack(Form(), m_p);
  QDialog::accept();
}

void TSpanDlg::keyPressEvent(QKeyEvent *event) {
  // F1 opens the manual with the same keyword as the Help button and is not passed on.
  if (event->key() == Qt::Key_F1) {
    if (m_showManual) m_showManual(cSpanDlgRules::HelpKeyword());
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace pelmar
