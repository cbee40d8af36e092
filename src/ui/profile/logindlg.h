// TPasswordDlg ("Login"): asks for the user name and password of a server before its
// directories are read. The server is shown; both fields come pre-filled and offer the insert
// menus. "Evaluate" beside the user name shows its expansion; beside the password it tells only
// whether the password is empty and how long its expansion is (rules: logindlgrules.h).
#pragma once

#include <QDialog>
#include <functional>

#include "ui/profile/logindlgrules.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelmar {

class TPasswordDlg : public QDialog {
  Q_OBJECT
 public:
  // `expand` expands the variables of a text.
  TPasswordDlg(const QString &remote, const QString &userName, const QString &password,
               std::function<QString(const QString &)> expand, QWidget *parent = nullptr);

  // The two values as OK hands them back: expanded.
  cLoginValues Values() const;
  QLineEdit *UserNameEdt() const { return m_user; }
  QLineEdit *PasswordEdt() const { return m_password; }
  QPushButton *EvaluateButton(int field) const { return field == 0 ? m_evaluateUser : m_evaluatePassword; }
  // Shows an evaluation message (title, body); tests replace it.
  std::function<void(const QString &)> ShowMessage;

 private:
  std::function<QString(const QString &)> m_expand;
  QLineEdit *m_user = nullptr;
  QLineEdit *m_password = nullptr;
  QPushButton *m_evaluateUser = nullptr;
  QPushButton *m_evaluatePassword = nullptr;
};

}  // namespace pelmar
