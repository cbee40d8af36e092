/*
 * Shows the disk settings from a cDiskForm copy and hands the edited values back through Form();
 * nothing is written to the settings here. The enabling rules come from cDiskForm. UpdateEnabled
 * reapplies them whenever the check box or the label field changes. ReadLabel and ShowMessage are
 * public function members filled in by the constructor, so they can be replaced after construction
 * and before the buttons are used.
 */
#include "ui/profile/diskdlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "drives/driveservices.h"
#include "engine/reports/showreport.h"
#include "ui/log/manualtopic.h"
#include "ui/log/variablemenu.h"

namespace pelmar {

TDiskDlg::TDiskDlg(const cDiskForm &form, const QString &drive, std::function<QString(const QString &)> expand,
                   QWidget *parent)
    : QDialog(parent), m_drive(drive), m_expand(std::move(expand)) {
  setObjectName(QStringLiteral("TDiskDlg"));
  setWindowTitle(QStringLiteral("Disk - ") + kApplicationCaption);
  m_check = new QCheckBox(QStringLiteral("Check label:"), this);
  m_check->setObjectName(QStringLiteral("CheckLabelChk"));
  m_check->setChecked(form.CheckLabel);
  m_label = new QLineEdit(form.Label, this);
  m_label->setObjectName(QStringLiteral("LabelEdt"));
  m_label->setMinimumWidth(200);
  // The menus ask for a constant by name, and the name is expanded as a variable, so "DAY" is
  // passed to m_expand as "%DAY%".
  AddVariableMenus(m_label, [this](const QString &name) { return m_expand(u'%' + name + u'%'); });
  auto *verify = new QPushButton(QStringLiteral("Check"), this);
  verify->setObjectName(QStringLiteral("VerifyBtn"));
  verify->setToolTip(QStringLiteral("Verify label"));
  auto *read = new QPushButton(QStringLiteral("Read"), this);
  read->setObjectName(QStringLiteral("ReadBtn"));
  auto *day = new QPushButton(QStringLiteral("Day of week"), this);
  day->setObjectName(QStringLiteral("DayOfWeekBtn"));
  // Not auto-default, so focusing one of these buttons does not let Enter press it instead of OK.
  for (QPushButton *button : {verify, read, day}) button->setAutoDefault(false);
  m_format = new QCheckBox(QStringLiteral("Offer formatting"), this);
  m_format->setObjectName(QStringLiteral("FormatChk"));
  m_format->setChecked(form.Format);
  m_eject = new QCheckBox(QStringLiteral("Eject afterwards"), this);
  m_eject->setObjectName(QStringLiteral("EjectChk"));
  m_eject->setChecked(form.Eject);

  // The default reads the label through the system drive services; a failed read gives false and
  // leaves *label unchanged.
  ReadLabel = [](const QString &root, QString *label) {
    const cResult<QString> read = SystemDriveServices().VolumeLabel(root);
    if (!read) return false;
    *label = *read;
    return true;
  };
  ShowMessage = [this](const QString &body) { QMessageBox::information(this, windowTitle(), body); };
  connect(m_check, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  connect(m_label, &QLineEdit::textChanged, this, [this] { UpdateEnabled(); });
  connect(read, &QPushButton::clicked, this, [this] {
    QString label;
    // A trailing "/" is added when missing, so "/media/usb" is read as "/media/usb/". A failed
    // read empties the field rather than keeping the old text.
    const QString root = m_drive.endsWith(u'/') ? m_drive : m_drive + u'/';
    m_label->setText(ReadLabel(root, &label) ? label : QString());
  });
  // Inserts at the cursor, replacing any selected text.
  connect(day, &QPushButton::clicked, this, [this] { m_label->insert(QStringLiteral("%DAYOFWEEK%")); });
  connect(verify, &QPushButton::clicked, this, [this] {
    // Shows the label with its variables expanded, not the raw field text.
    ShowMessage(QStringLiteral("The label to be checked for is:\n\n") + m_expand(m_label->text()));
  });

  auto *grid = new QGridLayout;
  grid->addWidget(m_check, 0, 0);
  grid->addWidget(m_label, 0, 1);
  grid->addWidget(verify, 0, 2);
  auto *row = new QHBoxLayout;
  row->addWidget(read);
  row->addWidget(day);
  row->addStretch(1);
  grid->addLayout(row, 1, 1, 1, 2);
  grid->addWidget(m_format, 2, 0, 1, 3);
  grid->addWidget(m_eject, 3, 0, 1, 3);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenManualTopic(QStringLiteral("Destination")); });
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  // Sets the starting enabled states; the signals above fire only on later changes.
  UpdateEnabled();
}

// Looks the buttons up by object name because they are not kept as members; the names must match
// those set in the constructor.
QPushButton *TDiskDlg::Button(const QString &objectName) const { return findChild<QPushButton *>(objectName); }

// The label is read even when "Check label:" is off; StoredLabel decides whether it is stored.
cDiskForm TDiskDlg::Form() const {
  cDiskForm form;
  form.CheckLabel = m_check->isChecked();
  form.Label = m_label->text();
  form.Format = m_format->isChecked();
  form.Eject = m_eject->isChecked();
  return form;
}

void TDiskDlg::UpdateEnabled() {
  const cDiskForm form = Form();
  m_label->setEnabled(form.LabelEnabled());
  Button(QStringLiteral("ReadBtn"))->setEnabled(form.LabelEnabled());
  Button(QStringLiteral("DayOfWeekBtn"))->setEnabled(form.LabelEnabled());
  Button(QStringLiteral("VerifyBtn"))->setEnabled(form.VerifyEnabled());
}

}  // namespace pelmar
