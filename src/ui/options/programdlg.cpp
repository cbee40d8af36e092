/*
 * Shows a dialog that edits a copy of the program options, with field, check box, radio button and
 * date controls bound to that copy. Each helper that makes a control adds a loader, which copies
 * the value from the copy into the control and runs once at once. The helper also connects a
 * handler that writes the value back and calls UpdateRules. UpdateRules enables or disables every
 * widget in m_ruled from the current copy and refreshes the picture lines. Reset runs all loaders
 * again after changing the copy. accept writes the copy back without the tip index and last file,
 * then saves the section. Dialogs, file picking, picture sizes, help and starting processes all go
 * through replaceable service members.
 */
#include "ui/options/programdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDateEdit>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImageReader>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/process.h"
#include "settings/optionsfile.h"
#include "settings/variables.h"
#include "ui/options/settingsdialogrules.h"

namespace pelmar {

namespace {
// BirthDate is stored as a day count from this day: a stored 0 shows this day itself, and a stored
// 1 the day after.
const QDate kDayZero(1899, 12, 30);
}

// m_o is a copy, so edits reach the caller's parameters only in accept.
TProgrammDlg::TProgrammDlg(cParameters &parameters, QWidget *parent)
    : QDialog(parent), m_p(parameters), m_o(parameters.ProgrammParameters) {
  setObjectName(QStringLiteral("ProgrammDlg"));
  setWindowTitle(QStringLiteral("Program Options"));
  AskYesNo = [this](const QString &question) {
    return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  ChooseFile = [this](const QString &title, const QString &start, const QString &filter) {
    return QFileDialog::getOpenFileName(this, title, start, filter);
  };
  PictureSize = [](const QString &path) { return QImageReader(path).size(); };
  const QString programFilter = QStringLiteral("All files (*)");
  auto *layout = new QGridLayout(this);

  auto *general = new QGroupBox(QStringLiteral(" General "));
  auto *generalLayout = new QVBoxLayout(general);
  generalLayout->addWidget(Check("Splash", QStringLiteral("Show splash screen on program start"), &cProgrammParameters::Splash));
  generalLayout->addWidget(Check("Link", QStringLiteral("Register file types .pel and .pbf on program start"), &cProgrammParameters::Link));
  generalLayout->addWidget(Check("DidYouKnow", QStringLiteral("Show tips on program start"), &cProgrammParameters::DidYouKnow));
  generalLayout->addWidget(Check("Reopen", QStringLiteral("Reopen last used file on program start"), &cProgrammParameters::Reopen));
  generalLayout->addWidget(Check("Tooltips", QStringLiteral("Show tool tips about use"), &cProgrammParameters::Tooltips));
  layout->addWidget(general, 0, 0);

  auto *show = new QGroupBox(QStringLiteral(" Show directories "));
  auto *showGrid = new QGridLayout(show);
  // true marks a program field: quotes are stripped from it and its browse button looks for a
  // program.
  QLineEdit *showA = Text("ShowA", &cProgrammParameters::ShowA, true);
  QLineEdit *showB = Text("ShowB", &cProgrammParameters::ShowB, false);
  QLineEdit *showC = Text("ShowC", &cProgrammParameters::ShowC, false);
  m_ruled << qMakePair(QStringLiteral("ShowC"), static_cast<QWidget *>(showC));
  showGrid->addWidget(new QLabel(QStringLiteral("Program:")), 0, 0);
  showGrid->addWidget(showA, 0, 1);
  showGrid->addWidget(BrowseButton("BrowseShowA", showA, QStringLiteral("Program to Show Directories"), programFilter, true), 0, 2);
  showGrid->addWidget(TestButton("TestShowA", showA), 0, 3);
  showGrid->addWidget(Check("ShowTwo", QStringLiteral("Start two separate copies"), &cProgrammParameters::ShowTwo), 1, 1);
  showGrid->addWidget(new QLabel(QStringLiteral("Command line parameters:")), 2, 0);
  showGrid->addWidget(showB, 2, 1);
  showGrid->addWidget(showC, 3, 1);
  auto *showButtons = new QHBoxLayout;
  showButtons->addWidget(InsertButton(QStringLiteral("Insert variable for source directory"), QStringLiteral("%1"), showB));
  // The handler that InsertButton connects is dropped here. Otherwise a click would also insert
  // into showB while two copies are started.
  QPushButton *insertDest = InsertButton(QStringLiteral("Insert variable for destination directory"), QStringLiteral("%2"), showB);
  // "%2" goes into the second copy's parameters while two copies are started.
  disconnect(insertDest, nullptr, nullptr, nullptr);
  connect(insertDest, &QPushButton::clicked, this, [this, showB, showC] {
    // The target is chosen at click time, so toggling ShowTwo takes effect at once.
    QLineEdit *target = m_o.ShowTwo ? showC : showB;
    const cFieldEdit edit = InsertAtCaret(target->text(), target->cursorPosition(), QStringLiteral("%2"));
    target->setText(edit.Text);
    target->setCursorPosition(edit.Caret);
  });
  showButtons->addWidget(insertDest);
  auto *reset = new QPushButton(QStringLiteral("Reset"));
  reset->setObjectName(QStringLiteral("ResetBtn"));
  // After a Yes, ResetDirectoryViewer changes the copy and every loader pushes its value into its
  // control. The final UpdateRules also covers controls whose signals did not fire, such as the
  // radio buttons.
  connect(reset, &QPushButton::clicked, this, [this] {
    if (!AskYesNo(kResetViewerQuestion)) return;
    ResetDirectoryViewer(m_o);
    for (const auto &load : std::as_const(m_loaders)) load();
    UpdateRules();
  });
  showButtons->addWidget(reset);
  showGrid->addLayout(showButtons, 4, 0, 1, 4);
  showGrid->setColumnStretch(1, 1);
  layout->addWidget(show, 0, 1);

  auto *compare = new QGroupBox(QStringLiteral(" Compare files "));
  auto *compareGrid = new QGridLayout(compare);
  QLineEdit *compareA = Text("CompareA", &cProgrammParameters::CompareA, true);
  QLineEdit *compareB = Text("CompareB", &cProgrammParameters::CompareB, false);
  compareGrid->addWidget(new QLabel(QStringLiteral("Program:")), 0, 0);
  compareGrid->addWidget(compareA, 0, 1);
  compareGrid->addWidget(BrowseButton("BrowseCompareA", compareA, QStringLiteral("Program to Compare Files"), programFilter, true), 0, 2);
  compareGrid->addWidget(TestButton("TestCompareA", compareA), 0, 3);
  compareGrid->addWidget(new QLabel(QStringLiteral("Command line parameters:")), 1, 0);
  compareGrid->addWidget(compareB, 1, 1);
  auto *compareButtons = new QHBoxLayout;
  compareButtons->addWidget(InsertButton(QStringLiteral("Insert variable for source file"), QStringLiteral("%1"), compareB));
  compareButtons->addWidget(InsertButton(QStringLiteral("Insert variable for destination file"), QStringLiteral("%2"), compareB));
  compareButtons->addStretch();
  compareGrid->addLayout(compareButtons, 2, 0, 1, 4);
  compareGrid->setColumnStretch(1, 1);
  layout->addWidget(compare, 1, 1);

  auto *display = new QGroupBox(QStringLiteral(" Main window display "));
  auto *displayGrid = new QGridLayout(display);
  displayGrid->addWidget(Check("InfoPanel1", QStringLiteral("Information about the current file"), &cProgrammParameters::InfoPanel1), 0, 0, 1, 2);
  QCheckBox *negative = Check("InfoPanel2", QStringLiteral("Negative color scheme"), &cProgrammParameters::InfoPanel2);
  m_ruled << qMakePair(QStringLiteral("InfoPanel2"), static_cast<QWidget *>(negative));
  displayGrid->addWidget(negative, 1, 1);
  auto *displays = new QButtonGroup(this);
  const char *captions[] = {"Typical tasks", "Message", "Picture", "Biorhythm", "Nothing", "Current profile or batch file", "Top 12"};
  // The button id is the value stored in MainDisplay, and the object names are MainDisplay_0 to
  // MainDisplay_6.
  for (int value = 0; value < 7; ++value) {
    auto *button = new QRadioButton(QString::fromLatin1(captions[value]));
    button->setObjectName(QStringLiteral("MainDisplay_%1").arg(value));
    displays->addButton(button, value);
    displayGrid->addWidget(button, 2 + value, 0);
  }
  m_loaders << [this, displays] {
    // button() gives null for an id outside 0..6, so such a value leaves every button unchecked.
    if (QAbstractButton *button = displays->button(m_o.MainDisplay)) button->setChecked(true);
  };
  m_loaders.back()();
  // idClicked is emitted only by clicks, not by the loader's setChecked, so loading does not write
  // back.
  connect(displays, &QButtonGroup::idClicked, this, [this](int value) {
    m_o.MainDisplay = value;
    UpdateRules();
  });
  QLineEdit *message = Text("MessagePath", &cProgrammParameters::MessagePath, false);
  QLineEdit *picture = Text("PicturePath", &cProgrammParameters::PicturePath, false);
  m_ruled << qMakePair(QStringLiteral("MessagePath"), static_cast<QWidget *>(message))
          << qMakePair(QStringLiteral("PicturePath"), static_cast<QWidget *>(picture));
  const auto fileRow = [](QLineEdit *field, QPushButton *browse, QPushButton *test) {
    // Room for a path of some length: the group is otherwise only as wide as its radio buttons.
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 32);
    auto *row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(browse);
    row->addWidget(test);
    return row;
  };
  displayGrid->addLayout(fileRow(message,
                                 BrowseButton("MessageBrowse", message, QStringLiteral("Message"),
                                              QStringLiteral("Files in Rich Text Format (*.rtf);;Text files (*.txt);;All files (*)"), false),
                                 OpenFileButton("MessageTest", message)),
                         3, 1);
  displayGrid->addLayout(fileRow(picture,
                                 BrowseButton("PictureBrowse", picture, QStringLiteral("Picture"),
                                              QStringLiteral("Picture files (*.jpg *.jpeg *.bmp);;All files (*)"), false),
                                 OpenFileButton("PictureTest", picture)),
                         4, 1);
  QCheckBox *fit = Check("FitSize", QStringLiteral("Fit size"), &cProgrammParameters::FitSize);
  auto *frame = new QPushButton(QStringLiteral("Frame color ..."));
  frame->setObjectName(QStringLiteral("FrameColor"));
  connect(frame, &QPushButton::clicked, this, [this] {
    const QColor chosen = QColorDialog::getColor(ColorOfStored(m_o.FrameColor), this);
    if (chosen.isValid()) m_o.FrameColor = StoredOfColor(chosen);
  });
  m_ruled << qMakePair(QStringLiteral("FitSize"), static_cast<QWidget *>(fit))
          << qMakePair(QStringLiteral("FrameColor"), static_cast<QWidget *>(frame));
  auto *pictureRow = new QHBoxLayout;
  pictureRow->addWidget(fit);
  pictureRow->addWidget(frame);
  pictureRow->addStretch();
  displayGrid->addLayout(pictureRow, 5, 1);
  // The labels are built this late, so UpdateRules may already have run from a handler before they
  // exist; UpdateRules checks for that.
  m_pictureSpaceLbl = new QLabel;
  m_pictureSpaceLbl->setObjectName(QStringLiteral("PictureSpaceLbl"));
  m_pictureSizeLbl = new QLabel;
  m_pictureSizeLbl->setObjectName(QStringLiteral("PictureSizeLbl"));
  auto *pictureText = new QVBoxLayout;
  pictureText->setSpacing(0);
  pictureText->addWidget(m_pictureSpaceLbl);
  pictureText->addWidget(m_pictureSizeLbl);
  displayGrid->addLayout(pictureText, 7, 1);
  auto *birth = new QDateEdit;
  birth->setObjectName(QStringLiteral("BirthDate"));
  birth->setCalendarPopup(true);
  // The date is shown in the profile locale's short format.
  birth->setDisplayFormat(m_p.Locale.dateFormat(QLocale::ShortFormat));
  m_loaders << [this, birth] { birth->setDate(kDayZero.addDays(m_o.BirthDate)); };
  m_loaders.back()();
  // Also fires when a loader calls setDate, which writes back the same day count.
  connect(birth, &QDateEdit::dateChanged, this, [this](const QDate &date) { m_o.BirthDate = std::int32_t(kDayZero.daysTo(date)); });
  m_ruled << qMakePair(QStringLiteral("BirthDate"), static_cast<QWidget *>(birth));
  auto *birthRow = new QHBoxLayout;
  birthRow->addWidget(new QLabel(QStringLiteral("Birth date:")));
  birthRow->addWidget(birth);
  birthRow->addStretch();
  displayGrid->addLayout(birthRow, 6, 1);
  displayGrid->setColumnStretch(1, 1);
  layout->addWidget(display, 1, 0, 2, 1);

  auto *open = new QGroupBox(QStringLiteral(" Open file "));
  auto *openGrid = new QGridLayout(open);
  QLineEdit *openA = Text("OpenA", &cProgrammParameters::OpenA, true);
  QLineEdit *openB = Text("OpenB", &cProgrammParameters::OpenB, false);
  openGrid->addWidget(new QLabel(QStringLiteral("Default program:")), 0, 0);
  openGrid->addWidget(openA, 0, 1);
  openGrid->addWidget(BrowseButton("BrowseOpenA", openA, QStringLiteral("Default Program to Open a File"), programFilter, true), 0, 2);
  openGrid->addWidget(TestButton("TestOpenA", openA), 0, 3);
  openGrid->addWidget(new QLabel(QStringLiteral("Command line parameters:")), 1, 0);
  openGrid->addWidget(openB, 1, 1);
  openGrid->addWidget(InsertButton(QStringLiteral("Insert variable for file"), QStringLiteral("%1"), openB), 2, 1);
  openGrid->setColumnStretch(1, 1);
  layout->addWidget(open, 2, 1);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  connect(buttons, &QDialogButtonBox::accepted, this, &TProgrammDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (ShowHelp) ShowHelp(QStringLiteral("ProgramOptions"));
  });
  layout->addWidget(buttons, 3, 0, 1, 2);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
  // Sets the first enabled states and picture lines after every control exists.
  UpdateRules();
  UpdatePictureText();
}

void TProgrammDlg::SetPictureSpace(const QSize &space) {
  m_pictureSpace = space;
  UpdatePictureText();
}

void TProgrammDlg::UpdatePictureText() {
  // 2 is the "Picture" radio button, and both picture lines show only while it is selected.
  const bool picture = m_o.MainDisplay == 2;
  const QString path = ExpandVariables(m_o.PicturePath, m_p);
  const QString space = picture ? PictureSpaceText(m_pictureSpace) : QString();
  // The size line needs the picture mode, a path that is not empty after expansion, and a
  // PictureSize service.
  const QString size = picture && !path.isEmpty() && PictureSize ? PictureSizeText(PictureSize(path)) : QString();
  m_pictureSpaceLbl->setText(space);
  // An empty label is hidden, so it takes no room in the layout.
  m_pictureSpaceLbl->setVisible(!space.isEmpty());
  m_pictureSizeLbl->setText(size);
  m_pictureSizeLbl->setVisible(!size.isEmpty());
}

QPushButton *TProgrammDlg::BrowseButton(const char *name, QLineEdit *field, const QString &title, const QString &filter,
                                        bool program) {
  auto *button = new QPushButton(QStringLiteral("..."));
  button->setObjectName(QString::fromLatin1(name));
  // As narrow as its text allows, so the field beside it keeps the room.
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The width is the advance of "...." plus two line heights: for example, 16 px plus 2 × 14 px
  // gives 44 px.
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 2 * button->fontMetrics().height());
  button->setToolTip(program ? QStringLiteral("Browse for program ...") : QStringLiteral("Browse for file ..."));
  // Only file browse buttons follow the rules; program browse buttons stay enabled.
  if (!program) m_ruled << qMakePair(QString::fromLatin1(name), static_cast<QWidget *>(button));
  connect(button, &QPushButton::clicked, this, [this, field, title, filter, program] {
    // The field's expanded text gives the start folder. If it cannot, programs fall back to the
    // expanded program-folder variables and files to the application's folder.
    const QString fallback = program ? ExpandVariables(QStringLiteral("%PROGRAMS_DRIVE%%PROGRAMS_DIRECTORY%"), m_p)
                                     : QCoreApplication::applicationDirPath();
    const QString start = BrowseStartFolder(ExpandVariables(field->text(), m_p), fallback);
    const QString chosen = ChooseFile ? ChooseFile(title, start, filter) : QString();
    // An empty result, such as a cancelled dialog, leaves the field unchanged.
    if (!chosen.isEmpty()) field->setText(chosen);
  });
  return button;
}

QPushButton *TProgrammDlg::OpenFileButton(const char *name, QLineEdit *field) {
  auto *button = new QPushButton(QStringLiteral("Test"));
  button->setObjectName(QString::fromLatin1(name));
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_ruled << qMakePair(QString::fromLatin1(name), static_cast<QWidget *>(button));
  connect(button, &QPushButton::clicked, this, [this, field] {
    // Does nothing when no process starter is set.
    if (Processes) Processes->OpenWithDefaultHandler(ExpandVariables(field->text(), m_p));
  });
  return button;
}

QLineEdit *TProgrammDlg::Text(const char *key, QString cProgrammParameters::*member, bool program) {
  auto *edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(key));
  m_loaders << [this, edit, member] { edit->setText(m_o.*member); };
  m_loaders.back()();
  // Program fields, keys ending in 'B' (ShowB, CompareB, OpenB) and ShowC refuse quotes;
  // MessagePath and PicturePath keep them.
  const bool refusesQuotes = program || QByteArray(key).endsWith('B') || QByteArray(key) == "ShowC";
  connect(edit, &QLineEdit::textChanged, this, [this, edit, member, refusesQuotes](const QString &text) {
    // Strips the quotes and keeps the caret within the shorter text: `a"b` with the caret at 3
    // becomes "ab" with the caret at 2.
    if (refusesQuotes && text.contains(u'"')) {
      const int caret = edit->cursorPosition();
      const QString clean = WithoutQuotes(text);
      edit->setText(clean);  // calls this again with the clean text
      edit->setCursorPosition(std::min<int>(caret, int(clean.size())));
      return;
    }
    // Only quote-free text reaches the copy, and every edit re-evaluates the rules.
    m_o.*member = text;
    UpdateRules();
  });
  return edit;
}

QCheckBox *TProgrammDlg::Check(const char *key, const QString &caption, bool cProgrammParameters::*member) {
  auto *box = new QCheckBox(caption);
  box->setObjectName(QString::fromLatin1(key));
  m_loaders << [this, box, member] { box->setChecked(m_o.*member); };
  m_loaders.back()();
  // toggled also fires when a loader changes the state, which writes back the same value.
  connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
    m_o.*member = on;
    UpdateRules();
  });
  return box;
}

QPushButton *TProgrammDlg::InsertButton(const QString &caption, const QString &variable, QLineEdit *target) {
  auto *button = new QPushButton(caption);
  // Inserts the variable at the caret, puts the caret where InsertAtCaret reports, and gives the
  // field focus back.
  connect(button, &QPushButton::clicked, this, [target, variable] {
    const cFieldEdit edit = InsertAtCaret(target->text(), target->cursorPosition(), variable);
    target->setText(edit.Text);
    target->setCursorPosition(edit.Caret);
    target->setFocus();
  });
  return button;
}

QPushButton *TProgrammDlg::TestButton(const char *name, QLineEdit *program) {
  auto *button = new QPushButton(QStringLiteral("Test program"));
  button->setObjectName(QString::fromLatin1(name));
  m_ruled << qMakePair(QString::fromLatin1(name), static_cast<QWidget *>(button));
  connect(button, &QPushButton::clicked, this, [this, program] {
    // Starts only the program in the field, with no arguments, after expanding its variables.
    if (Processes) Processes->StartDetached(ExpandVariables(program->text(), m_p), {});
  });
  return button;
}

void TProgrammDlg::UpdateRules() {
  // Each ruled widget is enabled from its option key and the current copy.
  for (const auto &[name, widget] : std::as_const(m_ruled)) widget->setEnabled(ProgramControlEnabled(name, m_o));
  // Skipped while the constructor has not yet made the picture labels.
  if (m_pictureSpaceLbl) UpdatePictureText();
}

void TProgrammDlg::accept() {
  // Keeps the two values this dialog does not edit: m_o was copied at construction, so copying it
  // back whole would undo any change made to them meanwhile.
  const std::int32_t tip = m_p.ProgrammParameters.DidYouKnowIndex;
  const QString lastFile = m_p.ProgrammParameters.LastFile;
  m_p.ProgrammParameters = m_o;
  m_p.ProgrammParameters.DidYouKnowIndex = tip;
  m_p.ProgrammParameters.LastFile = lastFile;
  // Saves the whole section and keeps any error in SaveError; the dialog closes either way.
  SaveError = SaveOptionsSection(m_p, kOptionsProgramOptions);
  QDialog::accept();
}

}  // namespace pelmar
