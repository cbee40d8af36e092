/*
 * Builds the modal key dialog and keeps its widgets in step with cKeyDlgRules. Each edit of the
 * key field re-evaluates the bit count, the hash and OK, and OK's state, together with the test
 * file field, in turn decides whether the decrypt button is enabled. The two show boxes start from
 * the profile's DirAesShow and are tied together by ShowChanged, and OK writes them and the test
 * file back through WriteBack. F1, F2 and F3 pressed in the key field are caught by the event
 * filter and handled by keyPressEvent, which also refreshes the Caps Lock label. The key is copied
 * once for decryption and wiped, and the field is overwritten on destruction.
 */
#include "ui/run/keydlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "destinations/keymaterial.h"
#include "engine/run/runui.h"
#include "platform/process.h"
#include "settings/parameters.h"
#include "ui/log/variablemenu.h"
#include "ui/run/secretfield.h"

namespace pelmar {

// m_p is held by reference, so the profile must outlive the dialog. m_rules is fixed here from
// requiredBits and the profile's locked hash. m_showManual may be empty, and every use checks for
// that.
TKeyDlg::TKeyDlg(cParameters &p, int requiredBits, const QString &key,
                 std::function<void(const QString &)> showManual, QWidget *parent)
    : QDialog(parent), m_p(p), m_rules(requiredBits, p.DirAesHash), m_showManual(std::move(showManual)) {
  setWindowTitle(cKeyDlgRules::Caption(p.ProfileFileName));
  setModal(true);

  auto *instructions = new QLabel(cKeyDlgRules::Instructions(requiredBits), this);
  instructions->setObjectName(QStringLiteral("InstructionsLbl"));
  auto *mnemonic = new QLabel(p.DirAesMnemonic, this);
  mnemonic->setObjectName(QStringLiteral("Mnemonic2Lbl"));
  mnemonic->setWordWrap(true);
  mnemonic->setTextInteractionFlags(Qt::TextSelectableByMouse);

  m_keyEdt = new QLineEdit(this);
  m_keyEdt->setObjectName(QStringLiteral("KeyEdt"));
  m_keyEdt->setText(key);
  m_keyEdt->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // masked with '*'
  // Key presses in the key field pass through eventFilter first, which sends F1 to F3 to the
  // dialog's handler and refreshes the Caps Lock label for the other keys.
  m_keyEdt->installEventFilter(this);

  m_key1Lbl = new QLabel(QStringLiteral("Bits:"), this);
  m_key2Lbl = new QLabel(this);
  m_key2Lbl->setObjectName(QStringLiteral("Key2Lbl"));
  m_hash1Lbl = new QLabel(QStringLiteral("Hash:"), this);
  m_hash2Lbl = new QLabel(this);
  m_hash2Lbl->setObjectName(QStringLiteral("Hash2Lbl"));
  m_hash2Lbl->setTextInteractionFlags(Qt::TextSelectableByMouse);

  m_show1Chk = new QCheckBox(QStringLiteral("&Show key (F2)"), this);
  m_show1Chk->setObjectName(QStringLiteral("Show1Chk"));
  m_show2Chk = new QCheckBox(QStringLiteral("&Remember this setting"), this);
  m_show2Chk->setObjectName(QStringLiteral("Show2Chk"));
  // Both boxes start from the same stored flag, so a profile that remembered showing opens with
  // the key visible and Remember checked.
  m_show1Chk->setChecked(p.DirAesShow);
  m_show2Chk->setChecked(p.DirAesShow);

  m_capsLockLbl = new QLabel(QStringLiteral("Caps Lock is on."), this);
  m_capsLockLbl->setObjectName(QStringLiteral("CapsLockLbl"));
  m_capsLockLbl->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
  m_capsLockLbl->setVisible(false);

  auto *testFileLbl = new QLabel(QStringLiteral("&Test file:"), this);
  m_testFileEdt = new QLineEdit(p.DirAesTestFileName, this);
  m_testFileEdt->setObjectName(QStringLiteral("TestFileEdt"));
  testFileLbl->setBuddy(m_testFileEdt);
  // The callback gives %name% expanded by the test file service, or the %name% text itself when
  // there is none. m_testFile is read at call time, so a service set later by SetTestFile is used.
  AddVariableMenus(m_testFileEdt, [this](const QString &name) {
    const QString variable = u'%' + name + u'%';
    return m_testFile ? m_testFile->Expand(variable) : variable;
  });
  m_testFile1Btn = new QPushButton(QStringLiteral("Browse for test file ..."), this);
  m_testFile1Btn->setObjectName(QStringLiteral("TestFile1Btn"));
  // Neither test button may become the default, so Enter in a field still reaches accept rather
  // than browsing or decrypting.
  m_testFile1Btn->setAutoDefault(false);
  m_testFile2Btn = new QPushButton(QStringLiteral("Decrypt test file (F3)"), this);
  m_testFile2Btn->setObjectName(QStringLiteral("TestFile2Btn"));
  m_testFile2Btn->setAutoDefault(false);
  connect(m_testFile1Btn, &QPushButton::clicked, this, &TKeyDlg::BrowseTestFile);
  connect(m_testFile2Btn, &QPushButton::clicked, this, &TKeyDlg::DecryptTestFile);
  // Both hooks are public members that tests may replace after construction. The defaults open the
  // plain copy with the system handler and show a standard open-file dialog.
  OpenPlainCopy = [](const QString &path) { cSystemProcessStarter().OpenWithDefaultHandler(path); };
  ChooseTestFile = [this](const QString &start) {
    return QFileDialog::getOpenFileName(this, cKeyDlgRules::BrowseCaption(), start, cKeyDlgRules::BrowseFilter());
  };

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  m_okBtn = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &TKeyDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TKeyDlg::reject);
  // The Help button and F1 both open the manual at this same keyword.
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (m_showManual) m_showManual(QStringLiteral("FTPOptions"));
  });

  auto *grid = new QGridLayout;
  grid->addWidget(m_key1Lbl, 0, 0);
  grid->addWidget(m_key2Lbl, 0, 1);
  grid->addWidget(m_hash1Lbl, 1, 0);
  grid->addWidget(m_hash2Lbl, 1, 1);
  grid->setColumnStretch(1, 1);

  auto *testRow = new QHBoxLayout;
  testRow->addWidget(testFileLbl);
  testRow->addWidget(m_testFileEdt, 1);
  auto *testButtons = new QHBoxLayout;
  testButtons->addStretch(1);
  testButtons->addWidget(m_testFile1Btn);
  testButtons->addWidget(m_testFile2Btn);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(instructions);
  layout->addWidget(mnemonic);
  layout->addWidget(m_keyEdt);
  layout->addLayout(grid);
  layout->addWidget(m_show1Chk);
  layout->addWidget(m_show2Chk);
  layout->addWidget(m_capsLockLbl);
  layout->addLayout(testRow);
  layout->addLayout(testButtons);
  layout->addStretch(1);
  layout->addWidget(buttons);
  setMinimumWidth(fontMetrics().averageCharWidth() * 60);

  connect(m_keyEdt, &QLineEdit::textChanged, this, &TKeyDlg::KeyChanged);
  connect(m_show1Chk, &QCheckBox::toggled, this, &TKeyDlg::ShowChanged);
  connect(m_testFileEdt, &QLineEdit::textChanged, this, &TKeyDlg::UpdateTestButton);
  // Run once so that the echo mode, the Remember box, the labels and OK match the stored flags and
  // the pre-filled key before the first edit.
  ShowChanged();
  KeyChanged();
  m_keyEdt->setFocus();
}

// Covers a key that TakeKey never took; after TakeKey the field already holds only filler.
TKeyDlg::~TKeyDlg() { OverwriteKeyField(); }

void TKeyDlg::KeyChanged() {
  // With 128 required bits, a key of fewer bits gives a red count, an empty hash text and OK
  // disabled.
  const cKeyDlgView view = m_rules.Evaluate(m_keyEdt->text());
  m_key2Lbl->setText(view.bitsText);
  m_key2Lbl->setStyleSheet(view.bitsEnough ? QStringLiteral("color: #008000;") : QStringLiteral("color: #d00000;"));
  m_hash2Lbl->setText(view.hashText);
  m_hash1Lbl->setVisible(view.hashVisible);
  m_hash2Lbl->setVisible(view.hashVisible);
  // UpdateTestButton reads OK's enabled state, so it must run after this line.
  m_okBtn->setEnabled(view.okEnabled);
  UpdateTestButton();
}

void TKeyDlg::SetTestFile(cKeyTestFile *testFile) {
  // The pointer is not owned, and passing null disables the decrypt button again.
  m_testFile = testFile;
  UpdateTestButton();
}

void TKeyDlg::UpdateTestButton() {
  // The button is enabled only with a service, an acceptable key and a non-empty field. For
  // example, OK enabled with an empty field leaves it disabled.
  m_testFile2Btn->setEnabled(m_testFile && cKeyDlgRules::TestEnabled(m_okBtn->isEnabled(), m_testFileEdt->text()));
}

void TKeyDlg::BrowseTestFile() {
  // Without a service the variables stay unexpanded, so the existence check then tests the raw
  // field text.
  const QString expanded = m_testFile ? m_testFile->Expand(m_testFileEdt->text()) : m_testFileEdt->text();
  const bool exists = !expanded.isEmpty() && QFileInfo(expanded).isFile();
  // When the file is missing, browsing starts in the destination directory, or from an empty start
  // when there is no service.
  const QString start =
      cKeyDlgRules::BrowseStart(expanded, exists, m_testFile ? m_testFile->DestinationDirectory() : QString());
  const QString chosen = ChooseTestFile ? ChooseTestFile(start) : QString();
  // A cancelled dialog returns an empty text and leaves the field unchanged.
  if (!chosen.isEmpty()) m_testFileEdt->setText(chosen);
}

void TKeyDlg::DecryptTestFile() {
  // These are the same conditions as the button's enabled state, so a call made while the button
  // is disabled does nothing.
  if (!m_testFile2Btn->isEnabled() || !m_testFile) return;
  const QString shown = m_keyEdt->text();
  QString key(shown.constData(), shown.size());  // a buffer of its own, wiped below
  // Decrypt receives the raw test file field. An empty result means there is no plain copy, and
  // nothing is opened.
  const QString plain = m_testFile->Decrypt(key, m_testFileEdt->text());
  WipeText(key);
  if (!plain.isEmpty() && OpenPlainCopy) OpenPlainCopy(plain);
}

void TKeyDlg::ShowChanged() {
  const bool show = m_show1Chk->isChecked();
  m_keyEdt->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
  // Clearing Show disables and clears Remember. Checking Show again enables Remember but leaves it
  // unchecked.
  m_show2Chk->setEnabled(cKeyDlgRules::RememberEnabled(show));
  m_show2Chk->setChecked(cKeyDlgRules::RememberAfterShowChanged(show, m_show2Chk->isChecked()));
}

// An empty CapsLock hook hides the warning.
void TKeyDlg::UpdateCapsLock() { m_capsLockLbl->setVisible(CapsLock && CapsLock()); }

void TKeyDlg::OverwriteKeyField() { OverwriteSecretField(m_keyEdt); }

QString TKeyDlg::TakeKey() {
  return TakeSecretText(m_keyEdt);
}

void TKeyDlg::accept() {
  if (!m_okBtn->isEnabled()) return;  // Enter in the key field while the key is not acceptable
  // Remember counts only together with Show: Show on and Remember off stores DirAesShow as false.
  cKeyDlgRules::WriteBack({m_show1Chk->isChecked(), m_show2Chk->isChecked(), m_testFileEdt->text()}, m_p);
  QDialog::accept();
}

void TKeyDlg::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Setting the warning on show makes a Caps Lock that is already on visible before the first key
  // press.
  UpdateCapsLock();
}

bool TKeyDlg::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    // These keys are handled by keyPressEvent and swallowed, so the key field never receives them.
    // That path refreshes Caps Lock itself.
    if (key == Qt::Key_F1 || key == Qt::Key_F2 || key == Qt::Key_F3) {
      keyPressEvent(static_cast<QKeyEvent *>(event));
      return true;
    }
    // All other keys still reach the key field; only the Caps Lock label is refreshed here.
    UpdateCapsLock();
  }
  return QDialog::eventFilter(watched, event);
}

// Reached directly when another widget has focus, and through eventFilter when the key field has
// it.
void TKeyDlg::keyPressEvent(QKeyEvent *event) {
  UpdateCapsLock();
  switch (event->key()) {
    case Qt::Key_F1:
      if (m_showManual) m_showManual(QStringLiteral("FTPOptions"));
      return;
    case Qt::Key_F2:
      m_show1Chk->toggle();
      return;
    case Qt::Key_F3:
      // Clicking the button, rather than calling DecryptTestFile directly, ties F3 to the button's
      // enabled state.
      if (m_testFile2Btn->isEnabled()) m_testFile2Btn->click();
      return;
    default:
      // All other keys keep QDialog's handling, such as Escape rejecting the dialog.
      QDialog::keyPressEvent(event);
  }
}

}  // namespace pelmar
