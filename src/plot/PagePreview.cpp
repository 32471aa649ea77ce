/*
 * Fits a page and its shadow into a preview client and paints the empty sheet for page drawing to
 * go on. The background is painted in device pixels first, and only then is the fitted mapping set
 * for the shadow and the sheet.
 */
#include "plot/PagePreview.h"

#include <algorithm>

#include "plot/PlotScale.h"

namespace vanto {

Mapping previewPageMapping(Size client, Size pageSize, bool yUp) {
    const Size area{pageSize.width + kPreviewShadow, pageSize.height + kPreviewShadow};
    // The smaller ratio wins, so the whole area fits: a client of 840 x 600 and a sheet of 2100 x
    // 2970 give 800/2120 and 600/2990, so 0.2007, and an extent of 425 x 600 pixels.
    const double scale = std::min(static_cast<double>(client.width - kPreviewOffset) / area.width,
                                  static_cast<double>(client.height) / area.height);
    // A client narrower than the offset makes the scale negative; one pixel is the least extent.
    const int width = std::max(1, roundToNearest(scale * area.width));
    const int height = std::max(1, roundToNearest(scale * area.height));
    if (yUp) {
        return Mapping::anisotropic({0, pageSize.height}, area, {kPreviewOffset, 0}, {width, -height});
    }
    return Mapping::anisotropic({0, 0}, area, {kPreviewOffset, 0}, {width, height});
}

bool drawPreviewSheet(Canvas& canvas, Size client, Size pageSize, bool yUp) {
    canvas.setMapping(Mapping::identity());
    canvas.setPen(Pen::none());
    canvas.setBrush(Brush::solid(kPreviewBackground));
    canvas.rectangle({0, 0, client.width, client.height});
    if (client.width <= kPreviewOffset + 1 || client.height <= 1 || pageSize.width <= 0 ||
        pageSize.height <= 0) {
        return false;
    }
    if (!canvas.setMapping(previewPageMapping(client, pageSize, yUp))) {
        return false;
    }
    const int shadow = yUp ? -kPreviewShadow : kPreviewShadow;
    const int bottom = yUp ? 0 : pageSize.height;
    const int top = yUp ? pageSize.height : 0;
    canvas.setBrush(Brush::solid(Colour::black()));
    // Painted before the sheet, which covers all but the right and lower edges.
    canvas.rectangle({kPreviewShadow, top + shadow, pageSize.width + kPreviewShadow, bottom + shadow});
    canvas.setBrush(Brush::solid(Colour::white()));
    canvas.rectangle({0, top, pageSize.width, bottom});
    return true;
}

}  // namespace vanto
