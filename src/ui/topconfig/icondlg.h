// TIconDlg ("Select Icon"): picks the picture of a Top 12 slot from the built-in icons, a
// picture or icon file, an application's icon, or none (rules: iconselection.h). An icon file
// or an application's icon must be saved as a picture before OK takes it.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <functional>

#include "ui/topconfig/iconselection.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace pelmar {

class TIconDlg : public QDialog {
  Q_OBJECT

 public:
  // `iconsFolder`: where "Browse ..." and "Save ..." start without a usable image file.
  TIconDlg(const cIconSelection &selection, const QPixmap &picture, const QString &iconsFolder,
           QWidget *parent = nullptr);

  const cIconSelection &Selection() const { return m_selection; }
  const QPixmap &Picture() const { return m_picture; }
  QPushButton *Button(const QString &name) const;
  // The cells of the application's icons now shown.
  int ApplicationIconCount() const { return m_appIcons.size(); }

  // Services; tests replace them. Each file dialog gets its start folder and name; empty: cancelled.
  std::function<void(const QString &topic)> ShowHelp;
  std::function<QString(const QString &folder, const QString &name)> ChoosePictureFile;
  std::function<QString(const QString &start)> ChooseApplication;
  std::function<QString(const QString &folder, const QString &name)> ChooseSaveFile;

  // The actions (also for tests).
  void ChooseBuiltIn(int index);
  void BrowsePicture();
  void BrowseApplication();
  void ChooseApplicationIcon(int cell);
  void NoIcon();
  void Save();

 private:
  void ShowApplicationIcons(const QString &path);
  void ShowSelection();

  cIconSelection m_selection;
  QPixmap m_picture;
  QString m_iconsFolder;
  QString m_lastApplication;
  QLabel *m_selectionImg = nullptr;
  QWidget *m_appArea = nullptr;
  QList<QPixmap> m_appIcons;
};

// The icons an "application" offers: for a desktop entry (".desktop") the icon its "Icon=" line
// names; for a picture or icon file every picture file (png, svg, xpm, ico) of its folder; each
// drawn into a 32 x 32 picture. At most 600 are returned; a file that gives none: empty.
QList<QPixmap> ApplicationIcons(const QString &path);

}  // namespace pelmar
