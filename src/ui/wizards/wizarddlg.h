// TWizardBackupDlg and TWizardSynchronizationDlg: the two wizards that build a complete new
// profile from a few answers, nine pages with their step lights. Their rules are in
// wizardrules.h (pages, checks, the profile) and wizardfinish.h (saving, Top 12, launcher);
// this window only shows them.
//
// On Finish the profile is built into the settings object given, saved, and the Fast Access
// page's wishes are carried out; the caller then refreshes its displays, views the profile when
// ViewWanted() and runs it when Answer() is kAnswerYes. Cancel (and Esc) change nothing.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "engine/run/runui.h"
#include "platform/result.h"
#include "ui/wizards/wizardfinish.h"
#include "ui/wizards/wizardrules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

namespace pelmar {

class cParameters;
class cRunUi;

class TWizardDlg : public QDialog {
  Q_OBJECT
 public:
  TWizardDlg(eWizardKind kind, cParameters &parameters, cRunUi &ui, QWidget *parent = nullptr);

  // Services; tests replace them. Empty results mean "cancelled".
  // The folder browser (title, start folder) -> the chosen folder.
  std::function<QString(const QString &, const QString &)> ChooseFolder;
  // The save dialog (start path) -> the chosen file; it does not ask before overwriting.
  std::function<QString(const QString &)> ChooseSaveFile;
  // Starts a program without waiting ("&Show contents").
  std::function<void(const QString &, const QStringList &)> RunProgram;
  // The CD and DVD wizard; the drive it hands back, or empty.
  std::function<QString()> OpenCdWizard;
  std::function<void(const QString &)> ShowHelp;
  // Creates the desktop launcher for a saved profile.
  std::function<cError(const QString &)> CreateShortcut;
  // The drive (mount point) of a path; default: the system's mount table.
  cDriveOf DriveOf;

  eWizardKind Kind() const { return m_kind; }
  int Page() const { return m_steps.Page(); }
  const cWizardSteps &Steps() const { return m_steps; }
  cWizardAnswers Answers() const;
  // kAnswerYes (run now), kAnswerNo (finished) or kAnswerCancel.
  int Answer() const { return m_answer; }
  bool ViewWanted() const { return m_answer != kAnswerCancel && m_answers.View; }
  const cWizardFinishOutcome &Outcome() const { return m_outcome; }

  // "&Next >", "<   &Back" and "&Finish" as the buttons do them.
  void GoNext();
  void GoBack();
  void Finish();

  // The warning shown on the Options and End pages; empty when there is none.
  QString DeletionWarning() const;

 private:
  QWidget *BuildWelcome();
  QWidget *BuildSource();
  QWidget *BuildFiles();
  QWidget *BuildDestination();
  QWidget *BuildOptions();
  QWidget *BuildSave();
  QWidget *BuildAccess();
  QWidget *BuildDone();
  QWidget *BuildEnd();
  QWidget *NewPage(const QString &text, QVBoxLayout **layout);
  QLabel *HelpLinks(QWidget *parent, const QList<QPair<QString, QString>> &topics);
  void ShowStep();
  void UpdateFileButtons();
  void UpdateWarnings();
  void Browse(QLineEdit *field, const QString &title);
  void ShowContents(QLineEdit *field);
  void BrowseSave();
  QString Expand(const QString &text) const;

  eWizardKind m_kind;
  cParameters &m_p;
  cRunUi &m_ui;
  cWizardSteps m_steps;
  cWizardAnswers m_answers;
  cWizardFinishOutcome m_outcome;
  int m_answer = kAnswerCancel;

  QLabel *m_title = nullptr;
  std::array<QLabel *, kWizardPageCount> m_lights{};
  QStackedWidget *m_pages = nullptr;
  QPushButton *m_back = nullptr, *m_next = nullptr, *m_finish = nullptr, *m_cancel = nullptr;
  QLineEdit *m_path = nullptr, *m_destination = nullptr, *m_save = nullptr, *m_typed = nullptr;
  QCheckBox *m_pathChk = nullptr;
  QRadioButton *m_files1 = nullptr, *m_files2 = nullptr;
  QListWidget *m_files = nullptr;
  QPushButton *m_add = nullptr, *m_remove = nullptr;
  std::array<QCheckBox *, 3> m_options{};
  QCheckBox *m_access1 = nullptr, *m_access2 = nullptr, *m_end1 = nullptr, *m_end2 = nullptr;
  QLabel *m_optionsWarning = nullptr, *m_endWarning = nullptr;
};

class TWizardBackupDlg : public TWizardDlg {
  Q_OBJECT
 public:
  TWizardBackupDlg(cParameters &parameters, cRunUi &ui, QWidget *parent = nullptr)
      : TWizardDlg(eWizardKind::Backup, parameters, ui, parent) {}
};

class TWizardSynchronizationDlg : public TWizardDlg {
  Q_OBJECT
 public:
  TWizardSynchronizationDlg(cParameters &parameters, cRunUi &ui, QWidget *parent = nullptr)
      : TWizardDlg(eWizardKind::Synchronization, parameters, ui, parent) {}
};

}  // namespace pelmar
