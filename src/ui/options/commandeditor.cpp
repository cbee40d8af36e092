/*
 * Edits one command list inside a group box. m_rules (a cCommandList) holds the entries and the
 * selection, the QListWidget only draws them, and m_stored is the caller's TMyTntStringList. Each
 * edit follows the same path: change m_rules, then Store writes the whole list into m_stored, then
 * Show rebuilds the widget and UpdateEnabled refreshes the buttons. Selection changes made in the
 * widget flow back through TakeSelection, which m_showing blocks while Show repaints. At most one
 * test process runs at a time, held in m_process until it ends or fails to start.
 */
#include "ui/options/commandeditor.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include "settings/stringlist.h"
#include "ui/options/optionsrules.h"
#include "ui/options/settingbinder.h"

namespace pelmar {

// m_rules is built from the stored list before the body runs; the Show call at the end of the body
// draws it.
TCommandEditor::TCommandEditor(const QString &title, TMyTntStringList &list,
                               std::function<QString(const QString &)> expand, QLocale locale, QWidget *parent)
    : QGroupBox(title, parent), m_stored(list), m_expand(std::move(expand)), m_locale(std::move(locale)),
      m_rules(list) {
  m_list = new QListWidget(this);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setDragEnabled(true);
  m_list->setDragDropMode(QAbstractItemView::DragDrop);
  m_list->setDropIndicatorShown(true);
  // The viewport filter catches drops, and the filter on the list itself catches the Delete key.
  m_list->viewport()->installEventFilter(this);
  m_list->installEventFilter(this);
  // The delay field starts at kCommandDelayOffered in the locale's number format; three characters
  // are enough for kCommandDelayMax.
  m_delay = new QLineEdit(m_locale.toString(kCommandDelayOffered), this);
  m_delay->setMaxLength(3);
  // The field is sized to five zeros plus a margin, not to its maximum length.
  m_delay->setMaximumWidth(m_delay->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
  m_delay->installEventFilter(this);
  m_delayUnit = new QLabel(this);
  m_command = new QLineEdit(this);
  m_command->installEventFilter(this);
  m_delayBtn = new QPushButton(QStringLiteral("Delay"), this);
  m_commandBtn = new QPushButton(QStringLiteral("Comm."), this);
  m_browseBtn = new QPushButton(QStringLiteral("..."), this);
  m_browseBtn->setToolTip(QStringLiteral("Browse for program ..."));
  m_testBtn = new QPushButton(QStringLiteral("Test command"), this);
  m_removeBtn = new QPushButton(QStringLiteral("Remove"), this);
  m_upBtn = new QPushButton(QStringLiteral("Move up"), this);
  m_downBtn = new QPushButton(QStringLiteral("Move down"), this);
  m_outcome = new QLabel(this);
  m_outcome->setWordWrap(true);

  auto *grid = new QGridLayout(this);
  grid->addWidget(m_list, 0, 0, 1, 6);
  auto *delayRow = new QHBoxLayout;
  delayRow->addWidget(m_delay);
  delayRow->addWidget(m_delayUnit);
  delayRow->addWidget(m_delayBtn);
  delayRow->addStretch();
  delayRow->addWidget(m_removeBtn);
  delayRow->addWidget(m_upBtn);
  delayRow->addWidget(m_downBtn);
  grid->addLayout(delayRow, 1, 0, 1, 6);
  auto *commandRow = new QHBoxLayout;
  commandRow->addWidget(m_command, 1);
  commandRow->addWidget(m_browseBtn);
  commandRow->addWidget(m_commandBtn);
  commandRow->addWidget(m_testBtn);
  grid->addLayout(commandRow, 2, 0, 1, 6);
  grid->addWidget(m_outcome, 3, 0, 1, 6);

  connect(m_delayBtn, &QPushButton::clicked, this, &TCommandEditor::InsertDelay);
  connect(m_commandBtn, &QPushButton::clicked, this, &TCommandEditor::InsertCommand);
  connect(m_browseBtn, &QPushButton::clicked, this, &TCommandEditor::Browse);
  // A test always runs the command field's text, not the selected entry's command.
  connect(m_testBtn, &QPushButton::clicked, this, [this] { TestCommand(m_command->text()); });
  connect(m_removeBtn, &QPushButton::clicked, this, [this] {
    m_rules.RemoveSelected();
    Store();
  });
  connect(m_upBtn, &QPushButton::clicked, this, [this] {
    m_rules.MoveUp();
    Store();
  });
  connect(m_downBtn, &QPushButton::clicked, this, [this] {
    m_rules.MoveDown();
    Store();
  });
  connect(m_list, &QListWidget::itemSelectionChanged, this, &TCommandEditor::TakeSelection);
  // A click on a delay entry copies its seconds into the delay field, and a click on a command
  // copies its text into the command field, ready for a test or for inserting again.
  connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
    const cCommandList::cEntry &entry = m_rules.Entry(m_list->row(item));
    if (entry.Command.isEmpty()) m_delay->setText(m_locale.toString(entry.Delay));
    else m_command->setText(entry.Command);
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
    // A double click on a delay entry starts nothing.
    const cCommandList::cEntry &entry = m_rules.Entry(m_list->row(item));
    if (!entry.Command.isEmpty()) TestCommand(entry.Command);
  });
  connect(m_delay, &QLineEdit::textChanged, this, &TCommandEditor::UpdateEnabled);
  connect(m_command, &QLineEdit::textChanged, this, &TCommandEditor::UpdateEnabled);
  Show();
}

TCommandEditor::~TCommandEditor() {
  // A test that still runs is left to itself; it is not killed with the dialog.
  if (m_process) {
    // Disconnecting from this object means the done lambda, which captures this, can no longer run
    // after the editor is gone.
    m_process->disconnect(this);
    m_process->setParent(nullptr);
    // The process deletes itself when it finishes, or right away if it has already stopped.
    QObject::connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
    if (m_process->state() == QProcess::NotRunning) m_process->deleteLater();
  }
}

void TCommandEditor::Reload() {
  // Rebuilding from m_stored discards the current selection.
  m_rules = cCommandList(m_stored);
  Show();
}

std::optional<int> TCommandEditor::DelayValue() const {
  // The field is read in the locale's number format. An empty entry, an unreadable entry or a
  // value below 1 yields nullopt, which marks the field invalid and disables Delay.
  const cNumberField field{"Delay", 3, 1, kCommandDelayMax, 1, kCommandDelayMax};
  const std::optional<std::int32_t> value = ReadNumberField(field, m_delay->text(), m_locale);
  if (!value || *value < 1) return std::nullopt;
  return *value;
}

void TCommandEditor::Show() {
  // Clearing and refilling the widget emits itemSelectionChanged; without m_showing, TakeSelection
  // would copy the half-built widget selection over m_rules.
  m_showing = true;
  m_list->clear();
  m_list->addItems(m_rules.DisplayTexts());
  for (int row = 0; row < m_rules.Count(); ++row) m_list->item(row)->setSelected(m_rules.IsSelected(row));
  const QList<int> selected = m_rules.Selected();
  // NoUpdate moves the current row to the last selected entry without disturbing the selection
  // just set.
  if (!selected.isEmpty()) m_list->setCurrentRow(selected.last(), QItemSelectionModel::NoUpdate);
  m_showing = false;
  UpdateEnabled();
}

void TCommandEditor::Store() {
  // The caller's list is replaced at every change, so it always matches what the editor shows.
  m_stored = m_rules.ToStored();
  Show();
}

void TCommandEditor::TakeSelection() {
  if (m_showing) return;
  QList<int> rows;
  for (int row = 0; row < m_list->count(); ++row)
    if (m_list->item(row)->isSelected()) rows << row;
  m_rules.Select(rows);
  UpdateEnabled();
}

void TCommandEditor::SelectRows(const QList<int> &rows) {
  m_rules.Select(rows);
  Show();
}

void TCommandEditor::DropOn(int row) {
  m_rules.DropSelectedOn(row);
  Store();
}

void TCommandEditor::UpdateEnabled() {
  const std::optional<int> delay = DelayValue();
  MarkInvalid(m_delay, !delay);
  // With an invalid value, CountUnit receives nullopt rather than a number.
  m_delayUnit->setText(CountUnit(delay, QStringLiteral("second"), QStringLiteral("seconds")));
  m_delayBtn->setEnabled(delay.has_value());
  const bool command = !m_command->text().isEmpty();
  m_commandBtn->setEnabled(command);
  // Test stays disabled while a test is already running.
  m_testBtn->setEnabled(command && !m_process);
  m_removeBtn->setEnabled(m_rules.RemoveEnabled());
  m_upBtn->setEnabled(m_rules.MoveEnabled());
  m_downBtn->setEnabled(m_rules.MoveEnabled());
}

void TCommandEditor::InsertDelay() {
  const std::optional<int> delay = DelayValue();
  if (!delay) return;
  // A delay is stored as an empty command with the seconds.
  m_rules.Insert({QString(), *delay});
  Store();
}

void TCommandEditor::InsertCommand() {
  if (m_command->text().isEmpty()) return;
  // A command is stored with Delay 0.
  m_rules.Insert({m_command->text(), 0});
  Store();
}

void TCommandEditor::Browse() {
  const QString expanded = m_expand(m_command->text());
  const QFileInfo info(expanded);
  // The dialog starts in the folder of the expanded command when it is an absolute path that does
  // not end in a slash; for example, "C:/Tools/run.exe" starts in "C:/Tools". Any other text
  // starts in the expanded programs folder.
  const QString start = info.isAbsolute() && !expanded.endsWith(u'/')
                            ? info.absolutePath()
                            : m_expand(QStringLiteral("%PROGRAMS_DRIVE%%PROGRAMS_DIRECTORY%"));
  const QString chosen = ChooseProgram ? ChooseProgram(start)
                                       : QFileDialog::getOpenFileName(this, QStringLiteral("Program"), start,
                                                                      QStringLiteral("All files (*)"));
  // An empty choice means cancelled and leaves the field as it was.
  if (!chosen.isEmpty()) m_command->setText(chosen);
}

void TCommandEditor::TestCommand(const QString &command) {
  // A second request while a test runs is ignored.
  if (m_process) return;
  const cCommandTest test = PrepareCommandTest(command, m_expand);
  // A command that expands to nothing runnable starts no process and leaves the outcome line
  // unchanged.
  if (test.Program.isEmpty()) return;
  m_outcome->setText(QStringLiteral("Running \"%1\" ...").arg(test.Expanded));
  m_process = new QProcess(this);
  m_process->setProgram(test.Program);
  m_process->setArguments(test.Arguments);
  // The program's output goes to this application's own output channels, and its standard input
  // reads from the null device, so a program waiting for input gets end-of-file.
  m_process->setProcessChannelMode(QProcess::ForwardedChannels);
  m_process->setStandardInputFile(QProcess::nullDevice());
  // Both the finished and the failed-to-start paths end here: show the outcome, schedule the
  // process for deletion, clear m_process so Test is enabled again, and emit TestFinished.
  const auto done = [this, program = test.Program](bool started, bool crashed, int exitCode, const QString &error) {
    m_outcome->setText(CommandTestOutcome(started, crashed, exitCode, program, error));
    m_process->deleteLater();
    m_process = nullptr;
    UpdateEnabled();
    Q_EMIT TestFinished();
  };
  connect(m_process, &QProcess::finished, this, [done](int exitCode, QProcess::ExitStatus status) {
    done(true, status == QProcess::CrashExit, exitCode, {});
  });
  connect(m_process, &QProcess::errorOccurred, this, [this, done](QProcess::ProcessError error) {
    // Only FailedToStart ends the test here, because a program that started is reported through
    // finished.
    if (error == QProcess::FailedToStart) done(false, false, 0, m_process->errorString());
  });
  // The buttons are refreshed before starting, so Test is already disabled while the program runs.
  UpdateEnabled();
  m_process->start();
}

bool TCommandEditor::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Insert in the delay field inserts a delay, and Insert in the command field inserts a
    // command; either way the key is consumed.
    if (key == Qt::Key_Insert && watched == m_delay) return InsertDelay(), true;
    if (key == Qt::Key_Insert && watched == m_command) return InsertCommand(), true;
    // Delete is consumed only when something is selected; otherwise it goes on to the list.
    if (key == Qt::Key_Delete && watched == m_list && m_rules.RemoveEnabled()) {
      m_rules.RemoveSelected();
      Store();
      return true;
    }
  }
  if (watched == m_list->viewport() && event->type() == QEvent::Drop) {
    auto *drop = static_cast<QDropEvent *>(event);
    // Drops from other sources are swallowed and change nothing.
    if (drop->source() != m_list) return true;
    QListWidgetItem *target = m_list->itemAt(drop->position().toPoint());
    // Copy, not move: the list itself must not remove the rows the rules have already moved.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // A drop below the last item finds no item and passes -1, which DropSelectedOn treats as the
    // end of the list.
    DropOn(target ? m_list->row(target) : -1);
    return true;
  }
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace pelmar
