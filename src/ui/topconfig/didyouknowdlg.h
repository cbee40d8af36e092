// TDidYouKnowDlg ("Tip"): one tip at a time, stepping with wrap-around through all tips
// (tips.h). Opening shows the tip after "DidYouKnowIndex"; every step moves that index. On
// closing, the "Show tips on program start" box becomes "DidYouKnow" and the section
// "Program Options" is saved. "Take me there" closes the window and leaves the action to the
// main window (TakeMeThere()).
#pragma once

#include <QDialog>
#include <functional>

#include "platform/result.h"
#include "ui/topconfig/tips.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextBrowser;

namespace pelmar {

class cParameters;

class TDidYouKnowDlg : public QDialog {
  Q_OBJECT

 public:
  TDidYouKnowDlg(cParameters &p, const cTipContext &context, QWidget *parent = nullptr);

  int Tip() const;
  // True when the window was closed by "Take me there".
  bool TakeMeThere() const { return m_takeMeThere; }
  // The error of saving the program options on closing (none when they were written).
  const cError &SaveError() const { return m_saveError; }
  QPushButton *Button(const QString &name) const;
  QTextBrowser *TextView() const { return m_text; }

  std::function<void(const QString &topic)> ShowHelp;

  void NextTipClick();
  void PreviousTipClick();

 public Q_SLOTS:
  void done(int result) override;

 private:
  void ShowTip();

  cParameters &m_p;
  cTipContext m_context;
  bool m_takeMeThere = false;
  bool m_closed = false;
  cError m_saveError;
  QLabel *m_number = nullptr;
  QTextBrowser *m_text = nullptr;
  QCheckBox *m_showTips = nullptr;
};

}  // namespace pelmar
