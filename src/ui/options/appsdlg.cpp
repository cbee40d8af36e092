/*
 * Builds the "Applications" dialog: a list of the given window titles above an editable field that
 * starts with the current value. Clicking a title copies it into the field, and the Verify button
 * is enabled only while the field holds text. Verify passes the field through the expand function
 * and shows the result through ShowMessage. Selected returns the field's text as the user left it.
 */
#include "ui/options/appsdlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelmar {

QString SearchTextMessage(const QString &expanded) {
  return QStringLiteral("The text to be searched for is:\n\n") + expanded;
}

TAppsDlg::TAppsDlg(const QStringList &titles, const QString &current, std::function<QString(const QString &)> expand,
                   QWidget *parent)
    : QDialog(parent), m_expand(std::move(expand)) {
  setObjectName(QStringLiteral("AppsDlg"));
  setWindowTitle(QStringLiteral("Applications - Pelmar 6"));
  auto *explanation = new QLabel(QStringLiteral(
      "Here is a list of all currently running applications.\n\nSelect the desired application. Then remove the "
      "parts that do not belong to the name of the application from your selection."));
  explanation->setWordWrap(true);
  m_titles = new QListWidget;
  // Titles longer than 256 characters are cut to 256, so a click copies the shortened text into
  // the field.
  for (const QString &title : titles) m_titles->addItem(title.left(256));
  m_field = new QLineEdit(current);
  m_verify = new QPushButton(QStringLiteral("Verify"));
  m_verify->setToolTip(QStringLiteral("Verify search text"));
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The click replaces the whole field, discarding any trimming the user did before.
  connect(m_titles, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { m_field->setText(item->text()); });
  connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) { m_verify->setEnabled(!text.isEmpty()); });
  connect(m_verify, &QPushButton::clicked, this, [this] {
    // Without a ShowMessage, Verify does nothing, and the expand function is not even called.
    if (ShowMessage) ShowMessage(SearchTextMessage(m_expand(m_field->text())));
  });
  // The field got its text before textChanged was connected, so the initial enabled state is set
  // here by hand.
  m_verify->setEnabled(!current.isEmpty());
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(explanation);
  layout->addWidget(new QLabel(QStringLiteral("Available applications:")));
  layout->addWidget(m_titles, 1);
  layout->addWidget(new QLabel(QStringLiteral("Selected application:")));
  auto *row = new QHBoxLayout;
  row->addWidget(m_field, 1);
  row->addWidget(m_verify);
  layout->addLayout(row);
  layout->addWidget(buttons);
  resize(520, 400);
}

QString TAppsDlg::Selected() const { return m_field->text(); }

}  // namespace pelmar
