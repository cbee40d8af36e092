/*
 * Maps a stored picture index to one of the desktop style's standard icons, and resolves a Top 12
 * slot's picture from either that list or an image file. TopIconPixmap looks the index up in
 * kIcons, asks the application style for the icon, and enlarges it when the style delivers a
 * smaller picture. TopSlotPixmap hands any non-negative index to TopIconPixmap. Otherwise it loads
 * the file, through QIcon for icon files and as a plain pixmap for the rest.
 */
#include "ui/topconfig/topicons.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include "ui/topconfig/iconselection.h"

namespace pelmar {
namespace {

// The order is part of the stored settings: append only.
constexpr QStyle::StandardPixmap kIcons[] = {
    QStyle::SP_DriveHDIcon,        QStyle::SP_DriveFDIcon,          QStyle::SP_DriveCDIcon,
    QStyle::SP_DriveDVDIcon,       QStyle::SP_DriveNetIcon,         QStyle::SP_DirHomeIcon,
    QStyle::SP_DirOpenIcon,        QStyle::SP_DirClosedIcon,        QStyle::SP_ComputerIcon,
    QStyle::SP_DesktopIcon,        QStyle::SP_TrashIcon,            QStyle::SP_FileIcon,
    QStyle::SP_FileLinkIcon,       QStyle::SP_DirLinkIcon,          QStyle::SP_DialogSaveButton,
    QStyle::SP_DialogOpenButton,   QStyle::SP_DialogApplyButton,    QStyle::SP_DialogResetButton,
    QStyle::SP_DialogHelpButton,   QStyle::SP_DialogYesButton,      QStyle::SP_DialogNoButton,
    QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
    QStyle::SP_MessageBoxQuestion, QStyle::SP_ArrowUp,              QStyle::SP_ArrowDown,
    QStyle::SP_ArrowLeft,          QStyle::SP_ArrowRight,           QStyle::SP_ArrowBack,
    QStyle::SP_ArrowForward,       QStyle::SP_BrowserReload,        QStyle::SP_BrowserStop,
    QStyle::SP_MediaPlay,          QStyle::SP_MediaStop,            QStyle::SP_MediaPause,
    QStyle::SP_MediaSkipForward,   QStyle::SP_MediaSkipBackward,    QStyle::SP_MediaSeekForward,
    QStyle::SP_MediaSeekBackward,  QStyle::SP_MediaVolume,          QStyle::SP_FileDialogNewFolder,
    QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView, QStyle::SP_FileDialogContentsView,
    QStyle::SP_FileDialogStart,    QStyle::SP_FileDialogEnd,        QStyle::SP_FileDialogToParent,
    QStyle::SP_DirIcon,            QStyle::SP_CommandLink,          QStyle::SP_TitleBarMenuButton,
    QStyle::SP_DialogOkButton,     QStyle::SP_DialogCancelButton,   QStyle::SP_DialogCloseButton,
    QStyle::SP_DialogDiscardButton, QStyle::SP_ToolBarHorizontalExtensionButton,
    QStyle::SP_LineEditClearButton,
};
// The list holds exactly 57 entries, so appending one more stops the build until this bound, and
// the maximum the header states, are raised.
static_assert(std::size(kIcons) <= 57);

}  // namespace

// TopIconPixmap uses this count as its upper bound, so it always agrees with the array.
int TopIconCount() { return int(std::size(kIcons)); }

QPixmap TopIconPixmap(int index, int size) {
  // The index -1, which a slot uses for "no built-in picture", lands here as well and gives a null
  // pixmap.
  if (index < 0 || index >= TopIconCount()) return {};
  const QPixmap picture = QApplication::style()->standardIcon(kIcons[index]).pixmap(size, size);
  // Some styles draw a standard icon only at 16 pixels: it is enlarged to fill its cell.
  const qreal ratio = picture.devicePixelRatio();
  // Dividing by the device pixel ratio compares logical pixels. For example, with size 32 and
  // ratio 2, a style picture 32 physical pixels wide is 16 logical, so it is scaled. A null
  // picture is returned unchanged.
  if (picture.isNull() || picture.width() / ratio >= size) return picture;
  // The target is in physical pixels: in the example, 64 x 64, which after the next line draws as
  // 32 x 32 logical pixels.
  QPixmap scaled = picture.scaled(int(size * ratio), int(size * ratio), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // Without the ratio, the 64-pixel picture would be drawn at twice the cell size on a
  // high-density screen.
  scaled.setDevicePixelRatio(ratio);
  return scaled;
}

QPixmap TopSlotPixmap(int index, const QString &imageFile, int size) {
  // A non-negative index wins even when an image file is also set; an index past the list gives a
  // null pixmap.
  if (index >= 0) return TopIconPixmap(index, size);
  if (imageFile.isEmpty()) return {};
  // Icon files go through QIcon, which can pick the best of the sizes the file holds. Other images
  // load as a single pixmap.
  if (IsIconFile(imageFile)) {
    const QIcon icon(imageFile);
    return icon.isNull() ? QPixmap() : icon.pixmap(size, size);
  }
  const QPixmap picture(imageFile);
  if (picture.isNull()) return {};
  // The aspect ratio is kept, so a 64 x 32 image becomes 32 x 16 and does not fill the square.
  return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace pelmar
