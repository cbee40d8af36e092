// TZipPassword1Dlg: the modal dialog that asks for the password of a Zip archive whose new
// entries are to be encrypted when the profile gives none. It draws cZipPasswordDlgRules: the
// masked password field, OK only with a password, "Evaluate" only for a text with variables
// (it shows their expansion), the Caps Lock warning; F1 and Help open the manual.
//
// The password leaves the dialog once, through TakePassword, which overwrites the field; the
// destructor does the same for a password never taken.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelmar {

class TZipPassword1Dlg : public QDialog {
  Q_OBJECT
 public:
  // `expand` expands the variables of a text (Evaluate); `showManual` gets the help keyword
  // (both may be empty).
  TZipPassword1Dlg(const QString &profileFileName, std::function<QString(const QString &)> expand,
                   std::function<void(const QString &)> showManual, QWidget *parent = nullptr);
  ~TZipPassword1Dlg() override;

  // The Caps Lock test and the window that shows an evaluation (tests replace them).
  std::function<bool()> CapsLock;
  // Shows the evaluation message, which gives the password's length, never its text.
  std::function<void(const QString &message)> ShowEvaluation;

  // The typed password (variables not expanded); the field is overwritten afterwards.
  QString TakePassword();

  QLineEdit *PasswordEdt() const { return m_passwordEdt; }
  QPushButton *EvaluateBtn() const { return m_evaluateBtn; }
  QPushButton *OkBtn() const { return m_okBtn; }
  QLabel *CapsLockLbl() const { return m_capsLockLbl; }

  void accept() override;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void PasswordChanged();
  void UpdateCapsLock();
  void OverwriteField();

  std::function<QString(const QString &)> m_expand;
  std::function<void(const QString &)> m_showManual;
  QLineEdit *m_passwordEdt = nullptr;
  QPushButton *m_evaluateBtn = nullptr;
  QPushButton *m_okBtn = nullptr;
  QLabel *m_capsLockLbl = nullptr;
};

}  // namespace pelmar
