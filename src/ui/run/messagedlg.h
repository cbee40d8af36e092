// TMessageDlg: the generic modal message dialog of every report and question. Its buttons stand
// in the fixed order of eButton, left to right; the default button and the button that Escape
// and the close box stand for follow the request (see showreport.h). Ctrl+C beeps and copies
// the dialog as text. Help (and F1) open the manual at the request's keyword and keep the
// dialog open.
#pragma once

#include <QDialog>
#include <QMap>
#include <functional>

#include "engine/run/runui.h"

class QPushButton;

namespace pelmar {

class TMessageDlg : public QDialog {
  Q_OBJECT
 public:
  // `showManual` is called with the help keyword when Help is pressed (may be empty).
  TMessageDlg(const cDialogRequest &request, std::function<void(const QString &)> showManual,
              QWidget *parent = nullptr);

  // The answer of the button that closed the dialog (Escape: the Escape answer).
  int Answer() const { return m_answer; }
  // The buttons in the order shown.
  QList<QPushButton *> Buttons() const;
  QPushButton *Button(eButton button) const { return m_buttons.value(button); }

  // Shows the dialog modally and returns its answer.
  static int Ask(const cDialogRequest &request, std::function<void(const QString &)> showManual,
                 QWidget *parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void reject() override;

 private:
  void Press(eButton button);

  cDialogRequest m_request;
  std::function<void(const QString &)> m_showManual;
  QMap<unsigned, QPushButton *> m_buttons;
  QList<QPushButton *> m_order;
  int m_answer = kAnswerNone;
};

// The answer of a button in the dialog: the reports' answers, and for the buttons the reports
// do not use (Abort, Ignore, All, No to all, Yes to all) a stable number of their own.
int DialogButtonAnswer(eButton button);

}  // namespace pelmar
