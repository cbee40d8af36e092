/*
 * Shows the tip dialog. The current tip index lives in the caller's cParameters, not in the
 * dialog: the Previous and Next links rewrite it, and ShowTip redraws the number, the text and the
 * two button states from it. Every way of closing passes through done(), which stores the checkbox
 * and saves the program options once. "Take me there" accepts with a flag set, while
 * "Interesting!" rejects.
 */
#include "ui/topconfig/didyouknowdlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "settings/optionsfile.h"
#include "settings/parameters.h"

namespace pelmar {

TDidYouKnowDlg::TDidYouKnowDlg(cParameters &p, const cTipContext &context, QWidget *parent)
    : QDialog(parent), m_p(p), m_context(context) {
  setObjectName(QStringLiteral("DidYouKnowDlg"));
  setWindowTitle(QStringLiteral("Tip"));
  auto *layout = new QVBoxLayout(this);
  auto *title = new QLabel(QStringLiteral("Welcome to Pelmar 6!"), this);
  title->setObjectName(QStringLiteral("TitleLbl"));
  QFont big = title->font();
  // The title is 1.6 times the default size, for example 9 pt becomes 14.4 pt.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title->setFont(big);
  layout->addWidget(title);

  auto *headingRow = new QHBoxLayout;
  auto *heading = new QLabel(QStringLiteral("Did you know..."), this);
  QFont headingFont = heading->font();
  headingFont.setBold(true);
  headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
  heading->setFont(headingFont);
  headingRow->addWidget(heading);
  headingRow->addStretch();
  m_number = new QLabel(this);
  m_number->setObjectName(QStringLiteral("NumberLbl"));
  headingRow->addWidget(m_number);
  layout->addLayout(headingRow);

  m_text = new QTextBrowser(this);
  m_text->setObjectName(QStringLiteral("TipRtf"));
  m_text->setReadOnly(true);
  // Links inside a tip do not replace the tip text when clicked.
  m_text->setOpenLinks(false);
  m_text->setMinimumSize(460, 170);
  layout->addWidget(m_text);

  auto *links = new QHBoxLayout;
  const auto link = [this, links](const char *name, const QString &text) {
    // The caption is HTML-escaped so "<<" and ">>" show as text inside the anchor instead of being
    // read as markup.
    auto *label = new QLabel(QStringLiteral("<a href=\"#\">") + text.toHtmlEscaped() + QStringLiteral("</a>"), this);
    label->setObjectName(QString::fromLatin1(name));
    // Lets the link be reached and activated from the keyboard as well as the mouse.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    links->addWidget(label);
    return label;
  };
  connect(link("PreviousLbl", QStringLiteral("<< Previous tip")), &QLabel::linkActivated, this,
          &TDidYouKnowDlg::PreviousTipClick);
  links->addStretch();
  connect(link("NextLbl", QStringLiteral("Next tip >>")), &QLabel::linkActivated, this, &TDidYouKnowDlg::NextTipClick);
  layout->addLayout(links);

  m_showTips = new QCheckBox(QStringLiteral("Show tips on program start"), this);
  m_showTips->setObjectName(QStringLiteral("ShowTipsChk"));
  // Starts checked whatever "DidYouKnow" held, and the state at closing is what gets written back.
  m_showTips->setChecked(true);
  layout->addWidget(m_showTips);

  auto *buttons = new QHBoxLayout;
  const auto button = [this, buttons](const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // None of these buttons takes Enter when focused, so Enter stays with the default
    // "Interesting!".
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  // The flag is set before accept() so the caller can read TakeMeThere() after the dialog returns;
  // accept() still passes through done() and saves.
  connect(button("TakeMeThereBtn", QStringLiteral("Take me there")), &QPushButton::clicked, this, [this] {
    m_takeMeThere = true;
    accept();
  });
  buttons->addStretch();
  QPushButton *interesting = button("InterestingBtn", QStringLiteral("Interesting!"));
  interesting->setDefault(true);
  // The default button rejects, so Enter, like Escape, closes without asking the main window to
  // act.
  connect(interesting, &QPushButton::clicked, this, &QDialog::reject);
  connect(button("HelpBtn", QStringLiteral("Show me the help file")), &QPushButton::clicked, this, [this] {
    const QString topic = TipTopic(Tip(), m_context);
    // Does nothing without a ShowHelp service or when the tip has no topic; ShowTip also disables
    // the button for such tips.
    if (ShowHelp && !topic.isEmpty()) ShowHelp(topic);
  });
  layout->addLayout(buttons);

  // Must come after all widgets exist, because ShowTip sets the label, the text and the Help and
  // Take me there buttons.
  NextTipClick();  // opening shows the tip after the one shown last
}

int TDidYouKnowDlg::Tip() const { return m_p.ProgrammParameters.DidYouKnowIndex; }

QPushButton *TDidYouKnowDlg::Button(const QString &name) const { return findChild<QPushButton *>(name); }

void TDidYouKnowDlg::NextTipClick() {
  // Writes straight into the parameters, so the step survives even a cancelled dialog; it reaches
  // the file only through the save in done().
  m_p.ProgrammParameters.DidYouKnowIndex = NextTip(m_p.ProgrammParameters.DidYouKnowIndex);
  ShowTip();
}

void TDidYouKnowDlg::PreviousTipClick() {
  m_p.ProgrammParameters.DidYouKnowIndex = PreviousTip(m_p.ProgrammParameters.DidYouKnowIndex);
  ShowTip();
}

void TDidYouKnowDlg::ShowTip() {
  const int tip = Tip();
  // Shows the stored index itself next to kTipCount.
  m_number->setText(QStringLiteral("Tip %1 of %2").arg(tip).arg(kTipCount));
  m_text->setHtml(TipHtml(TipText(tip)));
  // The buttons are found by object name, so renaming "HelpBtn" or "TakeMeThereBtn" in the
  // constructor breaks these lookups.
  Button(QStringLiteral("HelpBtn"))->setEnabled(!TipTopic(tip, m_context).isEmpty());
  Button(QStringLiteral("TakeMeThereBtn"))->setEnabled(TakeMeThereEnabled(tip, m_context));
}

void TDidYouKnowDlg::done(int result) {
  // Guards so the checkbox is stored and the section saved only once, even if done() runs again.
  if (!m_closed) {
    m_closed = true;
    m_p.ProgrammParameters.DidYouKnow = m_showTips->isChecked();
    // A failed save is kept for SaveError() instead of being shown, and the dialog still closes.
    m_saveError = SaveOptionsSection(m_p, kOptionsProgramOptions);
  }
  QDialog::done(result);
}

}  // namespace pelmar
