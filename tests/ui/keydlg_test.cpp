// The key dialog: its rules as a table, and the window drawing them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/manualshell.h"
#include "settings/parameters.h"
#include "ui/run/guirunui.h"
#include "ui/run/keydlg.h"
#include "ui/run/keydlgrules.h"
#include "ui/run/soundplayer.h"
#include "uiapp.h"
#include "quietshell.h"

namespace pelmar {
namespace {

constexpr std::uint64_t kHashOfGood = 0xFE5567E8D7695508ULL;  // "0123456789abcdef", 128 bits
const QString kGood = QStringLiteral("0123456789abcdef");

// Bits count 8 per character for these ASCII keys and 16 for the non-ASCII ones, with a trailing
// space: 15 characters give "120 " and kGood gives "128 ". The hash appears once the bits reach
// the requirement and stays the same when characters are added, though those still count as bits.
// With a locked hash, OK also needs the hash to match: changing only the case of the last letter
// gives another hash and is refused.
TEST(KeyDlgRules, LabelsAndOkForTypedKeys) {
  const QString wide8 = QString::fromUtf8("\u20ac\u4e2d\u20ac\u4e2d\u20ac\u4e2d\u20ac\u4e2d");
  struct cCase {
    int requiredBits;
    std::uint64_t locked;
    QString key;
    QString bits;
    bool enough;
    QString hash;
    bool hashVisible;
    bool ok;
  } const cases[] = {
      {128, 0, QString(), "0 ", false, QString(), true, false},
      {128, 0, "0123456789abcde", "120 ", false, QString(), true, false},  // one short: no hash yet
      {128, 0, kGood, "128 ", true, "FE55 67E8 D769 5508", true, true},
      {128, 0, kGood + "XYZ", "152 ", true, "FE55 67E8 D769 5508", true, true},  // extra characters do not count
      {192, 0, kGood, "128 ", false, QString(), true, false},
      {128, 0, wide8, "128 ", true, "8020 F4CA D199 6D30", true, true},  // 16 bits a character
      {128, 0, wide8.left(7), "112 ", false, QString(), true, false},
      // A locked hash: the hash is hidden and only the matching key is accepted.
      {128, kHashOfGood, kGood, "128 ", true, "FE55 67E8 D769 5508", false, true},
      {128, kHashOfGood, "0123456789abcdeF", "128 ", true, "190B 558C BE9F 7147", false, false},
      {128, kHashOfGood, "0123456789abcde", "120 ", false, QString(), false, false},
  };
  for (const cCase &c : cases) {
    // Bit text, colour flag, hash and OK state all come from one Evaluate call on the typed text.
    const cKeyDlgView view = cKeyDlgRules(c.requiredBits, c.locked).Evaluate(c.key);
    const std::string what = c.key.toStdString() + " / " + std::to_string(c.requiredBits);
    EXPECT_EQ(view.bitsText, c.bits) << what;
    EXPECT_EQ(view.bitsEnough, c.enough) << what;
    EXPECT_EQ(view.hashText, c.hash) << what;
    EXPECT_EQ(view.hashVisible, c.hashVisible) << what;
    EXPECT_EQ(view.okEnabled, c.ok) << what;
  }
}

// RememberAfterShowChanged gives true only when both of its arguments are true; the remember box
// is enabled only while show is.
TEST(KeyDlgRules, CaptionInstructionsAndShowBoxes) {
  EXPECT_EQ(cKeyDlgRules::Caption("/home/u/profiles/daily.pel"), "Key - daily.pel - Quindrel Pelmar 6");
  EXPECT_EQ(cKeyDlgRules::Instructions(256), "Please enter the 256 bit key for encryption/decryption:");
  EXPECT_TRUE(cKeyDlgRules::RememberEnabled(true));
  EXPECT_FALSE(cKeyDlgRules::RememberEnabled(false));
  EXPECT_FALSE(cKeyDlgRules::RememberAfterShowChanged(false, true));
  EXPECT_TRUE(cKeyDlgRules::RememberAfterShowChanged(true, true));
  EXPECT_FALSE(cKeyDlgRules::RememberAfterShowChanged(true, false));
}

// A choice holds show, remember and a test file name. DirAesShow becomes show and remember, so a
// key shown without remembering goes back to hidden, and the test file name is always written.
// WriteBack returns whether DirAesShow or the name changed, and sets Modified only then.
TEST(KeyDlgRules, WriteBack) {
  struct cCase {
    bool oldShow;
    QString oldTest;
    cKeyDlgChoice choice;
    bool newShow;
    bool modified;
  } const cases[] = {
      {false, "a", {true, true, "a"}, true, true},     // shown and remembered
      {false, "a", {true, false, "a"}, false, false},  // shown for this time only
      {true, "a", {true, false, "a"}, false, true},    // not remembered: the setting goes back to hidden
      {true, "a", {true, true, "a"}, true, false},
      {true, "a", {false, false, "a"}, false, true},
      {false, "a", {false, false, "b"}, false, true},  // a new test file
      {false, "a", {false, false, "a"}, false, false},
  };
  for (const cCase &c : cases) {
    cParameters p;
    p.DirAesShow = c.oldShow;
    p.DirAesTestFileName = c.oldTest;
    p.Modified = false;
    EXPECT_EQ(cKeyDlgRules::WriteBack(c.choice, p), c.modified);
    EXPECT_EQ(p.DirAesShow, c.newShow);
    EXPECT_EQ(p.DirAesTestFileName, c.choice.testFileName);
    EXPECT_EQ(p.Modified, c.modified);
  }
  cParameters already;  // an earlier change is never undone
  already.Modified = true;
  cKeyDlgRules::WriteBack({false, false, already.DirAesTestFileName}, already);
  EXPECT_TRUE(already.Modified);
}

// Builds a profile that is unmodified at the start, so each test can see whether a dialog wrote
// back; hash sets the profile's DirAesHash.
cParameters Profile(std::uint64_t hash = 0) {
  cParameters p;
  p.ProfileFileName = QStringLiteral("/home/u/daily.pel");
  p.DirAesMnemonic = QStringLiteral("The usual one with the year");
  p.DirAesHash = hash;
  p.DirAesTestFileName = QStringLiteral("/media/backup/docs/letter.odt");
  p.Modified = false;
  return p;
}

TEST(KeyDlg, TypingUpdatesLabelsAndOk) {
  test::UiApp();
  cParameters p = Profile();
  // The last argument, the manual callback, is left empty. The starting text "0123" has 4
  // characters, which is 32 bits.
  TKeyDlg dialog(p, 128, QStringLiteral("0123"), {});
  dialog.CapsLock = [] { return false; };
  EXPECT_EQ(dialog.windowTitle(), "Key - daily.pel - Quindrel Pelmar 6");
  EXPECT_EQ(dialog.KeyEdt()->text(), "0123");
  EXPECT_EQ(dialog.KeyEdt()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.Key2Lbl()->text(), "32 ");
  // Too few bits are coloured red, and enough bits green.
  EXPECT_TRUE(dialog.Key2Lbl()->styleSheet().contains("#d00000"));
  EXPECT_FALSE(dialog.OkBtn()->isEnabled());
  EXPECT_TRUE(test::SaveScreenshot(dialog, "keydlg_short"));
  dialog.KeyEdt()->end(false);  // the field comes up selected; type behind the text found
  QTest::keyClicks(dialog.KeyEdt(), "456789abcdef");
  EXPECT_EQ(dialog.Key2Lbl()->text(), "128 ");
  EXPECT_TRUE(dialog.Key2Lbl()->styleSheet().contains("#008000"));
  EXPECT_EQ(dialog.Hash2Lbl()->text(), "FE55 67E8 D769 5508");
  EXPECT_TRUE(dialog.Hash2Lbl()->isVisible());
  EXPECT_TRUE(dialog.OkBtn()->isEnabled());
  // F2 ticks the first show box, and the field then shows its text plainly.
  QTest::keyClick(dialog.KeyEdt(), Qt::Key_F2);  // shows the key
  EXPECT_TRUE(dialog.Show1Chk()->isChecked());
  EXPECT_EQ(dialog.KeyEdt()->echoMode(), QLineEdit::Normal);
  EXPECT_TRUE(test::SaveScreenshot(dialog, "keydlg_enough_shown"));
}

TEST(KeyDlg, LockedHashHidesTheHashAndRefusesOtherKeys) {
  test::UiApp();
  cParameters p = Profile(kHashOfGood);
  // The pre-filled key differs from kGood only in the case of its last letter, so its hash does
  // not match the locked one.
  TKeyDlg dialog(p, 128, QStringLiteral("0123456789abcdeF"), {});
  // Caps Lock state comes from this callback, so the test decides it.
  dialog.CapsLock = [] { return true; };
  dialog.show();
  EXPECT_FALSE(dialog.Hash2Lbl()->isVisible());
  EXPECT_FALSE(dialog.OkBtn()->isEnabled());
  EXPECT_TRUE(dialog.CapsLockLbl()->isVisible());
  EXPECT_TRUE(test::SaveScreenshot(dialog, "keydlg_locked_capslock"));
  QTest::keyClick(dialog.KeyEdt(), Qt::Key_Return);  // Enter does not get past a refused key
  EXPECT_TRUE(dialog.isVisible());
  dialog.KeyEdt()->setText(kGood);
  EXPECT_TRUE(dialog.OkBtn()->isEnabled());
  // The Caps Lock label is refreshed on the next key press, here End.
  dialog.CapsLock = [] { return false; };
  QTest::keyClick(dialog.KeyEdt(), Qt::Key_End);
  EXPECT_FALSE(dialog.CapsLockLbl()->isVisible());
}

TEST(KeyDlg, ShowBoxesAndOkWriteBack) {
  test::UiApp();
  cParameters p = Profile();
  p.DirAesShow = true;
  TKeyDlg dialog(p, 128, kGood, {});
  dialog.CapsLock = [] { return false; };
  EXPECT_TRUE(dialog.Show1Chk()->isChecked());
  EXPECT_TRUE(dialog.Show2Chk()->isChecked());
  EXPECT_TRUE(dialog.Show2Chk()->isEnabled());
  // Unticking show also unticks the remember box and disables it.
  dialog.Show1Chk()->setChecked(false);
  EXPECT_FALSE(dialog.Show2Chk()->isChecked());
  EXPECT_FALSE(dialog.Show2Chk()->isEnabled());
  dialog.Show1Chk()->setChecked(true);
  EXPECT_FALSE(dialog.Show2Chk()->isChecked());  // remembering must be asked for again
  dialog.TestFileEdt()->setText(QStringLiteral("/media/backup/docs/other.odt"));
  dialog.show();
  // Show2 is off, so WriteBack resets DirAesShow, and the new test file name marks the profile
  // modified.
  dialog.OkBtn()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(p.DirAesShow);
  EXPECT_EQ(p.DirAesTestFileName, "/media/backup/docs/other.odt");
  EXPECT_TRUE(p.Modified);
}

TEST(KeyDlg, CancelWritesNothingAndF1OpensTheManual) {
  test::UiApp();
  cParameters p = Profile();
  QStringList opened;
  TKeyDlg dialog(p, 128, kGood, [&](const QString &keyword) { opened << keyword; });
  dialog.CapsLock = [] { return false; };
  dialog.show();
  // F1 opens the manual under the keyword "FTPOptions".
  QTest::keyClick(dialog.KeyEdt(), Qt::Key_F1);
  EXPECT_EQ(opened, QStringList{"FTPOptions"});
  dialog.Show1Chk()->setChecked(true);
  dialog.Show2Chk()->setChecked(true);
  // Rejecting skips WriteBack even though both boxes are ticked.
  dialog.reject();
  EXPECT_FALSE(p.DirAesShow);
  EXPECT_FALSE(p.Modified);
}

TEST(KeyDlg, TakeKeyOverwritesTheField) {
  test::UiApp();
  cParameters p = Profile();
  TKeyDlg dialog(p, 128, kGood, {});
  // TakeKey returns the text and then fills the field with as many 0x00AA characters as the key
  // had, so the key no longer sits in the widget.
  const QString key = dialog.TakeKey();
  EXPECT_EQ(key, kGood);
  EXPECT_EQ(dialog.KeyEdt()->text(), QString(kGood.size(), QChar(0x00AA)));
}

using test::cNoManual;
using test::cSilence;

// Answers the key dialog the run opens: types `add` behind the text found, then OK or Cancel.
// Records the instruction, whether OK took the text found, and the bits once OK is enabled.
struct cSeen {
  QString instructions;
  // Starting values that show whether the callback ran: okBefore true and okBits -1. After typing,
  // okBits 0 means OK stayed disabled.
  bool okBefore = true;
  int okBits = -1;
};
void AnswerKeyDialog(const QString &add, bool ok, cSeen *seen) {
  // The zero-delay timer fires inside the modal loop that AskKey starts, so the dialog is the
  // active modal widget by then. seen is captured as a pointer and must outlive the call.
  QTimer::singleShot(0, [=] {
    auto *dialog = qobject_cast<TKeyDlg *>(QApplication::activeModalWidget());
    // A failed ASSERT here returns only from the lambda, not from the test.
    ASSERT_NE(dialog, nullptr);
    dialog->CapsLock = [] { return false; };
    seen->instructions = dialog->findChild<QLabel *>(QStringLiteral("InstructionsLbl"))->text();
    seen->okBefore = dialog->OkBtn()->isEnabled();
    dialog->KeyEdt()->end(false);
    QTest::keyClicks(dialog->KeyEdt(), add);
    seen->okBits = dialog->OkBtn()->isEnabled() ? dialog->Key2Lbl()->text().trimmed().toInt() : 0;
    if (ok) dialog->OkBtn()->click();
    else dialog->reject();
  });
}

TEST(KeyDlg, TheRunAsksForTheKeyWithTheProfilesStrength) {
  test::UiApp();
  cParameters p = Profile();
  p.DirAesStrength = 1;  // 192 bits: 24 characters
  cNoManual manual;
  cSilence sounds;
  cGuiRunUi ui(nullptr, p, manual, sounds);
  cSeen seen;
  // 16 characters give 128 bits, short of the 192 needed.
  QString key = QStringLiteral("0123456789abcdef");
  // Must be queued before AskKey, which blocks in its modal loop until the dialog is answered.
  AnswerKeyDialog(QStringLiteral("ghijklmn"), true, &seen);
  EXPECT_TRUE(ui.AskKey(p.DirAesMnemonic, key, nullptr));
  EXPECT_EQ(seen.instructions, "Please enter the 192 bit key for encryption/decryption:");
  EXPECT_FALSE(seen.okBefore);  // 128 bits are too few
  EXPECT_EQ(seen.okBits, 192);
  // OK writes the field's full text back into key: the 16 characters found plus the 8 typed.
  EXPECT_EQ(key, "0123456789abcdefghijklmn");

  QString kept = QStringLiteral("0123");
  AnswerKeyDialog(QStringLiteral("4567"), false, &seen);
  EXPECT_FALSE(ui.AskKey(p.DirAesMnemonic, kept, nullptr));
  EXPECT_EQ(kept, "0123");  // Cancel leaves the text found as it was
}

}  // namespace
}  // namespace pelmar
