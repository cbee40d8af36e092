/*
 * Implements the key dialog's widget-free rules: Evaluate turns the typed key into label texts and
 * OK's state, the text helpers build the caption and the instruction, BrowseStart picks where
 * browsing begins, and WriteBack stores OK's choice in the profile.
 */
#include "ui/run/keydlgrules.h"

#include <QFileInfo>

#include "destinations/keymaterial.h"
#include "engine/reports/showreport.h"
#include "settings/parameters.h"

namespace pelmar {

cKeyDlgRules::cKeyDlgRules(int requiredBits, std::uint64_t lockedHash)
    : m_requiredBits(requiredBits), m_lockedHash(lockedHash) {}

cKeyDlgView cKeyDlgRules::Evaluate(const QString &key) const {
  cKeyDlgView view;
  const int bits = KeyTextBits(key);
  view.bitsText = QString::number(bits) + u' ';
  view.bitsEnough = bits >= m_requiredBits;
  view.hashVisible = m_lockedHash == 0;
  // The hash stays 0 while too few bits are typed, and OK is then off anyway through bitsEnough.
  std::uint64_t hash = 0;
  if (view.bitsEnough) {
    hash = KeyHash(key, m_requiredBits);
    view.hashText = KeyHashText(hash);
  }
  view.okEnabled = view.bitsEnough && (m_lockedHash == 0 || hash == m_lockedHash);
  return view;
}

QString cKeyDlgRules::Caption(const QString &profileFileName) {
  return QStringLiteral("Key - ") + QFileInfo(profileFileName).fileName() + QStringLiteral(" - ") +
         kApplicationCaption;
}

QString cKeyDlgRules::Instructions(int requiredBits) {
  return QStringLiteral("Please enter the %1 bit key for encryption/decryption:").arg(requiredBits);
}

QString cKeyDlgRules::BrowseStart(const QString &expandedTestFile, bool testFileExists,
                                  const QString &destinationDirectory) {
  if (testFileExists && !expandedTestFile.isEmpty()) return QFileInfo(expandedTestFile).absolutePath();
  return destinationDirectory;
}

bool cKeyDlgRules::WriteBack(const cKeyDlgChoice &choice, cParameters &p) {
  // Show on with Remember off stores false, so an unremembered Show starts hidden the next time.
  const bool show = choice.remember && choice.show;
  const bool changed = show != p.DirAesShow || choice.testFileName != p.DirAesTestFileName;
  p.DirAesShow = show;
  p.DirAesTestFileName = choice.testFileName;
  if (changed) p.Modified = true;
  return changed;
}

}  // namespace pelmar
