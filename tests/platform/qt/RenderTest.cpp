/*
 * Renders one sample scene to PNG, SVG, PDF and clipboard data, then reads each result back
 * through an independent decoder to see what was really written. A shared check samples fixed
 * points of the scene, so the PNG, the SVG, the single-page PDF and the clipboard PNG must all
 * show the same colours at the same pixels. The PDF tests go through the pdfinfo and pdftoppm
 * programs, whose text and PNG output is then examined.
 */
#include "platform/qt/Render.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "../../graphics/SampleScene.h"
#include "../../support/RunProgram.h"
#include "ImagePixels.h"

namespace vanto {
namespace {

using testing::colourAt;
using testing::runProgram;

// Points the sample scene paints, valid on any faithful rendering of it.
void expectSceneColours(const QImage& image) {
    // The points below are device pixels, so they mean nothing at another size. A failed ASSERT
    // leaves only this helper; the calling test carries on.
    ASSERT_EQ(image.size(), QSize(sample::deviceSize.width, sample::deviceSize.height));
    EXPECT_EQ(colourAt(image, 60, 55), sample::red);
    EXPECT_EQ(colourAt(image, 170, 205), sample::blue);
    EXPECT_EQ(colourAt(image, 135, 205), Colour::white());  // inside the blue rectangle, outside the clip
    EXPECT_EQ(colourAt(image, 350, 150), sample::green);
}

class RenderFiles : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    // GoogleTest builds a new fixture for each test, so every test starts with an empty folder,
    // which is deleted with its files afterwards.
    QTemporaryDir dir;
    RenderSize size{sample::deviceSize, 96};
};

TEST_F(RenderFiles, PngHoldsTheImageDrawnDirectly) {
    ASSERT_TRUE(renderToFile(path("scene.PNG"), sample::drawScene, size));
    QImage image(QString::fromStdString(path("scene.PNG")));
    expectSceneColours(image);
    // QImage equality needs equal formats, and the PNG reader chooses its own, hence the
    // conversion. PNG is lossless, so the match can be exact.
    EXPECT_TRUE(image.convertToFormat(QImage::Format_RGB32) == renderToImage(sample::drawScene, size));
}

TEST_F(RenderFiles, SvgIsValidKeepsTheTextsAndRendersHatchesAndTheClip) {
    ASSERT_TRUE(renderToFile(path("scene.svg"), sample::drawScene, size));
    QFile file(QString::fromStdString(path("scene.svg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList texts;
    while (!xml.atEnd()) {
        // readElementText raises an error if the element has children, so a text split into nested
        // elements fails the hasError check below.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text")) {
            texts << xml.readElementText().trimmed();
        }
    }
    // atEnd is also true after a parse error; only this tells a complete document from a broken
    // one.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(texts, (QStringList{"Left Top", "Centre Baseline", "Right Bottom", "Opaque"}));

    QSvgRenderer renderer(QString::fromStdString(path("scene.svg")));
    ASSERT_TRUE(renderer.isValid());
    QImage image(sample::deviceSize.width, sample::deviceSize.height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and the renderer paints only what the SVG contains.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    expectSceneColours(image);
    // The forward hatch as lines, not a solid or empty fill (the renderer
    // smooths their edges).
    int inked = 0;
    for (int x = sample::forwardHatch.left + 1; x < sample::forwardHatch.right - 1; ++x) {
        // Cyan lines smoothed over white lower only the red channel: a half-covered pixel is about
        // (128, 255, 255) and counts as inked.
        const Colour c = colourAt(image, x, 50);
        EXPECT_EQ(c.green, 255);
        EXPECT_EQ(c.blue, 255);
        inked += c != Colour::white();
    }
    EXPECT_GE(inked, 6);
    EXPECT_LE(inked, 20);
}

TEST_F(RenderFiles, PdfIsOnePageOfTheGivenSize) {
    ASSERT_TRUE(renderToFile(path("scene.pdf"), sample::drawScene, size));
    const QString info = runProgram("pdfinfo", {QString::fromStdString(path("scene.pdf"))});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    // 400 x 300 pixels at 96 dpi.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+300 x 225 pts"))) << info.toStdString();

    // 300 points at 96 dpi are 300 / 72 * 96 = 400 pixels, so the scene's sample points apply
    // unchanged. With -singlefile the output is page.png, without a page number.
    runProgram("pdftoppm", {"-r", "96", "-png", "-singlefile", QString::fromStdString(path("scene.pdf")),
                            QString::fromStdString(path("page"))});
    expectSceneColours(QImage(QString::fromStdString(path("page.png"))));
}

TEST_F(RenderFiles, PdfPagesComeOneDrawingEach) {
    std::vector<Size> sizes;
    std::vector<DrawFunction> pages;
    for (const Colour colour : {sample::red, sample::green, sample::blue}) {
        // The colour is captured by value because the loop variable is gone when the page is
        // drawn; sizes outlives the calls.
        pages.push_back([colour, &sizes](Canvas& canvas, Size page) {
            sizes.push_back(page);
            canvas.setBrush(Brush::solid(colour));
            canvas.rectangle({0, 0, page.width, page.height});
        });
    }
    // A4 at 300 dpi: 2480 / 300 * 72 is about 595 points, 3508 / 300 * 72 about 842.
    const RenderSize a4{{2480, 3508}, 300};
    ASSERT_TRUE(renderPagesToPdfFile(path("report.pdf"), pages, a4));
    const QString info = runProgram("pdfinfo", {QString::fromStdString(path("report.pdf"))});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts")))
        << info.toStdString();
    ASSERT_EQ(sizes.size(), 3u);
    // A page held in whole points comes back slightly off: 595 / 72 * 300 is about 2479.
    EXPECT_NEAR(sizes[0].width, 2480, 2);
    EXPECT_NEAR(sizes[0].height, 3508, 2);

    // Page 2 must be the second drawing, which proves the order. One flat colour fills it, so 10
    // dpi is enough.
    runProgram("pdftoppm",
               {"-r", "10", "-png", "-f", "2", "-singlefile", QString::fromStdString(path("report.pdf")),
                QString::fromStdString(path("second"))});
    const QImage second(QString::fromStdString(path("second.png")));
    EXPECT_EQ(colourAt(second, second.width() / 2, second.height() / 2), sample::green);
}

TEST_F(RenderFiles, FailuresAreReportedAndWriteNothing) {
    // The extension selects the format, so an unsupported one and none at all must both fail.
    for (const char* name : {"scene.bmp", "scene"}) {
        const WriteResult result = renderToFile(path(name), sample::drawScene, size);
        EXPECT_FALSE(result.ok) << name;
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path(name))));
    }
    EXPECT_FALSE(renderToFile(path("missing/scene.png"), sample::drawScene, size).ok);
    EXPECT_FALSE(renderPagesToPdfFile(path("empty.pdf"), {}, size).ok);
}

TEST(RenderClipboard, OffersSvgAndPngOfTheSameDrawing) {
    const RenderSize size{sample::deviceSize, 96};
    const std::unique_ptr<QMimeData> data = renderToMimeData(sample::drawScene, size);
    ASSERT_TRUE(data->hasFormat("image/svg+xml"));
    ASSERT_TRUE(data->hasFormat("image/png"));
    // hasImage looks for Qt's own image entry, which image/png bytes alone do not provide.
    EXPECT_TRUE(data->hasImage());
    QSvgRenderer svg(data->data("image/svg+xml"));
    EXPECT_TRUE(svg.isValid());
    const QImage png = QImage::fromData(data->data("image/png"), "PNG");
    expectSceneColours(png);
}

}  // namespace
}  // namespace vanto
