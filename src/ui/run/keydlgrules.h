// The rules of the key dialog (TKeyDlg), apart from its widgets: the caption and instruction,
// what the bit count and hash labels show for a typed key, when OK is enabled, how the two
// "show" boxes depend on each other, and what OK writes back to the profile. Nothing here logs,
// asks or keeps key text beyond the call.
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

class cParameters;

// What the dialog shows for the key typed so far.
struct cKeyDlgView {
  QString bitsText;       // the bits typed followed by a blank ("128 ")
  bool bitsEnough = false;  // at least the required bits: green, else red
  QString hashText;       // the key hash in four groups; empty while too few bits are typed
  bool hashVisible = true;  // false when the profile has a locked hash
  bool okEnabled = false;
};

// What the dialog's boxes and test file field hold when OK is pressed.
struct cKeyDlgChoice {
  bool show = false;      // "Show key"
  bool remember = false;  // "Remember this setting"
  QString testFileName;
};

class cKeyDlgRules {
 public:
  // `requiredBits` 128, 192 or 256; `lockedHash` is DirAesHash (0: no hash locked).
  cKeyDlgRules(int requiredBits, std::uint64_t lockedHash);

  int RequiredBits() const { return m_requiredBits; }

  // The labels and OK for the typed key. With a locked hash, OK needs enough bits and the
  // typed key's hash equal to the locked one, and the hash is not shown.
  cKeyDlgView Evaluate(const QString &key) const;

  // "Key - <profile file name without folder> - Quindrel Pelmar 6".
  static QString Caption(const QString &profileFileName);
  static QString Instructions(int requiredBits);
  // "Remember this setting" may be checked only while "Show key" is; clearing "Show key" clears it.
  static bool RememberEnabled(bool show) { return show; }
  static bool RememberAfterShowChanged(bool show, bool remember) { return show && remember; }

  // "Decrypt test file (F3)" is enabled while OK is and the test file field is not empty.
  static bool TestEnabled(bool okEnabled, const QString &testFileName) {
    return okEnabled && !testFileName.isEmpty();
  }
  // Where "Browse for test file ..." starts: the test file's directory when that file exists
  // (`expandedTestFile` is the field with variables expanded), else `destinationDirectory`
  // (the destination drive and directory, expanded).
  static QString BrowseStart(const QString &expandedTestFile, bool testFileExists,
                             const QString &destinationDirectory);
  // The file dialog's caption and filter ("All files" matches every name, with or without a dot).
  static QString BrowseCaption() { return QStringLiteral("Test File"); }
  static QString BrowseFilter() { return QStringLiteral("All files (*)"); }

  // Writes OK's choice back: DirAesShow becomes `show` when `remember` is checked and false
  // otherwise; DirAesTestFileName becomes the test file field. Modified is set when either
  // differs from its earlier value (it is never cleared here). Returns whether anything changed.
  static bool WriteBack(const cKeyDlgChoice &choice, cParameters &p);

 private:
  int m_requiredBits;
  std::uint64_t m_lockedHash;
};

}  // namespace pelmar
