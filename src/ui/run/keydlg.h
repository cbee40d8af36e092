// TKeyDlg: the modal dialog that asks for the key of encrypted stored files when the profile's
// key source gave too few bytes. It draws the rules of cKeyDlgRules: the bit count in red or
// green, the key masked with "*" unless shown, the key hash (hidden when the profile locks one), OK only for an acceptable key, the
// "Show key" (F2) and "Remember this setting" boxes, the test file field (with the insert menus
// of variables) and the Caps Lock warning. F1 opens the manual. OK writes the boxes and the test
// file back to the profile.
//
// The test file: "Browse for test file ..." picks it; "Decrypt test file (F3)" decrypts it with
// the typed key through the run's cKeyTestFile and hands the plain copy to the desktop's default
// handler. Without a cKeyTestFile (SetTestFile) the decrypt button stays disabled.
//
// The key text leaves the dialog once, through TakeKey, which overwrites the field with as many
// U+00AA characters as it held; the destructor does the same for a key never taken.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/run/keydlgrules.h"
#include "ui/run/secretfield.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelmar {

class cKeyTestFile;
class cParameters;

// True while Caps Lock is on, read from the keyboard LEDs the kernel exposes
// (/sys/class/leds/*capslock*/brightness); false when none can be read.

class TKeyDlg : public QDialog {
  Q_OBJECT
 public:
  // `p` gives the caption, the mnemonic, the locked hash and the boxes' first states, and receives
  // OK's write-back; it must outlive the dialog. `key` pre-fills the key field. `showManual` is
  // called with the help keyword on F1 (may be empty).
  TKeyDlg(cParameters &p, int requiredBits, const QString &key,
          std::function<void(const QString &)> showManual, QWidget *parent = nullptr);
  ~TKeyDlg() override;

  // The Caps Lock test (tests replace it); checked on show and on every key press.
  std::function<bool()> CapsLock = CapsLockOn;

  // The run's test file service (may be null); it must outlive the dialog.
  void SetTestFile(cKeyTestFile *testFile);
  // Opens a plain copy with the desktop's default handler (tests replace it).
  std::function<void(const QString &path)> OpenPlainCopy;
  // The file dialog of "Browse for test file ..." given its start directory; returns the chosen
  // file or an empty text (tests replace it).
  std::function<QString(const QString &start)> ChooseTestFile;

  // The typed key; the field is overwritten with U+00AA characters afterwards.
  QString TakeKey();

  QLineEdit *KeyEdt() const { return m_keyEdt; }
  QLineEdit *TestFileEdt() const { return m_testFileEdt; }
  QCheckBox *Show1Chk() const { return m_show1Chk; }
  QCheckBox *Show2Chk() const { return m_show2Chk; }
  QLabel *Key2Lbl() const { return m_key2Lbl; }
  QLabel *Hash2Lbl() const { return m_hash2Lbl; }
  QLabel *CapsLockLbl() const { return m_capsLockLbl; }
  QPushButton *OkBtn() const { return m_okBtn; }
  QPushButton *TestFile1Btn() const { return m_testFile1Btn; }
  QPushButton *TestFile2Btn() const { return m_testFile2Btn; }

  void accept() override;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void KeyChanged();
  void ShowChanged();
  void UpdateCapsLock();
  void UpdateTestButton();
  void BrowseTestFile();
  void DecryptTestFile();
  void OverwriteKeyField();

  cParameters &m_p;
  cKeyDlgRules m_rules;
  std::function<void(const QString &)> m_showManual;
  QLineEdit *m_keyEdt = nullptr;
  QLineEdit *m_testFileEdt = nullptr;
  QCheckBox *m_show1Chk = nullptr;
  QCheckBox *m_show2Chk = nullptr;
  QLabel *m_key1Lbl = nullptr;
  QLabel *m_key2Lbl = nullptr;
  QLabel *m_hash1Lbl = nullptr;
  QLabel *m_hash2Lbl = nullptr;
  QLabel *m_capsLockLbl = nullptr;
  QPushButton *m_okBtn = nullptr;
  QPushButton *m_testFile1Btn = nullptr;
  QPushButton *m_testFile2Btn = nullptr;
  cKeyTestFile *m_testFile = nullptr;
};

}  // namespace pelmar
