// TWizardProfileDlg: the profile wizard. Its pages explain the ways of opening and running
// profiles (profilewizardrules.h); each page's button pops up, at the button, a menu of copies
// of the matching main-window commands, so the user can act on the spot. While it is open,
// F1 to F12 open the profile of the matching Top 12 slot without running it. It changes no
// settings itself.
#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace pelmar {

class TWizardProfileDlg : public QDialog {
  Q_OBJECT
 public:
  TWizardProfileDlg(QWidget *parent = nullptr);

  // The main window's command of an object name ("NewItm"), or null.
  std::function<QAction *(const QString &)> CommandOf;
  // Opens the options dialog at a page (8 automation, 11 miscellaneous).
  std::function<void(int)> OpenOptionsAt;
  // Opens the profile of a Top 12 slot (1 to 12) without running it; called only for slots in use.
  std::function<void(int)> OpenTopSlot;
  // Whether a Top 12 slot (1 to 12) is in use.
  std::function<bool(int)> TopSlotUsed;
  std::function<void(const QString &)> ShowHelp;

  int Page() const;
  void GoNext();
  void GoBack();
  // The menu a page's button pops up, freshly built from the main window's commands: copies
  // with the commands' captions and enabled states, hidden commands left out.
  QMenu *CommandMenu(int page);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void ShowStep();

  QLabel *m_title = nullptr;
  QStackedWidget *m_pages = nullptr;
  QPushButton *m_back = nullptr, *m_next = nullptr;
  QMenu *m_menu = nullptr;
};

}  // namespace pelmar
