// The widgets every wizard window is built of: its page title, its paragraphs of text and its
// buttons.
#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace pelmar {

// A button named `name` that Return does not press (the wizards move on with Next).
QPushButton *WizardButton(QWidget *parent, const QString &name, const QString &caption);

// A word-wrapped label holding `text`.
QLabel *WizardParagraph(QWidget *parent, const QString &text);

// The empty title above the pages (object name TitleLbl), bold and larger than the text.
QLabel *WizardTitle(QWidget *parent);

}  // namespace pelmar
