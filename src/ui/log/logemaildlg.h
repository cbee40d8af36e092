// TLogEmailDlg ("Log: E-Mail"): the e-mail settings of the log. Every text field has an
// "Evaluate" button (enabled while the text holds a variable) and the insert menus on a right
// click. OK checks the expanded texts (UNICODEMAIL) and writes the values back into the
// settings, marking them as modified. Rules: logsettingsrules.h.
//
// Use (log settings dialog's "E-mail ..."): TLogEmailDlg dlg(parameters, parent); dlg.exec();
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace pelmar {

class cParameters;
struct cLogEmailForm;

class TLogEmailDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TLogEmailDlg(cParameters &parameters, QWidget *parent = nullptr);

  // The form as the fields hold it now.
  cLogEmailForm Form() const;
  // The line edit and the Evaluate button of a text field (by its index in TextFields()).
  QLineEdit *Field(int index) const { return m_fields.at(index); }
  QPushButton *EvaluateButton(int index) const { return m_evaluate.at(index); }
  QCheckBox *LoginChk() const { return m_login; }

  // The UNICODEMAIL question (returns the answer, Yes 6) and the evaluation message; tests
  // replace them.
  std::function<int()> AskUnicodeMail;
  // Shows the evaluation message (a password's gives only its length).
  std::function<void(const QString &message)> ShowEvaluation;
  // Checks the representability of the expanded texts (the locale's code set by default).
  std::function<bool(const QString &)> Representable;

 public Q_SLOTS:
  void accept() override;

 private:
  void UpdateEnabled();

  cParameters &m_p;
  std::vector<QLineEdit *> m_fields;
  std::vector<QPushButton *> m_evaluate;
  QCheckBox *m_login = nullptr;
  QCheckBox *m_tls = nullptr;
  QSpinBox *m_port = nullptr;
};

}  // namespace pelmar
