/*
 * Each choice sets all three fields together: the built-in index (-1 unless a built-in icon), the
 * file (empty unless a file) and the flag behind OK and Save. Saved is the only step that clears
 * the flag after a file or application icon has set it.
 */
#include "ui/topconfig/iconselection.h"

#include <QFileInfo>

namespace pelmar {

void cIconSelection::ChooseBuiltIn(int index) {
  m_index = index;
  m_file.clear();
  m_mustSave = false;
}

void cIconSelection::ChooseFile(const QString &path) {
  m_index = -1;
  m_file = path;
  // The match is case-sensitive, for example "a.ico" must be saved but "a.ICO" need not be.
  m_mustSave = IsIconFile(path);
}

void cIconSelection::ChooseApplicationIcon() {
  m_index = -1;
  m_file.clear();
  // An application's icon always has to be saved first, because the selection holds no file for
  // it.
  m_mustSave = true;
}

void cIconSelection::ChooseNothing() {
  m_index = -1;
  m_file.clear();
  m_mustSave = false;
}

void cIconSelection::Saved(const QString &path) {
  m_index = -1;
  m_file = path;
  m_mustSave = false;
}

bool IsIconFile(const QString &path) { return path.endsWith(QStringLiteral(".ico"), Qt::CaseSensitive); }

cSaveStart SaveStartFor(const QString &imageFile, const QString &iconsFolder) {
  const QFileInfo info(imageFile);
  // A relative path, or one ending in "/", has no usable folder and name; for "/a/c.d.png" the
  // name becomes "c.d.bmp", since only the last suffix is dropped.
  if (!imageFile.startsWith(u'/') || info.fileName().isEmpty()) return {iconsFolder, {}};
  return {info.path(), info.completeBaseName() + QStringLiteral(".bmp")};
}

// For example, n = 15 gives (2, 38), the first cell of the second row.
cCellPos IconCellPosition(int n) { return {(n % 15) * 36 + 2, (n / 15) * 36 + 2}; }

}  // namespace pelmar
