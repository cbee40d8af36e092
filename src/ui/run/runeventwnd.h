// TRunEventWnd: the non-modal window of a run event (run started, run finished) that shows the
// text of the profile's message file. "Close" and Esc close it, F1 opens the manual at "Events".
// A window that remembers its place stores its position and size in its record whenever it is
// hidden (closed, or released while shown).
#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace pelmar {

struct cWindowPos;

class TRunEventWnd : public QDialog {
  Q_OBJECT
 public:
  // `remembered` receives the place when hidden; null: the place is not remembered. It must
  // outlive the window. `showManual` is called with the help keyword on F1 (may be empty).
  TRunEventWnd(const QString &caption, const QString &text, cWindowPos *remembered,
               std::function<void(const QString &)> showManual, QWidget *parent);
  ~TRunEventWnd() override;

  QPlainTextEdit *TextPane() const { return m_text; }
  QPushButton *CloseBtn() const { return m_closeBtn; }

 protected:
  void hideEvent(QHideEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void RememberPlace();

  QPlainTextEdit *m_text = nullptr;
  QPushButton *m_closeBtn = nullptr;
  cWindowPos *m_remembered;
  std::function<void(const QString &)> m_showManual;
};

}  // namespace pelmar
