#include "ui/preview/previewdialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"

namespace pelmar {
namespace {

QDialogButtonBox *Buttons(QDialog *dialog, QDialogButtonBox::StandardButtons which, const cHelpFunction &help) {
  auto *box = new QDialogButtonBox(which | QDialogButtonBox::Help, dialog);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  QObject::connect(box, &QDialogButtonBox::helpRequested, dialog, [help] {
    if (help) help(QStringLiteral("List"));
  });
  return box;
}

}  // namespace

QString PreviewDialogCaption(const QString &title, const QString &profileFileName) {
  return title + QStringLiteral(" - ") + QFileInfo(profileFileName).fileName() + QStringLiteral(" - ") +
         kApplicationCaption;
}

// ---- TFileNameInputDlg ----

TFileNameInputDlg::TFileNameInputDlg(const QString &caption, const QString &name, const QString &sourceDirectory,
                                     const QString &destinationDirectory, cHelpFunction help, QWidget *parent)
    : QDialog(parent), m_sourceDir(sourceDirectory), m_destDir(destinationDirectory) {
  setWindowTitle(caption);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("New name:"), this));
  m_nameEdt = new QLineEdit(name, this);
  m_nameEdt->setMinimumWidth(420);
  layout->addWidget(m_nameEdt);
  auto *form = new QFormLayout;
  m_sourceLbl = new QLabel(this);
  m_destLbl = new QLabel(this);
  form->addRow(QStringLiteral("Characters in the source:"), m_sourceLbl);
  form->addRow(QStringLiteral("Characters in the destination:"), m_destLbl);
  layout->addLayout(form);
  auto *box = Buttons(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel, help);
  m_okBtn = box->button(QDialogButtonBox::Ok);
  layout->addWidget(box);
  connect(m_nameEdt, &QLineEdit::textChanged, this, &TFileNameInputDlg::Refresh);
  Refresh();
}

QString TFileNameInputDlg::Name() const { return m_nameEdt->text(); }

void TFileNameInputDlg::Refresh() {
  const int length = int(Name().size());
  m_sourceLbl->setText(QString::number(length + m_sourceDir.size()));
  m_destLbl->setText(m_destDir.isEmpty() ? QString() : QString::number(length + m_destDir.size()));
  m_okBtn->setEnabled(length > 0);
}

// ---- TCurrentListDlg ----

TCurrentListDlg::TCurrentListDlg(const QString &caption, const QString &countText, const QString &title,
                                 const QStringList &entries, cHelpFunction help, QWidget *parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(countText, this));
  layout->addWidget(new QLabel(title, this));
  m_list = new QListWidget(this);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->addItems(entries);
  m_list->setMinimumSize(420, 220);
  layout->addWidget(m_list);
  m_removeBtn = new QPushButton(QStringLiteral("Remove"), this);
  m_removeBtn->setEnabled(false);
  layout->addWidget(m_removeBtn, 0, Qt::AlignLeft);
  layout->addWidget(Buttons(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel, help));
  connect(m_removeBtn, &QPushButton::clicked, this, &TCurrentListDlg::RemoveSelected);
  connect(m_list, &QListWidget::itemSelectionChanged, this,
          [this] { m_removeBtn->setEnabled(!m_list->selectedItems().isEmpty()); });
}

QStringList TCurrentListDlg::Entries() const {
  QStringList out;
  for (int i = 0; i < m_list->count(); ++i) out << m_list->item(i)->text();
  return out;
}

void TCurrentListDlg::RemoveSelected() { qDeleteAll(m_list->selectedItems()); }

void TCurrentListDlg::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && m_removeBtn->isEnabled()) {
    RemoveSelected();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---- TCompareNamesDlg ----

void CommonEnds(const QString &a, const QString &b, int &prefix, int &suffix) {
  const int shorter = int(std::min(a.size(), b.size()));
  prefix = 0;
  while (prefix < shorter && a[prefix] == b[prefix]) ++prefix;
  suffix = 0;
  while (suffix < shorter - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) ++suffix;
}

TCompareNamesDlg::TCompareNamesDlg(const QString &caption, const QString &label1, const QString &name1,
                                   const QString &label2, const QString &name2, bool compare, bool rightAligned,
                                   const QString &extra, cHelpFunction help, QWidget *parent)
    : QDialog(parent), m_names{name1, name2}, m_compare(compare) {
  setWindowTitle(caption);
  setMinimumWidth(800 * logicalDpiX() / 96);
  auto *layout = new QVBoxLayout(this);
  const QString labels[2] = {label1, label2};
  for (int i = 0; i < 2; ++i) {
    layout->addWidget(new QLabel(labels[i] + u':', this));
    m_nameLbl[i] = new QLabel(this);
    m_nameLbl[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_nameLbl[i]);
    layout->addWidget(new QLabel(QStringLiteral("Characters: %1").arg(m_names[i].size()), this));
  }
  if (!extra.isEmpty()) layout->addWidget(new QLabel(extra, this));
  m_rightChk = new QCheckBox(QStringLiteral("&Right-aligned"), this);
  m_rightChk->setChecked(rightAligned);
  m_courierChk = new QCheckBox(QStringLiteral("&Courier"), this);
  layout->addWidget(m_rightChk);
  layout->addWidget(m_courierChk);
  layout->addWidget(Buttons(this, QDialogButtonBox::Ok, help));
  connect(m_rightChk, &QCheckBox::toggled, this, &TCompareNamesDlg::Refresh);
  connect(m_courierChk, &QCheckBox::toggled, this, &TCompareNamesDlg::Refresh);
  Refresh();
}

void TCompareNamesDlg::Refresh() {
  int prefix = 0, suffix = 0;
  if (m_compare) CommonEnds(m_names[0], m_names[1], prefix, suffix);
  QFont font = this->font();
  if (m_courierChk->isChecked()) {
    font = QFont(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
  }
  for (int i = 0; i < 2; ++i) {
    const QString &name = m_names[i];
    QString html = name.toHtmlEscaped();
    if (m_compare) {
      const int middle = int(name.size()) - prefix - suffix;
      html = name.left(prefix).toHtmlEscaped() + QStringLiteral(" <b>&lt;") + name.mid(prefix, middle).toHtmlEscaped() +
             QStringLiteral("&gt;</b> ") + name.right(suffix).toHtmlEscaped();
    }
    m_nameLbl[i]->setTextFormat(Qt::RichText);
    m_nameLbl[i]->setText(html);
    m_nameLbl[i]->setFont(font);
    m_nameLbl[i]->setAlignment(m_rightChk->isChecked() ? Qt::AlignRight : Qt::AlignLeft);
  }
}

}  // namespace pelmar
