// The pages of the options dialog: each builds its controls through the binder and names the
// controls whose enabling follows a rule.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/process.h"
#include "settings/variables.h"
#include "ui/options/commandeditor.h"
#include "ui/options/optionsdlg.h"
#include "ui/options/settingbinder.h"

namespace pelmar {

namespace {

// Creates a label under `parent`. The pages often pass nullptr: the label then has no parent until
// its layout is installed on a page widget, which reparents it.
QLabel *Label(const QString &text, QWidget *parent) { return new QLabel(text, parent); }

// A row of widgets with a stretch at its end.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets) {
  // Built without a parent, so it is owned by whatever layout or grid cell the caller adds it to.
  // The trailing stretch keeps the widgets at their natural width, packed to the left.
  auto *row = new QHBoxLayout;
  for (QWidget *widget : widgets) row->addWidget(widget);
  row->addStretch();
  return row;
}

// The page widget starts without a parent. Setting the layout reparents every widget in it, and
// the tab widget or stack that receives the page then owns the whole tree.
QWidget *Page(QLayout *layout) {
  auto *page = new QWidget;
  page->setLayout(layout);
  return page;
}

}  // namespace

// The reference works because every caller passes one of the dialog's own std::function members,
// which live as long as the dialog and its buttons. Whatever the owner assigns later is therefore
// what a click calls. A click while the callback is still empty does nothing.
QPushButton *TOptionsDlg::LinkButton(const QString &caption, const std::function<void()> &callback, QWidget *parent) {
  auto *button = new QPushButton(caption, parent);
  // `callback` is a member that the dialog's owner sets after building it: the button reads it
  // when pressed, and is enabled once the dialog runs.
  button->setEnabled(bool(callback));
  // The button is the context object of the single shot, so the lambda is dropped if the button is
  // destroyed before the event loop runs it.
  QTimer::singleShot(0, button, [button, &callback] { button->setEnabled(bool(callback)); });
  connect(button, &QPushButton::clicked, this, [&callback] {
    if (callback) callback();
  });
  return button;
}

// ----- general section -----

QWidget *TOptionsDlg::ScopePage() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  auto *touchBox = new QGroupBox(QStringLiteral(" Files to be changed "));
  auto *touchGrid = new QGridLayout(touchBox);
  // This group is not made by the binder. Ids 0 to 2 follow the order of `captions`, and the
  // handler gets that id as its choice.
  m_touch = new QButtonGroup(this);
  const char *captions[][2] = {{"Destination only", "(forward)"},
                               {"Destination and source", "(in both directions)"},
                               {"Source only", "(backward)"}};
  for (int choice = 0; choice < 3; ++choice) {
    auto *button = new QRadioButton(QString::fromLatin1(captions[choice][0]), touchBox);
    // Object names Touch_0, Touch_1 and Touch_2 let tests reach the buttons through
    // Control<QRadioButton>().
    button->setObjectName(QStringLiteral("Touch_%1").arg(choice));
    m_touch->addButton(button, choice);
    touchGrid->addWidget(button, choice, 0);
    touchGrid->addWidget(Label(QString::fromLatin1(captions[choice][1]), touchBox), choice, 1);
  }
  // Only the empty third column stretches, so the captions and their hints stay side by side at
  // their natural width.
  touchGrid->setColumnStretch(2, 1);
  // A choice is written straight into the edited copy by ApplyTouchChoice. UpdateRules then
  // recomputes the enabling of every control in m_ruled, because other settings' enabling can
  // depend on the touched sides.
  connect(m_touch, &QButtonGroup::idClicked, this, [this](int choice) {
    ApplyTouchChoice(choice, *m_e);
    UpdateRules();
  });
  layout->addWidget(touchBox);
  auto *attributes = new QGroupBox(QStringLiteral(" Attributes "));
  auto *attributesLayout = new QVBoxLayout(attributes);
  // The three boxes share one setting and use the values 1, 2 and 4, so each one can be ticked
  // independently of the others.
  attributesLayout->addWidget(b.Flag("Attributes", 1, QStringLiteral("Overwrite and delete read-only files")));
  attributesLayout->addWidget(b.Flag("Attributes", 2, QStringLiteral("Find and overwrite hidden files")));
  attributesLayout->addWidget(b.Flag("Attributes", 4, QStringLiteral("Find and overwrite system files")));
  layout->addWidget(attributes);
  layout->addStretch();
  return Page(layout);
}

QWidget *TOptionsDlg::DirectoriesPage() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  auto *shorten = new QGroupBox(QStringLiteral(" Shorten destination paths "));
  auto *shortenLayout = new QGridLayout(shorten);
  // The radio ids follow the caption order: 0 No, 1 Automatically, 2 By this part. The binder
  // parents the buttons to `shorten`, and the grid only places them.
  QButtonGroup *group = b.Radios("ShortenPaths", {QStringLiteral("No"), QStringLiteral("Automatically"),
                                                  QStringLiteral("By this part:")}, shorten);
  shortenLayout->addWidget(group->button(0), 0, 0);
  shortenLayout->addWidget(group->button(1), 1, 0);
  shortenLayout->addWidget(group->button(2), 2, 0);
  // The false marks the field as not masked. True is passed for the password and key fields.
  QLineEdit *offset = b.Text("PathOffset", false, shorten);
  auto *determine = new QPushButton(QStringLiteral("Determine"), shorten);
  // The path is derived from the edited copy, with variables expanded by the dialog's Expand. The
  // result goes into the field, not directly into the setting.
  connect(determine, &QPushButton::clicked, this, [this, offset] {
    offset->setText(m_e->CommonSearchPath([this](const QString &text) { return Expand(text); }));
  });
  shortenLayout->addWidget(offset, 2, 1);
  shortenLayout->addWidget(determine, 2, 2);
  shortenLayout->setColumnStretch(1, 1);
  // One rule name can govern several widgets: the field and its Determine button are enabled or
  // disabled together.
  m_ruled << qMakePair(QStringLiteral("PathOffset"), static_cast<QWidget *>(offset))
          << qMakePair(QStringLiteral("PathOffset"), static_cast<QWidget *>(determine));
  layout->addWidget(shorten);
  auto *dirs = new QGroupBox(QStringLiteral(" Directories "));
  auto *grid = new QGridLayout(dirs);
  grid->addWidget(b.Check("CreateDestDirs", QStringLiteral("Create directories in the destination")), 0, 0);
  grid->addWidget(b.Check("CreateSrcDirs", QStringLiteral("Create directories in the source")), 0, 1);
  grid->addWidget(b.Check("DeleteEmptyDestDirs", QStringLiteral("Delete empty directories in the destination")), 1, 0);
  grid->addWidget(b.Check("DeleteEmptySrcDirs", QStringLiteral("Delete empty directories in the source")), 1, 1);
  grid->addWidget(b.Check("CreateAllDestDirs", QStringLiteral("Create all source directories in the destination")), 2, 0);
  grid->addWidget(b.Check("CreateAllSrcDirs", QStringLiteral("Create all destination directories in the source")), 2, 1);
  grid->addWidget(b.Check("TransferDirProperties", QStringLiteral("Transfer directory time stamps and attributes")), 3, 0, 1, 2);
  layout->addWidget(dirs);
  layout->addStretch();
  return Page(layout);
}

QWidget *TOptionsDlg::AgeSizePage() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  auto *age = new QGroupBox(QStringLiteral(" Age "));
  auto *grid = new QGridLayout(age);
  // The radio ids 0 to 3 follow the caption order. The loop keeps them in m_ageButtons with index
  // equal to id, so the grid can place each one beside its own input.
  QButtonGroup *ages = b.Radios("AgeMode", {QStringLiteral("No limit"), QStringLiteral("Not more than"),
                                            QStringLiteral("Since"), QStringLiteral("Since the last successful run")},
                                age, 3);
  for (int i = 0; i < 4; ++i) m_ageButtons[i] = ages->button(i);
  QLineEdit *days = b.Number("RelativeAge", age);
  // Both labels start empty.
  m_ageDaysUnit = Label(QString(), age);
  m_ageDaysHint = Label(QString(), age);
  QDateEdit *date = b.Date("AbsoluteAge", age);
  grid->addWidget(m_ageButtons[0], 0, 0);
  grid->addWidget(m_ageButtons[1], 1, 0);
  grid->addLayout(Row({days, m_ageDaysUnit, m_ageDaysHint}), 1, 1);
  grid->addWidget(m_ageButtons[2], 2, 0);
  grid->addLayout(Row({date}), 2, 1);
  grid->addWidget(m_ageButtons[3], 3, 0, 1, 2);
  // A second control bound to AgeMode, for the value 4. Because 4 lies above the mode ids 0 to 3,
  // the value can be combined with any of the four modes. The box is renamed so that its object
  // name differs from the radios bound to the same setting; the rule name and the test lookups use
  // InvertAge.
  QCheckBox *invert = b.Flag("AgeMode", 4, QStringLiteral("Invert age"), age);
  invert->setObjectName(QStringLiteral("InvertAge"));
  grid->addWidget(invert, 4, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  m_ruled << qMakePair(QStringLiteral("InvertAge"), static_cast<QWidget *>(invert))
          << qMakePair(QStringLiteral("AgeDays"), static_cast<QWidget *>(days))
          << qMakePair(QStringLiteral("AgeDate"), static_cast<QWidget *>(date));
  layout->addWidget(age);

  auto *size = new QGroupBox(QStringLiteral(" Size "));
  auto *sizeRow = new QHBoxLayout(size);
  // The "From" box is bound to SizeMode. The two value and unit pairs below have their own rules,
  // Size1 and Size2.
  QCheckBox *from = b.Check("SizeMode", QStringLiteral("From"), size);
  QLineEdit *size1 = b.Number("Size1Value", size);
  QComboBox *unit1 = b.Choice("Size1Unit", size);
  QLineEdit *size2 = b.Number("Size2Value", size);
  QComboBox *unit2 = b.Choice("Size2Unit", size);
  QLabel *to = Label(QStringLiteral("to"), size);
  // Each element is cast to QWidget * because a braced initializer list needs a single element
  // type.
  for (QWidget *widget : {static_cast<QWidget *>(from), static_cast<QWidget *>(size1), static_cast<QWidget *>(unit1),
                          static_cast<QWidget *>(to), static_cast<QWidget *>(size2), static_cast<QWidget *>(unit2)})
    sizeRow->addWidget(widget);
  sizeRow->addStretch();
  m_ruled << qMakePair(QStringLiteral("Size1"), static_cast<QWidget *>(size1))
          << qMakePair(QStringLiteral("Size1"), static_cast<QWidget *>(unit1))
          << qMakePair(QStringLiteral("Size2"), static_cast<QWidget *>(size2))
          << qMakePair(QStringLiteral("Size2"), static_cast<QWidget *>(unit2));
  layout->addWidget(size);
  layout->addStretch();
  return Page(layout);
}

QWidget *TOptionsDlg::OrphansPage() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  auto *box = new QGroupBox(QStringLiteral(" Files that exist on one side only "));
  auto *grid = new QGridLayout(box);
  grid->addWidget(Label(QStringLiteral("Orphans in the source"), box), 0, 1);
  grid->addWidget(Label(QStringLiteral("Orphans in the destination"), box), 0, 2);
  // Records the rule and returns the widget, so a choice can be created, registered and placed in
  // one addWidget call. Here the rule name equals the setting name.
  const auto rule = [this](const char *name, QWidget *widget) {
    m_ruled << qMakePair(QString::fromLatin1(name), widget);
    return widget;
  };
  grid->addWidget(Label(QStringLiteral("Destination only:"), box), 1, 0);
  // Column 1 holds the source orphans and column 2 the destination orphans. For "Source only" the
  // source column gets OrphanModeS2 and the destination column OrphanModeS1. "Destination and
  // source" has a single choice spanning both columns.
  grid->addWidget(rule("OrphanModeD1", b.Choice("OrphanModeD1", box)), 1, 1);
  grid->addWidget(rule("OrphanModeD2", b.Choice("OrphanModeD2", box)), 1, 2);
  grid->addWidget(Label(QStringLiteral("Destination and source:"), box), 2, 0);
  grid->addWidget(rule("OrphanModeB", b.Choice("OrphanModeB", box)), 2, 1, 1, 2);
  grid->addWidget(Label(QStringLiteral("Source only:"), box), 3, 0);
  grid->addWidget(rule("OrphanModeS2", b.Choice("OrphanModeS2", box)), 3, 1);
  grid->addWidget(rule("OrphanModeS1", b.Choice("OrphanModeS1", box)), 3, 2);
  layout->addWidget(box);
  layout->addWidget(b.Check("ListSkip", QStringLiteral("List files to be skipped in the preview")));
  layout->addWidget(b.Check("EnforceBackward", QStringLiteral("Delete when enforcing")));
  layout->addStretch();
  return Page(layout);
}

QWidget *TOptionsDlg::SortingPage() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  // The parentless label is reparented when Page() installs the layout.
  layout->addLayout(Row({Label(QStringLiteral("Order of the preview:"), nullptr), b.Choice("SortMode")}));
  layout->addWidget(b.Check("ReverseOrder", QStringLiteral("Reverse order")));
  layout->addStretch();
  return Page(layout);
}

QWidget *TOptionsDlg::ChecksPage() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  // This box is not bound by the binder, and its checked state is not set here. Only its toggled
  // handler below ties it to MidnightHours.
  m_midnightChk = new QCheckBox(QStringLiteral("Inquire from midnight until"));
  m_midnightChk->setObjectName(QStringLiteral("MidnightChk"));
  QLineEdit *hours = b.Number("MidnightHours");
  // Example: with MidnightHours at 0, ticking the box sets the copy to 1. ReloadNumber then shows
  // the 1 in the field, which would otherwise not see a change made directly to m_e. UpdateRules
  // follows in every case, so the hours field's enabling follows the box.
  connect(m_midnightChk, &QCheckBox::toggled, this, [this](bool on) {
    // Switched on again, the field offers 1 to 23.
    if (on && m_e->MidnightHours < 1) {
      m_e->MidnightHours = 1;
      m_binder->ReloadNumber("MidnightHours");
    }
    UpdateRules();
  });
  m_ruled << qMakePair(QStringLiteral("MidnightHours"), static_cast<QWidget *>(hours));
  layout->addLayout(Row({m_midnightChk, hours, Label(QStringLiteral("o'clock whether the run belongs to the previous day"), nullptr)}));
  // Threshold and count each have a rule of their own, named like their settings, beside the
  // "Report when more than" box that introduces them.
  QLineEdit *threshold = b.Number("PercentageThreshold");
  QLineEdit *count = b.Number("PercentageCount");
  m_ruled << qMakePair(QStringLiteral("PercentageThreshold"), static_cast<QWidget *>(threshold))
          << qMakePair(QStringLiteral("PercentageCount"), static_cast<QWidget *>(count));
  layout->addLayout(Row({b.Check("Percentage", QStringLiteral("Report when more than")), threshold,
                         Label(QStringLiteral("% of at least"), nullptr), count,
                         Label(QStringLiteral("files are to be deleted"), nullptr)}));
  auto *conflicts = new QGroupBox(QStringLiteral(" Conflicts "));
  auto *grid = new QGridLayout(conflicts);
  grid->addWidget(b.Check("DoubleModificationsWarn", QStringLiteral("Expressly report double modifications"), conflicts), 0, 0);
  grid->addWidget(Label(QStringLiteral("Default action:"), conflicts), 0, 1);
  grid->addWidget(b.Choice("DoubleModificationsDefault", conflicts), 0, 2);
  // The factor field is governed by the SizeDifferencesFactor rule, next to the compare box that
  // switches the check.
  QLineEdit *factor = b.Number("SizeDifferencesFactor", conflicts);
  m_ruled << qMakePair(QStringLiteral("SizeDifferencesFactor"), static_cast<QWidget *>(factor));
  grid->addLayout(Row({b.Check("SizeDifferencesCompare", QStringLiteral("Check size differences by factor"), conflicts),
                       factor}), 1, 0, 1, 3);
  grid->addWidget(b.Check("SizeDifferencesWarn", QStringLiteral("Expressly report size differences"), conflicts), 2, 0);
  grid->addWidget(Label(QStringLiteral("Default action:"), conflicts), 2, 1);
  grid->addWidget(b.Choice("SizeDifferencesDefault", conflicts), 2, 2);
  grid->setColumnStretch(3, 1);
  layout->addWidget(conflicts);
  layout->addWidget(b.Check("CompareProperties", QStringLiteral("Compare file properties too")));
  // OpenPreview is passed as the member itself, so LinkButton's captured reference sees a callback
  // the owner assigns after construction.
  layout->addLayout(Row({b.Check("ShowPreview", QStringLiteral("Show preview")),
                         LinkButton(QStringLiteral("Preview ..."), OpenPreview, nullptr)}));
  layout->addWidget(b.Check("Verify", QStringLiteral("Compare files after copying")));
  layout->addLayout(Row({Label(QStringLiteral("Show summary:"), nullptr), b.Choice("ShowSummary"),
                         LinkButton(QStringLiteral("Log ..."), OpenLog, nullptr)}));
  layout->addStretch();
  return Page(layout);
}

// Returns silently without a field or a player. The text is expanded first. QFileInfo::isFile() is
// false both for missing paths and for directories, so both cases give the message. The message is
// skipped when ShowMessage is not set.
void TOptionsDlg::PlayFile(QLineEdit *field) {
  if (!field || !PlaySound) return;
  const QString file = Expand(field->text());
  if (!QFileInfo(file).isFile()) {
    if (ShowMessage) ShowMessage(QStringLiteral("Cannot open file \"%1\".").arg(file));
    return;
  }
  PlaySound(file);
}

// Every sound or message field gets the dialog as event filter. Both signals record the field as
// the target of the shared Browse, Play and Open buttons: clicking into a field moves its cursor,
// and selecting text changes the selection. Until any field has been touched m_lastFileField is
// null, and Play and Open then do nothing.
QWidget *TOptionsDlg::FileRow(const char *setting, QWidget *parent) {
  QLineEdit *field = m_binder->Text(setting, false, parent);
  field->installEventFilter(this);
  connect(field, &QLineEdit::selectionChanged, this, [this, field] { m_lastFileField = field; });
  connect(field, &QLineEdit::cursorPositionChanged, this, [this, field] { m_lastFileField = field; });
  return field;
}

QWidget *TOptionsDlg::ProblemsPage() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  auto *box = new QGroupBox(QStringLiteral(" Problems "));
  auto *grid = new QGridLayout(box);
  // `names` is indexed with n - 1. The settings are named by prefix and suffix; for example n = 2
  // gives Problem2Message, Problem2Sound, Problem2Beep and Problem2File. Each concatenation is a
  // temporary that lives to the end of its full expression, so constData() is valid during the
  // binder call.
  const char *names[] = {"No differences found:", "Not enough storage space:", "Others:", "Interruption on error:"};
  for (int n = 1; n <= 4; ++n) {
    const QByteArray prefix = "Problem" + QByteArray::number(n);
    grid->addWidget(Label(QString::fromLatin1(names[n - 1]), box), n - 1, 0);
    grid->addWidget(b.Check((prefix + "Message").constData(), QStringLiteral("Report"), box), n - 1, 1);
    grid->addWidget(b.Check((prefix + "Sound").constData(), QStringLiteral("Sound"), box), n - 1, 2);
    grid->addWidget(b.Check((prefix + "Beep").constData(), QStringLiteral("Beep"), box), n - 1, 3);
    grid->addWidget(FileRow((prefix + "File").constData(), box), n - 1, 4);
  }
  grid->setColumnStretch(4, 1);
  // There is one m_lastFileField for the whole dialog, so these buttons act on the field last used
  // on the Problems or the Events page.
  QHBoxLayout *buttons = FileFieldButtons(box);
  grid->addLayout(buttons, 4, 0, 1, 5);
  layout->addWidget(box);
  // The slow-down field has its own rule, beside the "Show extra information" box.
  QLineEdit *slowDown = b.Number("SlowDown");
  m_ruled << qMakePair(QStringLiteral("SlowDown"), static_cast<QWidget *>(slowDown));
  layout->addLayout(Row({b.Check("ShowExtra", QStringLiteral("Show extra information, slowed down by")), slowDown,
                         Label(QStringLiteral("ms"), nullptr)}));
  layout->addWidget(b.Check("MonitorPulse", QStringLiteral("Check that source and destination stay reachable")));
  layout->addWidget(b.Check("WakeUp", QStringLiteral("Reconnect source and destination before processing")));
  layout->addWidget(b.Check("VerifyErrors", QStringLiteral("Compare the files after a failed copy")));
  // The unit label starts empty.
  m_retryUnit = Label(QString(), nullptr);
  layout->addLayout(Row({Label(QStringLiteral("Retry failed operations"), nullptr), b.Number("Retry"), m_retryUnit}));
  layout->addStretch();
  return Page(layout);
}

QWidget *TOptionsDlg::EventsPage() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  auto *box = new QGroupBox(QStringLiteral(" Events "));
  auto *grid = new QGridLayout(box);
  // Events 1 and 2 take two grid rows each: sound and beep with File1, then message and centered
  // with File2. The other events take one row, with File. Tracing `row`: event 1 uses rows 0 and
  // 1, event 2 rows 2 and 3, events 3 to 5 rows 4, 5 and 6, and the shared buttons go to row 7.
  const char *names[] = {"Run started:", "Run finished:", "Double modifications:", "Size differences:", "Preview:"};
  int row = 0;
  for (int n = 1; n <= 5; ++n) {
    const QByteArray prefix = "Event" + QByteArray::number(n);
    grid->addWidget(Label(QString::fromLatin1(names[n - 1]), box), row, 0);
    grid->addWidget(b.Check((prefix + "Sound").constData(), QStringLiteral("Sound"), box), row, 1);
    grid->addWidget(b.Check((prefix + "Beep").constData(), QStringLiteral("Beep"), box), row, 2);
    grid->addWidget(FileRow((prefix + (n <= 2 ? "File1" : "File")).constData(), box), row, 3, 1, 2);
    ++row;
    if (n <= 2) {
      grid->addWidget(b.Check((prefix + "Message").constData(), QStringLiteral("Message"), box), row, 1);
      grid->addWidget(b.Check((prefix + "Centered").constData(), QStringLiteral("Centered"), box), row, 2);
      grid->addWidget(FileRow((prefix + "File2").constData(), box), row, 3, 1, 2);
      ++row;
    }
  }
  grid->setColumnStretch(3, 1);
  QHBoxLayout *buttons = FileFieldButtons(box);
  grid->addLayout(buttons, row, 0, 1, 5);
  layout->addWidget(box);
  layout->addStretch();
  return Page(layout);
}

QWidget *TOptionsDlg::AutomationPage() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  layout->addWidget(b.Check("AutoRun", QStringLiteral("Run after opening")));
  // The application name and its picker button are governed by two separate rules, AppName and
  // AppsBtn. SelectApplication works with the Applications member, which may be null.
  QLineEdit *app = b.Text("AppName");
  auto *apps = new QPushButton(QStringLiteral("Select from running applications ..."));
  apps->setObjectName(QStringLiteral("AppsBtn"));
  connect(apps, &QPushButton::clicked, this, &TOptionsDlg::SelectApplication);
  m_ruled << qMakePair(QStringLiteral("AppName"), static_cast<QWidget *>(app))
          << qMakePair(QStringLiteral("AppsBtn"), static_cast<QWidget *>(apps));
  layout->addWidget(b.Check("AutoApp", QStringLiteral("Run when this application has finished:")));
  auto *appRow = new QHBoxLayout;
  // The 20-pixel indent sets the dependent controls under the check box that introduces them.
  appRow->addSpacing(20);
  appRow->addWidget(app, 1);
  appRow->addWidget(apps);
  layout->addLayout(appRow);
  layout->addWidget(b.Check("AutoSense1", QStringLiteral("Run when source and destination are available")));
  // Arming again has its own rule and is indented under the availability trigger.
  QCheckBox *arm = b.Check("AutoSense2", QStringLiteral("Arm again when no longer available"));
  m_ruled << qMakePair(QStringLiteral("AutoSense2"), static_cast<QWidget *>(arm));
  auto *armRow = new QHBoxLayout;
  armRow->addSpacing(20);
  armRow->addWidget(arm);
  layout->addLayout(armRow);
  layout->addWidget(b.Check("AutoMonitor", QStringLiteral("Run after a change in the source")));
  layout->addWidget(b.Check("AutoHook", QStringLiteral("Run when the session ends (shut down, log off)")));
  layout->addWidget(b.Check("AutoExit", QStringLiteral("Exit Pelmar after run")));
  layout->addLayout(Row({Label(QStringLiteral("Exit the session after run:"), nullptr), b.Choice("AutoShutdown")}));
  // Both buttons read the owner's callbacks when pressed and are enabled after the event loop's
  // first pass.
  layout->addLayout(Row({LinkButton(QStringLiteral("Scheduler ..."), OpenScheduler, nullptr),
                         LinkButton(QStringLiteral("Shortcut ..."), OpenShortcut, nullptr)}));
  layout->addStretch();
  return Page(layout);
}

QWidget *TOptionsDlg::LoginsPage() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  // The lambda captures the binder by reference and is only called within this function. Row 0 is
  // the user name; row 1 is the password, made masked and given a Caps Lock label.
  const auto loginBox = [&](const QString &title, const char *user, const char *password) {
    auto *box = new QGroupBox(title);
    auto *grid = new QGridLayout(box);
    const char *fields[] = {user, password};
    for (int row = 0; row < 2; ++row) {
      QLineEdit *field = b.Text(fields[row], row == 1, box);
      grid->addWidget(Label(row == 0 ? QStringLiteral("User name:") : QStringLiteral("Password:"), box), row, 0);
      auto *fieldRow = new QHBoxLayout;
      fieldRow->addWidget(field, 1);
      if (row == 1) AddCapsLockLabel(field, fieldRow);
      grid->addLayout(fieldRow, row, 1);
      auto *evaluate = new QPushButton(QStringLiteral("Evaluate"), box);
      // The object name is "Evaluate" followed by the setting name, for example
      // EvaluateSrcPassword, so tests can find each button.
      evaluate->setObjectName(QStringLiteral("Evaluate%1").arg(QLatin1String(fields[row])));
      const bool secret = row == 1;
      // For the password the raw text is replaced by as many asterisks as it has characters, and
      // the expanded text by its length. A raw "%X%" could therefore appear as "***" next to a
      // length of 8 after expansion. Carriage returns in the message become line feeds.
      connect(evaluate, &QPushButton::clicked, this, [this, field, secret] {
        const QString expanded = Expand(field->text());
        // A password is never shown in clear: only whether its variables expanded, and its length.
        const QString shown = secret ? QStringLiteral("(a password of %1 characters)").arg(expanded.size()) : expanded;
        if (ShowMessage)
          ShowMessage(EvaluationMessage(secret ? QString(field->text().size(), u'*') : field->text(), shown)
                          .replace(u'\r', u'\n'));
      });
      grid->addWidget(evaluate, row, 2);
    }
    grid->setColumnStretch(1, 1);
    return box;
  };
  layout->addWidget(loginBox(QStringLiteral(" Source "), "SrcUserName", "SrcPassword"));
  layout->addWidget(loginBox(QStringLiteral(" Destination (FTP server) "), "DestUserName", "DestPassword"));
  // Hidden until the FTP section's Logins button shows it. Pressing it hides it again and returns
  // to section 3, the FTP section.
  m_backToFtpBtn = new QPushButton(QStringLiteral("Back to the FTP options"));
  m_backToFtpBtn->setObjectName(QStringLiteral("BackToFtpBtn"));
  m_backToFtpBtn->hide();
  connect(m_backToFtpBtn, &QPushButton::clicked, this, [this] {
    m_backToFtpBtn->hide();
    SetSection(3);
  });
  layout->addLayout(Row({m_backToFtpBtn}));
  layout->addStretch();
  return Page(layout);
}

QWidget *TOptionsDlg::BeforeAfterPage() {
  auto *layout = new QVBoxLayout;
  const auto expand = [this](const QString &text) { return Expand(text); };
  // Both editors get the copy's command lists, the dialog's Expand, and the Locale of the profile
  // itself (m_p, not the copy).
  m_before = new TCommandEditor(QStringLiteral(" Before the run "), m_e->BeforeCommands, expand, m_p.Locale);
  m_before->setObjectName(QStringLiteral("BeforeCommands"));
  m_after = new TCommandEditor(QStringLiteral(" After the run "), m_e->AfterCommands, expand, m_p.Locale);
  m_after->setObjectName(QStringLiteral("AfterCommands"));
  layout->addWidget(m_before);
  layout->addWidget(m_after);
  return Page(layout);
}

QWidget *TOptionsDlg::MiscPage() {
  cSettingBinder &b = *m_binder;
  // A two-column grid. `row` advances after each line, and lines without a caption span both
  // columns.
  auto *layout = new QGridLayout;
  int row = 0;
  layout->addWidget(b.Check("BrowseNetwork", QStringLiteral("Browse the network automatically in drive lists")), row++, 0, 1, 2);
  layout->addWidget(b.Check("DiskInfo", QStringLiteral("Show disk information in drive lists")), row++, 0, 1, 2);
  m_timeDiffUnit = Label(QString(), nullptr);
  layout->addLayout(Row({Label(QStringLiteral("Maximum time difference:"), nullptr), b.Number("TimeDifference"),
                         m_timeDiffUnit}), row++, 0, 1, 2);
  layout->addLayout(Row({Label(QStringLiteral("Ignore time differences of"), nullptr), b.Number("IgnoreDST"),
                         Label(QStringLiteral("hours (daylight saving time)"), nullptr)}), row++, 0, 1, 2);
  layout->addWidget(b.Check("UseUTC", QStringLiteral("Compare time stamps in UTC")), row++, 0, 1, 2);
  layout->addWidget(Label(QStringLiteral("Alternative label:"), nullptr), row, 0);
  auto *labelRow = new QHBoxLayout;
  labelRow->addWidget(b.Text("AlternativeLabel"), 1);
  auto *readLabel = new QPushButton(QStringLiteral("Read ..."));
  readLabel->setObjectName(QStringLiteral("ReadLabelBtn"));
  connect(readLabel, &QPushButton::clicked, this, &TOptionsDlg::ReadAlternativeLabel);
  labelRow->addWidget(readLabel);
  layout->addLayout(labelRow, row++, 1);
  layout->addWidget(b.Check("NoDialup", QStringLiteral("Do not run while a dial-up connection is active")), row++, 0, 1, 2);
  layout->addWidget(b.Check("SafeCopy", QStringLiteral("Copy through a temporary file")), row++, 0, 1, 2);
  // The slider runs from 10 to 30.
  QSlider *buffer = b.Slider("CopyBufferSize", 10, 30);
  m_copyBufferLbl = Label(QString(), nullptr);
  // The minimum width fits the text "> 1 GB ", so the slider's length does not change when the
  // label's text gets shorter than that.
  m_copyBufferLbl->setMinimumWidth(m_copyBufferLbl->fontMetrics().horizontalAdvance(QStringLiteral("> 1 GB ")));
  // The slider has its own rule and sits below the automatic-size box.
  m_ruled << qMakePair(QStringLiteral("CopyBufferSize"), static_cast<QWidget *>(buffer));
  layout->addWidget(b.Check("CopyBufferAuto", QStringLiteral("Choose the copy buffer size automatically")), row++, 0, 1, 2);
  layout->addWidget(Label(QStringLiteral("Copy buffer:"), nullptr), row, 0);
  auto *bufferRow = new QHBoxLayout;
  bufferRow->addWidget(buffer, 1);
  bufferRow->addWidget(m_copyBufferLbl);
  layout->addLayout(bufferRow, row++, 1);
  layout->addWidget(b.Check("TransferPermissions", QStringLiteral("Transfer file permissions")), row++, 0, 1, 2);
  layout->addWidget(b.Check("TransferOwner", QStringLiteral("Transfer the file owner")), row++, 0, 1, 2);
  layout->addWidget(b.Check("ClearArchiveBit", QStringLiteral("Clear the archive bit (has no effect on Linux)")), row++, 0, 1, 2);
  layout->addWidget(b.Check("Recycle", QStringLiteral("Delete files to the trash")), row++, 0, 1, 2);
  layout->addWidget(b.Check("TrayIcon", QStringLiteral("Minimize to the system tray")), row++, 0, 1, 2);
  layout->addWidget(b.Check("SyncSounds", QStringLiteral("Always play sounds in full length")), row++, 0, 1, 2);
  layout->setRowStretch(row, 1);
  layout->setColumnStretch(1, 1);
  return Page(layout);
}

// ----- destination sections -----

QWidget *TOptionsDlg::DirectorySection() {
  cSettingBinder &b = *m_binder;
  // Two tabs are built here: compression and encryption, then the key page. The tab widget is kept
  // in m_dirTabs for DirectoryTabs().
  m_dirTabs = new QTabWidget;
  m_dirTabs->setObjectName(QStringLiteral("DirectoryTabs"));
  auto *layout = new QVBoxLayout;
  auto *zlib = new QGroupBox(QStringLiteral(" Compression "));
  auto *zlibLayout = new QVBoxLayout(zlib);
  zlibLayout->addWidget(b.Check("DirZlib", QStringLiteral("Compress each file in the destination"), zlib));
  // The compression slider runs from 1 to 3 and has its own rule.
  QSlider *rate = b.Slider("DirZlibCompression", 1, 3, zlib);
  m_ruled << qMakePair(QStringLiteral("DirZlibCompression"), static_cast<QWidget *>(rate));
  zlibLayout->addLayout(Row({Label(QStringLiteral("Compression rate: minimum"), zlib), rate,
                             Label(QStringLiteral("maximum"), zlib)}));
  layout->addWidget(zlib);
  auto *aes = new QGroupBox(QStringLiteral(" Encryption "));
  auto *aesLayout = new QGridLayout(aes);
  aesLayout->addWidget(b.Check("DirAes", QStringLiteral("Encrypt each file (AES)"), aes), 0, 0, 1, 2);
  QComboBox *strength = b.Choice("DirAesStrength", aes);
  QComboBox *storage = b.Choice("DirAesStorage", aes);
  QLineEdit *mnemonic = b.Text("DirAesMnemonic", false, aes);
  aesLayout->addWidget(Label(QStringLiteral("Key length:"), aes), 1, 0);
  aesLayout->addLayout(Row({strength}), 1, 1);
  aesLayout->addWidget(Label(QStringLiteral("Key stored:"), aes), 2, 0);
  aesLayout->addLayout(Row({storage}), 2, 1);
  aesLayout->addWidget(Label(QStringLiteral("Reminder:"), aes), 3, 0);
  aesLayout->addWidget(mnemonic, 3, 1);
  aesLayout->setColumnStretch(1, 1);
  // Key length, storage and reminder share the DirAesKeyPage rule with the show-key and lock-hash
  // boxes of KeyPage.
  for (QWidget *widget : {static_cast<QWidget *>(strength), static_cast<QWidget *>(storage), static_cast<QWidget *>(mnemonic)})
    m_ruled << qMakePair(QStringLiteral("DirAesKeyPage"), widget);
  layout->addWidget(aes);
  layout->addStretch();
  // The doubled ampersand shows one literal '&' instead of marking a mnemonic.
  m_dirTabs->addTab(Page(layout), QStringLiteral("Compression && Encryption"));
  m_dirTabs->addTab(KeyPage(), QStringLiteral("Key"));
  return m_dirTabs;
}

QWidget *TOptionsDlg::KeyPage() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QGridLayout;
  int row = 0;
  // Masked, like the passwords. It gets the DirAesKey rule and a Caps Lock label.
  QLineEdit *key = b.Text("DirAesKey", true);
  SetTypedLength(key, 124);
  layout->addWidget(Label(QStringLiteral("Key:"), nullptr), row, 0);
  auto *keyRow = new QHBoxLayout;
  keyRow->addWidget(key, 1);
  AddCapsLockLabel(key, keyRow);
  layout->addLayout(keyRow, row++, 1);
  m_ruled << qMakePair(QStringLiteral("DirAesKey"), static_cast<QWidget *>(key));
  // The bits label starts empty.
  m_bitsLbl = Label(QString(), nullptr);
  m_bitsLbl->setObjectName(QStringLiteral("BitsLbl"));
  layout->addWidget(m_bitsLbl, row++, 1);
  // Neither box is bound by the binder. Toggling "Show key" calls UpdateRules, since enabling may
  // depend on it.
  m_showKeyChk = new QCheckBox(QStringLiteral("Show key (F2)"));
  m_showKeyChk->setObjectName(QStringLiteral("ShowKeyChk"));
  m_rememberChk = new QCheckBox(QStringLiteral("Remember this setting: show the key in clear whenever it is entered"));
  m_rememberChk->setObjectName(QStringLiteral("RememberShowChk"));
  m_rememberChk->setToolTip(QStringLiteral("Unless this is ticked, the key is hidden again the next time."));
  connect(m_showKeyChk, &QCheckBox::toggled, this, [this] { UpdateRules(); });
  layout->addWidget(m_showKeyChk, row++, 1);
  layout->addWidget(m_rememberChk, row++, 1);
  // The hash label starts empty. It is selectable by mouse so its text can be copied.
  m_hashLbl = Label(QString(), nullptr);
  m_hashLbl->setObjectName(QStringLiteral("HashLbl"));
  m_hashLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The lock-hash box is not bound by the binder either; its enabling follows DirAesKeyPage.
  m_lockHashChk = new QCheckBox(QStringLiteral("Lock hash (only a key with this hash is accepted)"));
  m_lockHashChk->setObjectName(QStringLiteral("LockHashChk"));
  layout->addWidget(Label(QStringLiteral("Hash:"), nullptr), row, 0);
  layout->addWidget(m_hashLbl, row++, 1);
  layout->addWidget(m_lockHashChk, row++, 1);
  // The key file field, its browse and read buttons, and the binary and eject boxes are all
  // governed by the DirAesFileName rule.
  QLineEdit *file = b.Text("DirAesFileName");
  auto *readKey = new QPushButton(QStringLiteral("Read key file"));
  connect(readKey, &QPushButton::clicked, this, &TOptionsDlg::ReadKeyFileNow);
  layout->addWidget(Label(QStringLiteral("Key file:"), nullptr), row, 0);
  auto *browseKey = new QPushButton(QStringLiteral("..."));
  browseKey->setToolTip(QStringLiteral("Browse for key file ..."));
  connect(browseKey, &QPushButton::clicked, this, [this, file] { ChooseFile(file); });
  auto *fileRow = new QHBoxLayout;
  fileRow->addWidget(file, 1);
  fileRow->addWidget(browseKey);
  fileRow->addWidget(readKey);
  layout->addLayout(fileRow, row++, 1);
  QCheckBox *binary = b.Check("DirAesBinary", QStringLiteral("The key file is binary"));
  QCheckBox *eject = b.Check("DirAesEject", QStringLiteral("Eject the key file's disk afterwards"));
  layout->addWidget(binary, row++, 1);
  layout->addWidget(eject, row++, 1);
  for (QWidget *widget : {static_cast<QWidget *>(file), static_cast<QWidget *>(readKey), static_cast<QWidget *>(browseKey),
                          static_cast<QWidget *>(binary),
                          static_cast<QWidget *>(eject)})
    m_ruled << qMakePair(QStringLiteral("DirAesFileName"), widget);
  layout->addWidget(Label(QStringLiteral("Test file:"), nullptr), row, 0);
  // The test file field and its browse button are not in m_ruled.
  QLineEdit *testFile = b.Text("DirAesTestFileName");
  auto *browseTest = new QPushButton(QStringLiteral("..."));
  browseTest->setToolTip(QStringLiteral("Browse for test file ..."));
  connect(browseTest, &QPushButton::clicked, this, [this, testFile] { ChooseFile(testFile); });
  auto *testRow = new QHBoxLayout;
  testRow->addWidget(testFile, 1);
  testRow->addWidget(browseTest);
  layout->addLayout(testRow, row++, 1);
  // The decrypt button is not in m_ruled either; the header ties its enabling to the run services.
  m_decryptBtn = new QPushButton(QStringLiteral("Decrypt test file (F3)"));
  m_decryptBtn->setObjectName(QStringLiteral("DecryptTestFileBtn"));
  connect(m_decryptBtn, &QPushButton::clicked, this, &TOptionsDlg::DecryptTestFile);
  auto *decryptRow = new QHBoxLayout;
  decryptRow->addWidget(m_decryptBtn);
  decryptRow->addStretch();
  layout->addLayout(decryptRow, row++, 1);
  for (QWidget *widget : {static_cast<QWidget *>(m_showKeyChk), static_cast<QWidget *>(m_lockHashChk)})
    m_ruled << qMakePair(QStringLiteral("DirAesKeyPage"), widget);
  layout->setRowStretch(row, 1);
  layout->setColumnStretch(1, 1);
  return Page(layout);
}

QWidget *TOptionsDlg::ZipSection() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  // The compression slider runs from 0 to 9.
  layout->addLayout(Row({Label(QStringLiteral("Compression: none"), nullptr), b.Slider("ZipCompression", 0, 9),
                         Label(QStringLiteral("maximum"), nullptr)}));
  // Masked. It has its own rule, and its Caps Lock label is placed in the same row after the
  // field.
  QLineEdit *password = b.Text("ZipPassword", true);
  m_ruled << qMakePair(QStringLiteral("ZipPassword"), static_cast<QWidget *>(password));
  auto *encrypt = new QHBoxLayout;
  encrypt->addWidget(b.Check("ZipEncrypt", QStringLiteral("Encrypt with the password:")));
  encrypt->addWidget(password, 1);
  AddCapsLockLabel(password, encrypt);
  layout->addLayout(encrypt);
  // AES-256 entries are read by 7-Zip and similar tools, not by every unzip program.
  auto *aesRow = new QHBoxLayout;
  aesRow->addSpacing(20);
  aesRow->addWidget(b.Check("ZipAesEncryption", QStringLiteral("Encrypt with AES-256 (not readable by every unzip program)")));
  layout->addLayout(aesRow);
  auto *temp = new QGroupBox(QStringLiteral(" Build the archive in "));
  auto *tempLayout = new QGridLayout(temp);
  // The radio ids follow the caption order: 0 the archive's path, 1 the system folder, 2 the path
  // typed under "Here:".
  QButtonGroup *modes = b.Radios("ZipTempMode", {QStringLiteral("Same path as the archive"),
                                                 QStringLiteral("System temporary folder"), QStringLiteral("Here:")}, temp);
  QLineEdit *location = b.Text("ZipTempLocation", false, temp);
  auto *browse = new QPushButton(QStringLiteral("..."), temp);
  browse->setToolTip(QStringLiteral("Browse for path ..."));
  // The dialog starts at the field's expanded path. Cancelling returns an empty string and changes
  // nothing. A chosen directory fills the field and clicks radio 2; click() fires the group's
  // click signals as a user's click would.
  connect(browse, &QPushButton::clicked, this, [this, location, modes] {
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Please select a directory:"),
                                                             Expand(location->text()));
    if (chosen.isEmpty()) return;
    location->setText(chosen);
    modes->button(2)->click();
  });
  tempLayout->addWidget(modes->button(0), 0, 0, 1, 3);
  tempLayout->addWidget(modes->button(1), 1, 0, 1, 3);
  tempLayout->addWidget(modes->button(2), 2, 0);
  tempLayout->addWidget(location, 2, 1);
  tempLayout->addWidget(browse, 2, 2);
  auto *showTemp = new QPushButton(QStringLiteral("Show directory in file manager"), temp);
  // Does nothing when Processes is null.
  connect(showTemp, &QPushButton::clicked, this, [this, location] {
    if (Processes) Processes->OpenWithDefaultHandler(Expand(location->text()));
  });
  auto *verify = new QPushButton(QStringLiteral("Verify path"), temp);
  verify->setObjectName(QStringLiteral("VerifyTempBtn"));
  connect(verify, &QPushButton::clicked, this, &TOptionsDlg::VerifyZipTempPath);
  // The field and both action buttons share the ZipTempLocation rule. The browse button is not in
  // m_ruled.
  m_ruled << qMakePair(QStringLiteral("ZipTempLocation"), static_cast<QWidget *>(showTemp))
          << qMakePair(QStringLiteral("ZipTempLocation"), static_cast<QWidget *>(verify));
  tempLayout->addLayout(Row({showTemp, verify}), 3, 1, 1, 2);
  tempLayout->setColumnStretch(1, 1);
  m_ruled << qMakePair(QStringLiteral("ZipTempLocation"), static_cast<QWidget *>(location));
  layout->addWidget(temp);
  layout->addWidget(b.Check("ZipAddVariation", QStringLiteral("Append the variation to the archive name")));
  layout->addWidget(b.Check("ZipLogDrops", QStringLiteral("Log each file not processed")));
  // The doubled ampersand shows one literal '&'.
  auto *span = new QPushButton(QStringLiteral("Split && merge ..."));
  span->setObjectName(QStringLiteral("SpanBtn"));
  connect(span, &QPushButton::clicked, this, &TOptionsDlg::ShowSpanDialog);
  layout->addLayout(Row({span}));
  layout->addStretch();
  return Page(layout);
}

// Browse, Play and Open act on the sound or message file field last focused in `box`.
QHBoxLayout *TOptionsDlg::FileFieldButtons(QWidget *box) {
  // The buttons are parented to `box`, and the caller places the returned layout in the box's
  // grid.
  auto *buttons = new QHBoxLayout;
  auto *browse = new QPushButton(QStringLiteral("Browse ..."), box);
  auto *play = new QPushButton(QStringLiteral("Play"), box);
  auto *open = new QPushButton(QStringLiteral("Open"), box);
  // Browse passes the current m_lastFileField, which is null until a field has been used.
  connect(browse, &QPushButton::clicked, this, [this] { ChooseFile(m_lastFileField); });
  // PlaySound is read only once here, unlike LinkButton's callbacks, which are checked again after
  // the event loop starts. A player assigned later leaves Play disabled.
  play->setEnabled(bool(PlaySound));
  connect(play, &QPushButton::clicked, this, [this] { PlayFile(m_lastFileField); });
  connect(open, &QPushButton::clicked, this, [this] {
    if (m_lastFileField && Processes) Processes->OpenWithDefaultHandler(Expand(m_lastFileField->text()));
  });
  buttons->addStretch();
  buttons->addWidget(browse);
  buttons->addWidget(play);
  buttons->addWidget(open);
  return buttons;
}

QWidget *TOptionsDlg::FtpSection() {
  cSettingBinder &b = *m_binder;
  auto *layout = new QVBoxLayout;
  layout->addLayout(Row({Label(QStringLiteral("Port:"), nullptr), b.Number("FtpPort"),
                         Label(QStringLiteral("Time-out:"), nullptr), b.Number("FtpTimeOut"),
                         Label(QStringLiteral("seconds"), nullptr)}));
  layout->addWidget(b.Check("FtpUseList", QStringLiteral("Use list")));
  // The copy-list box is indented under "Use list" and has its own rule.
  QCheckBox *copyList = b.Check("FtpCopyList", QStringLiteral("Copy list from/to server"));
  m_ruled << qMakePair(QStringLiteral("FtpCopyList"), static_cast<QWidget *>(copyList));
  auto *copyRow = new QHBoxLayout;
  copyRow->addSpacing(20);
  copyRow->addWidget(copyList);
  layout->addLayout(copyRow);
  layout->addWidget(b.Check("FtpUseMdtm", QStringLiteral("Use MDTM")));
  layout->addWidget(b.Check("FtpServerLocal", QStringLiteral("The server delivers local time")));
  layout->addWidget(b.Check("FtpFixFuture", QStringLiteral("Fix dates from the future")));
  layout->addWidget(b.Check("FtpPassive", QStringLiteral("Passive mode")));
  layout->addWidget(b.Check("FtpLogComm", QStringLiteral("Log the communication")));
  layout->addWidget(b.Check("FtpTls", QStringLiteral("Encrypt the connection (explicit TLS); the server's certificate is checked")));
  layout->addLayout(Row({Label(QStringLiteral("Trusted certificate file:"), nullptr), b.Text("FtpCertificateFile")}));
  m_loginsBtn = new QPushButton(QStringLiteral("Logins"));
  m_loginsBtn->setObjectName(QStringLiteral("LoginsBtn"));
  // Goes to the general section's tab 9, the Logins page, and shows the button there that leads
  // back here. The pair works as a round trip between the two places.
  connect(m_loginsBtn, &QPushButton::clicked, this, [this] {
    ShowPlace({0, 9});
    m_backToFtpBtn->show();
  });
  layout->addLayout(Row({m_loginsBtn}));
  layout->addStretch();
  return Page(layout);
}

}  // namespace pelmar
