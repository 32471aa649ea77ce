#include "shell/ui/SpeedBitmaps.h"

#include <QColor>

namespace vanto::shell {

namespace {
#include "shell/bitmaps/button102.xpm"
#include "shell/bitmaps/button103.xpm"
#include "shell/bitmaps/button105.xpm"
#include "shell/bitmaps/button107.xpm"
#include "shell/bitmaps/button109.xpm"
#include "shell/bitmaps/button150.xpm"
#include "shell/bitmaps/button402.xpm"
#include "shell/bitmaps/button504.xpm"
#include "shell/bitmaps/button702.xpm"
#include "shell/bitmaps/button99.xpm"

const char* const* xpmOf(int command) {
    switch (command) {
        case 99:
            return button99_xpm;
        case 102:
            return button102_xpm;
        case 103:
            return button103_xpm;
        case 105:
            return button105_xpm;
        case 107:
            return button107_xpm;
        case 109:
            return button109_xpm;
        case 150:
            return button150_xpm;
        case 402:
            return button402_xpm;
        case 504:
            return button504_xpm;
        case 702:
            return button702_xpm;
        default:
            return nullptr;
    }
}
}  // namespace

QPixmap speedBitmap(int command) {
    const char* const* xpm = xpmOf(command);
    return xpm ? QPixmap(xpm) : QPixmap();
}

QImage grayingPattern() {
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            pattern.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(128, 128, 128) : qRgb(255, 255, 255));
        }
    }
    return pattern;
}

QImage greyedBitmap(const QImage& bitmap, const QColor& background) {
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    const QImage pattern = grayingPattern();
    QImage result(source.size(), QImage::Format_RGB32);
    const QRgb destination = background.rgb();
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb mixed = pattern.pixel(x % 8, y % 8) | source.pixel(x, y);
            result.setPixel(x, y, (destination & mixed) | 0xFF000000u);
        }
    }
    return result;
}

}  // namespace vanto::shell
