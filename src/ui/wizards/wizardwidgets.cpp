/*
 * Creates the labels and buttons the wizard windows are built from. Each widget is made with
 * `parent` as its Qt parent, which deletes it along with itself, and is returned for the caller to
 * lay out.
 */
#include "ui/wizards/wizardwidgets.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace pelmar {

QPushButton *WizardButton(QWidget *parent, const QString &name, const QString &caption) {
  auto *button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // Return does not press this button, so it cannot trigger while the user types in a field.
  button->setAutoDefault(false);
  return button;
}

QLabel *WizardParagraph(QWidget *parent, const QString &text) {
  auto *label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

QLabel *WizardTitle(QWidget *parent) {
  auto *title = new QLabel(parent);
  title->setObjectName(QStringLiteral("TitleLbl"));
  QFont big = title->font();
  big.setBold(true);
  // The title is 1.4 times the inherited size: a 10-point font gives a 14-point title.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  title->setFont(big);
  return title;
}

}  // namespace pelmar
