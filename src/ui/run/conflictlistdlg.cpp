/*
 * Builds the modal window for one conflict list from a cConflictListLayout and edits a
 * cConflictListState through its controls. The constructor adds only the controls the layout asks
 * for and leaves the other control pointers null. Each control's change goes into the state, and
 * Refresh then copies the state back into every present control, so rules such as "no preview, no
 * filter" show at once. Show makes the content from the run, runs the dialog and calls Store only
 * when it was accepted.
 */
#include "ui/run/conflictlistdlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "engine/run/run.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

// Texts use '\r' as their line break.
QLabel *TextLabel(const QString &text, const QString &name, QWidget *parent) {
  // The text is copied because replace works in place; each '\r' becomes a newline the label
  // breaks at.
  auto *label = new QLabel(QString(text).replace(u'\r', u'\n'), parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

// A check box with a small picture beside it.
QWidget *PictureRow(QCheckBox *box, QStyle::StandardPixmap picture, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *icon = new QLabel(row);
  // The picture takes the style's small icon size, so it follows the style and scale in use.
  const int size = parent->style()->pixelMetric(QStyle::PM_SmallIconSize);
  icon->setPixmap(parent->style()->standardIcon(picture).pixmap(size, size));
  layout->addWidget(icon);
  layout->addWidget(box);
  layout->addStretch(1);
  return row;
}

}  // namespace

TConflictListDlg::TConflictListDlg(eConflictList list, const cConflictListContent &content, const cRun &run,
                                   std::function<void(const QString &)> showManual, QWidget *parent)
    : QDialog(parent),
      m_layout(ConflictListLayout(list, content.Info, int(content.Lines.size()), run.P.Locale)),
      m_state(list, run.P),
      m_showManual(std::move(showManual)) {
  const cParameters &p = run.P;
  // Tooltips are set only when the program parameters ask for them.
  const bool tips = p.ProgrammParameters.Tooltips;
  setObjectName(QStringLiteral("ConflictListDlg"));
  setWindowTitle(ConflictListCaption(m_layout.Title, p.ProfileFileName));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(TextLabel(m_layout.Heading, QStringLiteral("InfoLbl"), this));
  if (!m_layout.CountText.isEmpty()) layout->addWidget(TextLabel(m_layout.CountText, QStringLiteral("CountLbl"), this));

  m_files = new QListWidget(this);
  m_files->setObjectName(QStringLiteral("FilesLst"));
  m_files->addItems(content.Lines);
  // Every row is as wide as the widest line plus 10 pixels, so long paths scroll to their end.
  const QFontMetrics metrics(m_files->font());
  int widest = 0;
  for (const QString &line : content.Lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  // Example: with a widest line of 300 pixels every row gets a size hint 310 pixels wide and the
  // font height plus 4 high.
  for (int i = 0; i < m_files->count(); ++i) m_files->item(i)->setSizeHint(QSize(widest + 10, metrics.height() + 4));
  m_files->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  m_files->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_files->setMinimumSize(520, 140);
  layout->addWidget(m_files, 1);

  if (!m_layout.CannotText.isEmpty()) layout->addWidget(TextLabel(m_layout.CannotText, QStringLiteral("CannotLbl"), this));
  if (m_layout.HasExclude) {
    m_exclude = new QCheckBox(QStringLiteral("Exclude from source"), this);
    m_exclude->setObjectName(QStringLiteral("ExcludeChk"));
    if (tips) m_exclude->setToolTip(QStringLiteral("Adds the names of these files to the files to exclude"));
    layout->addWidget(m_exclude);
    // The box starts unchecked here; the Refresh at the end sets it from the state with its
    // signals blocked.
    connect(m_exclude, &QCheckBox::toggled, this, [this](bool on) { m_state.SetExclude(on); });
  }
  if (!m_layout.Explanation.isEmpty())
    layout->addWidget(TextLabel(m_layout.Explanation, QStringLiteral("PreviewLbl"), this));
  if (m_layout.HasDefaultAction) {
    auto *row = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Default action:"), this);
    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("ActionCbo"));
    m_action->addItems(ConflictDefaultActions());
    caption->setBuddy(m_action);
    row->addWidget(caption);
    row->addWidget(m_action);
    row->addStretch(1);
    layout->addLayout(row);
    // The combo index is the stored default action (0..4); SetDefaultAction ignores any other
    // index, such as -1.
    connect(m_action, &QComboBox::currentIndexChanged, this, [this](int index) { m_state.SetDefaultAction(index); });
  }
  if (m_layout.HasPreview) {
    m_preview = new QCheckBox(QStringLiteral("Show preview"), this);
    m_preview->setObjectName(QStringLiteral("PreviewChk"));
    if (tips) m_preview->setToolTip(QStringLiteral("Shows the preview before anything is copied"));
    layout->addWidget(PictureRow(m_preview, QStyle::SP_FileDialogDetailedView, this));
    // Refresh follows because clearing "Show preview" also clears "Set filter" in the state, and
    // the filter box must show that and become disabled.
    connect(m_preview, &QCheckBox::toggled, this, [this](bool on) {
      m_state.SetShowPreview(on);
      Refresh();
    });
  }
  if (m_layout.HasFilter) {
    layout->addWidget(TextLabel(m_layout.FilterText, QStringLiteral("FilterLbl"), this));
    m_filter = new QCheckBox(QStringLiteral("Set filter"), this);
    m_filter->setObjectName(QStringLiteral("FilterChk"));
    if (tips) m_filter->setToolTip(QStringLiteral("Opens the preview limited to these files"));
    layout->addWidget(PictureRow(m_filter, QStyle::SP_FileDialogContentsView, this));
    // SetSetFilter is ignored while the preview is off; Refresh then puts the box back to the
    // state's value.
    connect(m_filter, &QCheckBox::toggled, this, [this](bool on) {
      m_state.SetSetFilter(on);
      Refresh();
    });
  }
  if (!m_layout.BottomText.isEmpty()) layout->addWidget(TextLabel(m_layout.BottomText, QStringLiteral("BottomLbl"), this));

  auto *buttons = new QDialogButtonBox(this);
  QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("OkBtn"));
  // OK is the default button, so Enter accepts the dialog.
  ok->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addButton(QDialogButtonBox::Help)->setObjectName(QStringLiteral("HelpBtn"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    // The callback is optional; without one, Help does nothing.
    if (m_showManual) m_showManual(m_layout.HelpKeyword);
  });
  layout->addWidget(buttons);
  // This first Refresh gives every present control the state's starting value.
  Refresh();
}

void TConflictListDlg::Refresh() {
  // Signals are blocked while the controls are set, so setting them does not feed back into the
  // state or start another Refresh. The blockers are made for absent controls too, and each
  // control below is touched only when it exists.
  const QSignalBlocker b1(m_action), b2(m_preview), b3(m_filter), b4(m_exclude);
  if (m_action) m_action->setCurrentIndex(m_state.DefaultAction());
  if (m_preview) m_preview->setChecked(m_state.ShowPreview());
  if (m_filter) {
    m_filter->setChecked(m_state.SetFilter());
    m_filter->setEnabled(m_state.FilterEnabled());
  }
  if (m_exclude) m_exclude->setChecked(m_state.Exclude());
}

void TConflictListDlg::showEvent(QShowEvent *event) {
  // The wrapped texts need more height at narrow widths and large scale factors than the first
  // size estimate gives them; never let them overlap the list.
  if (layout()->hasHeightForWidth()) setMinimumHeight(layout()->totalHeightForWidth(width()));
  QDialog::showEvent(event);
}

void TConflictListDlg::keyPressEvent(QKeyEvent *event) {
  // F1 opens the list's manual topic like Help and is not passed on; every other key, Esc
  // included, goes to QDialog, where Esc rejects.
  if (event->key() == Qt::Key_F1) {
    if (m_showManual) m_showManual(m_layout.HelpKeyword);
    return;
  }
  QDialog::keyPressEvent(event);
}

int TConflictListDlg::Show(eConflictList list, cRun &run, std::function<void(const QString &)> showManual,
                           QWidget *parent) {
  // The content is made from the run just before the dialog opens.
  TConflictListDlg dialog(list, ConflictListContent(list, run), run, std::move(showManual), parent);
  if (dialog.exec() != QDialog::Accepted) return kAnswerCancel;
  // Only an accepted dialog writes its state into the run; any other result, closing the window
  // included, returns kAnswerCancel and leaves the run unchanged.
  dialog.State().Store(run);
  return kAnswerOk;
}

}  // namespace pelmar
