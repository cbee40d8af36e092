// The built-in pictures a Top 12 slot can show (the main window's icon list): the desktop
// style's standard icons in a fixed order, so an image index stored in the options file keeps
// naming the same picture.
#pragma once

#include <QPixmap>

namespace pelmar {

// How many built-in pictures there are (at most 57).
int TopIconCount();
// The picture at `index` in `size` x `size` pixels; a null pixmap for an index out of range.
QPixmap TopIconPixmap(int index, int size = 32);
// A slot's picture: the built-in one at `index`, or, when `index` is -1, the picture file
// `imageFile` scaled into the size; null when there is none or it cannot be loaded.
QPixmap TopSlotPixmap(int index, const QString &imageFile, int size = 32);

}  // namespace pelmar
