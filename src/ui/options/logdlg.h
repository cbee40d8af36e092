// TLogDlg ("Log"): the log settings of the profile (cLogParameters): whether and where the log
// is written, its details, and where it is sent after a run, with the viewer, e-mail and
// printer dialogs. It edits a copy (the three dialogs it opens edit that copy too); OK writes
// every log setting back, clears CurrentLogFile and marks the profile modified when any differs;
// Cancel changes nothing. Rules: settingsdialogrules.h.
//
// TLogViewerDlg ("Log: Viewer"): the program that shows the log.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pelmar {

class cParameters;
class cProcessStarter;
class cSettingBinder;

class TLogViewerDlg : public QDialog {
  Q_OBJECT

 public:
  // Edits the log settings of `edited` (the log dialog's copy); Cancel puts them back.
  explicit TLogViewerDlg(cParameters &edited, QWidget *parent = nullptr);
  ~TLogViewerDlg() override;

  cSettingBinder &Binder() { return *m_binder; }
  QButtonGroup *Kinds() const { return m_kinds; }
  std::function<void(const QString &program)> TestProgram;

 public Q_SLOTS:
  void reject() override;

 private:
  void UpdateEnabled();

  cParameters &m_e;
  std::unique_ptr<cParameters> m_before;
  std::unique_ptr<cSettingBinder> m_binder;
  QButtonGroup *m_kinds = nullptr;
  QLineEdit *m_program = nullptr;
  QLineEdit *m_switches = nullptr;
  QPushButton *m_browse = nullptr;
  QPushButton *m_test = nullptr;
};

class TLogDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TLogDlg(cParameters &parameters, QWidget *parent = nullptr);
  ~TLogDlg() override;

  cParameters &Edited() { return *m_e; }
  cSettingBinder &Binder() { return *m_binder; }
  QLineEdit *NameEdt() const { return m_name; }
  QComboBox *LimitUnitBox() const { return m_limitUnit; }
  QPushButton *OkBtn() const { return m_ok; }

  std::function<void(const QString &topic)> ShowHelp;
  // Opens the log file (the test button); may be null.
  cProcessStarter *Processes = nullptr;
  // Set before showing when the dialog is opened for the tip about variables: 500 ms after it
  // is shown, the name field gets the focus, its text is selected and its insert menu opens at
  // the field's centre, with the mouse pointer 5 pixels right of and below that point.
  bool ShowInsertMenuTip = false;

 public Q_SLOTS:
  void accept() override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void OpenInsertMenu();
  void UpdateRules();
  void OpenViewerDialog();

  cParameters &m_p;
  std::unique_ptr<cParameters> m_e;
  std::unique_ptr<cSettingBinder> m_binder;
  QLineEdit *m_name = nullptr;
  QComboBox *m_limitUnit = nullptr;
  QPushButton *m_ok = nullptr;
  QList<QPair<QString, QWidget *>> m_ruled;
};

}  // namespace pelmar
