// TWizardCDDlg: the CD, DVD and Blu-ray wizard. It tests whether a mounted disc can be read,
// written and erased like a disk (cdwizardrules.h) and can hand the tested drive back as the
// destination drive. A test file it writes is never left behind: Cancel removes it too.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "ui/wizards/cdwizardrules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace pelmar {

class cMountTable;
class cParameters;
class cRunUi;

class TWizardCDDlg : public QDialog {
  Q_OBJECT
 public:
  // `mounts` null: the system's mount table.
  TWizardCDDlg(const cParameters &parameters, cRunUi &ui, QWidget *parent = nullptr,
               const cMountTable *mounts = nullptr);
  ~TWizardCDDlg() override;

  // The folder browser (title, start) -> the chosen folder; tests replace it.
  std::function<QString(const QString &, const QString &)> ChooseFolder;
  std::function<void(const QString &)> ShowHelp;

  int Page() const { return m_page; }
  QString TestedDrive() const { return m_drive; }
  bool SetAsDestination() const;
  // The drive to use as destination: set when the wizard was confirmed with the box ticked.
  QString ResultDrive() const;
  const std::array<cDiscTestStep, 3> &Tests() const { return m_tests; }

  void GoNext();
  void GoBack();
  void Finish();
  void reject() override;

 private:
  QWidget *MakePage(const QString &text, QLabel **result = nullptr);
  QWidget *BuildSelectDrive();
  QWidget *BuildResults();
  void ShowStep();
  void RunTestOf(int page);
  void ShowResults();

  const cParameters &m_p;
  cRunUi &m_ui;
  const cMountTable *m_mounts;
  int m_page = kCdWelcome;
  bool m_confirmed = false;
  QString m_drive;
  std::unique_ptr<cDiscTester> m_tester;
  std::array<cDiscTestStep, 3> m_tests;

  QLabel *m_title = nullptr;
  QStackedWidget *m_pages = nullptr;
  QComboBox *m_drives = nullptr;
  std::array<QLabel *, 3> m_testLbls{};
  std::array<QLabel *, 3> m_introLbls{};
  std::array<QLabel *, 3> m_verdictLbls{};
  QLabel *m_resultText = nullptr;
  QCheckBox *m_destination = nullptr;
  QPushButton *m_back = nullptr, *m_next = nullptr, *m_finish = nullptr;
};

}  // namespace pelmar
