/*
 * Builds the profile wizard's window from the page list: one stacked page per entry, with its
 * text, an optional button that pops up a command menu, and a link into the manual. Back and Next
 * step through the stack, and ShowStep sets the title and button states from the current index,
 * which is the only page state kept. Menus are rebuilt on every click through the callbacks
 * CommandOf and OpenOptionsAt, so they match the main window's commands at that moment. Function
 * keys without modifiers are caught before the dialog's own key handling and passed to the Top 12
 * callbacks.
 */
#include "ui/wizards/profilewizarddlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"
#include "ui/wizards/profilewizardrules.h"
#include "ui/wizards/wizardwidgets.h"

namespace pelmar {

TWizardProfileDlg::TWizardProfileDlg(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("WizardProfileDlg"));
  setWindowTitle(QStringLiteral("Profile Wizard - ") + kApplicationCaption);
  m_title = WizardTitle(this);
  m_pages = new QStackedWidget(this);
  const auto &pages = ProfileWizardPages();
  for (int index = 0; index < int(pages.size()); ++index) {
    const cProfileWizardPage &info = pages[index];
    auto *page = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(WizardParagraph(page, info.Text));
    // A page with an empty Button, such as the welcome page, gets no command button.
    if (!info.Button.isEmpty()) {
      auto *button = WizardButton(page, QStringLiteral("Commands%1Btn").arg(index), info.Button + QStringLiteral(" ..."));
      // The menu is built when the button is clicked, not here, so captions and enabled states are
      // current; it opens just below the button's left edge.
      connect(button, &QPushButton::clicked, this, [this, index, button] {
        QMenu *menu = CommandMenu(index);
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
      });
      auto *row = new QHBoxLayout;
      row->addWidget(button);
      row->addStretch();
      layout->addSpacing(8);
      layout->addLayout(row);
    }
    auto *help = new QLabel(QStringLiteral("<a href=\"%1\">More about this in the manual</a>").arg(info.Help), page);
    help->setObjectName(QStringLiteral("Help%1Lbl").arg(index));
    // The link's href is the page's Help topic; nothing happens while ShowHelp is unset.
    connect(help, &QLabel::linkActivated, this, [this](const QString &keyword) {
      if (ShowHelp) ShowHelp(keyword);
    });
    layout->addStretch();
    layout->addWidget(help);
    m_pages->addWidget(page);
  }
  m_back = WizardButton(this, QStringLiteral("BackBtn"), QStringLiteral("<   &Back"));
  m_next = WizardButton(this, QStringLiteral("NextBtn"), QStringLiteral("&Next >"));
  auto *close = WizardButton(this, QStringLiteral("CloseBtn"), QStringLiteral("&Close"));
  connect(m_back, &QPushButton::clicked, this, &TWizardProfileDlg::GoBack);
  connect(m_next, &QPushButton::clicked, this, &TWizardProfileDlg::GoNext);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton *button : {m_back, m_next, close}) buttons->addWidget(button);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_title);
  layout->addWidget(m_pages, 1);
  layout->addLayout(buttons);
  resize(560, 360);
  // Sets the first page's title and disables Back; otherwise ShowStep runs only on navigation.
  ShowStep();
}

int TWizardProfileDlg::Page() const { return m_pages->currentIndex(); }

void TWizardProfileDlg::GoNext() {
  // Stays put on the last page, where ShowStep has already disabled Next; ShowStep runs either
  // way.
  if (Page() + 1 < m_pages->count()) m_pages->setCurrentIndex(Page() + 1);
  ShowStep();
}

void TWizardProfileDlg::GoBack() {
  if (Page() > 0) m_pages->setCurrentIndex(Page() - 1);
  ShowStep();
}

void TWizardProfileDlg::ShowStep() {
  // The stack was filled from this same vector in the same order, so Page() is always a valid
  // index into it.
  m_title->setText(ProfileWizardPages()[Page()].Caption);
  m_back->setEnabled(Page() > 0);
  m_next->setEnabled(Page() + 1 < m_pages->count());
}

QMenu *TWizardProfileDlg::CommandMenu(int page) {
  // The previous menu is deleted first, so only one menu exists at a time.
  delete m_menu;
  m_menu = new QMenu(this);
  m_menu->setObjectName(QStringLiteral("CommandsPop"));
  // A page outside the list yields an empty menu rather than an out-of-range read.
  if (page < 0 || page >= int(ProfileWizardPages().size())) return m_menu;
  for (const cProfileWizardCommand &command : ProfileWizardPages()[page].Commands) {
    // An entry without an action opens the options dialog at its page; it stays disabled while
    // OpenOptionsAt is unset.
    if (command.Action.isEmpty()) {
      QAction *copy = m_menu->addAction(command.Caption);
      const int options = command.OptionsPage;
      copy->setEnabled(bool(OpenOptionsAt));
      connect(copy, &QAction::triggered, this, [this, options] {
        if (OpenOptionsAt) OpenOptionsAt(options);
      });
      continue;
    }
    QAction *original = CommandOf ? CommandOf(command.Action) : nullptr;
    // Commands that are not found, hidden or without a caption are left out of the menu.
    if (!original || !original->isVisible() || original->text().isEmpty()) continue;
    QAction *copy = m_menu->addAction(original->icon(), original->text());
    copy->setObjectName(command.Action);
    copy->setEnabled(original->isEnabled());
    copy->setShortcut(original->shortcut());
    copy->setShortcutVisibleInContextMenu(true);
    // The copy starts the command itself, so every rule of the main window applies.
    connect(copy, &QAction::triggered, original, &QAction::trigger);
  }
  return m_menu;
}

void TWizardProfileDlg::keyPressEvent(QKeyEvent *event) {
  // Only unmodified F1 to F12 map to a slot: F5 gives slot 5, while Shift+F5 gives 0 and goes to
  // QDialog.
  const int slot = event->modifiers() == Qt::NoModifier ? TopSlotOfFunctionKey(event->key()) : 0;
  if (slot > 0) {
    if (TopSlotUsed && TopSlotUsed(slot) && OpenTopSlot) OpenTopSlot(slot);
    // The key is consumed even when the slot is empty, so it never reaches QDialog's handling.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace pelmar
