/*
 * Maps command numbers to compiled-in XPM pictures and computes the greyed look of a button pixel
 * by pixel. speedBitmap() returns a null pixmap for a command without a picture, and
 * greyedBitmap() repeats the 8 x 8 pattern from grayingPattern() as tiles over the whole picture.
 */
#include "shell/ui/SpeedBitmaps.h"

#include <QColor>

#include "frame/Commands.h"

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

namespace command = frame::command;

const char* const* xpmOf(int command) {
    switch (command) {
        case command::NewRecord:
            return button99_xpm;
        case command::Open:
            return button102_xpm;
        case command::Save:
            return button103_xpm;
        case command::Print:
            return button105_xpm;
        case command::PrintPreview:
            return button107_xpm;
        case command::QuickFileFind:
            return button109_xpm;
        case command::CopyPlot:
            return button150_xpm;
        case command::AnalysisReport:
            return button402_xpm;
        case command::AdjustedPef:
            return button504_xpm;
        case command::ConvertFrom:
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
            // Per channel, with a background of 192 (0xC0): a white pattern square gives 0xFF &
            // 0xC0 = 192, the plain background. A grey square (0x80) gives 128 for a black bitmap
            // pixel and 192 for a white one, so black shows on every other pixel and white
            // vanishes into the background.
            const QRgb mixed = pattern.pixel(x % 8, y % 8) | source.pixel(x, y);
            // The top byte is set to 0xFF because Format_RGB32 expects an opaque alpha there.
            result.setPixel(x, y, (destination & mixed) | 0xFF000000u);
        }
    }
    return result;
}

}  // namespace vanto::shell
