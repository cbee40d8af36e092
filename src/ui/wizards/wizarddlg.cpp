/*
 * Builds the backup or synchronization wizard: nine stacked pages, a row of lights, and Back,
 * Next, Finish and Cancel buttons. The page widgets are seeded from m_answers, which the
 * constructor fills with defaults before any page is built; after that Answers() reads the widgets
 * back, so the widgets hold the live choices. Navigation goes through m_steps, which decides the
 * current page, the lights and which buttons show, and ShowStep applies that state. Leaving a page
 * runs CheckLeavingPage; Finish writes the answers into the shared parameters, saves the profile
 * through hooks and closes the dialog.
 */
#include "ui/wizards/wizarddlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"
#include "platform/dirsep.h"
#include "platform/mounts.h"
#include "settings/commandline.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "settings/variables.h"
#include "ui/options/optionsrules.h"
#include "ui/wizards/wizardwidgets.h"

namespace pelmar {

namespace {

QLineEdit *Edit(QWidget *parent, const char *name, const QString &text) {
  auto *edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QCheckBox *Check(QWidget *parent, const char *name, const QString &caption, bool on) {
  auto *box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(on);
  return box;
}

// Green for a light that is on, grey otherwise; the 6px radius on the 12 by 12 label makes it
// round.
void SetLight(QLabel *light, bool on) {
  light->setStyleSheet(on ? QStringLiteral("background: #2e9c3a; border: 1px solid #1d6b27; border-radius: 6px")
                          : QStringLiteral("background: #d8d8d8; border: 1px solid #a8a8a8; border-radius: 6px"));
}

}  // namespace

TWizardDlg::TWizardDlg(eWizardKind kind, cParameters &parameters, cRunUi &ui, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_p(parameters), m_ui(ui) {
  const bool backup = kind == eWizardKind::Backup;
  setObjectName(backup ? QStringLiteral("WizardBackupDlg") : QStringLiteral("WizardSynchronizationDlg"));
  setWindowTitle((backup ? QStringLiteral("Backup Wizard - ") : QStringLiteral("Synchronization Wizard - ")) +
                 kApplicationCaption);
  // Must come before the pages are built, because each Build function seeds its widgets from
  // m_answers; the default folder is the expanded documents location.
  m_answers = DefaultWizardAnswers(kind, Expand(QStringLiteral("%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%")));
  // The default used by Finish: the mount point that holds a path, from the system mount table.
  // Callers may replace it before Finish runs.
  DriveOf = [](const QString &path) { return MountPointOf(path, cSystemMountTable().MountsWithoutLabels()); };

  m_title = WizardTitle(this);
  auto *lights = new QHBoxLayout;
  lights->setSpacing(6);
  // One 12 by 12 light per wizard page, with the page's caption as its tooltip.
  for (int page = 0; page < kWizardPageCount; ++page) {
    m_lights[page] = new QLabel(this);
    m_lights[page]->setObjectName(QStringLiteral("Light%1Img").arg(page));
    m_lights[page]->setFixedSize(12, 12);
    m_lights[page]->setToolTip(WizardPageCaption(page));
    lights->addWidget(m_lights[page]);
  }
  lights->addStretch();

  m_pages = new QStackedWidget(this);
  m_pages->setObjectName(QStringLiteral("PagesNbk"));
  // The order must match the page numbers of m_steps, because ShowStep uses the page number as the
  // stack index.
  for (QWidget *page : {BuildWelcome(), BuildSource(), BuildFiles(), BuildDestination(), BuildOptions(), BuildSave(),
                        BuildAccess(), BuildDone(), BuildEnd()})
    m_pages->addWidget(page);

  m_back = WizardButton(this, "BackBtn", QStringLiteral("<   &Back"));
  m_next = WizardButton(this, "NextBtn", QStringLiteral("&Next >"));
  m_finish = WizardButton(this, "FinishBtn", QStringLiteral("&Finish"));
  m_cancel = WizardButton(this, "CancelBtn", QStringLiteral("Cancel"));
  // Next is the default button, so Enter advances; ShowStep moves the default to Finish on the
  // last page.
  m_next->setDefault(true);
  connect(m_back, &QPushButton::clicked, this, &TWizardDlg::GoBack);
  connect(m_next, &QPushButton::clicked, this, &TWizardDlg::GoNext);
  connect(m_finish, &QPushButton::clicked, this, &TWizardDlg::Finish);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton *button : {m_back, m_next, m_finish, m_cancel}) buttons->addWidget(button);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_title);
  layout->addLayout(lights);
  layout->addWidget(m_pages, 1);
  layout->addLayout(buttons);
  resize(620, 440);
  // Called only now because both read widgets from several pages, which all exist only after the
  // last Build call.
  UpdateFileButtons();
  UpdateWarnings();
  ShowStep();
}

// Variables such as %MYDOCS_DRIVE% are expanded against the current parameters.
QString TWizardDlg::Expand(const QString &text) const { return ExpandVariables(text, m_p); }

// The new layout is handed back through the out-parameter, which must not be null; the top margin
// of 8 spaces the page from the lights, and an empty text adds no paragraph.
QWidget *TWizardDlg::NewPage(const QString &text, QVBoxLayout **layout) {
  auto *page = new QWidget(this);
  *layout = new QVBoxLayout(page);
  (*layout)->setContentsMargins(0, 8, 0, 0);
  if (!text.isEmpty()) (*layout)->addWidget(WizardParagraph(page, text));
  return page;
}

QLabel *TWizardDlg::HelpLinks(QWidget *parent, const QList<QPair<QString, QString>> &topics) {
  QString html;
  // Each topic becomes one bulleted paragraph; the text is HTML-escaped, while the keyword goes
  // into the href as it stands.
  for (const auto &[keyword, text] : topics)
    html += QStringLiteral("<p>&#8226; <a href=\"%1\">%2</a></p>").arg(keyword, text.toHtmlEscaped());
  auto *label = new QLabel(html, parent);
  label->setObjectName(QStringLiteral("HelpLinksLbl"));
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // A click hands the href keyword to ShowHelp; while ShowHelp is unset the link does nothing.
  connect(label, &QLabel::linkActivated, this, [this](const QString &keyword) {
    if (ShowHelp) ShowHelp(keyword);
  });
  return label;
}

QWidget *TWizardDlg::BuildWelcome() {
  QVBoxLayout *layout = nullptr;
  const bool backup = m_kind == eWizardKind::Backup;
  QWidget *page = NewPage(
      backup ? QStringLiteral("This wizard builds a backup profile with you in a few steps: which files are backed "
                              "up, where the copies go, and how the profile is saved and started. A backup copies "
                              "new and changed files from the source to the destination and never changes the "
                              "source.")
             : QStringLiteral("This wizard builds a synchronization profile with you in a few steps. A "
                              "synchronization keeps two directories alike, for example on your notebook and on "
                              "your PC: changes on either side are copied to the other."),
      &layout);
  layout->addWidget(WizardParagraph(page, QStringLiteral("To learn more first, read about:")));
  layout->addWidget(HelpLinks(page, {{QStringLiteral("Introduction"), QStringLiteral("How Pelmar works")},
                                     {QStringLiteral("Profile"), QStringLiteral("Profiles")},
                                     {QStringLiteral("Scope"), QStringLiteral("Backup, restore and synchronization")}}));
  layout->addStretch();
  return page;
}

QWidget *TWizardDlg::BuildSource() {
  QVBoxLayout *layout = nullptr;
  QWidget *page = NewPage(m_kind == eWizardKind::Backup
                              ? QStringLiteral("Which folder holds the files you want to back up?")
                              : QStringLiteral("Which folder do you want to synchronize? It is called the source."),
                          &layout);
  // Seeded from the defaults; Browse replaces the text with the chosen folder plus a trailing
  // separator.
  m_path = Edit(page, "PathEdt", m_answers.Path);
  auto *browse = WizardButton(page, "PathBrowseBtn", QStringLiteral("B&rowse ..."));
  auto *show = WizardButton(page, "PathShowBtn", QStringLiteral("&Show contents"));
  connect(browse, &QPushButton::clicked, this,
          [this] { Browse(m_path, QStringLiteral("Please select the source path:")); });
  connect(show, &QPushButton::clicked, this, [this] { ShowContents(m_path); });
  auto *row = new QHBoxLayout;
  row->addWidget(m_path, 1);
  row->addWidget(browse);
  row->addWidget(show);
  layout->addLayout(row);
  // Its checked state comes from the default answers, like every other field.
  m_pathChk = Check(page, "PathChk", QStringLiteral("Include all subdirectories"), m_answers.IncludeSubdirectories);
  layout->addWidget(m_pathChk);
  layout->addStretch();
  return page;
}

QWidget *TWizardDlg::BuildFiles() {
  QVBoxLayout *layout = nullptr;
  QWidget *page = NewPage(QStringLiteral("Which files of the source path are compared?"), &layout);
  m_files1 = new QRadioButton(QStringLiteral("All files in the source path"), page);
  m_files1->setObjectName(QStringLiteral("Files1Rdo"));
  m_files2 = new QRadioButton(QStringLiteral("These files only:"), page);
  m_files2->setObjectName(QStringLiteral("Files2Rdo"));
  (m_answers.AllFiles ? m_files1 : m_files2)->setChecked(true);
  // Only text typed here and added with Add reaches the list; the placeholder is a hint, not a
  // value.
  m_typed = Edit(page, "FilesCbo", QString());
  m_typed->setPlaceholderText(QStringLiteral("*.odt (Text documents)"));
  m_files = new QListWidget(page);
  m_files->setObjectName(QStringLiteral("FilesLst"));
  m_files->addItems(m_answers.Files);
  m_add = WizardButton(page, "AddBtn", QStringLiteral("&Add"));
  m_remove = WizardButton(page, "RemoveBtn", QStringLiteral("&Remove"));
  // A change of the radio button, the typed text or the selection re-evaluates which file controls
  // are enabled.
  connect(m_files1, &QRadioButton::toggled, this, &TWizardDlg::UpdateFileButtons);
  connect(m_typed, &QLineEdit::textChanged, this, &TWizardDlg::UpdateFileButtons);
  connect(m_files, &QListWidget::itemSelectionChanged, this, &TWizardDlg::UpdateFileButtons);
  connect(m_add, &QPushButton::clicked, this, [this] {
    QStringList list;
    for (int row = 0; row < m_files->count(); ++row) list << m_files->item(row)->text();
    // EntryToAdd decides from the typed text and the current entries; an empty result adds
    // nothing, and the typed text is cleared either way.
    const QString entry = EntryToAdd(m_typed->text(), list);
    if (!entry.isEmpty()) m_files->addItem(entry);
    m_typed->clear();
  });
  // Deleting a QListWidgetItem removes it from its list, so this takes out all selected entries.
  connect(m_remove, &QPushButton::clicked, this, [this] { qDeleteAll(m_files->selectedItems()); });
  auto *grid = new QGridLayout;
  // Indented by 24 so the list sits under the second radio button it belongs to.
  grid->setContentsMargins(24, 0, 0, 0);
  grid->addWidget(m_typed, 0, 0);
  grid->addWidget(m_add, 0, 1);
  grid->addWidget(m_files, 1, 0);
  grid->addWidget(m_remove, 1, 1, Qt::AlignTop);
  layout->addWidget(m_files1);
  layout->addWidget(m_files2);
  layout->addLayout(grid, 1);
  return page;
}

QWidget *TWizardDlg::BuildDestination() {
  QVBoxLayout *layout = nullptr;
  QWidget *page = NewPage(m_kind == eWizardKind::Backup
                              ? QStringLiteral("Where shall the copies go? Choose a folder on another disk, a USB "
                                               "stick, a network share or a mounted disc.")
                              : QStringLiteral("Which folder shall be kept alike with the source? It is called the "
                                               "destination."),
                          &layout);
  m_destination = Edit(page, "DestinationEdt", m_answers.Destination);
  auto *browse = WizardButton(page, "DestinationBrowseBtn", QStringLiteral("B&rowse ..."));
  auto *show = WizardButton(page, "DestinationShowBtn", QStringLiteral("&Show contents"));
  connect(browse, &QPushButton::clicked, this,
          [this] { Browse(m_destination, QStringLiteral("Please select the destination path:")); });
  connect(show, &QPushButton::clicked, this, [this] { ShowContents(m_destination); });
  auto *row = new QHBoxLayout;
  row->addWidget(m_destination, 1);
  row->addWidget(browse);
  row->addWidget(show);
  layout->addLayout(row);
  // Only backups offer the CD wizard; a drive it hands back becomes the destination with a
  // trailing separator.
  if (m_kind == eWizardKind::Backup) {
    auto *cd = WizardButton(page, "CdBtn", QStringLiteral("&CD and DVD wizard ..."));
    connect(cd, &QPushButton::clicked, this, [this] {
      // Without the callback the button does nothing, and an empty result leaves the destination
      // as it was.
      if (!OpenCdWizard) return;
      const QString drive = OpenCdWizard();
      if (!drive.isEmpty()) m_destination->setText(WithTrailingSeparator(drive));
    });
    auto *cdRow = new QHBoxLayout;
    cdRow->addWidget(cd);
    cdRow->addStretch();
    layout->addLayout(cdRow);
  }
  layout->addStretch();
  return page;
}

QWidget *TWizardDlg::BuildOptions() {
  QVBoxLayout *layout = nullptr;
  QWidget *page = NewPage(QStringLiteral("Choose the options of your profile:"), &layout);
  for (int i = 0; i < 3; ++i) {
    // The name argument is left empty and replaced below with Options1Chk to Options3Chk.
    m_options[i] = Check(page, "", WizardOptionCaption(m_kind, i), m_answers.Options[i]);
    m_options[i]->setObjectName(QStringLiteral("Options%1Chk").arg(i + 1));
    // A toggle can change the deletion warning, so the warning is recomputed at once.
    connect(m_options[i], &QCheckBox::toggled, this, &TWizardDlg::UpdateWarnings);
    layout->addWidget(m_options[i]);
  }
  // Stays empty until UpdateWarnings fills it and is shown only when a warning exists; the end
  // page carries the same text.
  m_optionsWarning = WizardParagraph(page, QString());
  m_optionsWarning->setObjectName(QStringLiteral("OptionsWarningLbl"));
  m_optionsWarning->setStyleSheet(QStringLiteral("color: #b00000"));
  layout->addSpacing(8);
  layout->addWidget(m_optionsWarning);
  layout->addStretch();
  return page;
}

QWidget *TWizardDlg::BuildSave() {
  QVBoxLayout *layout = nullptr;
  QWidget *page = NewPage(QStringLiteral("Where shall the profile be saved? Everything you chose is kept in this "
                                         "file."),
                          &layout);
  m_save = Edit(page, "SaveEdt", m_answers.SavePath);
  auto *browse = WizardButton(page, "SaveBrowseBtn", QStringLiteral("B&rowse ..."));
  // Opens a file dialog rather than a folder dialog, because this field holds the profile's file
  // path.
  connect(browse, &QPushButton::clicked, this, &TWizardDlg::BrowseSave);
  auto *row = new QHBoxLayout;
  row->addWidget(m_save, 1);
  row->addWidget(browse);
  layout->addLayout(row);
  layout->addStretch();
  return page;
}

QWidget *TWizardDlg::BuildAccess() {
  QVBoxLayout *layout = nullptr;
  QWidget *page = NewPage(QStringLiteral("How would you like to start the profile later?"), &layout);
  m_access1 = Check(page, "Access1Chk", QStringLiteral("Put into the Top 12"), m_answers.TopTwelve);
  m_access2 = Check(page, "Access2Chk", QStringLiteral("Create a shortcut on the desktop"), m_answers.Shortcut);
  layout->addWidget(m_access1);
  layout->addWidget(m_access2);
  layout->addStretch();
  return page;
}

QWidget *TWizardDlg::BuildDone() {
  QVBoxLayout *layout = nullptr;
  QWidget *page = NewPage(QStringLiteral("Your profile is complete. Pelmar can do much more than this wizard asked "
                                         "about; read about:"),
                          &layout);
  layout->addWidget(HelpLinks(page, {{QStringLiteral("Automation"), QStringLiteral("Running profiles automatically")},
                                     {QStringLiteral("Orphans"), QStringLiteral("Files that exist on one side only")},
                                     {QStringLiteral("Preview"), QStringLiteral("The preview before copying")},
                                     {QStringLiteral("Log"), QStringLiteral("The log of every run")}}));
  layout->addStretch();
  return page;
}

QWidget *TWizardDlg::BuildEnd() {
  QVBoxLayout *layout = nullptr;
  QWidget *page = NewPage(QStringLiteral("Press \"Finish\" to save the profile."), &layout);
  m_end1 = Check(page, "End1Chk", QStringLiteral("View this profile now"), m_answers.View);
  m_end2 = Check(page, "End2Chk", QStringLiteral("Run this profile now"), m_answers.Run);
  layout->addWidget(m_end1);
  layout->addWidget(m_end2);
  m_endWarning = WizardParagraph(page, QString());
  m_endWarning->setObjectName(QStringLiteral("EndWarningLbl"));
  m_endWarning->setStyleSheet(QStringLiteral("color: #b00000"));
  layout->addSpacing(8);
  layout->addWidget(m_endWarning);
  layout->addStretch();
  return page;
}

// Reads every field back into an answers record; the widgets are the live state, and m_answers is
// refreshed only by Finish. All pages must exist before this is called.
cWizardAnswers TWizardDlg::Answers() const {
  cWizardAnswers a;
  a.Path = m_path->text();
  a.IncludeSubdirectories = m_pathChk->isChecked();
  a.AllFiles = m_files1->isChecked();
  for (int row = 0; row < m_files->count(); ++row) a.Files << m_files->item(row)->text();
  a.Destination = m_destination->text();
  for (int i = 0; i < 3; ++i) a.Options[i] = m_options[i]->isChecked();
  a.SavePath = m_save->text();
  a.TopTwelve = m_access1->isChecked();
  a.Shortcut = m_access2->isChecked();
  a.View = m_end1->isChecked();
  a.Run = m_end2->isChecked();
  return a;
}

void TWizardDlg::ShowStep() {
  // m_steps owns the page number; the stack, title, lights and buttons only follow it.
  const int page = m_steps.Page();
  m_pages->setCurrentIndex(page);
  m_title->setText(WizardPageCaption(page));
  // Each light is lit or not as m_steps decides for its page.
  for (int i = 0; i < kWizardPageCount; ++i) SetLight(m_lights[i], m_steps.LightOn(i));
  m_back->setEnabled(m_steps.BackEnabled());
  m_next->setVisible(m_steps.NextVisible());
  m_finish->setVisible(m_steps.FinishVisible());
  (m_steps.FinishVisible() ? m_finish : m_next)->setDefault(true);
  // Recomputed on every step, because the warning depends on all answers and not just the current
  // page.
  UpdateWarnings();
}

void TWizardDlg::UpdateFileButtons() {
  // With "All files" chosen, the typed field, the list and both buttons are all disabled.
  const bool onlyThese = m_files2->isChecked();
  m_typed->setEnabled(onlyThese);
  m_files->setEnabled(onlyThese);
  // Add needs text other than blanks; Remove needs at least one selected entry.
  m_add->setEnabled(onlyThese && !m_typed->text().trimmed().isEmpty());
  m_remove->setEnabled(onlyThese && !m_files->selectedItems().isEmpty());
}

QString TWizardDlg::DeletionWarning() const {
  // Works on a copy, so the preview never changes the real parameters; the drive callback returns
  // just the separator, so no mount table is read.
  cParameters preview = m_p;
  BuildWizardProfile(preview, m_kind, Answers(), [](const QString &) { return QString(kDirSep); });
  // Empty when the previewed profile raises no deletion warning; the labels are then hidden.
  return BothSidesDeletionWarning(preview);
}

void TWizardDlg::UpdateWarnings() {
  // Skipped until the options and end pages exist, since DeletionWarning reads every field through
  // Answers().
  if (!m_optionsWarning || !m_endWarning || !m_end2) return;
  // The options page and the end page show the same text.
  const QString warning = DeletionWarning();
  m_optionsWarning->setText(warning);
  m_endWarning->setText(warning);
  m_optionsWarning->setVisible(!warning.isEmpty());
  m_endWarning->setVisible(!warning.isEmpty());
}

void TWizardDlg::GoNext() {
  const int page = m_steps.Page();
  // Checks the page being left against the current answers, expanding variables and testing paths
  // on disk through the two callbacks.
  const cLeaveCheck check =
      CheckLeavingPage(page, Answers(), [this](const QString &text) { return Expand(text); },
                       [](const QString &path) { return QFileInfo::exists(path); });
  // The field to focus: the source or destination field on their pages, the save path on any other
  // page.
  QLineEdit *field = page == kPageSource ? m_path : page == kPageDestination ? m_destination : m_save;
  // Only the source and destination fields take back the checked form of the path.
  if (page == kPageSource || page == kPageDestination) field->setText(check.Field);
  // A bad path keeps the page, focuses the field and reports the expanded text.
  if (check.Verdict == eLeaveVerdict::BadPath) {
    field->setFocus();
    ShowReport(ReportContextFor(m_ui, m_p), eReportKey::BADPATH, check.Expanded);
    return;
  }
  // An existing file asks FILEEXISTS; answering No stays on the page, and any other answer
  // continues.
  if (check.Verdict == eLeaveVerdict::AskOverwrite &&
      ShowReport(ReportContextFor(m_ui, m_p), eReportKey::FILEEXISTS, check.Expanded) == kAnswerNo) {
    field->setFocus();
    return;
  }
  // Reached only when the page may be left.
  m_steps.Next();
  ShowStep();
}

void TWizardDlg::GoBack() {
  m_steps.Back();
  ShowStep();
}

void TWizardDlg::Finish() {
  // The final answers are kept in m_answers and then written into the shared parameters; here the
  // drive callback is DriveOf, unlike the preview.
  m_answers = Answers();
  BuildWizardProfile(m_p, m_kind, m_answers, DriveOf);
  cWizardFinishHooks hooks;
  // The save hook writes the parameters to the path; on failure it reports the error and returns
  // false.
  hooks.Save = [this](const QString &path) {
    cError failure;
    if (WriteFile(m_p, path, &failure)) return true;
    ReportFileFailure(m_ui, QStringLiteral("Error writing"), path, failure);
    return false;
  };
  // Used when the Top 12 has no free slot.
  hooks.ReportTopTwelveFull = [this] { ShowReport(ReportContextFor(m_ui, m_p), eReportKey::TOPTWELVEFULL); };
  hooks.CreateShortcut = CreateShortcut;
  // FinishWizard saves the profile and adds it to the Top 12 or the desktop as the answers ask,
  // calling the hooks above.
  m_outcome = FinishWizard(m_p, m_answers, [this](const QString &text) { return Expand(text); }, hooks);
  // The message appears only when a shortcut was asked for and its creation returned an error.
  if (m_outcome.ShortcutAsked && m_outcome.Shortcut)
    MessageDialog(m_ui, kApplicationCaption,
                  QStringLiteral("The shortcut on the desktop could not be created:\r\r%1")
                      .arg(FailureText(m_outcome.Shortcut)),
                  eDialogKind::Error, kBtnOk);
  // m_answer records Yes when "Run this profile now" was ticked, otherwise No.
  m_answer = m_answers.Run ? kAnswerYes : kAnswerNo;
  accept();
}

void TWizardDlg::Browse(QLineEdit *field, const QString &title) {
  // The chooser starts at the field's expanded text; a cancelled choice returns empty and leaves
  // the field as it was.
  const QString start = Expand(field->text());
  const QString folder = ChooseFolder ? ChooseFolder(title, start)
                                      : QFileDialog::getExistingDirectory(this, title, start);
  if (!folder.isEmpty()) field->setText(WithTrailingSeparator(folder));
}

void TWizardDlg::ShowContents(QLineEdit *field) {
  // A trailing separator is added before expansion, so the text is checked in folder form.
  const QString folder = Expand(WithTrailingSeparator(field->text()));
  // Only an absolute folder reaches the opener: a text like "--help" would be read as its option,
  // a relative name against the program's working folder.
  if (!IsWellFormedDirectoryPath(folder)) {
    ShowReport(ReportContextFor(m_ui, m_p), eReportKey::BADPATH, folder);
    return;
  }
  const cProgramCall call = ShowContentsCall(folder);
  // While RunProgram is unset, nothing is opened.
  if (RunProgram) RunProgram(call.program, call.arguments);
}

void TWizardDlg::BrowseSave() {
  const QString current = Expand(m_save->text());
  // Starts at the current text only when it expands to an absolute file path; otherwise it starts
  // at the documents folder.
  const QString start = IsWellFormedAbsoluteFilePath(current)
                            ? current
                            : Expand(QStringLiteral("%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%"));
  QString path;
  if (ChooseSaveFile) {
    path = ChooseSaveFile(start);
  } else {
    // The filter offers profile files (*.pel) first and all files second.
    QFileDialog dialog(this, QStringLiteral("Save File"), start, QStringLiteral("Profiles (*.pel);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets .pel: "Weekly" becomes "Weekly.pel".
    dialog.setDefaultSuffix(QStringLiteral("pel"));
    // The wizard asks FILEEXISTS itself when the page is left.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog or an empty selection leaves path empty, so the field stays unchanged.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
  }
  if (!path.isEmpty()) m_save->setText(path);
}

}  // namespace pelmar
