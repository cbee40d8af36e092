// TShortcutDlg ("Create Shortcut"): creates a per-user launcher (a desktop entry) that starts
// the program with the open file and the chosen switches, on the desktop, among the start-up
// programs or in a chosen folder (rules: shortcutrules.h). An existing launcher of the same
// name is replaced only when the user says so.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/topconfig/shortcutrules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pelmar {

class cEnvironment;
class cParameters;
class cProcessStarter;
class cRunUi;

class TShortcutDlg : public QDialog {
  Q_OBJECT

 public:
  // `programPath`: the program the launcher starts.
  TShortcutDlg(const cParameters &p, const cEnvironment &env, cRunUi &ui, const QString &programPath,
               QWidget *parent = nullptr);

  cShortcutChoices Choices() const;
  // The launcher written by OK (empty before).
  const QString &CreatedFile() const { return m_created; }

  // Services; tests replace them.
  std::function<void(const QString &topic)> ShowHelp;
  std::function<void(int page)> OpenOptionsAt;  // "Automation ..."; unset: the button is disabled
  std::function<QString(const QString &start)> ChooseFolder;
  cProcessStarter *Processes = nullptr;

  void BrowseClick();

 public Q_SLOTS:
  void accept() override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void UpdateRules();
  void TestLauncher(const QString &path);

  const cParameters &m_p;
  const cEnvironment &m_env;
  cRunUi &m_ui;
  QString m_program;
  QString m_created;
  QButtonGroup *m_place = nullptr;
  QLineEdit *m_folder = nullptr;
  QComboBox *m_ini = nullptr;
  QCheckBox *m_override = nullptr;
  QComboBox *m_touch = nullptr;
  QCheckBox *m_noTip = nullptr;
  QCheckBox *m_mute = nullptr;
};

}  // namespace pelmar
