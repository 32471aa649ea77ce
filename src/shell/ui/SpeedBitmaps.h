#pragma once
// The 20 x 20 speed-bar bitmaps, drawn for this program, and the greyed form
// of a button.

#include <QImage>
#include <QPixmap>

namespace vanto::shell {

// The bitmap of a speed-bar command; a null pixmap when there is none.
QPixmap speedBitmap(int command);

// The 8 x 8 checkerboard of grey and white that greys a button.
QImage grayingPattern();

// A greyed button as the speed bar draws it: over the light grey background,
// the grey squares of the checkerboard are darkened with the bitmap and the
// white squares leave the background (background AND (pattern OR bitmap)).
QImage greyedBitmap(const QImage& bitmap, const QColor& background);

}  // namespace vanto::shell
