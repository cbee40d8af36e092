// TOptionsDlg ("Options"): every profile setting that is not a source, destination, log or
// preview setting, in four sections (general with twelve tabs, and the options of the three
// destination types). It edits a copy of the settings; OK applies the write-back rules
// (optionsrules.h) and copies the result into the profile, marking it modified when anything
// differs; Cancel leaves the profile as it was. "Read" shows the user's defaults of the options
// file in place of the dialog's values, "Write" saves the dialog's values as those defaults
// without touching the profile.
//
// Use (main window): TOptionsDlg dlg(p, page, this); set the callbacks; dlg.exec();
// `page` is OptionsPage or a requested page (-1: OptionsPage).
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "settings/parameters.h"
#include "ui/options/optionsrules.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace pelmar {

class cKeyTestFile;
class cRunUi;
class cSettingBinder;
class cRunningApplications;
class cTempDirs;
class cMountTable;
class cProcessStarter;
class TCommandEditor;

class TOptionsDlg : public QDialog {
  Q_OBJECT

 public:
  TOptionsDlg(cParameters &parameters, int page = -1, QWidget *parent = nullptr);
  ~TOptionsDlg() override;

  // ----- services; tests replace them -----
  // A question with Yes and No; true for Yes.
  std::function<bool(const QString &text)> AskYesNo;
  // An information message.
  std::function<void(const QString &text)> ShowMessage;
  // The manual at a help topic.
  std::function<void(const QString &topic)> ShowHelp;
  // The buttons that lead to other dialogs; a button without its callback is disabled.
  std::function<void()> OpenPreview, OpenLog, OpenScheduler, OpenShortcut;
  // Plays a sound file (expanded); empty: "Play" is disabled.
  std::function<void(const QString &file)> PlaySound;
  // Starts programs and opens files; may be null (the buttons then do nothing).
  cProcessStarter *Processes = nullptr;
  // The running applications for "Select from running applications ..."; may be null.
  cRunningApplications *Applications = nullptr;
  // The mounted drives, for the drive types of "Verify path" and for "Read ..." of the
  // alternative label; may be null (then the system's mount table is read).
  const cMountTable *Mounts = nullptr;
  // Shows a report of the report table (GOODPATH, BADPATH) with the path; by default a message
  // with the report's text.
  std::function<void(const QString &key, const QString &path)> ReportPath;
  // Picks a drive among the mount points ("Please select a drive:"); empty: cancelled.
  std::function<QString(const QStringList &drives)> ChooseDrive;
  // Whether Caps Lock is on (default: the keyboard's LED).
  std::function<bool()> CapsLock;
  // "Decrypt test file (F3)": the run services it decrypts with (the failure messages of a
  // retrieval, the private temporary directory). Without them the button stays disabled.
  void SetRunServices(cRunUi &ui, cTempDirs *tempDirs);
  // Makes the test file decrypter for the dialog's copy of the settings; by default one of the
  // run services above. Tests give their own.
  std::function<std::unique_ptr<cKeyTestFile>(cParameters &edited)> MakeKeyTestFile;
  // Opens a decrypted plain copy (default: the desktop's handler through Processes).
  std::function<void(const QString &path)> OpenPlainCopy;

  // ----- for tests and the screenshot tour -----
  cParameters &Edited() { return *m_e; }
  cSettingBinder &Binder() { return *m_binder; }
  cOptionsPlace Place() const;
  void ShowPlace(cOptionsPlace place);
  QTabWidget *GeneralTabs() const { return m_tabs; }
  QTabWidget *DirectoryTabs() const { return m_dirTabs; }
  QPushButton *OkBtn() const;
  QPushButton *ReadBtn() const { return m_readBtn; }
  QPushButton *WriteBtn() const { return m_writeBtn; }
  QPushButton *BackToFtpBtn() const { return m_backToFtpBtn; }
  QPushButton *LoginsBtn() const { return m_loginsBtn; }
  QCheckBox *MidnightChk() const { return m_midnightChk; }
  QCheckBox *ShowKeyChk() const { return m_showKeyChk; }
  QCheckBox *RememberShowChk() const { return m_rememberChk; }
  QCheckBox *LockHashChk() const { return m_lockHashChk; }
  QLabel *HashLbl() const { return m_hashLbl; }
  QPushButton *DecryptTestFileBtn() const { return m_decryptBtn; }
  // The "Caps Lock is on." labels beside the key and password fields.
  const QList<QLabel *> &CapsLockLabels() const { return m_capsLockLbls; }
  void DecryptTestFile();
  QButtonGroup *TouchGroup() const { return m_touch; }
  TCommandEditor *Commands(bool after) const { return after ? m_after : m_before; }
  // A control by its object name (a setting's name for bound controls).
  template <typename T>
  T *Control(const QString &name) const {
    return findChild<T *>(name);
  }
  // The extras of the dialog as OK would take them.
  cOptionsExtras Extras() const;

  // "Read" and "Write".
  void ReadDefaults();
  bool WriteDefaults();

 public Q_SLOTS:
  void accept() override;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // Pages (optionsdlg_pages.cpp).
  QWidget *ScopePage();
  QWidget *DirectoriesPage();
  QWidget *AgeSizePage();
  QWidget *OrphansPage();
  QWidget *SortingPage();
  QWidget *ChecksPage();
  QWidget *ProblemsPage();
  QWidget *EventsPage();
  QWidget *AutomationPage();
  QWidget *LoginsPage();
  QWidget *BeforeAfterPage();
  QWidget *MiscPage();
  QWidget *DirectorySection();
  QWidget *ZipSection();
  QWidget *FtpSection();
  QHBoxLayout *FileFieldButtons(QWidget *box);
  QWidget *KeyPage();
  QWidget *FileRow(const char *setting, QWidget *parent);
  QPushButton *LinkButton(const QString &caption, const std::function<void()> &callback, QWidget *parent);

  void BuildFrame();
  void UpdateRules();
  void LoadExtras();
  void SetSection(int section);
  void ChooseFile(QLineEdit *field);
  void PlayFile(QLineEdit *field);
  void SelectApplication();
  void ShowSpanDialog();
  void ReadKeyFileNow();
  void VerifyZipTempPath();
  void ReadAlternativeLabel();
  QList<struct cMount> CurrentMounts() const;
  // Puts a "Caps Lock is on." label after `field` into `row` and watches the field's keys.
  void AddCapsLockLabel(QLineEdit *field, QHBoxLayout *row);
  void UpdateCapsLock();
  QString Expand(const QString &text) const;

  cParameters &m_p;
  std::unique_ptr<cParameters> m_e;
  std::unique_ptr<cSettingBinder> m_binder;
  int m_section = 0;

  QListWidget *m_sections = nullptr;
  QLabel *m_heading = nullptr;
  QStackedWidget *m_stack = nullptr;
  QTabWidget *m_tabs = nullptr;
  QTabWidget *m_dirTabs = nullptr;
  QDialogButtonBox *m_buttons = nullptr;
  QPushButton *m_readBtn = nullptr;
  QPushButton *m_writeBtn = nullptr;
  QPushButton *m_backToFtpBtn = nullptr;
  QPushButton *m_loginsBtn = nullptr;
  QButtonGroup *m_touch = nullptr;
  QCheckBox *m_midnightChk = nullptr;
  QCheckBox *m_showKeyChk = nullptr;
  QCheckBox *m_rememberChk = nullptr;
  QCheckBox *m_lockHashChk = nullptr;
  QLabel *m_bitsLbl = nullptr;
  QLabel *m_hashLbl = nullptr;
  QPushButton *m_decryptBtn = nullptr;
  QList<QLabel *> m_capsLockLbls;
  std::unique_ptr<cKeyTestFile> m_testFile;  // made at the first decryption, for the copy's settings
  QLabel *m_ageDaysHint = nullptr;
  QLabel *m_ageDaysUnit = nullptr;
  QLabel *m_retryUnit = nullptr;
  QLabel *m_timeDiffUnit = nullptr;
  QLabel *m_copyBufferLbl = nullptr;
  QAbstractButton *m_ageButtons[4] = {};
  QLineEdit *m_lastFileField = nullptr;  // the sound or message field that last had the focus
  TCommandEditor *m_before = nullptr;
  TCommandEditor *m_after = nullptr;
  // Controls whose enabling follows a rule, by the rule's name (OptionControlEnabled).
  QList<QPair<QString, QWidget *>> m_ruled;
};

}  // namespace pelmar
