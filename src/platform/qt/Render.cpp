/*
 * Runs a drawing function through a QPainter wrapped in a QtCanvas and hands back the result as an
 * image, PNG, SVG or PDF bytes, or clipboard data. The byte renderers write into a QBuffer in
 * memory, so a file is touched only once rendering is finished. The file functions pass those
 * bytes to writeBytes, which treats an empty array as failure and otherwise writes atomically.
 */
#include "platform/qt/Render.h"

#include <QBuffer>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/qt/QtCanvas.h"

namespace vanto {

namespace {

constexpr double metresPerInch = 0.0254;

// Empty bytes stand for a failed or pageless rendering, so they give an error result and leave an
// existing file at the path as it was.
WriteResult writeBytes(const std::string& path, const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return {false, "nothing was rendered for " + path};
    }
    return writeFileAtomically(path,
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

// Width and height are raised to at least 1, since a QImage with a zero side is a null image that
// cannot be painted on. The drawing function still gets the size as requested.
QImage renderToImage(const DrawFunction& draw, RenderSize size) {
    QImage image(std::max(1, size.pixels.width), std::max(1, size.pixels.height), QImage::Format_RGB32);
    // QImage stores its resolution per metre: 96 dots per inch / 0.0254 is 3779.5, stored as 3780.
    const int dotsPerMetre = static_cast<int>(std::lround(size.dotsPerInch / metresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage has undefined pixels, so the fill must come before the drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        QtCanvas canvas(painter, Resolution{size.dotsPerInch, size.dotsPerInch});
        draw(canvas, size.pixels);
    }
    // The inner block destroys the canvas first, as it works on this painter; ending the painter
    // then completes the image before it is returned.
    painter.end();
    return image;
}

QByteArray renderToPng(const DrawFunction& draw, RenderSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    renderToImage(draw, size).save(&buffer, "PNG");
    return bytes;
}

QByteArray renderToSvg(const DrawFunction& draw, RenderSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(static_cast<int>(std::lround(size.dotsPerInch)));
    generator.setSize(QSize(size.pixels.width, size.pixels.height));
    // With a view box equal to the pixel size, one drawing unit is one pixel of the stated size.
    generator.setViewBox(QRect(0, 0, size.pixels.width, size.pixels.height));
    QPainter painter(&generator);
    {
        QtCanvas canvas(painter, Resolution{size.dotsPerInch, size.dotsPerInch});
        draw(canvas, size.pixels);
    }
    // Ending the painter makes the generator write out the document, so the bytes are complete
    // only after this.
    painter.end();
    return bytes;
}

QByteArray renderToPdf(const std::vector<DrawFunction>& pages, RenderSize size) {
    QByteArray bytes;
    if (pages.empty()) {
        return bytes;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const int dotsPerInch = static_cast<int>(std::lround(size.dotsPerInch));
    writer.setResolution(dotsPerInch);
    // The page size comes from pixels over resolution: 960 pixels at 96 dots per inch make 10
    // inches.
    const QSizeF inches(size.pixels.width / size.dotsPerInch, size.pixels.height / size.dotsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF()));
    writer.setCreator("VANTO");
    QPainter painter(&writer);
    const Size device{writer.width(), writer.height()};
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0) {
            // The writer starts with its first page open, so a new one is begun only from the
            // second function on.
            writer.newPage();
        }
        QtCanvas canvas(painter, Resolution{size.dotsPerInch, size.dotsPerInch});
        pages[page](canvas, device);
    }
    painter.end();
    return bytes;
}

WriteResult renderToFile(const std::string& path, const DrawFunction& draw, RenderSize size) {
    const std::string extension = text::lower(files::extensionOf(path));
    if (extension == "png") {
        return writeBytes(path, renderToPng(draw, size));
    }
    if (extension == "svg") {
        return writeBytes(path, renderToSvg(draw, size));
    }
    if (extension == "pdf") {
        return writeBytes(path, renderToPdf({draw}, size));
    }
    return {false, "unknown picture format: " + path};
}

WriteResult renderPagesToPdfFile(const std::string& path, const std::vector<DrawFunction>& pages,
                                 RenderSize size) {
    return writeBytes(path, renderToPdf(pages, size));
}

std::unique_ptr<QMimeData> renderToMimeData(const DrawFunction& draw, RenderSize size) {
    auto data = std::make_unique<QMimeData>();
    data->setData("image/svg+xml", renderToSvg(draw, size));
    const QImage image = renderToImage(draw, size);
    // Encodes the image already drawn instead of calling renderToPng, which would run the drawing
    // function a third time.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    data->setData("image/png", png);
    data->setImageData(image);
    return data;
}

}  // namespace vanto
