// The rules of the icon window: what the current choice of a slot's picture is, and whether
// it may be taken (OK) or must first be saved as a picture file (Save ...).
#pragma once

#include <QString>

namespace pelmar {

class cIconSelection {
 public:
  // Preset with the slot's image index and image file.
  cIconSelection(int index, QString file) : m_index(index), m_file(std::move(file)) {}

  // A built-in icon at `index`.
  void ChooseBuiltIn(int index);
  // A picture or icon file; an icon file (extension exactly ".ico") has to be saved as a
  // picture before OK takes it.
  void ChooseFile(const QString &path);
  // An icon taken from an application: it has no file of its own until it is saved.
  void ChooseApplicationIcon();
  // "No icon".
  void ChooseNothing();
  // "Save ..." wrote the selection to `path`.
  void Saved(const QString &path);

  int Index() const { return m_index; }
  const QString &File() const { return m_file; }
  bool OkEnabled() const { return !m_mustSave; }
  bool SaveEnabled() const { return m_mustSave; }

 private:
  int m_index;
  QString m_file;
  bool m_mustSave = false;
};

// Whether a picture file is an icon that is drawn rather than loaded as a picture.
bool IsIconFile(const QString &path);

// The folder and name the save dialog starts with: the image file's folder and its name with
// ".bmp" when it is a well-formed absolute path, otherwise `iconsFolder` without a name.
struct cSaveStart {
  QString Folder;
  QString Name;
};
cSaveStart SaveStartFor(const QString &imageFile, const QString &iconsFolder);

// A cell of the application icons' grid: 36 x 36 pixels, 15 to a row, 2 pixels in.
struct cCellPos {
  int Left;
  int Top;
};
cCellPos IconCellPosition(int n);

}  // namespace pelmar
