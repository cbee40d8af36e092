/*
 * Builds menu, tray and title texts from strings or settings, without needing a window. Slot
 * numbers 1 to 12 index the zero-based TopProfile and TopDescription arrays as slot - 1, and an
 * out-of-range slot yields an empty value.
 */
#include "ui/shell/menutexts.h"

#include <QFileInfo>

#include "engine/reports/showreport.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {
// A single "&" would act as a menu mnemonic, so doubling it makes the character show. For example,
// "R&D" becomes "R&&D".
QString DoubledAmpersands(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }
}  // namespace

QString RecentFileCaption(int n, const QString &path) {
  if (path.isEmpty()) return {};
  // For example, n = 2 with "R&D.pel" gives "&2 R&&D.pel".
  return QStringLiteral("&%1 ").arg(n) + DoubledAmpersands(path);
}

bool TopSlotInUse(const cParameters &p, int slot) {
  if (slot < 1 || slot > 12) return false;
  return !p.TopProfile[slot - 1].isEmpty() && !p.TopDescription[slot - 1].isEmpty();
}

QString TopSlotCaption(const cParameters &p, int slot) {
  if (slot < 1 || slot > 12) return {};
  return DoubledAmpersands(p.TopDescription[slot - 1]);
}

QKeySequence TopSlotRunKey(int slot) {
  if (slot < 1 || slot > 12) return {};
  // For example, slot 5 gives Key_F1 + 4, which is F5.
  const int key = Qt::Key_F1 + slot - 1;
  return slot == 1 ? QKeySequence(Qt::CTRL | Qt::Key_F1) : QKeySequence(key);
}

QKeySequence TopSlotOpenKey(int slot) {
  if (slot < 1 || slot > 12) return {};
  const int key = Qt::Key_F1 + slot - 1;
  return slot == 1 ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1) : QKeySequence(Qt::SHIFT | key);
}

cTopActivation TopActivationFromTag(int tag) {
  if (tag >= 1 && tag <= 12) return {tag, false};
  if (tag >= 13 && tag <= 24) return {tag - 12, true};
  return {};
}

QString TrayTip(const QString &caption, bool muteMode) {
  QString tip = caption;
  if (muteMode) tip += QStringLiteral(" MUTE");
  // For example, a 70-character tip becomes 29 characters, "...", and 31 characters: 63 in total.
  if (tip.size() > 63) tip = tip.left(29) + QStringLiteral("...") + tip.right(31);
  return tip;
}

QString WindowCaption(const QString &currentFileName) {
  return QFileInfo(currentFileName).fileName() + QStringLiteral(" - ") + kApplicationCaption;
}

}  // namespace pelmar
