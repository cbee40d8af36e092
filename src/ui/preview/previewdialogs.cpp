/*
 * Builds the small modal dialogs of the preview: a rename input that shows the path lengths a name
 * would give, an editable list of entries, a side-by-side view of two names, and the yes/no
 * question after a merge. Every dialog takes its buttons from `Buttons`, whose Help button calls
 * the given help function with the keyword "List". The name view runs `CommonEnds` to find the
 * shared beginning and end, then `CompareNameTexts` to build each name's rich text and mark line,
 * and `Refresh` rebuilds both whenever a check box changes. The merge question runs one compare
 * command at a time, disabling both compare buttons while it runs.
 */
#include "ui/preview/previewdialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"

namespace pelmar {
namespace {

// Help is always added to the requested buttons; accepted and rejected close the dialog with the
// matching result, and a null help function leaves Help doing nothing.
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

// Only the file name of the profile path is kept: title "Rename" with "/profiles/daily.prf" gives
// "Rename - daily.prf - " followed by `kApplicationCaption`.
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
  // Connected and then called once, so the counts and the OK state are right before the first
  // keystroke.
  connect(m_nameEdt, &QLineEdit::textChanged, this, &TFileNameInputDlg::Refresh);
  Refresh();
}

QString TFileNameInputDlg::Name() const { return m_nameEdt->text(); }

// Each count is the name's length plus the directory's length, with no separator added: name
// "a.txt" (5) with source directory "C:/data" (7) shows 12.
void TFileNameInputDlg::Refresh() {
  const int length = int(Name().size());
  m_sourceLbl->setText(QString::number(length + m_sourceDir.size()));
  // An empty destination directory leaves its count blank instead of showing the bare name length.
  m_destLbl->setText(m_destDir.isEmpty() ? QString() : QString::number(length + m_destDir.size()));
  // OK is disabled only for an empty name; a name made of spaces still enables it.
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
  // Extended selection lets Remove and the Delete key drop several entries in one step.
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->addItems(entries);
  m_list->setMinimumSize(420, 220);
  layout->addWidget(m_list);
  m_removeBtn = new QPushButton(QStringLiteral("Remove"), this);
  // Starts disabled because nothing is selected yet; the lambda below keeps it in step with the
  // selection.
  m_removeBtn->setEnabled(false);
  layout->addWidget(m_removeBtn, 0, Qt::AlignLeft);
  layout->addWidget(Buttons(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel, help));
  connect(m_removeBtn, &QPushButton::clicked, this, &TCurrentListDlg::RemoveSelected);
  connect(m_list, &QListWidget::itemSelectionChanged, this,
          [this] { m_removeBtn->setEnabled(!m_list->selectedItems().isEmpty()); });
}

// Reads back the entries that remain, in list order, for the caller to take after OK.
QStringList TCurrentListDlg::Entries() const {
  QStringList out;
  for (int i = 0; i < m_list->count(); ++i) out << m_list->item(i)->text();
  return out;
}

// Deleting a `QListWidgetItem` removes it from its list, so this drops every selected entry.
void TCurrentListDlg::RemoveSelected() { qDeleteAll(m_list->selectedItems()); }

void TCurrentListDlg::keyPressEvent(QKeyEvent *event) {
  // Only a bare Delete removes entries, and only while something is selected; every other key,
  // including Enter and Escape, goes on to `QDialog`.
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && m_removeBtn->isEnabled()) {
    RemoveSelected();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---- TCompareNamesDlg ----

void CommonEnds(const QString &a, const QString &b, int &prefix, int &suffix) {
  // The suffix is bounded by `shorter - prefix`, so the two ends never overlap in the shorter
  // text: "abcXde" and "abde" give prefix 2 ("ab") and suffix 2 ("de"), leaving middles "cX" and
  // "" respectively.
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
  // Scales 800 pixels by the logical DPI over 96, so at 144 DPI the minimum width is 1200.
  setMinimumWidth(800 * logicalDpiX() / 96);
  auto *layout = new QVBoxLayout(this);
  const QString labels[2] = {label1, label2};
  for (int i = 0; i < 2; ++i) {
    layout->addWidget(new QLabel(labels[i] + u':', this));
    m_nameLbl[i] = new QLabel(this);
    m_nameLbl[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_nameLbl[i]->setTextFormat(Qt::RichText);
    layout->addWidget(m_nameLbl[i]);
    m_markLbl[i] = new QLabel(this);
    m_markLbl[i]->setTextFormat(Qt::RichText);
    // The mark labels always exist, so `Refresh` can style them, but they are shown only when
    // comparing.
    m_markLbl[i]->setVisible(compare);
    layout->addWidget(m_markLbl[i]);
    // The count is of the raw name, before any HTML escaping.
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

cComparedName CompareNameTexts(const QString &name, int prefix, int suffix, bool rightAligned) {
  // Because the ends never overlap in the shorter name, the middle is never negative; for "abde"
  // with prefix 2 and suffix 2 it is 0, giving an empty differing part.
  const int middle = int(name.size()) - prefix - suffix;
  // Each part is escaped after the split, so prefix and suffix count raw characters and never cut
  // into an entity such as "&amp;".
  const QString head = name.left(prefix).toHtmlEscaped();
  const QString body = name.mid(prefix, middle).toHtmlEscaped();
  const QString tail = name.right(suffix).toHtmlEscaped();
  cComparedName out;
  // Spaces keep their width in the invisible part of the mark line, as in the name above it.
  out.Name = QStringLiteral("<span style=\"white-space:pre\">") + head +
             QStringLiteral("<b><span style=\"color:#c00000\">") + body + QStringLiteral("</span></b>") + tail +
             QStringLiteral("</span>");
  // Text in this span is drawn transparent but still takes its width, which puts the visible mark
  // in the column it points at.
  const QString hidden = QStringLiteral("<span style=\"white-space:pre; color:transparent\">");
  const QString mark = QStringLiteral("<b><span style=\"color:#c00000\">%1</span></b>");
  // Right-aligned, the mark line ends where the name ends, so the invisible tail pushes ">" into
  // the column just before the common end; left-aligned, the invisible head places "<" at column
  // `prefix`.
  if (rightAligned) {
    // ">" stands in the column of the last differing character, the common end after it.
    out.Marks = mark.arg(QStringLiteral("&gt;")) + hidden + tail + QStringLiteral("</span>");
  } else {
    // "<" stands in the column of the first differing character.
    out.Marks = hidden + head + QStringLiteral("</span>") + mark.arg(QStringLiteral("&lt;"));
  }
  return out;
}

void TCompareNamesDlg::Refresh() {
  int prefix = 0, suffix = 0;
  // Without comparing, prefix and suffix stay 0 and the plain branch below ignores them.
  if (m_compare) CommonEnds(m_names[0], m_names[1], prefix, suffix);
  // Identical names get an empty mark line, since there is no differing character to point at.
  const bool identical = m_names[0] == m_names[1];
  QFont font = this->font();
  if (m_courierChk->isChecked()) {
    // The Monospace style hint lets Qt choose another fixed-width font when "Courier New" is
    // missing.
    font = QFont(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
  }
  const bool right = m_rightChk->isChecked();
  for (int i = 0; i < 2; ++i) {
    const QString &name = m_names[i];
    if (m_compare) {
      const cComparedName texts = CompareNameTexts(name, prefix, suffix, right);
      m_nameLbl[i]->setText(texts.Name);
      m_markLbl[i]->setText(identical ? QString() : texts.Marks);
    } else {
      // `white-space:pre` keeps runs of spaces visible, as in the compared form.
      m_nameLbl[i]->setText(QStringLiteral("<span style=\"white-space:pre\">") + name.toHtmlEscaped() +
                            QStringLiteral("</span>"));
    }
    // Both labels get the same font and alignment; otherwise the invisible text of the mark line
    // would no longer match the name's columns.
    for (QLabel *label : {m_nameLbl[i], m_markLbl[i]}) {
      label->setFont(font);
      label->setAlignment(right ? Qt::AlignRight : Qt::AlignLeft);
    }
  }
}

// ---- the follow-up questions of a merge ----

TMergeQuestionDlg::TMergeQuestionDlg(const QString &caption, const QString &statement, const QString &question,
                                     cMergeCompare compare, QWidget *parent)
    : QDialog(parent), m_compare(std::move(compare)) {
  setWindowTitle(caption);
  auto *layout = new QVBoxLayout(this);
  auto *statementLbl = new QLabel(statement, this);
  statementLbl->setWordWrap(true);
  layout->addWidget(statementLbl);
  layout->addSpacing(8);
  layout->addWidget(new QLabel(QStringLiteral("For additional certainty you can have this file pair's contents compared:"), this));
  auto *compareRow = new QHBoxLayout;
  m_internallyBtn = new QPushButton(QStringLiteral("Compare internally"), this);
  m_externallyBtn = new QPushButton(QStringLiteral("Compare externally"), this);
  for (QPushButton *b : {m_internallyBtn, m_externallyBtn}) {
    // Without auto-default, Enter never starts a compare; it goes to the default No button set
    // below.
    b->setAutoDefault(false);
    compareRow->addWidget(b);
  }
  compareRow->addStretch();
  layout->addLayout(compareRow);
  layout->addSpacing(8);
  auto *questionLbl = new QLabel(question, this);
  questionLbl->setWordWrap(true);
  layout->addWidget(questionLbl);
  auto *box = new QDialogButtonBox(this);
  m_yesBtn = box->addButton(QStringLiteral("Yes"), QDialogButtonBox::YesRole);
  m_noBtn = box->addButton(QStringLiteral("No"), QDialogButtonBox::NoRole);
  m_noBtn->setDefault(true);
  layout->addWidget(box);
  // The minimum width is scaled by DPI in the same way as in the name view.
  setMinimumWidth(480 * logicalDpiX() / 96);
  connect(m_yesBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_noBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Both compare buttons go through `Run`, which guards against a null command and repeated
  // clicks.
  connect(m_internallyBtn, &QPushButton::clicked, this, [this] { Run(m_compare.Internally); });
  connect(m_externallyBtn, &QPushButton::clicked, this, [this] { Run(m_compare.Externally); });
  RefreshButtons();
}

// `m_running` disables both compare buttons while the command runs, then they are re-evaluated,
// since the command may change whether each is enabled.
void TMergeQuestionDlg::Run(const std::function<void()> &command) {
  if (!command || m_running) return;
  m_running = true;
  RefreshButtons();
  command();
  m_running = false;
  RefreshButtons();
}

// A button is enabled only when nothing is running, its command exists, and its rule is absent or
// returns true.
void TMergeQuestionDlg::RefreshButtons() {
  auto enabled = [this](const std::function<bool()> &rule, const std::function<void()> &command) {
    return !m_running && command && (!rule || rule());
  };
  // The rules are evaluated only at construction and around each `Run`, not continuously.
  m_internallyBtn->setEnabled(enabled(m_compare.InternallyEnabled, m_compare.Internally));
  m_externallyBtn->setEnabled(enabled(m_compare.ExternallyEnabled, m_compare.Externally));
}

// Sets only the texts; Yes accepts the dialog, No rejects it.
TListRemoveDlg::TListRemoveDlg(const QString &caption, cMergeCompare compare, QWidget *parent)
    : TMergeQuestionDlg(caption, QStringLiteral("This file pair has identical sizes and date-time stamps."),
                        QStringLiteral("Do you want to remove this file pair from the preview?"), std::move(compare),
                        parent) {}

// Sets only the texts; its Yes and No buttons behave as in the remove question.
TListUncopyDlg::TListUncopyDlg(const QString &caption, cMergeCompare compare, QWidget *parent)
    : TMergeQuestionDlg(caption,
                        QStringLiteral("This file pair has identical sizes and date-time stamps. It only differs in the "
                                       "properties (= attributes, permissions, owner)."),
                        QStringLiteral("Do you want to mark this file pair so that only the properties will be "
                                       "transferred but not the contents?"),
                        std::move(compare), parent) {}

}  // namespace pelmar
