#pragma once
// Renders a drawing function, the one each view and page is written as, to
// an image, a PNG, SVG or PDF file, or clipboard data. The function gets a
// Canvas and the device size it may fill; it sets its own mapping.

#include <QByteArray>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Canvas.h"
#include "platform/AtomicFile.h"

class QMimeData;

namespace vanto {

// The device the drawing is made for: its size in pixels and its
// resolution. A PDF page is the size this gives in inches.
struct RenderSize {
    Size pixels;
    double dotsPerInch = 96;
};

// A white image of the size, with the drawing on it.
QImage renderToImage(const DrawFunction& draw, RenderSize size);
QByteArray renderToPng(const DrawFunction& draw, RenderSize size);
QByteArray renderToSvg(const DrawFunction& draw, RenderSize size);
// One page per drawing function, all of the same size. The functions get the
// page's device size, which can differ from the request by a pixel because
// PDF page sizes are whole points.
QByteArray renderToPdf(const std::vector<DrawFunction>& pages, RenderSize size);

// Writes a .png, .svg or .pdf file, chosen by the extension (any case),
// atomically. An unknown extension is an error and writes nothing.
WriteResult renderToFile(const std::string& path, const DrawFunction& draw, RenderSize size);
WriteResult renderPagesToPdfFile(const std::string& path, const std::vector<DrawFunction>& pages,
                                 RenderSize size);

// The drawing for the clipboard: image/svg+xml, image/png and the image
// itself, so both vector and bitmap programs can paste it.
std::unique_ptr<QMimeData> renderToMimeData(const DrawFunction& draw, RenderSize size);

}  // namespace vanto
